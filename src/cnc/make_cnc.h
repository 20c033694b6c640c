#pragma once
// The commands that lead to a CNC program: Make CNC Mill File, Make CNC
// Lathe File and View CNC File, and the common step that makes sure the
// drawing is saved, names the program and writes it.
#include <functional>
#include <string>

namespace cnc {

// What the make commands need of the program window (a Qt window the core
// cannot open itself); installed at start-up by cnc::install_hooks() (and by
// tests).  The drawing is saved through document::setup_hooks().smart_save.
struct MakeCncHooks {
  // Shows a CNC program in the program window.
  std::function<void(const std::string& path)> show_program;
};
MakeCncHooks& make_cnc_hooks();

// The caption of the command that writes a program of `kind`: "Make CNC
// Lathe File" for "Lathe", "Make CNC File" (the mill's) for any other.
std::string command_caption(const std::string& kind);

}  // namespace cnc

namespace frmMain {

void mnuCAMMakeCNCFile_Click();
void mnuCAMMakeCNCLatheFile_Click();
void mnuCAMBrowseCNCFile_Click();

// Asks to save a changed drawing, names the program after the drawing and
// writes it; true when a program was written.  An untitled drawing gets no
// program (there is no name to give it), and neither do paths that call a
// tool the tool chest does not hold (the user is told which) or a path
// table holding a value a drawing does not hold, which Save would refuse.
// Those refusals, and a program the writer refuses (an error of the
// application's range: an arc whose end lies off its circle, a cutting
// move without a feed), are told in a box titled with the command
// (command_caption), not as an error of the program.
bool make_cnc(const std::string& kind);

}  // namespace frmMain
