/*
 * Copies chosen entities out of the model tables into one shared clipboard and appends them again,
 * shifted, as new rows. Copy_segment stores the records and the reference point; Paste_segment
 * derives the shift from that point and checks the whole batch before it writes rows and undo
 * records. Pasting leaves the clipboard as it was, so one copy can be pasted repeatedly.
 */
#include "document/clipboard.h"

#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"

namespace frmMain {

namespace {
constexpr int16_t kSelectedPen8 = 30008;

void set_paste_available(int16_t flag) {
  clipboard().PasteAvailable = flag;
  support::shell().set_tool_enabled("miPaste", flag != 0);
}

// The types whose centre a paste moves (the others paste a centre of 0).
bool has_centre(int32_t type) {
  return type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE;
}
}  // namespace

Clipboard& clipboard() {
  static Clipboard* c = support::module_instance<Clipboard>();
  return *c;
}

void Copy_segment(float markerx, float markery, int picked_row) try {
  const auto& t = model::tables();
  // Position 0 is filled from the start, so a size of 1 after the loop means no row was taken, and
  // the old clipboard is still intact.
  std::vector<clsSegment> taken(1);
  // Going down reverses the order: rows 2 and 5 are stored as 5, 2, and in a drawing of 10 rows
  // paste as 11 and 12.
  for (int i = t.segcount; i >= 1; --i) {
    if (t.sgattr[i] != kSelectedPen8 && i != picked_row) continue;
    clsSegment rec;
    rec.SetSegment(t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i], static_cast<float>(t.sgtype[i]),
                   static_cast<float>(t.sgattr[i]));
    taken.push_back(rec);
  }
  if (taken.size() == 1) return;
  auto& c = clipboard();
  c.ClipboardSegments = std::move(taken);
  c.PasteRefX = markerx;
  c.PasteRefY = markery;
  set_paste_available(-1);
} catch (...) {
  HuntERR31::Report("frmMain.Copy_segment");
}

void Paste_segment(float markerx, float markery) try {
  auto& c = clipboard();
  auto& t = model::tables();
  const float dx = markerx - c.PasteRefX;
  const float dy = markery - c.PasteRefY;
  // A paste comes in whole or not at all (the user is told when the
  // drawing cannot hold it).
  if (!Tesk37_A::room_for_segs(c.ClipboardSegments.size() - 1)) return;
  // Nor when one pasted entity would land outside the range a drawing holds.
  for (size_t k = 1; k < c.ClipboardSegments.size(); ++k) {
    const clsSegment& s = c.ClipboardSegments[k];
    const bool centre = has_centre(vb::CLng(s.SegType));
    bool held = true;
    // Tests the very sums that set_seg is given below, with 0 for a centre that is not moved.
    for (float v : {s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy, centre ? s.CenterX + dx : 0.0f,
                    centre ? s.CenterY + dy : 0.0f})
      held = held && support::drawing_holds(v);
    if (held) continue;
    support::msg_box(support::beyond_drawing_message("Pasting here", "a pasted entity"), support::MsgButtons::OK,
                     support::MsgIcon::Exclamation, "Paste");
    return;
  }
  int r = t.segcount + 1;
  clsSegment rec;
  for (size_t k = 1; k < c.ClipboardSegments.size(); ++k) {
    const clsSegment& s = c.ClipboardSegments[k];
    const int32_t type = vb::CLng(s.SegType);
    const bool centre = has_centre(type);
    Tesk37_A::set_seg(r, type, vb::CInt(s.SegAttr), s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy,
                      centre ? s.CenterX + dx : 0.0f, centre ? s.CenterY + dy : 0.0f);
    // Read back from the tables, so the undo record holds the row as set_seg left it.
    rec.SetSegment(t.x0[r], t.y0[r], t.x1[r], t.y1[r], t.xc[r], t.yc[r], static_cast<float>(t.sgtype[r]),
                   static_cast<float>(t.sgattr[r]), "A", k == 1);
    Utilities::PushUndo(rec, true);
    support::shell().set_tool_enabled("miUndo", true);
    support::shell().set_tool_enabled("miRedo", false);
    ++r;
  }
  // r ends one past the last new row: 3 entities pasted after row 10 take r from 11 to 14, and the
  // count becomes 13.
  t.segcount = static_cast<int16_t>(r - 1);
  t.drawingsaved = 0;
  support::shell().request_redraw();
  support::shell().update_status_bar();
} catch (...) {
  HuntERR31::Report("frmMain.Paste_segment");
}

void Clear_Paste() {
  // The blank record keeps position 0 filled; without it size() - 1 in Paste_segment would wrap to
  // a huge count.
  clipboard().ClipboardSegments.assign(1, clsSegment());
  set_paste_available(0);
}

}  // namespace frmMain
