#include "shell/layouts.h"

#include "display/view.h"
#include "document/file_state.h"
#include "editing/status_bar.h"
#include "platform/plain_file.h"
#include "shell/bands.h"
#include "shell/dlg_customize.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/file_dialogs.h"
#include "support/ui.h"

namespace frmMain {
namespace {
constexpr const char* kLayoutFilter = "Layout Files (*.tb3)|*.tb3|All Files (*.*)|*.*";
}

void LoadLayout(const std::string& file_name) {
  std::string name = file_name;
  try {
    if (name.empty()) {
      name = support::ui().open_file_dialog(document::file_state().programdir, "*.tb3", "Load Layout");
      if (name.empty()) return;  // cancelled: nothing to tell
    }
    auto* w = shell::main_window();
    if (!w || !w->abMain().load_layout(QString::fromStdString(name))) support::vb_raise(support::vberr::FileNotFound);
    // The tool windows go back into their bands, open or not.
    shell::attach_tool_windows();
    Update_menu_checks();
    w->abMain().recalc_layout();
  } catch (const platform::FileRefused& e) {
    // What stands under the name is said too, and which file it is.
    support::msg_box(std::string("Layout could not be loaded\n\n") + e.what(), support::MsgButtons::OK,
                     support::MsgIcon::Exclamation);
  } catch (...) {
    support::msg_box("Layout could not be loaded", support::MsgButtons::OK, support::MsgIcon::Exclamation);
  }
}

void SaveLayoutAs() {
  try {
    // Asked before it replaces a file: the dialog lists all files, drawings too.
    const std::string path = DlgSaveFile::DlgSaveFile(document::file_state().programdir, "", "Save Layout As",
                                                      kLayoutFilter, DlgSaveFile::one_file);
    if (path.empty()) return;
    if (auto* w = shell::main_window()) w->abMain().save_layout(QString::fromStdString(path));
  } catch (...) {
    HuntERR31::PassOn("frmMain.SaveLayoutAs");
  }
}

void Customize() {
  auto* w = shell::main_window();
  if (!w) return;
  shell::dlgCustomize dialog(w->abMain(), w);
  dialog.exec();
  w->abMain().recalc_layout();
  Tesk37_A::full_view(0);
}

}  // namespace frmMain
