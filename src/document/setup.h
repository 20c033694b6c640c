#pragma once
// The setup file (".msu"), the defaults file "tesk.def", the configuration
// file "tesk.cfg", the copy of the setup layer into the working settings,
// and the setup commands of the Options menu.
//
// A setup read never leaves half a setup behind: the file is read into a
// copy of the settings and the tool chest, and the copy replaces the live
// ones only when the whole file was read.  A setup write goes to a
// temporary file in the same folder that then replaces the old one, so a
// failed write never loses the old setup; and the writer writes only a
// setup its reader takes back, held to the reader's own rules first.
#include <functional>
#include <string>

#include "document/text_io.h"

namespace document {

// Services of other modules that the setup code calls.  Each is installed by
// its owner at start-up (display: colours, full view, recover; CNC output:
// the post-processor file; editing: grid buttons; shell: menu checks and the
// drawing save); one that is not installed is skipped.
struct SetupHooks {
  std::function<void()> set_display_colors;   // Tesk37_A::set_display_colors(true)
  std::function<void()> load_xsetup;          // frmMain::load_xsetup
  std::function<void()> update_grid_buttons;  // frmMain::UpdateGridButtons
  std::function<void()> update_menu_checks;   // frmMain::Update_menu_checks
  std::function<void(int)> full_view;         // Tesk37_A::full_view(keepView)
  std::function<void()> recover;              // frmMain::recover
  std::function<void()> smart_save;           // frmMain::smart_save
};
// The installed hooks (not reset between tests: install and restore).
SetupHooks& setup_hooks();
// Shorthand for the CNC module: the follow-up of every setup read.
void set_after_setup_read(std::function<void()> load_xsetup);

// Name of the program's default setup, shipped in the data folder.
inline constexpr const char* kShippedSetupName = "standard.msu";

}  // namespace document

namespace frmMain {

// "L" reads the current setup file (setupdir + setupname), "S" writes it
// (programdir + setupname); anything else does nothing.  A failure passes
// to the caller with the settings, the tool chest and the drawing as they
// were.  A read checks every value where it reads it: one the program
// cannot apply (no number, a whole number beyond 16 bits, a length, feed,
// cycle value or tool radius beyond the drawing's range, a colour off the
// palette, units other than I or M) refuses the file, naming its line; a
// write of lines it would refuse fails the same way, writing nothing.  A
// read takes the file's values in the file's units (those it names, else
// the setup layer's); a setting it leaves out, and the radius of a tool
// slot it does not name, is converted into them (document::convert_settings,
// convert_setup_layer), and so is the open drawing, as the title block's
// change of units converts it (refused whole when a value would leave the
// range).  A read that would change a tool that placed paths in the open
// drawing asks first (document::may_replace_tools_in_use); declined,
// nothing is read.
void SetupTesk(const std::string& SaveOrLoad);

// Copies the setup layer into the working title block, stock, units,
// origins and grids, and dates the drawing today.  The settings the layer
// does not hold keep their values, converted into the setup's units
// (document::convert_settings), as does what is drawn (nothing after New;
// a setup read has put it into the setup's units already), and the number
// patterns follow the units.  All or nothing: a value it cannot apply
// passes an error to the caller with every setting as it was.
void applydefaults();

// The setup commands and start-up read and write the setup through these.
// `road` (a read) or `command` (a write) names where it happens, as the
// user knows it ("Start-up", "Load Setup", "Revert to Saved Defaults",
// "Save As Default", "Save Setup", ...): it titles what they tell.
//
// Reads "tesk.def" and then the setup it names.  Returns false (after
// telling the user) when either could not be read.
bool load_defaults(const std::string& road);
// Writes the setup file, then "tesk.def" naming it.  False (and
// "tesk.def" left as it was) when the setup was not written.
bool save_defaults(const std::string& command);
// Finds the setup file (its own folder, then the program folder) and reads
// it.  Returns false when it was not found ("Could not find setup file: "
// shown), could not be read, or would have changed a tool that placed
// paths and the user kept the tools (nothing read).  A file refused (a
// value it cannot apply, naming its line) is told in a plain message
// titled `road`; any other failure to read it goes to the error report.
// Either way the file is remembered as refused until it is read without
// fault, and save_setup replaces it only when the user says so.  A setup
// declined because the open drawing (or a value the file leaves out) would
// leave the drawing's range in the file's units is told the same way but
// not remembered: the file holds nothing wrong.
bool load_setup(const std::string& road);
// Writes the setup file into the program folder; on failure tells the user
// and offers Save Setup As until a write succeeds or the dialog is
// cancelled.  A setup its reader would refuse (a setting beyond what the
// reader takes, come by a road no dialog checks) is not written: a message
// titled `command` names the line and why, and nothing is asked or
// written.  A setup read from another folder asks before it replaces the
// program folder's file of its name (No offers Save Setup As), and is the
// program folder's from then on.  A file the program refused to read
// (load_setup) is replaced only after a question titled `command` that
// names it and says why it was refused: Yes replaces it, No offers Save
// Setup As (cancelled: nothing is written), Cancel writes nothing.  Every
// write of the setup file passes here.  True when written.
bool save_setup(const std::string& command);
// Asks for a setup file name in the program folder (a name in another
// folder is refused; an existing setup is asked about), then save_setup.
// False when cancelled.
bool save_setup_As();
// Reads "tesk.cfg" when present; oemname falls back to "Ferrowen Mill".
void readcfg();

// The setup commands of the Options menu.
void mnuOptionLoadSetup_Click();
void mnuOptionsRevertSaved_Click();
void mnuOptionsSaveAsDefault_Click();
void mnuOptionsSaveSetup_Click();
void mnuOptionsSaveSetupAs_Click();

}  // namespace frmMain
