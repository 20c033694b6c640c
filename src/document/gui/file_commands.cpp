/*
 * Opens a drawing picked in a dialog or dropped on the picture widget. The event filter reduces a
 * drop to local paths and passes them to the drop handler, which sends a .DXF file to the import
 * window and any other to load_Drawing. Both routes ask safe_EXIT first and stop when it returns
 * false. The chosen file travels through the shared file_state, so its fields must be set before
 * the load.
 */
#include "document/gui/file_commands.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cctype>

#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/dxf_import.h"
#include "document/file_state.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"

namespace frmMain {

void mnuFileOpen_Click() {
  try {
    if (!safe_EXIT(false, nullptr)) return;
    select_file();
    if (!document::file_state().chosenpath.empty()) load_Drawing();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileOpen_Click");
  }
}

void picDrawing_OLEDragDrop(const std::vector<std::string>& files) {
  auto& s = document::file_state();
  try {
    if (!safe_EXIT(false, nullptr)) return;
    if (files.empty() || files.front().size() <= 1) return;
    const std::string& path = files.front();
    // "C:/a/part.dxf" gives ".DXF" after upper-casing; a path under four characters is taken
    // whole, since size() - 4 would wrap around.
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool dxf = tail == ".DXF";
    std::string folder;
    const std::string name = Tesk37_X::QualifyFileName(folder, path, dxf ? ".DXF" : ".CDM");
    if (!MWin32API::FileExists(folder + name)) return;
    // The name as it is on disk ("part.dxf" for the "part.DXF" asked for).
    std::string real_folder, real_name;
    Tesk37_X::SplitPath(platform::resolve_path(folder + name), real_folder, real_name);
    s.selectedname = real_name;
    s.selecteddir = folder;
    if (dxf) {
      auto& w = document::dxf_import();
      // Form_Load comes first because it empties the remembered folder.
      w.Form_Load();
      w.OpenDXFFile_From_DragDrop(s.selecteddir, s.selectedname);
      // The hook may be empty; the file is then read but no window appears.
      if (auto& show = document::show_dxf_import_window()) show();
      return;
    }
    s.chosenpath = s.currentfile;
    load_Drawing();
    support::shell().update_title();
  } catch (...) {
    HuntERR31::Report("frmMain.picDrawing_OLEDragDrop");
  }
}

}  // namespace frmMain


namespace document {

namespace {
class DropFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter) {
      auto* e = static_cast<QDragEnterEvent*>(event);
      if (e->mimeData()->hasUrls()) e->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      std::vector<std::string> files;
      // Web links are left out, so a drop of links alone reaches the handler as an empty list.
      for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
      e->acceptProposedAction();
      frmMain::picDrawing_OLEDragDrop(files);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

void accept_file_drops(QWidget* picture) {
  picture->setAcceptDrops(true);
  // The picture is the filter's parent, so Qt deletes the filter with it.
  picture->installEventFilter(new DropFilter(picture));
}

}  // namespace document
