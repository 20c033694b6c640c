/*
 * Lets the zoom window and pan mode borrow the pending action and hands the previous one back
 * afterwards. Both commands save into the same pair of fields, so the later save replaces the
 * earlier one. A saved draw mode of 0 stands for nothing kept, and neither restore path then
 * brings the saved action back.
 */
#include "editing/view_modes.h"

#include "display/state.h"
#include "display/targets.h"
#include "display/view_commands.h"
#include "editing/state.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace frmMain {

namespace {
constexpr int kPointerDefault = 0;
}  // namespace

void mnuViewZoomWindow_Click() {
  try {
    auto& f = display::main_fields();
    auto& state = editing::AppState();
    f.SavedPendingAction = static_cast<int16_t>(state.pendingaction());
    f.SavedDrawMode = static_cast<int16_t>(state.DrawMode());
    state.pendingaction(editing::paZoomWindow);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuViewZoomWindow_Click");
  }
}

void mnuViewPan_Click() {
  try {
    auto& f = display::main_fields();
    auto& state = editing::AppState();
    auto& shell = support::shell();
    if (shell.tool_checked("miPan")) {
      shell.set_tool_checked("miPan", false);
      display::screen_picture().SetMousePointer(kPointerDefault);
      state.pendingaction(editing::paNone);
      if (f.SavedDrawMode != 0) {
        state.pendingaction(f.SavedPendingAction);
        state.DrawMode(f.SavedDrawMode);
      }
    } else {
      // Kept before paPan is set below; read afterwards, the slot would hold pan itself.
      f.SavedPendingAction = static_cast<int16_t>(state.pendingaction());
      f.SavedDrawMode = static_cast<int16_t>(state.DrawMode());
      shell.set_tool_checked("miPan", true);
      state.pendingaction(editing::paPan);
      show_pan_pointer();
    }
  } catch (...) {
    HuntERR31::Report("frmMain.mnuViewPan_Click");
  }
}

void restore_after_zoom_window() {
  const auto& f = display::main_fields();
  auto& state = editing::AppState();
  if (f.SavedDrawMode == 0) return;
  state.pendingaction(f.SavedPendingAction);
  // A zoom armed during pan saved paPan, so pan resumes and the draw mode is left as it stands.
  if (f.SavedPendingAction != editing::paPan) state.DrawMode(f.SavedDrawMode);
}

}  // namespace frmMain
