#pragma once
// The undo history: change records of drawing entities and path elements,
// pushed by the command that makes a change and replayed by Undo and Redo.
//
// A record is a snapshot of one entity or path element plus what the
// action did to it: "A" it was added, "D" it was deleted; a modification is
// "D" of the old values followed by "A" of the new.  The first record of a
// user action carries StartOfSegment, which is where undo stops and redo
// stops before.  The same record type is the element of the internal
// clipboard.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One change record (also one clipboard entry).
struct clsSegment {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float CenterX = 0, CenterY = 0;
  float SegType = 0;  // sgtype or pstype
  float SegAttr = 0;  // sgattr or psattr
  std::string AddOrDelete;       // "A", "D", or "" in a cleared record
  bool StartOfSegment = false;   // first record of one user action
  int16_t TypeOfSegment = 0;     // 0 drawing entity, 1 path element
  float ZDepth = 0;              // psz of a path element
  float FeedRate = 0;            // psfeed of a path element
  int32_t WhereDeletedFrom = 0;  // row of a path element when recorded; 0 for an entity
  // The radius, in the drawing's units, of the path element's tool when it
  // was recorded: the size the element was placed for (the chest gives a
  // tool that placed paths another size only when the user says so).
  // Undo and Redo bring an element back only at that size
  // (document::may_bring_back).  None for an entity, or for an element
  // whose tool slot held no tool.
  std::optional<float> ToolRadius;

  // Back to the cleared state.
  void ClearSeqment();
  // Fills an entity record; the path fields become 0.
  void SetSegment(float x0_, float y0_, float x1_, float y1_, float cx, float cy, float type, float attr,
                  const std::string& add_or_delete = "", bool start = false);
  // Fills a path record; WhereDeletedFrom and ToolRadius are left as they were.
  void SetPathSegment(float x0_, float y0_, float x1_, float y1_, float cx, float cy, float type, float attr,
                      float z, float feed, const std::string& add_or_delete = "", bool start = false);
  bool operator==(const clsSegment&) const = default;
};

namespace Utilities {

// The buffer: records 0..UndoPos-1 can be undone, UndoPos..UndoTop-1 redone.
// The counters are 32-bit, so a long session never overflows them.
struct UndoHistory {
  std::vector<clsSegment> UndoBuffer = std::vector<clsSegment>(101);
  int32_t UndoPos = 0;
  int32_t UndoTop = 0;
  // Non-zero once a drawing-area edit recorded something; 0 after disable_undo.
  int16_t undoavailable = 0;
};
UndoHistory& undo_history();

// Makes sure the buffer has its 101 start-up slots (contents kept).
void InitUndoBuffer();
// Empties the history (slots kept for reuse); disables "miUndo" and "miRedo".
void ResetUndo();
int32_t UndoCount();
int32_t UndoTopCount();
// Appends a copy of rec.  new_action: the redo side is dropped (every maker
// passes true).
void PushUndo(const clsSegment& rec, bool new_action = true);
// Makes room for `records` more records in one go (the slots stay as they
// are), for a step that records thousands of rows: the buffer is then
// moved once, not at every doubling, and new memory is touched once.
void ReserveUndo(size_t records);
// Records drawing row seg (nothing for seg <= 0); tool states untouched.
void RecordSegmentUndo(int seg, const std::string& add_or_delete, bool start_of_segment);
// Records path row ps with its row number and its tool's radius (nothing
// for ps <= 0), then enables "miUndo" and disables "miRedo".
void RecordPathUndo(int ps, const std::string& add_or_delete, bool start_of_segment);
// Records a change of drawing rows in place (`rows` in rising order):
// "D" of each row from the highest down, the first opening an action when
// `start`, then `change` applied, then "A" of each row from the lowest up.
// Undo and Redo put the entities they bring back at the end of the
// drawing in the order they meet the records, so both give the rows back
// in the order they had: taking back a change of every row (a Move of the
// whole drawing) gives the drawing back row for row.  Tool states untouched.
void RecordRowsChanged(const std::vector<int>& rows, bool start, const std::function<void()>& change);
// Makes every record pushed since the undo count was `from` one user
// action: the first opens it, the others join it (a command built of
// several recorded steps is taken back by one Undo).
void JoinUndoActions(int32_t from);
// Takes the newest record off the undo side (a cleared record when empty);
// it stays on the redo side.
clsSegment PopUndo();
// Takes the oldest record off the redo side (a cleared record when none).
clsSegment PopRedo();

// One field of a slot: Null (monostate) for an unknown name or an index
// outside the buffer.
using UndoFieldValue = std::variant<std::monostate, float, std::string, bool>;
UndoFieldValue UndoField(int32_t index, const std::string& field);

}  // namespace Utilities

namespace Tesk37_A {
// undoavailable := 0 and the tool "miUndo" disabled; the history stays.
void disable_undo();
}  // namespace Tesk37_A
