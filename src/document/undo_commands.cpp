#include "document/undo_commands.h"

#include "document/table_checkpoint.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/vb.h"

namespace {

// The path row a record names.  A complete history leaves the element at the
// row it was recorded at, so that row is taken when it holds exactly the
// recorded element; only otherwise is the table searched.  This keeps
// elements that differ only in depth, feed or group (deeper passes, a feed
// edit) from being mistaken for one another.
int path_row_of(const clsSegment& r) {
  const auto& t = model::tables();
  const int row = r.WhereDeletedFrom;
  if (row >= 1 && row <= t.pathcount && t.pstype[row] == vb::CInt(r.SegType) && t.psx0[row] == r.x0 &&
      t.psy0[row] == r.y0 && t.psx1[row] == r.x1 && t.psy1[row] == r.y1 && t.psxc[row] == r.CenterX &&
      t.psyc[row] == r.CenterY && t.psz[row] == r.ZDepth && t.psfeed[row] == r.FeedRate &&
      t.psattr[row] == vb::CLng(r.SegAttr))
    return row;
  return Utilities::FindPathSegment(r, t.pathcount);
}

// Takes the recorded element out of its table (skipped when it is not there).
void remove_recorded(const clsSegment& r) {
  auto& t = model::tables();
  if (r.TypeOfSegment != 1) {
    const int row = Utilities::FindDrawingSegment(r, t.segcount);
    if (row >= 0) Tesk37_A::delete_seg(row);
  } else {
    const int row = path_row_of(r);
    if (row >= 0) Tesk37_A::delete_path_seg(row);
  }
}

// Puts the recorded element back: an entity at the end of the drawing, a path
// element at its recorded row (the end of the table when that row is gone)
// with its recorded attribute, so its group and cutting order are kept.
void restore_recorded(const clsSegment& r) {
  auto& t = model::tables();
  if (r.TypeOfSegment != 1) {
    const int row = t.segcount + 1;
    if (!Tesk37_A::grow_seg_arrays(row)) return;
    Tesk37_A::set_seg(row, vb::CLng(r.SegType), vb::CInt(r.SegAttr), r.x0, r.y0, r.x1, r.y1, r.CenterX, r.CenterY);
    t.segcount = static_cast<int16_t>(row);
  } else {
    int at = r.WhereDeletedFrom;
    if (at < 1 || at > t.pathcount + 1) at = t.pathcount + 1;
    const int32_t attr = vb::CLng(r.SegAttr);
    if (Tesk37_A::insert_path_seg(at, vb::CInt(r.SegType), r.x0, r.y0, r.x1, r.y1, r.CenterX, r.CenterY, r.ZDepth,
                                  r.FeedRate, attr))
      t.psattr[at] = attr;
  }
}

void update_undo_tools() {
  support::shell().set_tool_enabled("miUndo", Utilities::UndoCount() >= 1);
  support::shell().set_tool_enabled("miRedo", Utilities::UndoTopCount() > Utilities::UndoCount());
}

}  // namespace

namespace Utilities {

int FindDrawingSegment(const clsSegment& rec, int count) {
  const auto& t = model::tables();
  for (int row = count; row >= 1; --row) {
    if (static_cast<float>(t.sgtype[row]) != rec.SegType) continue;
    if (!Tesk37_B::points_coincide(t.x0[row], t.y0[row], rec.x0, rec.y0) || !Tesk37_B::points_coincide(t.x1[row], t.y1[row], rec.x1, rec.y1)) continue;
    if (t.sgtype[row] != model::SEG_LINE && t.sgtype[row] != model::SEG_RECT &&
        (Tesk37_X::RoundTo(t.xc[row], 4) != Tesk37_X::RoundTo(rec.CenterX, 4) ||
         Tesk37_X::RoundTo(t.yc[row], 4) != Tesk37_X::RoundTo(rec.CenterY, 4)))
      continue;
    return row;
  }
  return -1;
}

int FindPathSegment(const clsSegment& rec, int count) {
  const auto& t = model::tables();
  for (int row = count; row >= 1; --row) {
    if (static_cast<float>(t.pstype[row]) == rec.SegType && Tesk37_B::points_coincide(t.psx0[row], t.psy0[row], rec.x0, rec.y0) &&
        Tesk37_B::points_coincide(t.psx1[row], t.psy1[row], rec.x1, rec.y1) &&
        Tesk37_B::points_coincide(t.psxc[row], t.psyc[row], rec.CenterX, rec.CenterY))
      return row;
  }
  return -1;
}

}  // namespace Utilities

namespace frmMain {

void Undo_Last_Change() {
  try {
    const document::TableCheckpoint before;
    while (Utilities::UndoCount() >= 1) {
      const clsSegment r = Utilities::PopUndo();
      if (r.AddOrDelete == "A")
        remove_recorded(r);
      else if (r.AddOrDelete == "D")
        restore_recorded(r);
      if (before.refused()) {
        before.restore();
        return;
      }
      if (r.StartOfSegment) break;
    }
  } catch (...) {
    // The records popped so far stay on the redo side.
    HuntERR31::Report("Undo_Last_Change");
    return;
  }
  support::shell().request_redraw();
  update_undo_tools();
}

void Redo_Last_Change() {
  const document::TableCheckpoint before;
  while (Utilities::UndoTopCount() > Utilities::UndoCount()) {
    const clsSegment r = Utilities::PopRedo();
    if (r.AddOrDelete == "D")
      remove_recorded(r);
    else if (r.AddOrDelete == "A")
      restore_recorded(r);
    if (before.refused()) {
      before.restore();
      return;
    }
    const auto next = Utilities::UndoField(Utilities::UndoCount(), "StartOfSegment");
    if (const bool* start = std::get_if<bool>(&next); start && *start) break;
  }
  update_undo_tools();
  support::shell().request_redraw();
}

}  // namespace frmMain
