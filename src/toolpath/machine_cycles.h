#pragma once
// Machine cycles: canned operations (drilling, pecking, dwelling) that the
// CNC program writes as one block at a hole position.  The setup defines
// the cycles (document::settings(): cyclecount, cycletext, cyclefinaldepth,
// cycleincrdepth, cycledwell, cyclefeedrate); a cycle's text carries its G
// number in its second and third characters ("G81 Drill").
//
// This module holds the rules of the cycle dialog apart from its window
// (CycleDialog), and the three placements of a chosen cycle as one path row:
// at the marker point, at a click on the drawing, at the centres of the
// selected full circles.  A placed row is
//   pstype  the cycle's number       psx0, psy0, psx1, psy1  the position
//   psxc    incremental depth        psyc  dwell
//   psz     final depth              psfeed  feed rate
//   psattr  newpathgroup * 100 + selectedtool
// and every placement takes a new path group (one group for a whole run at
// the selected circles).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/number_field.h"

namespace MachineCycles {

// The number a cycle text stands for: the leading decimal number of its
// characters 2 and 3 only (blanks skipped), rounded half to even; 0 when
// they hold no number.
int16_t MachineCycleCode(std::string_view cycletext);

// Which of the dialog's dwell and incremental-depth fields a cycle uses.
struct FieldEnabling {
  bool incr_depth = true;
  bool dwell = true;
  bool operator==(const FieldEnabling&) const = default;
};
// By the cycle's text: texts shorter than 3 characters enable both; G79,
// G83 and G87 take an incremental depth only, G82, G85 and G89 a dwell only,
// G81 neither; any other number both.
FieldEnabling cycle_fields(std::string_view cycletext);

// True when cycle `index` is defined in the current setup.
bool cycle_defined(int index);

// The dialog's four value fields.
enum class CycleField { FinalDepth, IncrDepth, Dwell, FeedRate };

// What a cycle value must be (the cycle dialog and the path segment editor
// take the same): a feed rate and an incremental depth above 0, a dwell not
// below 0 (0 is no pause), a final depth anything (depths are negative).
support::NumberNeed value_need(CycleField f);

// The state of the "Cycle Select & Definition" dialog: the cycle count it
// was opened with, the current cycle (kept between openings, so the dialog
// reopens on the cycle used last), the field texts and their enabled
// states, and the result.  Edits of a field reach the cycle definitions as
// soon as the field is left and stay even when the dialog is cancelled.
class CycleDialog {
 public:
  // Opening: keeps the count, clamps the remembered cycle into the setup's
  // cycles (a setup with fewer cycles may have been loaded since), fills
  // the list and the fields.
  void Open(int16_t cycle_count);

  // The list: cycle texts 0..count - 1.
  const std::vector<std::string>& List() const { return list_; }
  // The current cycle (the list's selection), -1 when the list is empty.
  int CurrentIndex() const { return list_.empty() ? -1 : current_; }
  // Choosing a list item: it becomes current; the fields and their enabled
  // states follow it.  An index outside the list changes nothing.
  void Choose(int index);

  const std::string& Field(CycleField f) const { return fields_[static_cast<int>(f)]; }
  bool IncrDepthEnabled() const { return enabling_.incr_depth; }
  bool DwellEnabled() const { return enabling_.dwell; }
  // The user typed into a field (nothing is stored until it is left).
  void Type(CycleField f, const std::string& text) { fields_[static_cast<int>(f)] = text; }
  // Leaving a field: its leading number is stored into the current cycle
  // and the field shows the stored value again.  A text that is no number,
  // a number outside the range a drawing holds (the value goes into path
  // rows), a feed rate or incremental depth of 0 or less, or a dwell below
  // 0 is refused (a message names the field) and false returned: nothing is
  // stored and the field shows the stored value.  With no cycle defined
  // nothing is stored and the field shows its empty value.
  bool Leave(CycleField f);

  // OK: the chosen cycle's index, or -1 when the dialog was opened with no
  // cycles; with `at_selected_circles` the cycle is placed at the centres of
  // the selected full circles here and the result is -1 (the caller places
  // nothing more).
  int Accept(bool at_selected_circles);
  // Cancel, and closing the window by its close box: -1.
  int Cancel();
  int Result() const { return result_; }

 private:
  void FillList();
  void FillFields();

  int16_t count_ = 0;
  int current_ = 0;
  int result_ = -1;
  std::vector<std::string> list_;
  std::string fields_[4];
  FieldEnabling enabling_;
};

// The program's one dialog state (module data: its current cycle survives
// between openings).
CycleDialog& cycle_dialog();

// Where a placement puts cycle rows: from (x0, y0) to (x1, y1).
struct CyclePosition {
  float x0, y0, x1, y1;
};

// Whether cycle `index` placed at every position of `at` gives path rows a
// drawing holds: a cycle number the program writes as a cycle line, 21 to
// 99 (the row's type: model::path_is_cycle), positions and
// values (final depth, incremental depth, dwell, feed rate) within its
// range.  The dialog refuses such values as
// they are typed, but a setup file may hold them.  When not, a box titled
// `title` tells which ("Placing the cycle "G81 Drill" would put its Final
// Depth outside the range a drawing holds (-1000000 to 1000000): nothing
// was changed.") and nothing is to be placed.  False, and nothing told, for
// a cycle the setup does not define.
bool cycle_rows_held(int index, std::span<const CyclePosition> at, const std::string& title);

// Places cycle `index` at the centre of every selected full circle (drawing
// rows whose attribute is above 30000, of type 2, 3 or 5, whose start equals
// their end exactly), all in one new group and one undo step; shows the
// paths.  A cycle whose rows a drawing cannot hold (cycle_rows_held) is
// placed at none of them.  Returns the number of rows added (0: no group
// was taken).
int PlaceAtSelectedCircles(int index);

// The menu command's placement: cycle `index` at the marker point, start =
// end even for G79; a new group; no undo record.  Returns false when
// nothing was placed (no such cycle, no tool in use, a row a drawing cannot
// hold, no group number left, the table full).
bool add_cycle_at_marker(int index, float markerx, float markery);

// The placement that completes pending action 33 at a click: cycle `index`
// at the clicked point, or for G79 from the marker point to the clicked
// point; a new group; recorded as one undoable added path row.  Refused
// like the menu command's.
bool place_cycle_at_click(int index, float markerx, float markery, float x, float y);

}  // namespace MachineCycles
