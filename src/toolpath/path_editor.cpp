/*
 * Holds the editing state behind the window: fields in f, a copy of them as last shown or stored
 * in shown_, and the row number in CurrentSegment. ShowPathSegment turns a table row into texts
 * and then takes the copy, and Changed compares the two to decide what a store writes.
 * SavePathSegment is the common way back: it checks the numbers, asks its questions, then hands
 * over to StoreSegment, StoreGroup or StoreAll according to the scope. Moving to another row has
 * to store before it shows, because showing overwrites f. Refreshing is up while code sets fields
 * that have handlers, and those handlers return at once when they see it.
 */
#include "toolpath/path_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "display/redraw.h"
#include "document/number_formats.h"
#include "document/units.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/errors.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/machine_cycles.h"

namespace toolpath {

namespace {

using Fields = PathEditorFields;

std::string length_text(float v) { return vb::Format(v, document::number_formats().numformat); }

// A number of a field as a single; beyond its range an overflow.
float single_of(const std::string& text) {
  const double v = vb::Val(text);
  // The range is tested before the cast because C++ leaves the conversion of a double beyond
  // float's range undefined.
  if (std::fabs(v) > std::numeric_limits<float>::max()) support::vb_raise(support::vberr::Overflow);
  return static_cast<float>(v);
}
// The same without failing (for display and checks): clamped.
float single_clamped(const std::string& text) {
  // A typed 1e39 becomes the largest finite float, about 3.4e38, so a geometry check can run on it
  // without an exception.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(vb::Val(text), -kMax, kMax));
}
// Calls to this sit inside a try block or a step, so a text whose conversion throws does not
// escape the editor.
int16_t whole_of(const std::string& text) { return vb::CInt(vb::Val(text)); }

// The attribute of a group and tool number.  The editor shows a selected
// row's group with its selection mark (group + 300), so such a row may carry
// a number above kMaxPathGroup; on a row that is not selected it would give
// a code that reads as selected, and is refused.
int32_t path_code(double group, int16_t tool, int32_t old_code) {
  if (group > model::kMaxPathGroup && old_code <= 30000)
    support::vb_raise(support::vberr::Overflow, "",
                      "Path group numbers go up to " + std::to_string(model::kMaxPathGroup) + ".");
  // Group 2 with tool 5 gives 2 * 100 + 5 - 1 = 204, which reads back as 204 / 100 = 2 and 204 %
  // 100 + 1 = 5. Callers pass a tool from 1 to 99, so the tool part stays within 0 to 98 and
  // cannot spill into the group digits.
  return vb::CInt(group * 100 + tool - 1);
}

// The group of a row as the editor reads it: the selection mark stays.
int32_t editor_group(int row) { return model::tables().psattr[row] / 100; }

// One step of a store: a failure is told and the store goes on.
template <class F>
void step(F&& f) {
  // The assignment inside f happens after its conversion, so a conversion that throws leaves the
  // old value in the table, and the caller's next step still runs.
  try {
    f();
  } catch (...) {
    support::msg_box("Error Saving Path Data:  " + support::current_error().Description);
  }
}

void full_redraw() { frmMain::redrawscreen(nullptr, true, true, true); }

// Gives the place of a text in the type box, or -1 for the cycle text and for an empty one.
// Callers take -1 as a row that is neither line nor arc and leave its type alone.
int type_entry(const std::string& text) {
  for (int k = 0; k < 3; ++k)
    if (text == kTypeEntries[k]) return k;
  return -1;
}

// The name slot of a group, grown to hold it (a negative group has none).
std::string& group_name_slot(int g) {
  auto& names = model::tables().psgroupname;
  if (g < 0) support::vb_raise(support::vberr::SubscriptOutOfRange);
  // Growing goes past the wanted slot to save resizes: asking for group 5 among 3 names makes 16
  // slots, 0 to 15. A resize can move the names, so a reference from an earlier call must not be
  // kept across a later one.
  if (static_cast<int>(names.size()) <= g) names.resize(g + 11);
  return names[g];
}

// The number fields whose values go into programs, with their names in
// messages.  Every value of a path row (coordinates, centres, cycle values,
// depth, feed) is saved in the path file, which holds only what a drawing
// holds; the tool number is no such value.
struct NumberField {
  // A pointer to member lets one table entry read the typed text in f and also the earlier text in
  // shown_.
  std::string Fields::*field;
  const char* name;
  support::NumberNeed need = support::NumberNeed::Any;
  support::NumberRange range = support::NumberRange::Drawing;
};
constexpr NumberField kCoordinateFields[] = {
    {&Fields::x0, "Start Point X"}, {&Fields::y0, "Start Point Y"},  {&Fields::x1, "End Point X"},
    {&Fields::y1, "End Point Y"},   {&Fields::xc, "Center Point X"}, {&Fields::yc, "Center Point Y"}};
// A cycle row's values need what the cycle dialog's do; a row cannot cut
// at a feed of 0 or less.
const NumberField kIncrDepth{&Fields::incr, "Incr Depth", MachineCycles::value_need(MachineCycles::CycleField::IncrDepth)},
    kDwell{&Fields::dwell, "Dwell", MachineCycles::value_need(MachineCycles::CycleField::Dwell)},
    kZDepth{&Fields::z, "Z Depth"},
    kFeedRate{&Fields::feed, "Feed Rate", MachineCycles::value_need(MachineCycles::CycleField::FeedRate)},
    kToolNumber{&Fields::tool, "Tool #", support::NumberNeed::Any, support::NumberRange::Single};
constexpr const char* kEditorTitle = "View/Edit Path Segments";

// The texts AnyChanged compares. The row number ps is left out, since it picks a row and is no
// value of one; visible is an int and is compared on its own.
constexpr std::string Fields::*kAllTexts[] = {&Fields::type, &Fields::x0,   &Fields::y0,         &Fields::x1,
                                              &Fields::y1,   &Fields::xc,   &Fields::yc,         &Fields::incr,
                                              &Fields::dwell, &Fields::z,   &Fields::feed,       &Fields::tool,
                                              &Fields::group, &Fields::group_name};

}  // namespace

// Rows count from 1, so a CurrentSegment of 0, or one past the end, means that no row is shown.
// Code that indexes the table with CurrentSegment asks this first.
bool PathEditor::RowShown() const { return CurrentSegment >= 1 && CurrentSegment <= model::tables().pathcount; }

void PathEditor::Open() {
  const auto& t = model::tables();
  CurrentSegment = 1;
  // Scope and enabled states are reset before the row is shown, because ShowSegmentType reads the
  // scope to decide which boxes to enable.
  scope_ = EditScope::Segment;
  enabled_ = Enabled{};
  ShowPathSegment();
  ShowSegmentNumber(true);
  CurrentGroup = t.currentpathgroup;
  // Without a current group in the settings the last row's group is taken, and 0 when the table is
  // empty.
  if (CurrentGroup < 1) CurrentGroup = t.pathcount >= 1 ? editor_group(t.pathcount) : 0;
  current_group_label_ = std::to_string(CurrentGroup);
  // A stored mode other than 1 or 2 counts as 3, at the end.
  insert_option_ = t.pathinsertmode == 1 ? 1 : t.pathinsertmode == 2 ? 2 : 3;
}

void PathEditor::ShowPathSegment() {
  const auto& t = model::tables();
  ShowSegmentType();
  if (RowShown()) {
    const int i = CurrentSegment;
    const bool cycle = model::path_is_cycle(t.pstype[i]);
    f.x0 = length_text(t.psx0[i]);
    f.y0 = length_text(t.psy0[i]);
    f.x1 = length_text(t.psx1[i]);
    f.y1 = length_text(t.psy1[i]);
    // A cycle row has no centre and uses the two centre columns for its own values: psxc holds the
    // increment and psyc the dwell. A cycle row with 0.1 in psxc therefore shows 0.1 as the
    // increment and 0 as the centre.
    f.xc = length_text(cycle ? 0 : t.psxc[i]);
    f.yc = length_text(cycle ? 0 : t.psyc[i]);
    f.incr = length_text(cycle ? t.psxc[i] : 0);
    f.dwell = vb::CStr(cycle ? t.psyc[i] : 0);
    f.z = length_text(t.psz[i]);
    f.feed = vb::Format(t.psfeed[i], "###");
    f.tool = std::to_string(t.psattr[i] % 100 + 1);
    f.group = std::to_string(editor_group(i));
  } else {
    // With no row to show the numbers read as zero and the feed is blank, while the tool and group
    // texts stay as they were.
    f.x0 = f.y0 = f.x1 = f.y1 = f.xc = f.yc = f.incr = f.z = length_text(0);
    f.dwell = "0";
    f.feed = "";
  }
  ShowGroupName();
  // The flag keeps a change of the box made here from being taken by VisibleClicked for a click,
  // which would write the row.
  Refreshing = true;
  f.visible = RowShown() && t.psvisible[CurrentSegment] != 0 ? 1 : 0;
  Refreshing = false;
  total_label_ = "Total Segments : " + std::to_string(t.pathcount);
  // The copy comes last, when every field of the row is filled: a field set after it would count
  // as changed by the user and be stored.
  shown_ = f;
}

void PathEditor::ShowGroupName() {
  const int g = RowShown() ? editor_group(CurrentSegment) : 0;
  const std::string& name = group_name_slot(g);
  f.group_name = name.empty() ? "Group " + std::to_string(g) : name;
}

void PathEditor::ShowSegmentType() {
  const auto& t = model::tables();
  Refreshing = true;
  if (!RowShown()) {
    f.type = kTypeEntries[0];
  } else if (const int16_t type = t.pstype[CurrentSegment]; !model::path_is_cycle(type)) {
    enabled_.type = scope_ == EditScope::Segment;
    // A type outside 1 to 3 that is no cycle shows as blank, and a blank text leaves the stored
    // type as it is.
    f.type = type >= 1 && type <= 3 ? kTypeEntries[type - 1] : "";
    enabled_.incr = enabled_.dwell = false;
    cycle_label_.clear();
  } else {
    f.type = kCycleTypeText;
    enabled_.type = false;
    // Type 83 opens the increment box but not the dwell, type 82 the reverse, and a cycle in
    // neither list opens none. Outside segment scope both stay shut.
    enabled_.incr = scope_ == EditScope::Segment && (type == 79 || type == 83 || type == 87);
    enabled_.dwell = scope_ == EditScope::Segment && (type == 82 || type == 85 || type == 89);
    cycle_label_ = "Cycle Code : G" + std::to_string(type);
  }
  // Has to follow the setting of f.type, as it decides from that text.
  CentreFromType();
  Refreshing = false;
}

// Entries 1 and 2 are the two arcs. For a line, a cycle or a blank type the centre boxes are off,
// and so they are in group and all scope.
void PathEditor::CentreFromType() {
  const int entry = type_entry(f.type);
  enabled_.centre = scope_ == EditScope::Segment && (entry == 1 || entry == 2);
}

void PathEditor::ShowSegmentNumber(bool blink) {
  const auto& t = model::tables();
  // Stays at the unknown value when the tool text cannot be converted or names a slot the chest
  // does not offer, so the blink still runs.
  float radius = model::kUnknownToolRadius;
  try {
    // Tools count from 1 in the field but from 0 in tool_radius, so tool 5 asks for slot 4.
    const int16_t number = whole_of(f.tool);
    // The outline of a tool the chest names, in the drawing's units.
    radius = number >= 1 && number <= model::kOfferedToolSlots ? document::tool_radius(number - 1)
                                                               : model::kUnknownToolRadius;
  } catch (...) {
  }
  if (Refreshing) return;
  // RowNumberChanged returns while this is up, so writing f.ps does not store and reload a row.
  Refreshing = true;
  f.ps = std::to_string(CurrentSegment);
  if (RowShown()) {
    if (blink)
      support::shell().blink_path_row(CurrentSegment, model::tools().toolpathcolor[t.psattr[CurrentSegment] % 100],
                                      radius);
    enabled_.prev = CurrentSegment >= 2;
    enabled_.next = CurrentSegment < t.pathcount;
  } else {
    enabled_.prev = enabled_.next = false;
  }
  Refreshing = false;
}

// Gives the three-state value of the visible box for the rows in scope: 2 when some are visible
// and some hidden, 0 when all are hidden, 1 otherwise. With no matching row neither flag is set
// and the answer is 1. In all scope the group is not looked at.
int PathEditor::CombinedVisible(int group) const {
  const auto& t = model::tables();
  bool any_visible = false, any_hidden = false;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (scope_ == EditScope::Group && editor_group(i) != group) continue;
    (t.psvisible[i] != 0 ? any_visible : any_hidden) = true;
  }
  if (any_visible && any_hidden) return 2;
  return any_hidden ? 0 : 1;
}

void PathEditor::SetScopeFields() {
  // Depth, feed and tool have no switch here; they are the values that a group or all store can
  // write.
  enabled_.type = enabled_.group = enabled_.coords = enabled_.centre = enabled_.incr = enabled_.dwell = false;
  enabled_.group_name = scope_ == EditScope::Group;
  Refreshing = true;
  // A group text that cannot be converted leaves -1, which matches no row whose attribute is zero
  // or more.
  int group = -1;
  try {
    group = whole_of(f.group);
  } catch (...) {
  }
  f.visible = CombinedVisible(group);
  // The combined state becomes the starting point, so a later store changes no row's visibility
  // unless the user clicks the box.
  shown_.visible = f.visible;
  Refreshing = false;
}

void PathEditor::EnableSegmentFields() {
  enabled_.type = enabled_.group = enabled_.coords = enabled_.incr = enabled_.dwell = enabled_.group_name = true;
  // The box may still hold the combined state of a group or of all rows, so it is set again from
  // the row itself.
  const int before = f.visible;
  f.visible = RowShown() && model::tables().psvisible[CurrentSegment] != 0 ? 1 : 0;
  // Not a refresh: a change reaches the row like a click (the row's own flag).
  if (f.visible != before) VisibleClicked();
  shown_.visible = f.visible;
}

void PathEditor::ChooseScope(EditScope scope) {
  // Set before the helpers run, since they read scope_ to choose the rows and the boxes.
  scope_ = scope;
  if (scope == EditScope::Segment) {
    // Switches the segment boxes on broadly; ShowSegmentType then narrows type, increment, dwell
    // and centre to what the row's type allows. It also puts the row's own type back into the type
    // box.
    EnableSegmentFields();
    ShowSegmentType();
  } else {
    SetScopeFields();
  }
}

// Changes only the text and the centre boxes; the row gets its new type at the next store. An
// index outside the three entries is ignored.
void PathEditor::ChooseType(int entry) {
  if (entry < 0 || entry > 2) return;
  f.type = kTypeEntries[entry];
  CentreFromType();
}

// The store later reads the text left here, so digits beyond the display format are dropped from a
// typed coordinate: with three decimals, 1.23456 becomes 1.235.
void PathEditor::CoordinateLeft(std::string Fields::*field) {
  // A number the row cannot hold stays as typed too: the refusal quotes
  // what the user typed, not its long expansion.
  if (support::typed_number(f.*field, support::NumberRange::Drawing))
    f.*field = length_text(single_clamped(f.*field));
}

// Gathers the fields the current scope would store, then tests those the user changed. The first
// one refused gets its shown text back and ends the check, so later fields are not looked at until
// the next try.
bool PathEditor::NumbersReadable() {
  std::vector<NumberField> stored;
  // Coordinates and cycle values belong to one row, so group and all stores do not test them.
  if (scope_ == EditScope::Segment) {
    stored.assign(std::begin(kCoordinateFields), std::end(kCoordinateFields));
    if (f.type.find("8 -") != std::string::npos) {
      stored.push_back(kIncrDepth);
      stored.push_back(kDwell);
    }
  }
  stored.push_back(kZDepth);
  stored.push_back(kFeedRate);
  // A changed group alone also needs the tool number, since path_code builds the attribute from
  // both.
  if (Changed(&Fields::tool) || (scope_ == EditScope::Segment && Changed(&Fields::group)))
    stored.push_back(kToolNumber);
  for (const NumberField& n : stored) {
    // The tool passes this filter even when unchanged, because it is listed only when the
    // attribute is to be written.
    if (n.field != &Fields::tool && !Changed(n.field)) continue;
    // A tool number too large for its field is the store's own overflow,
    // told as the store goes on.
    const bool beyond_single = n.range == support::NumberRange::Single && vb::LeadingNumber(f.*n.field) &&
                               !support::typed_number(f.*n.field);
    if (beyond_single || support::program_number(f.*n.field, n.name, kEditorTitle, n.need, {}, n.range)) continue;
    f.*n.field = shown_.*n.field;
    return false;
  }
  return true;
}

bool PathEditor::AnyChanged() const {
  if (f.visible != shown_.visible) return true;
  return std::any_of(std::begin(kAllTexts), std::end(kAllTexts), [this](auto field) { return Changed(field); });
}

// ---- storing ------------------------------------------------------------

bool PathEditor::SavePathSegment(int n) {
  auto& t = model::tables();
  // A caller giving -1 means the row named in f.ps. If that text cannot be converted, n becomes 0
  // and the store ends below without touching a row.
  if (n < 1) {
    try {
      n = whole_of(f.ps);
    } catch (...) {
      n = 0;
    }
  }
  try {
    CurrentGroup = whole_of(current_group_label_);
  } catch (...) {
  }
  // The current group and insert mode are saved ahead of the row tests, so they are kept even when
  // the table is empty or a number is refused.
  if (CurrentGroup > 0) t.currentpathgroup = static_cast<int16_t>(CurrentGroup);
  t.pathinsertmode = static_cast<int16_t>(insert_option_);
  // No such row counts as success, so that an empty table does not keep the window from closing.
  if (n < 1 || n > t.pathcount) return true;
  // All numbers are tested before the first write, so a refusal leaves every row untouched.
  if (!NumbersReadable()) return false;

  // The tool number, when the attribute is to be written.
  int16_t tool = 0;
  if (Changed(&Fields::tool) || (scope_ == EditScope::Segment && Changed(&Fields::group)))
    step([&] { tool = whole_of(f.tool); });
  // From here on 0 means that the attribute is not written. A number outside 1 to 99, or one that
  // could not be read, ends up here too and leaves the row's tool and group alone.
  if (tool < 1 || tool > 99) tool = 0;

  switch (scope_) {
    case EditScope::All:
      StoreAll(tool);
      break;
    case EditScope::Group:
      StoreGroup(n, tool);
      break;
    case EditScope::Segment: {
      // Leaves before the geometry questions, so merely passing a row whose arc is off its circle
      // raises none.
      if (!AnyChanged()) return true;
      // The checks below run only when the shape was edited; a new feed on an old row does not
      // bring them up.
      const bool geometry = Changed(&Fields::type) || Changed(&Fields::x0) || Changed(&Fields::y0) ||
                            Changed(&Fields::x1) || Changed(&Fields::y1) || Changed(&Fields::xc) ||
                            Changed(&Fields::yc);
      if (geometry) {
        // The geometry to be stored: typed values where typed, the row's own elsewhere.
        auto value = [&](std::string Fields::*field, float stored) {
          // Clamping keeps the check from throwing. An overflow is reported later, when
          // StoreSegment converts the same text with single_of.
          return Changed(field) ? single_clamped(f.*field) : stored;
        };
        const float x0 = value(&Fields::x0, t.psx0[n]), y0 = value(&Fields::y0, t.psy0[n]);
        const float x1 = value(&Fields::x1, t.psx1[n]), y1 = value(&Fields::y1, t.psy1[n]);
        const float xc = value(&Fields::xc, t.psxc[n]), yc = value(&Fields::yc, t.psyc[n]);
        const std::string title = "Save Path Segment #" + std::to_string(n);
        // The type box decides, not the stored type, so a line just turned into an arc is checked
        // as an arc. A cycle gives -1 and skips both checks.
        const int entry = type_entry(f.type);
        // Tests for a line of no length by exact equality of the singles that would be stored.
        if (entry == 0 && x0 == x1 && y0 == y1) {
          support::msg_box("The Starting Point cannot be the same as the Ending Point. ", support::MsgButtons::OK,
                           support::MsgIcon::Information, title);
          return false;
        }
        // The program writer's rule for an arc (Tesk37_B::arc_ends_on_one_circle:
        // the tolerance, in the drawing's units, widened where single
        // precision cannot do better): the question comes exactly where
        // the writer would refuse the row.
        if (entry == 1 || entry == 2) {
          // The question comes only after the circle test fails, and an answer other than Yes
          // returns before anything is written.
          if (!Tesk37_B::arc_ends_on_one_circle(x0, y0, x1, y1, xc, yc) &&
              support::msg_box("The Center Point point is not equidistant from the two endpoints.  Do you wish to "
                               "save anyway?",
                               support::MsgButtons::YesNo, support::MsgIcon::Question,
                               title) != support::MsgResult::Yes)
            return false;
        }
      }
      StoreSegment(n, tool);
      break;
    }
  }
  // The stored fields become the new starting point, so a second store without further typing
  // finds no change.
  shown_ = f;
  return true;
}

void PathEditor::StoreSegment(int n, int16_t tool) {
  auto& t = model::tables();
  // The old attribute goes along so that a selected row keeps its mark: its group field reads 302,
  // and path_code accepts that because the old code is above 30000.
  if (tool != 0)
    step([&] { t.psattr[n] = path_code(vb::Val(f.group), tool, t.psattr[n]); });
  // Entries count from 0 and types from 1, so "2 - CW Arc", entry 1, is stored as type 2.
  if (Changed(&Fields::type))
    if (const int entry = type_entry(f.type); entry >= 0) t.pstype[n] = static_cast<int16_t>(entry + 1);
  const std::pair<std::string Fields::*, std::vector<float>*> coords[] = {
      {&Fields::x0, &t.psx0}, {&Fields::x1, &t.psx1}, {&Fields::y0, &t.psy0},
      {&Fields::y1, &t.psy1}, {&Fields::xc, &t.psxc}, {&Fields::yc, &t.psyc}};
  for (const auto& [field, column] : coords)
    if (Changed(field)) step([&] { (*column)[n] = single_of(f.*field); });
  // Visible is stored as -1 and hidden as 0, like True and False in Visual Basic; tests on the
  // column compare with 0.
  if (f.visible != shown_.visible) t.psvisible[n] = static_cast<int16_t>(f.visible == 1 ? -1 : 0);
  // For a cycle row the increment and dwell share psxc and psyc with the centre. They are written
  // after the coordinate loop so that they have the last word in those columns.
  if (f.type.find("8 -") != std::string::npos) {
    if (Changed(&Fields::incr)) step([&] { t.psxc[n] = single_of(f.incr); });
    if (Changed(&Fields::dwell)) step([&] { t.psyc[n] = single_of(f.dwell); });
  }
  if (Changed(&Fields::z)) step([&] { t.psz[n] = single_of(f.z); });
  if (Changed(&Fields::feed)) step([&] { t.psfeed[n] = single_of(f.feed); });
  // The name belongs to the group and not to the row, so the other rows of that group show it too.
  if (Changed(&Fields::group_name)) step([&] { group_name_slot(whole_of(f.group)) = f.group_name; });
}

// Writes the changed depth, feed, tool and visibility to the rows of the group in the group field.
// Row n supplies only the depth that the others are compared with.
void PathEditor::StoreGroup(int n, int16_t tool) {
  auto& t = model::tables();
  std::optional<int16_t> group;
  step([&] { group = whole_of(f.group); });
  if (!group) return;
  // Read once before the loop, because the loop may rewrite row n itself. With z0 at -0.5 and
  // -0.75 typed, rows at -0.5 move and a row at -0.1 stays; a later reading would compare with
  // -0.75 and miss the remaining rows.
  const float z0 = t.psz[n];
  // An empty value means unchanged or not convertible, and the loop then leaves that column alone.
  std::optional<float> z, feed;
  if (Changed(&Fields::z)) step([&] { z = single_of(f.z); });
  if (Changed(&Fields::feed)) step([&] { feed = single_of(f.feed); });
  const bool visible = f.visible != shown_.visible;
  bool any = false;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (editor_group(i) != *group) continue;
    any = true;
    // Rows at other depths than the shown row's keep theirs.
    if (z && *z != z0 && t.psz[i] == z0) t.psz[i] = *z;
    if (feed) t.psfeed[i] = *feed;
    if (visible) t.psvisible[i] = static_cast<int16_t>(f.visible != 0 ? -1 : 0);
    // The row already matches the group, so only the tool part changes: 204 with tool 7 becomes
    // 206.
    if (tool != 0) step([&] { t.psattr[i] = path_code(*group, tool, t.psattr[i]); });
  }
  // A group without rows gets no name.
  if (any && Changed(&Fields::group_name)) step([&] { group_name_slot(*group) = f.group_name; });
}

void PathEditor::StoreAll(int16_t tool) {
  auto& t = model::tables();
  std::optional<float> z, feed;
  // Only tool, depth and feed need the confirmation; a changed visible box is applied without
  // asking.
  const bool values = tool != 0 || Changed(&Fields::z) || Changed(&Fields::feed);
  if (values) {
    const std::string text = "Are you sure you want to assign the following values to ALL path segments ?\r\n\r\n"
                             "    Tool # = " + f.tool + "\r\n    ZDepth = " + f.z + "\r\n    Feed Rate = " + f.feed;
    // The message lists all three texts, but only changed values are written afterwards.
    if (support::msg_box(text, support::MsgButtons::YesNo, support::MsgIcon::None, "All Segments") ==
        support::MsgResult::Yes) {
      if (Changed(&Fields::z)) step([&] { z = single_of(f.z); });
      if (Changed(&Fields::feed)) step([&] { feed = single_of(f.feed); });
    } else {
      // Declining leaves z and feed empty as well, so the loop below can still change only
      // visibility.
      tool = 0;
    }
  }
  const bool visible = f.visible != shown_.visible;
  for (int i = 1; i <= t.pathcount; ++i) {
    // The integer division keeps the group digits and the selection mark: 30204 with tool 7
    // becomes 30200 + 6 = 30206.
    if (tool != 0) t.psattr[i] = t.psattr[i] / 100 * 100 + tool - 1;
    if (z) t.psz[i] = *z;
    if (feed) t.psfeed[i] = *feed;
    if (visible) t.psvisible[i] = static_cast<int16_t>(f.visible != 0 ? -1 : 0);
  }
}

// ---- commands -------------------------------------------------------------

void PathEditor::RowNumberChanged() {
  if (Refreshing) return;
  try {
    if (RowShown()) {
      // The old row is passed by number because f.ps already holds the new one; -1 would put the
      // old row's edits into the new row.
      SavePathSegment(CurrentSegment);
      model::tables().drawingsaved = 0;
    }
    CurrentSegment = whole_of(f.ps);
    // A number outside the table is kept as CurrentSegment, but no row is loaded and the other
    // fields stay.
    if (RowShown()) {
      ShowPathSegment();
      ShowSegmentNumber(true);
    }
  } catch (...) {
    // A row number that is no number: the fields stay as they are.
  }
}

// Writes the flag into the table at once, without waiting for a store: to the shown row, to the
// group's rows or to every row, depending on the scope.
void PathEditor::VisibleClicked() {
  if (Refreshing) return;
  auto& t = model::tables();
  const int16_t flag = f.visible != 0 ? -1 : 0;
  if (scope_ == EditScope::Segment) {
    if (RowShown()) {
      t.psvisible[CurrentSegment] = flag;
      support::shell().blink_path_row(CurrentSegment,
                                      model::tools().toolpathcolor[t.psattr[CurrentSegment] % 100], 0);
    }
  } else {
    int group = -1;
    try {
      group = whole_of(f.group);
    } catch (...) {
    }
    for (int i = 1; i <= t.pathcount; ++i)
      if (scope_ == EditScope::All || editor_group(i) == group) t.psvisible[i] = flag;
    full_redraw();
  }
  // Marks the new state as already written, so the next store does not see it as a change.
  shown_.visible = f.visible;
}

void PathEditor::Next() { Step(+1); }

void PathEditor::Prev() { Step(-1); }

// One row on (dir +1) or back (dir -1); in group scope, on or back to the
// nearest row of another group.
void PathEditor::Step(int dir) {
  auto& t = model::tables();
  // Group scope walks on without storing; the other scopes store first and stay on the row if that
  // is refused.
  if (scope_ != EditScope::Group) {
    if (!SavePathSegment(-1)) return;
    t.drawingsaved = 0;
  }
  // Tested after the store, so edits on the last row are kept even though there is no row to move
  // to.
  if (dir > 0 ? CurrentSegment >= t.pathcount : CurrentSegment < 2) return;
  if (scope_ != EditScope::Group) {
    CurrentSegment += dir;
    ShowPathSegment();
    ShowSegmentNumber(true);
    return;
  }
  int group = 0;
  try {
    group = whole_of(f.group);
  } catch (...) {
    support::ui().beep();
    return;
  }
  // CurrentSegment can lie outside the table after a typed row number, so the start is pulled back
  // in: going back from 50 in a table of 10 starts at row 10.
  const int first = dir > 0 ? std::max(CurrentSegment + 1, 1) : std::min<int>(CurrentSegment - 1, t.pathcount);
  for (int i = first; i >= 1 && i <= t.pathcount; i += dir) {
    if (editor_group(i) == group) continue;
    CurrentSegment = i;
    ShowPathSegment();
    support::shell().blink_path_group(editor_group(i));
    // Blinking is turned off here because the whole group has just blinked.
    ShowSegmentNumber(false);
    return;
  }
  support::msg_box(dir > 0 ? "There are no subsequent Path Groups." : "There are no previous Path Groups.",
                   support::MsgButtons::OK, support::MsgIcon::Information);
}

void PathEditor::Ins() {
  auto& t = model::tables();
  // Typed edits are stored first, since the new row takes its depth, feed and attribute from the
  // table and not from the fields.
  if (!SavePathSegment(-1) || !RowShown()) return;
  const int i = CurrentSegment;
  if (!Tesk37_A::insert_path_seg(i, model::PATH_LINE, 0, 0, 0, 0, 0, 0, t.psz[i], t.psfeed[i], t.psattr[i])) return;
  full_redraw();
  ShowSegmentNumber(true);
  // CurrentSegment has not moved, so this shows whichever row carries that number after the
  // insertion.
  ShowPathSegment();
  support::shell().update_status_bar();
}

void PathEditor::DeleteSegment() {
  auto& t = model::tables();
  Tesk37_A::delete_path_seg(CurrentSegment);
  support::shell().update_status_bar();
  full_redraw();
  // Deleting the last row leaves CurrentSegment one too high. It is lowered before the row is
  // shown, and reaches 0 when the table is empty.
  if (CurrentSegment > t.pathcount) CurrentSegment = t.pathcount;
  ShowSegmentNumber(true);
  ShowPathSegment();
}

bool PathEditor::DeletePathGroup() {
  auto& t = model::tables();
  const auto answer =
      support::msg_box("Are you sure you want to delete all the segments in Path Group #" + f.group + "?",
                       support::MsgButtons::OKCancel, support::MsgIcon::Question, "Delete Path Group");
  if (answer == support::MsgResult::OK) {
    try {
      const int16_t group = whole_of(f.group);
      // Goes from the last row down, so that a deletion shifts only rows already looked at.
      for (int i = t.pathcount; i >= 1; --i) {
        if (editor_group(i) != group) continue;
        Tesk37_A::delete_path_seg(i);
        // Follows the shown row as rows before it, or the row itself, disappear: with rows 2 and 3
        // deleted and row 3 shown, it goes to 2 and then to 1.
        if (i <= CurrentSegment) --CurrentSegment;
      }
      // Clearing the name lets a later group of the same number start with the default text. The
      // bounds test avoids growing the list just to clear a slot.
      if (group >= 0 && group < static_cast<int>(t.psgroupname.size())) t.psgroupname[group].clear();
    } catch (...) {
      // A group text that is no group: nothing to delete.
    }
  }
  support::shell().update_status_bar();
  full_redraw();
  if (t.pathcount == 0) return true;
  CurrentSegment = std::min<int>(CurrentSegment, t.pathcount);
  ShowSegmentNumber(true);
  ShowPathSegment();
  return false;
}

void PathEditor::SetCurrentGroup() {
  if (f.group.empty()) return;
  const double v = vb::Val(f.group);
  // Only a whole number names a group.
  if (v != std::floor(v) || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
    support::ui().beep();
    return;
  }
  // The limits tested above are those of the 16-bit setting that SavePathSegment later fills from
  // this label; until then the table keeps its old current group.
  CurrentGroup = static_cast<int>(v);
  current_group_label_ = std::to_string(CurrentGroup);
}

void PathEditor::AfterOrderPaths() {
  full_redraw();
  ShowPathSegment();
  ShowSegmentNumber(true);
}

bool PathEditor::Accept() {
  // A refused store keeps the window open, with the refused field or question left to the user.
  if (!SavePathSegment(-1)) return false;
  model::tables().drawingsaved = 0;
  return true;
}

void PathEditor::Apply() {
  SavePathSegment(-1);
  model::tables().drawingsaved = 0;
  // The store functions write the table without drawing, so the new values appear on screen only
  // through this redraw.
  full_redraw();
}

}  // namespace toolpath
