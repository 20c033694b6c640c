#pragma once
// The document commands of the File menu: Revert, Save, Save As, Delete,
// Import, the new drawing, and the question whether a changed drawing may be
// left.  Open and the drop of a file, which ask it first, are in
// document/gui/file_commands.h; New (frmMain::smart_New) is the shell's.
//
// Every command reports its own failures in the error report window under
// its own name and leaves the state it reached.
#include <functional>
#include <string>

namespace frmMain {

// True when the current drawing may be left; asks "Drawing not saved! Save
// now?" (Yes, No, Cancel) when it changed.  Yes saves first and answers
// whether the drawing is now saved.  An unchanged drawing is left at once,
// and with frmunloading file_exit (the shell's close of the main window,
// when given) runs first.  A failure is reported and keeps the drawing
// (false).  The shell's frmMain::safe_EXIT(frmunloading) hands its close in.
bool safe_EXIT(bool frmunloading, const std::function<void()>& file_exit);

// Save: writes drawingdir + currentfile, or asks for a name when untitled.
void smart_save();
// Save As: asks for a drawing file name in drawingdir and saves under it.
void save_file_As();
// The open dialog for a drawing file: sets chosenpath ("" when cancelled)
// and, for a chosen file, selecteddir and selectedname.
void select_file();
// An empty, untitled, unchanged drawing with the setup's defaults, no paths
// and an empty undo history.
void new_drawing();

// The File menu.
// Re-reads the current drawing from its file, discarding every unsaved
// change; an untitled drawing has nothing to revert to.
void mnuFileRevert_Click();
void mnuFileImport_Click();
void mnuFileSave_Click();
void mnuFileSaveAs_Click();
// Deletes a chosen drawing file and its path file; the drawing in memory stays.
void mnuFileDelete_Click();

}  // namespace frmMain
