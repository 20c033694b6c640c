#pragma once
// The Edit and Draw menu commands.  Most arm a pending action or choose a
// draw mode that the next clicks on the drawing complete, and record their
// code in LastCommand for the repeat keys; Delete, Cut, Copy, Paste, Select
// All and Unselect All act at once; Enter Position and Scale Drawing open
// their dialogs.
#include <functional>
#include <string>
#include <vector>

namespace editing {

// One menu command: the main-window procedure's name (as the tool table
// and the repeat keys call it) and what it runs, error handling included.
struct MenuCommand {
  std::string procedure;
  std::function<void()> run;
};
// Every Edit and Draw menu command of this module.
const std::vector<MenuCommand>& edit_menu_commands();

// Runs the command of that procedure name; false when it is not one of them.
bool run_edit_command(const std::string& procedure);

// The guard of the commands that act on existing items (join, move end
// points, remove vertex): true when the edit target holds anything, the
// drawing (segcount >= 1) or, while tool paths are edited, the path table.
bool edit_target_has_items();

}  // namespace editing

namespace frmMain {

// Deletes the selected entities (attribute exactly 30008), or while tool
// paths are edited the selected path elements (above 30000), as one undo
// action, clears the selection and redraws.  With nothing deleted the next
// click deletes the item nearest to it (pending action 1).
void mnuEditDelete_Click();
// Copies the selected entities to the internal clipboard and deletes exactly
// those entities, also while tool paths are edited (the clipboard holds
// drawing entities only, so no path element is ever cut).  With nothing
// selected: "No line segments are currently selected." titled "Cut".
void mnuEditCut_Click();
// Copies the selected entities at once; with none, the next click picks the
// entity to copy (pending action 8).
void mnuEditCopy_Click();
// Pastes the clipboard at the marker point when it holds something.
void mnuEditPaste_Click();
// Enter Position: the position dialog, then the cursor at the typed point.
void mnuEditEnterPos_Click();
// Scale Drawing: the factor dialog, then the scaled drawing.
void mnuEditScaleDraw_Click();
// Select All, then the selection cursor; Unselect All, then no draw mode
// (both keep a selection cursor and its pending selection command).
void mnuDrawSelectAll_Click();
void mnuDrawUnselectAll_Click();

}  // namespace frmMain
