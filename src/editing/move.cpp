#include "editing/move.h"

#include "document/undo.h"
#include "model/tables.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"

namespace {

// Shifts drawing row i by (dx, dy) between its "D" and "A" records.
void shift_row(int i, float dx, float dy, bool start_action) {
  auto& t = model::tables();
  Utilities::RecordSegmentUndo(i, "D", start_action);
  t.x0[i] += dx;
  t.x1[i] += dx;
  t.xc[i] += dx;
  t.y0[i] += dy;
  t.y1[i] += dy;
  t.yc[i] += dy;
  Utilities::RecordSegmentUndo(i, "A", false);
}

// Shifts drawing rows first..segcount; the row numbered start_row opens the
// undo action.  Returns true when a row was in range.
bool shift_rows(float dx, float dy, int first, int start_row) {
  auto& t = model::tables();
  const int last = t.segcount;
  for (int i = first; i <= last; ++i) {
    shift_row(i, dx, dy, i == start_row);
  }
  return first <= last && last >= 1;
}

void enable_undo_tools() {
  support::shell().set_tool_enabled("miUndo", true);
  support::shell().set_tool_enabled("miRedo", false);
}

}  // namespace

namespace Tesk37_B {

void move_all(float& dx, float& dy, int32_t First) {
  auto& t = model::tables();
  const bool rows = shift_rows(dx, dy, First < 1 ? 1 : First, 1);
  for (int k = 1; k <= t.pathcount; ++k) {
    Utilities::RecordPathUndo(k, "D", k == 1);
    t.psx0[k] += dx;
    t.psx1[k] += dx;
    t.psy0[k] += dy;
    t.psy1[k] += dy;
    if (t.pstype[k] < model::PATH_FIRST_CYCLE) {
      t.psxc[k] += dx;
      t.psyc[k] += dy;
    }
    Utilities::RecordPathUndo(k, "A", false);
  }
  if (rows || t.pathcount > 0) enable_undo_tools();
}

void move_selected(float dx, float dy) {
  auto& t = model::tables();
  bool moved = false;
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgattr[i] != 30008) continue;
    shift_row(i, dx, dy, !moved);
    moved = true;
  }
  if (moved) enable_undo_tools();
}

}  // namespace Tesk37_B

namespace editing {

void move_rows(float dx, float dy, int first) {
  if (first < 1) first = 1;
  if (shift_rows(dx, dy, first, first)) enable_undo_tools();
}

std::string moved_outside(float dx, float dy, bool selected_only) {
  const auto& t = model::tables();
  // The sums as the moves form them, in single precision.
  const auto held = [dx, dy](float x, float y) {
    return support::drawing_holds(x + dx) && support::drawing_holds(y + dy);
  };
  for (int i = 1; i <= t.segcount; ++i) {
    if (selected_only && t.sgattr[i] != 30008) continue;
    if (!held(t.x0[i], t.y0[i]) || !held(t.x1[i], t.y1[i]) || !held(t.xc[i], t.yc[i]))
      return "entity " + std::to_string(i);
  }
  if (selected_only) return "";
  for (int k = 1; k <= t.pathcount; ++k) {
    const bool centre = t.pstype[k] < model::PATH_FIRST_CYCLE;
    if (!held(t.psx0[k], t.psy0[k]) || !held(t.psx1[k], t.psy1[k]) || (centre && !held(t.psxc[k], t.psyc[k])))
      return "path element " + std::to_string(k);
  }
  return "";
}

}  // namespace editing
