#pragma once
// The File commands that first ask whether a changed drawing may be left
// (frmMain::safe_EXIT): Open and the drop of files on the drawing.  The
// other File commands are in document/commands.h.
#include <string>
#include <vector>

namespace frmMain {

// Open: the question, then the open dialog and the chosen drawing read.
void mnuFileOpen_Click();
// Files dropped on the drawing: the first one is opened, a ".DXF" through
// the import window, anything else as the drawing of the same name with
// the extension ".CDM" in the same folder (nothing when there is none).
void picDrawing_OLEDragDrop(const std::vector<std::string>& files);

}  // namespace frmMain

class QWidget;

namespace document {
// Files dropped on picture go to frmMain::picDrawing_OLEDragDrop.
void accept_file_drops(QWidget* picture);
}  // namespace document
