// Leaving a drawing and closing the main window; the keys the main window
// handles itself.
#include <QApplication>
#include <QWidget>

#include <exception>
#include <string>

#include "display/redraw.h"
#include "display/state.h"
#include "display/view.h"
#include "editing/status_bar.h"
#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/file_state.h"
#include "document/setup.h"
#include "editing/state.h"
#include "model/tables.h"
#include "shell/frm_main.h"
#include "shell/recent_files.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"

namespace frmMain {
namespace {

// True while the main window's close request is being answered: a close
// asked for from inside it (safe_EXIT on an unchanged drawing) is the same
// close, not a second one.
bool in_close_request = false;

}  // namespace

bool safe_EXIT(bool frmunloading) { return safe_EXIT(frmunloading, file_EXIT); }

void Form_QueryUnload(int16_t& Cancel, int UnloadMode) {
  try {
    in_close_request = true;
    const bool leave = safe_EXIT(true);
    in_close_request = false;
    if (leave)
      display::main_fields().Unloading = -1;
    else
      Cancel = -1;
  } catch (...) {
    in_close_request = false;
    // Whatever failed, the drawing is kept and the program keeps running.
    Cancel = -1;
    HuntERR31::Report("frmMain.Form_QueryUnload(Cancel,UnloadMode)", {Cancel, UnloadMode});
  }
}

void file_EXIT() {
  try {
    if (in_close_request) return;
    if (auto* w = shell::main_window()) w->close();
  } catch (...) {
    HuntERR31::Report("frmMain.file_EXIT");
  }
}

void smart_New() {
  try {
    if (drawing_changed()) {
      model::tables().drawingsaved = 0;
      int answer = 0;
      Tesk37_A::ask_user("Drawing not saved! Save now?", 3, answer);
      if (answer == 3) return;
      if (answer == 1) {
        smart_save();
        if (model::tables().drawingsaved == 0) return;
      }
    }
    new_drawing();
    Tesk37_A::update_title();
    Tesk37_A::full_view(0);
  } catch (...) {
    HuntERR31::Report("frmMain.smart_New");
  }
}

void Form_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (Shift != 0) return;
  try {
    switch (KeyCode) {
      case 112: run_procedure("frmMain.mnuHelpContents_Click"); break;
      case 114:
      case 123: repeat_last_command([](const std::string& name) { run_procedure(name); }); break;
      case 46: run_procedure("frmMain.mnuEditDelete_Click"); break;
      default: break;
    }
  } catch (...) {
    // The commands report their own failures; anything else ends here
    // rather than in the event loop.
    HuntERR31::Report("frmMain.Form_KeyUp(KeyCode,Shift)", {KeyCode, Shift});
  }
}

void Handle_esc() {
  try {
    auto& st = editing::AppState();
    const int32_t pa = st.pendingaction();
    if (pa == 0) return;
    if (pa == editing::paSelect || pa == editing::paUnselect || pa == editing::paZoomWindow ||
        pa == editing::paPlaceText) {
      // The full redraw removes rubber bands and previews.
      redrawscreen(nullptr, true, true, true);
      editing::main_fields().MouseIsDown = 0;
    }
    st.pendingaction(editing::paNone);
  } catch (...) {
    HuntERR31::Report("frmMain.Handle_esc");
  }
}

}  // namespace frmMain

namespace shell {

void MainWindow::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  try {
    auto& s = document::file_state();
    try {
      abMain_->save_layout(QString::fromStdString(s.programdir + "Layout.tb3"));
    } catch (const std::exception& e) {
      // The layout saved before stays for the next start; the user learns
      // why this arrangement was not kept.
      support::msg_box(std::string("Layout could not be saved") + "\r\n\r\n" + e.what(), support::MsgButtons::OK,
                       support::MsgIcon::Exclamation);
    }
    abMain_->clear_tools();
    if (s.systemparamschanged != 0 &&
        support::msg_box("  System parameters have changed!  Save now ? ", support::MsgButtons::YesNo,
                         support::MsgIcon::Question) == support::MsgResult::Yes) {
      // Tells the user and offers another name when the file cannot be
      // written, and asks before it replaces a file refused at its read.
      frmMain::save_setup("Exit");
    }
    // Every other window of the program, the last opened first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if (*it != this && (*it)->isVisible()) (*it)->close();
  } catch (...) {
    HuntERR31::Report("frmMain.Form_Unload(Cancel)");
  }
  frmMain::save_MRU_list();
}

}  // namespace shell
