/*
 * Keeps the undo history as one flat buffer of row records with two marks: records below UndoPos
 * can be undone, those from UndoPos up to UndoTop can be redone. Recording copies a row's values
 * out of the model tables, so a deletion must be recorded while the row still holds its old values
 * and an addition once it holds the new ones. Popping moves UndoPos and leaves the record in
 * place. StartOfSegment marks the first record of an action, which may span many records.
 */
#include "document/undo.h"

#include <algorithm>
#include <cctype>

#include "document/units.h"
#include "model/attributes.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

void clsSegment::ClearSeqment() { *this = clsSegment(); }

void clsSegment::SetSegment(float x0_, float y0_, float x1_, float y1_, float cx, float cy, float type,
                            float attr, const std::string& add_or_delete, bool start) {
  x0 = x0_;
  y0 = y0_;
  x1 = x1_;
  y1 = y1_;
  CenterX = cx;
  CenterY = cy;
  SegType = type;
  SegAttr = attr;
  AddOrDelete = add_or_delete;
  StartOfSegment = start;
  // The path-only fields are cleared as well, so a reused record carries nothing over from an
  // earlier path.
  TypeOfSegment = 0;
  ZDepth = 0;
  FeedRate = 0;
  WhereDeletedFrom = 0;
  ToolRadius.reset();
}

void clsSegment::SetPathSegment(float x0_, float y0_, float x1_, float y1_, float cx, float cy, float type,
                                float attr, float z, float feed, const std::string& add_or_delete,
                                bool start) {
  // SetSegment clears the source row and the tool radius, so both are saved around the call. A
  // caller sets them before calling this, as RecordPathUndo does.
  const int32_t row = WhereDeletedFrom;
  const std::optional<float> radius = ToolRadius;
  SetSegment(x0_, y0_, x1_, y1_, cx, cy, type, attr, add_or_delete, start);
  ToolRadius = radius;
  TypeOfSegment = 1;
  ZDepth = z;
  FeedRate = feed;
  WhereDeletedFrom = row;
}

namespace Utilities {

namespace {
constexpr size_t kStartSlots = 101;
constexpr size_t kGrowSlots = 50;
}  // namespace

UndoHistory& undo_history() {
  static UndoHistory* h = support::module_instance<UndoHistory>();
  return *h;
}

void InitUndoBuffer() {
  auto& h = undo_history();
  // Only grows the buffer, so a second call keeps the records already there.
  if (h.UndoBuffer.size() < kStartSlots) h.UndoBuffer.resize(kStartSlots);
}

void ResetUndo() {
  auto& h = undo_history();
  // Moving both marks to 0 empties the history; the buffer keeps its size and its old records,
  // which later ones overwrite.
  h.UndoPos = 0;
  h.UndoTop = 0;
  support::shell().set_tool_enabled("miUndo", false);
  support::shell().set_tool_enabled("miRedo", false);
}

int32_t UndoCount() { return undo_history().UndoPos; }

void JoinUndoActions(int32_t from) {
  auto& h = undo_history();
  // With from at 4 and UndoPos at 9, record 4 starts the action and 5 to 8 continue it. When
  // nothing was recorded since from, the two are equal and nothing changes.
  if (from < 0 || from >= h.UndoPos) return;
  h.UndoBuffer[from].StartOfSegment = true;
  for (int32_t i = from + 1; i < h.UndoPos; ++i) h.UndoBuffer[i].StartOfSegment = false;
}
int32_t UndoTopCount() { return undo_history().UndoTop; }

void PushUndo(const clsSegment& rec, bool new_action) {
  auto& h = undo_history();
  // Keep at least one slot beyond UndoPos, as the buffer always has.
  if (static_cast<size_t>(h.UndoPos) + 1 >= h.UndoBuffer.size()) h.UndoBuffer.resize(h.UndoBuffer.size() + kGrowSlots);
  h.UndoBuffer[h.UndoPos] = rec;
  ++h.UndoPos;
  // A new action cuts off the redo side: with UndoPos 3 and UndoTop 5, both end at 4. Without
  // new_action UndoTop stays 5, and moves only when UndoPos passes it.
  if (new_action || h.UndoPos > h.UndoTop) h.UndoTop = h.UndoPos;
}

void ReserveUndo(size_t records) {
  auto& h = undo_history();
  // PushUndo keeps a slot beyond the last record.
  h.UndoBuffer.reserve(std::max(h.UndoBuffer.size(), static_cast<size_t>(h.UndoPos) + records + 1));
}

// Leaves the states of miUndo and miRedo alone, unlike RecordPathUndo.
void RecordSegmentUndo(int seg, const std::string& add_or_delete, bool start_of_segment) {
  if (seg <= 0) return;
  const auto& t = model::tables();
  clsSegment rec;
  rec.SetSegment(t.x0[seg], t.y0[seg], t.x1[seg], t.y1[seg], t.xc[seg], t.yc[seg], static_cast<float>(t.sgtype[seg]),
                 static_cast<float>(t.sgattr[seg]), add_or_delete, start_of_segment);
  PushUndo(rec, true);
}

void RecordRowsChanged(const std::vector<int>& rows, bool start, const std::function<void()>& change) {
  ReserveUndo(2 * rows.size());
  // Old values go in from the last row to the first, new ones from first to last: rows 3 and 7
  // give D7, D3, A3, A7. Read backwards, the rows return in their given order. The start mark
  // therefore belongs to the last row's "D" record.
  for (size_t k = rows.size(); k-- > 0;) RecordSegmentUndo(rows[k], "D", start && k + 1 == rows.size());
  change();
  for (const int row : rows) RecordSegmentUndo(row, "A", false);
}

void RecordPathUndo(int ps, const std::string& add_or_delete, bool start_of_segment) {
  if (ps <= 0) return;
  const auto& t = model::tables();
  clsSegment rec;
  // Row and radius are set before SetPathSegment, which carries them over.
  rec.WhereDeletedFrom = ps;
  // A slot without a tool gives its paths no size to keep.
  if (const int32_t slot = model::path_tool(t.psattr[ps]);
      slot >= 0 && slot < model::kToolSlots && !model::tool_slot_free(slot))
    rec.ToolRadius = document::tool_radius(slot);
  rec.SetPathSegment(t.psx0[ps], t.psy0[ps], t.psx1[ps], t.psy1[ps], t.psxc[ps], t.psyc[ps],
                     static_cast<float>(t.pstype[ps]), static_cast<float>(t.psattr[ps]), t.psz[ps], t.psfeed[ps],
                     add_or_delete, start_of_segment);
  PushUndo(rec, true);
  support::shell().set_tool_enabled("miUndo", true);
  support::shell().set_tool_enabled("miRedo", false);
}

clsSegment PopUndo() {
  auto& h = undo_history();
  if (h.UndoPos <= 0) return clsSegment();
  // The record stays below UndoTop, so PopRedo can hand it out again: from 5 UndoPos drops to 4
  // and record 4 is returned, then a redo returns record 4 and goes back to 5.
  --h.UndoPos;
  return h.UndoBuffer[h.UndoPos];
}

clsSegment PopRedo() {
  auto& h = undo_history();
  if (h.UndoTop <= h.UndoPos) return clsSegment();
  return h.UndoBuffer[h.UndoPos++];
}

UndoFieldValue UndoField(int32_t index, const std::string& field) {
  const auto& h = undo_history();
  // The bound is the buffer's size, not UndoTop, so an index past the history reads a blank or
  // leftover record.
  if (index < 0 || static_cast<size_t>(index) >= h.UndoBuffer.size()) return {};
  const clsSegment& s = h.UndoBuffer[index];
  std::string name = field;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name == "x0") return s.x0;
  if (name == "y0") return s.y0;
  if (name == "x1") return s.x1;
  if (name == "y1") return s.y1;
  if (name == "centerx") return s.CenterX;
  if (name == "centery") return s.CenterY;
  if (name == "segtype") return s.SegType;
  if (name == "segattr") return s.SegAttr;
  if (name == "addordelete") return s.AddOrDelete;
  if (name == "startofsegment") return s.StartOfSegment;
  return {};
}

}  // namespace Utilities

namespace Tesk37_A {
void disable_undo() {
  // The records and both marks stay as they are, unlike in ResetUndo.
  Utilities::undo_history().undoavailable = 0;
  support::shell().set_tool_enabled("miUndo", false);
}
}  // namespace Tesk37_A
