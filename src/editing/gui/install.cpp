/*
 * Enters the editing commands in the table of named procedures, so that menus and tools reach them
 * by string, and hands the vertex drag, grid buttons and number dialogs over as pointers.
 * Registering runs none of the commands.
 */
#include "editing/gui/install.h"

#include "document/setup.h"
#include "editing/document_reactions.h"
#include "editing/edit_commands.h"
#include "editing/grid_buttons.h"
#include "editing/gui/bolt_circle_window.h"
#include "editing/gui/cleanup_window.h"
#include "editing/gui/dlgSetGrids.h"
#include "editing/gui/input_dialogs.h"
#include "editing/gui/transform_windows.h"
#include "editing/mouse_input.h"
#include "editing/origin_scale.h"
#include "editing/vertex_drag.h"
#include "editing/view_modes.h"
#include "support/procedures.h"

namespace editing {

void install_commands() {
  connect_document_reactions();
  // The table brings its own names, so an entry added there is registered without a change here.
  for (const auto& c : edit_menu_commands()) support::register_procedure(c.procedure, c.run);
  support::register_procedure("frmMain.mnuOptionsGridSelection_Click", frmMain::mnuOptionsGridSelection_Click);
  support::register_procedure("frmMain.mnuViewZoomWindow_Click", frmMain::mnuViewZoomWindow_Click);
  support::register_procedure("frmMain.mnuViewPan_Click", frmMain::mnuViewPan_Click);
  support::register_procedure("frmMain.SetOrigin", frmMain::SetOrigin);
  support::register_procedure("frmMain.measure_distance", frmMain::measure_distance);
  support::register_procedure("frmMain.scaledrawing", frmMain::scaledrawing);
  // The lambda makes it a procedure without arguments or result.
  support::register_procedure("frmMain.collect_Set_New_pos", [] { frmMain::collect_Set_New_pos(); });
  support::register_procedure("frmMirror.Show", frmMirror::Show);
  support::register_procedure("frmRotate.Show", frmRotate::Show);
  support::register_procedure("BoltCircle.Show", BoltCircle::Show);
  support::register_procedure("frmCleanupDrawing.Show", frmCleanupDrawing::Show);
  editing::set_vertex_drag({frmMain::vertex_grab, frmMain::vertex_rubber_band, frmMain::vertex_drop});
  document::setup_hooks().update_grid_buttons = frmMain::UpdateGridButtons;
  // Static, because only its address is handed over and it must outlive this call. Constructing it
  // makes no window; each dialog is created on its first request.
  static QtInputDialogs dialogs;
  set_input_dialogs(&dialogs);
}

}  // namespace editing
