#include "editing/move.h"

#include <vector>

#include "document/undo.h"
#include "model/tables.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"

namespace {

// Shifts the drawing rows (in rising order) by (dx, dy), recorded as one
// change of them (Utilities::RecordRowsChanged: undone or redone, they come
// back in their order), which opens an undo action when `start`.
void shift_recorded(const std::vector<int>& rows, float dx, float dy, bool start) {
  auto& t = model::tables();
  Utilities::RecordRowsChanged(rows, start, [&] {
    for (const int i : rows) {
      t.x0[i] += dx;
      t.x1[i] += dx;
      t.xc[i] += dx;
      t.y0[i] += dy;
      t.y1[i] += dy;
      t.yc[i] += dy;
    }
  });
}

// Shifts drawing rows first..segcount; the action opens when the row
// numbered start_row is among them.  Returns true when a row was in range.
bool shift_rows(float dx, float dy, int first, int start_row) {
  const int last = model::tables().segcount;
  std::vector<int> rows;
  for (int i = first; i <= last; ++i) rows.push_back(i);
  shift_recorded(rows, dx, dy, start_row >= first && start_row <= last);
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
    if (!model::path_is_cycle(t.pstype[k])) {
      t.psxc[k] += dx;
      t.psyc[k] += dy;
    }
    Utilities::RecordPathUndo(k, "A", false);
  }
  if (rows || t.pathcount > 0) enable_undo_tools();
}

void move_selected(float dx, float dy) {
  auto& t = model::tables();
  std::vector<int> rows;
  for (int i = 1; i <= t.segcount; ++i)
    if (t.sgattr[i] == 30008) rows.push_back(i);
  shift_recorded(rows, dx, dy, true);
  if (!rows.empty()) enable_undo_tools();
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
    const bool centre = !model::path_is_cycle(t.pstype[k]);
    if (!held(t.psx0[k], t.psy0[k]) || !held(t.psx1[k], t.psy1[k]) || (centre && !held(t.psxc[k], t.psyc[k])))
      return "path element " + std::to_string(k);
  }
  return "";
}

}  // namespace editing
