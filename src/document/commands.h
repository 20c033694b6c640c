#pragma once
// The document commands of the File menu: Revert, Save, Save As, Delete,
// Import, and the new drawing.  New, Open and the drop of a file, which
// first ask whether a changed drawing may be left (frmMain::safe_EXIT,
// frmMain::smart_New of the shell), are in document/gui/file_commands.h.
//
// Every command reports its own failures in the error report window under
// its own name and leaves the state it reached.
#include <string>

namespace frmMain {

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
