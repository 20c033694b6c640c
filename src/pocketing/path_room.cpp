#include "pocketing/path_room.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/shell_hooks.h"

namespace pocketing {

PathTableRoom::PathTableRoom() {
  const auto& t = model::tables();
  const auto& h = Utilities::undo_history();
  pathcount_ = t.pathcount;
  newpathgroup_ = t.newpathgroup, lastpathgroup_ = t.lastpathgroup, currentpathgroup_ = t.currentpathgroup;
  drawingsaved_ = t.drawingsaved;
  undo_pos_ = h.UndoPos, undo_top_ = h.UndoTop, undo_available_ = h.undoavailable;
  redo_.assign(h.UndoBuffer.begin() + undo_pos_, h.UndoBuffer.begin() + undo_top_);
  undo_enabled_ = support::shell().tool_enabled("miUndo");
  redo_enabled_ = support::shell().tool_enabled("miRedo");
}

int PathTableRoom::needed(size_t levels, bool linked) const {
  const auto& t = model::tables();
  const long long rows = t.pathcount - pathcount_;
  long long gaps = 0;
  if (linked && rows > 0) {
    for (int i = pathcount_ + 1; i < t.pathcount; ++i)
      if (!Tesk37_B::points_coincide(t.psx1[i], t.psy1[i], t.psx0[i + 1], t.psy0[i + 1])) ++gaps;
    // From the end of one level down to the start of the next.
    if (levels > 1) gaps += 1;
  }
  const long long total = pathcount_ + static_cast<long long>(levels) * (rows + gaps);
  return total > model::kMaxRows ? model::kMaxRows + 1 : static_cast<int>(total);
}

bool PathTableRoom::fits(size_t levels, bool linked) {
  const int total = needed(levels, linked);
  if (total <= model::kMaxRows) return true;
  take_back();
  (void)Tesk37_A::grow_path_arrays(total);  // refused: tells the user the limit
  return false;
}

void PathTableRoom::take_back() {
  auto& t = model::tables();
  auto& h = Utilities::undo_history();
  t.pathcount = static_cast<int16_t>(pathcount_);
  t.newpathgroup = newpathgroup_, t.lastpathgroup = lastpathgroup_, t.currentpathgroup = currentpathgroup_;
  t.drawingsaved = drawingsaved_;
  h.UndoPos = undo_pos_;
  h.UndoTop = undo_top_;
  h.undoavailable = undo_available_;
  std::copy(redo_.begin(), redo_.end(), h.UndoBuffer.begin() + undo_pos_);
  support::shell().set_tool_enabled("miUndo", undo_enabled_);
  support::shell().set_tool_enabled("miRedo", redo_enabled_);
}

}  // namespace pocketing
