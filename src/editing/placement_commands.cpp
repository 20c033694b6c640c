#include "editing/placement_commands.h"

#include <cmath>

#include "document/table_checkpoint.h"
#include "document/undo.h"
#include "document/view_settings.h"
#include "document/view_switches.h"
#include "editing/state.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/errors.h"
#include "support/shell_hooks.h"
#include "toolpath/path_groups.h"
#include "toolpath/path_queries.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using model::tables;

// The clicks of pending action 20 come next.
void wait_for_path_clicks() {
  editing::AppState().pendingaction(editing::paPlacePath);
  editing::main_fields().LastCommand = editing::paPlacePath;
  editing::AppState().DrawMode(editing::dmNone);
}

// The new paths are shown.
void show_paths() {
  document::view_settings().showtoolpaths = 1;
  frmMain::Update_menu_checks();
  support::shell().request_redraw();
}

}  // namespace

namespace frmMain {

void mnuCAMPlace1PathSeg_Click() {
  try {
    editing::main_fields().PlacingFinishPath = 0;
    roundall();
    wait_for_path_clicks();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMPlace1PathSeg_Click");
  }
}

void mnuCAMPlaceFinishPath_Click(const std::function<void()>& options_dialog) {
  try {
    editing::main_fields().PlacingFinishPath = 1;
    roundall();
    options_dialog();
    wait_for_path_clicks();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMPlaceFinishPath_Click");
  }
}

void mnuCAMUndoLastPlace_Click() {
  try {
    auto& t = tables();
    if (t.lastpathgroup > 0) {
      Utilities::DeletePathNumber(t.lastpathgroup);
      show_paths();
    } else if (t.pathcount > 0 && (t.pathinsertmode == 3 || t.pathinsertmode == 0)) {
      bool first = true;
      while (t.pathcount > 0) {
        const int last = t.pathcount;
        const int32_t attr = t.psattr[last];
        Utilities::RecordPathUndo(last, "D", first);
        first = false;
        Tesk37_A::delete_path_seg(last);
        if (t.pathcount == 0 || t.psattr[t.pathcount] != attr) break;
      }
      show_paths();
    }
    t.lastpathgroup = 0;
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMUndoLastPlace_Click");
  }
}

void mnuClearAllPaths_Click() {
  try {
    model::clear_path_table();
    // Clearing the paths of a saved drawing is a change to save: without the
    // flag an empty path table would read as unchanged and the paths on
    // disk would silently come back on the next open.
    tables().drawingsaved = 0;
    support::shell().request_redraw();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuClearAllPaths_Click");
  }
}

void mnuRevPathDir_Click() {
  try {
    if (tables().pathcount < 1) {
      editing::AppState().pendingaction(editing::paNone);
      return;
    }
    editing::AppState().pendingaction(editing::paReversePath);
    editing::main_fields().LastCommand = editing::paReversePath;
    editing::AppState().DrawMode(editing::dmNone);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuRevPathDir_Click");
  }
}

void quick_place_paths() {
  auto& t = tables();
  if (!model::current_tool("Quick Place")) return;
  const auto levels = toolpath::depth_levels("Quick Place");
  if (!levels) return;
  // The paths of every chain and level are known only once they are made:
  // when the path table cannot hold them all, the command is taken back
  // whole (its group number too), and the user is told once.
  const document::TableCheckpoint before_placing;
  const int16_t group = Utilities::NextPathNumber();
  if (group == 0) return;
  t.newpathgroup = group;

  // Each chain starts at the lowest selected entity that has no path yet;
  // placing it paths the rest of its chain.
  const int16_t before = t.pathcount;
  bool done = false;  // a chain's placement ran to its end
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgattr[i] != model::kSelectedMark + model::kDrawPen) continue;
    if (Utilities::IsEntityPathed(static_cast<int16_t>(i))) continue;
    // Paths on the selected entities themselves: no click shows a side.
    done |= Tesk37_A::place_profile_path(static_cast<int16_t>(i), t.x0[i], t.y0[i], t.x1[i], t.y1[i],
                                         levels->front().z, levels->front().feed, -1, 0, -1, 0, {});
    if (before_placing.refused()) break;
  }
  // A placement that ran to its end ends the pick command waiting.
  if (done) editing::AppState().pendingaction(editing::paNone);
  // Deeper levels copy what this command placed, and nothing else.
  if (t.pathcount > before) {
    for (size_t k = 1; k < levels->size() && !before_placing.refused(); ++k)
      Tesk37_A::repeat_last_path_group(group, (*levels)[k].z, (*levels)[k].feed);
  }
  if (before_placing.refused()) {
    before_placing.restore();
    return;
  }
  show_paths();
}

}  // namespace frmMain

namespace MachineCycles {

void defer_cycle(int chosen) {
  auto& f = editing::main_fields();
  f.LastCommand = editing::paPlaceCycle;
  f.CycleIndex = static_cast<int16_t>(chosen < 0 ? -1 : chosen);
  if (chosen >= 0) {
    editing::AppState().pendingaction(editing::paPlaceCycle);
    editing::AppState().DrawMode(editing::dmSelect);
  }
}

}  // namespace MachineCycles
