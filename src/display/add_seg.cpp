/*
 * Stores one entity as a new row of the drawing tables and draws that row straight away. Both
 * entry points go through append_row and hand DrawSegment the new segcount only when the row was
 * stored. A failure in either step is passed on with the call's arguments.
 */
#include "display/add_seg.h"

#include <limits>

#include "display/draw.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"

namespace {
// Grows the table, raises the count and writes the new row; false when full.
bool append_row(int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc) {
  auto& t = model::tables();
  if (!Tesk37_A::grow_seg_arrays(t.segcount + 1)) return false;
  // The raised count is the new row's index: with 12 rows stored, the new one goes to row 13.
  Tesk37_A::set_seg(++t.segcount, type, attr, x0, y0, x1, y1, xc, yc);
  return true;
}

HuntERR31::ParamValue target_param(const display::DrawingTarget& t) {
  return HuntERR31::ParamValue::Object(t.is_screen() ? "PictureBoxProxy" : "PrintPreviewProxy");
}
}  // namespace

void frmMain::AddSeg(int16_t sgtype_, int16_t sgattr_, float x0, float y0, float X1, float y1, float xc, float yc,
                     display::DrawingTarget& target) {
  try {
    if (append_row(sgtype_, sgattr_, x0, y0, X1, y1, xc, yc)) DrawSegment(model::tables().segcount, target);
  } catch (...) {
    HuntERR31::PassOn("frmMain.AddSeg(sgtype_%,sgattr_%,x0!,y0!,X1!,y1!,xc!,yc!,target)",
                      {sgtype_, sgattr_, x0, y0, X1, y1, xc, yc, target_param(target)});
  }
}

void frmMain::AddSegLine(int32_t sgtype_, int32_t sgattr_, float y0, float x0, float y1, float X1,
                         display::DrawingTarget& target) {
  try {
    // Checked before the cast, which would otherwise turn 40000 into -25536 and store it; nothing
    // is appended when this raises.
    if (sgattr_ < std::numeric_limits<int16_t>::min() || sgattr_ > std::numeric_limits<int16_t>::max())
      support::vb_raise(support::vberr::Overflow);
    if (append_row(sgtype_, static_cast<int16_t>(sgattr_), x0, y0, X1, y1, 0, 0))
      DrawSegment(model::tables().segcount, target);
  } catch (...) {
    HuntERR31::PassOn("frmMain.AddSegLine(sgtype_,sgattr_,y0!,x0!,y1!,X1!,target)",
                      {sgtype_, sgattr_, y0, x0, y1, X1, target_param(target)});
  }
}
