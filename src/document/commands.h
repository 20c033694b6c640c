#pragma once
// The document commands of the File menu: New, Open, Revert, Save, Save As,
// Delete, Import, the drop of a file on the drawing, and the questions
// that keep a changed drawing from being left unsaved.
//
// Every command reports its own failures in the error report window under
// its own name and leaves the state it reached.
#include <string>
#include <vector>

namespace frmMain {

// May the current drawing be left?  True at once for an unchanged drawing
// (frmMain::drawing_changed).  For a changed one the saved flag is cleared
// and "Drawing not saved! Save now?" asked (Yes, No, Cancel): Cancel false,
// No true, Yes saves (smart_save) and answers whether the drawing is now
// saved.  With frmunloading the caller closes the main window on true.
bool safe_EXIT(bool frmunloading);
// New with its question (ask_user kind 3, same text): Yes saves first and
// goes on only when saved, No goes on, Cancel stops; going on makes a new
// drawing and takes the full view.
void smart_New();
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
void mnuFileNew_Click();
void mnuFileOpen_Click();
// Re-reads the current drawing from its file, discarding every unsaved
// change; an untitled drawing has nothing to revert to.
void mnuFileRevert_Click();
void mnuFileImport_Click();
void mnuFileSave_Click();
void mnuFileSaveAs_Click();
// Deletes a chosen drawing file and its path file; the drawing in memory stays.
void mnuFileDelete_Click();
// Files dropped on the drawing: the first one is opened, a ".DXF" through
// the import window, anything else as the drawing of the same name with
// the extension ".CDM".
void picDrawing_OLEDragDrop(const std::vector<std::string>& files);

}  // namespace frmMain
