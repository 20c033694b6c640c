#include "toolpath/machine_cycles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "display/draw.h"
#include "display/targets.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/undo.h"
#include "document/view_settings.h"
#include "document/view_switches.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_groups.h"

namespace MachineCycles {

int16_t MachineCycleCode(std::string_view cycletext) {
  if (cycletext.size() < 2) return 0;
  const double v = vb::Val(cycletext.substr(1, 2));
  // Two characters hold at most 99 (or -9): no overflow is possible.
  return vb::CInt(v);
}

FieldEnabling cycle_fields(std::string_view cycletext) {
  if (cycletext.size() < 3) return {true, true};
  switch (MachineCycleCode(cycletext)) {
    case 79: case 83: case 87: return {true, false};
    case 81: return {false, false};
    case 82: case 85: case 89: return {false, true};
    default: return {true, true};
  }
}

bool cycle_defined(int index) {
  const auto& s = document::machining();
  if (index < 0 || index >= s.cyclecount) return false;
  const size_t i = static_cast<size_t>(index);
  return i < s.cycletext.size() && i < s.cyclefinaldepth.size() && i < s.cycleincrdepth.size() &&
         i < s.cycledwell.size() && i < s.cyclefeedrate.size();
}

namespace {

// The array of the settings a field stands for.
std::vector<float>& values_of(CycleField f) {
  auto& s = document::machining();
  switch (f) {
    case CycleField::FinalDepth: return s.cyclefinaldepth;
    case CycleField::IncrDepth: return s.cycleincrdepth;
    case CycleField::Dwell: return s.cycledwell;
    case CycleField::FeedRate: break;
  }
  return s.cyclefeedrate;
}

// A field's text for a stored value: the lengths in the dialog's length
// format, dwell and feed as their plain text with a blank before a value
// that is not negative.
std::string field_text(CycleField f, float v) {
  if (f == CycleField::FinalDepth || f == CycleField::IncrDepth)
    return vb::Format(v, document::number_formats().numformat);
  return vb::Str(v);
}

// A field's text when there is no cycle to read.
std::string empty_field_text(CycleField f) { return f == CycleField::Dwell ? "" : "0"; }

// A field's name in messages.
const char* field_name(CycleField f) {
  switch (f) {
    case CycleField::FinalDepth: return "Final Depth";
    case CycleField::IncrDepth: return "Incr Depth";
    case CycleField::Dwell: return "Dwell";
    case CycleField::FeedRate: break;
  }
  return "Feed Rate";
}

}  // namespace

// A cycle cannot feed at 0 or less, nor peck by 0 or less; a dwell of 0 is
// a cycle that does not pause (the drilling cycles with a dwell take 0 for
// none), below 0 it means nothing.
support::NumberNeed value_need(CycleField f) {
  switch (f) {
    case CycleField::FinalDepth: return support::NumberNeed::Any;
    case CycleField::IncrDepth: return support::NumberNeed::AboveZero;
    case CycleField::Dwell: return support::NumberNeed::NotNegative;
    case CycleField::FeedRate: break;
  }
  return support::NumberNeed::AboveZero;
}

void CycleDialog::Open(int16_t cycle_count) {
  count_ = cycle_count;
  // A setup with fewer cycles may have been loaded since the last use.
  const int available = std::max<int>(0, count_);
  if (current_ >= available) current_ = std::max(0, available - 1);
  if (current_ < 0) current_ = 0;
  FillList();
}

void CycleDialog::FillList() {
  const auto& s = document::machining();
  list_.clear();
  for (int i = 0; i < count_ && static_cast<size_t>(i) < s.cycletext.size(); ++i) list_.push_back(s.cycletext[i]);
  if (!list_.empty()) {
    current_ = std::min(current_, static_cast<int>(list_.size()) - 1);
    Choose(current_);
  } else {
    FillFields();
  }
}

void CycleDialog::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(list_.size())) return;
  current_ = index;
  FillFields();
  enabling_ = cycle_fields(list_[index]);
}

void CycleDialog::FillFields() {
  for (CycleField f : {CycleField::FinalDepth, CycleField::IncrDepth, CycleField::Dwell, CycleField::FeedRate}) {
    const bool known = !list_.empty() && cycle_defined(current_);
    fields_[static_cast<int>(f)] = known ? field_text(f, values_of(f)[current_]) : empty_field_text(f);
  }
}

bool CycleDialog::Leave(CycleField f) {
  std::string& text = fields_[static_cast<int>(f)];
  if (list_.empty() || !cycle_defined(current_)) {
    text = empty_field_text(f);
    return true;
  }
  float& stored = values_of(f)[current_];
  // Each value goes into the path rows of the cycle's placements, which
  // hold only what a drawing holds.
  const auto typed = support::program_number(text, field_name(f), "Cycle Select & Definition", value_need(f), {},
                                             support::NumberRange::Drawing);
  if (typed) stored = *typed;
  text = field_text(f, stored);
  return typed.has_value();
}

int CycleDialog::Accept(bool at_selected_circles) {
  result_ = count_ <= 0 || list_.empty() ? -1 : current_;
  FillList();
  if (at_selected_circles) {
    if (result_ >= 0) PlaceAtSelectedCircles(result_);
    result_ = -1;
  }
  return result_;
}

int CycleDialog::Cancel() {
  result_ = -1;
  return result_;
}

CycleDialog& cycle_dialog() {
  static CycleDialog* d = support::module_instance<CycleDialog>();
  return *d;
}

namespace {

// Appends cycle `index` as one path row of group newpathgroup.
bool append_cycle_row(int index, int tool, float x0, float y0, float x1, float y1) {
  const auto& s = document::machining();
  const auto& t = model::tables();
  const int16_t type = MachineCycleCode(s.cycletext[index]);
  return Tesk37_B::add_path_seg(type, x0, y0, x1, y1, s.cycleincrdepth[index], s.cycledwell[index],
                                s.cyclefinaldepth[index], s.cyclefeedrate[index],
                                model::make_path_attr(t.newpathgroup, tool));
}

// A new group for a placement; false when none is left.
bool take_new_group() {
  const int16_t group = Utilities::NextPathNumber();
  if (group == 0) return false;
  model::tables().newpathgroup = group;
  return true;
}

// After a placement: the paths are shown and the new row drawn.
void show_placed_paths(int row) {
  document::view_settings().showtoolpaths = 1;
  frmMain::Update_menu_checks();
  frmMain::drawtoolpath(row, display::ScreenProxy());
}

constexpr const char* kAction = "Machine Cycle";

}  // namespace

bool cycle_rows_held(int index, std::span<const CyclePosition> at, const std::string& title) {
  if (!cycle_defined(index)) return false;
  const auto& s = document::machining();
  const auto i = static_cast<size_t>(index);
  // The row's type is the cycle's number: one the program does not write as
  // a cycle line would make a path file that Open refuses.
  if (!model::path_is_cycle(MachineCycleCode(s.cycletext[i]))) {
    support::msg_box("The cycle \"" + s.cycletext[i] + "\" cannot be placed: the second and third characters of its "
                     "text must hold its G number, " + std::to_string(model::PATH_FIRST_CYCLE) + " to " +
                     std::to_string(model::PATH_LAST_CYCLE) + " (as in \"G81 Drill\").",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, title);
    return false;
  }
  std::string what;
  for (const CyclePosition& p : at)
    if (!support::drawing_holds(p.x0) || !support::drawing_holds(p.y0) || !support::drawing_holds(p.x1) ||
        !support::drawing_holds(p.y1)) {
      what = "its position";
      break;
    }
  // The values as the cycle dialog names them, in its order.
  const std::pair<CycleField, float> values[] = {{CycleField::FinalDepth, s.cyclefinaldepth[i]},
                                                 {CycleField::IncrDepth, s.cycleincrdepth[i]},
                                                 {CycleField::Dwell, s.cycledwell[i]},
                                                 {CycleField::FeedRate, s.cyclefeedrate[i]}};
  for (const auto& [f, v] : values)
    if (what.empty() && !support::drawing_holds(v)) what = std::string("its ") + field_name(f);
  if (what.empty()) return true;
  support::msg_box(support::beyond_drawing_message("Placing the cycle \"" + s.cycletext[i] + "\"", what),
                   support::MsgButtons::OK, support::MsgIcon::Exclamation, title);
  return false;
}

int PlaceAtSelectedCircles(int index) {
  if (!cycle_defined(index)) return 0;
  const auto& t = model::tables();
  std::vector<CyclePosition> centres;
  for (int i = 1; i <= t.segcount; ++i) {
    const int32_t type = t.sgtype[i];
    if (!model::seg_selected(t.sgattr[i])) continue;
    if (type != model::SEG_CW_ARC && type != model::SEG_CCW_ARC && type != model::SEG_CIRCLE) continue;
    if (t.x0[i] != t.x1[i] || t.y0[i] != t.y1[i]) continue;
    centres.push_back({t.xc[i], t.yc[i], t.xc[i], t.yc[i]});
  }
  if (centres.empty()) return 0;
  const auto tool = model::current_tool(kAction);
  if (!tool || !cycle_rows_held(index, centres, kAction) || !take_new_group()) return 0;
  int placed = 0;
  for (const CyclePosition& c : centres) {
    if (!append_cycle_row(index, *tool, c.x0, c.y0, c.x1, c.y1)) break;
    Utilities::RecordPathUndo(t.pathcount, "A", placed == 0);
    show_placed_paths(t.pathcount);
    ++placed;
  }
  return placed;
}

bool add_cycle_at_marker(int index, float markerx, float markery) {
  if (!cycle_defined(index)) return false;
  const auto tool = model::current_tool(kAction);
  const CyclePosition at[] = {{markerx, markery, markerx, markery}};
  if (!tool || !cycle_rows_held(index, at, kAction) || !take_new_group()) return false;
  if (!append_cycle_row(index, *tool, markerx, markery, markerx, markery)) return false;
  show_placed_paths(model::tables().pathcount);
  return true;
}

bool place_cycle_at_click(int index, float markerx, float markery, float x, float y) {
  if (!cycle_defined(index)) return false;
  const auto tool = model::current_tool(kAction);
  const bool from_marker = MachineCycleCode(document::machining().cycletext[index]) == model::PATH_SLOT_CYCLE;
  const CyclePosition at[] = {{from_marker ? markerx : x, from_marker ? markery : y, x, y}};
  if (!tool || !cycle_rows_held(index, at, kAction) || !take_new_group()) return false;
  if (!append_cycle_row(index, *tool, at[0].x0, at[0].y0, x, y)) return false;
  Utilities::RecordPathUndo(model::tables().pathcount, "A", true);
  show_placed_paths(model::tables().pathcount);
  return true;
}

}  // namespace MachineCycles
