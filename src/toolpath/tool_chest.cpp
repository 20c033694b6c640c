/*
 * Manages the slots of the tool table: adding, deleting and resizing tools, checking typed fields,
 * and recommending speeds and feeds. Fields arrive as text and are checked before they reach the
 * arrays of model::tools(), which are all indexed by the same slot. work_out_speeds_feeds computes
 * a recommendation without storing it; compute_speeds_feeds stores it, and refresh_speeds_feeds
 * chooses between the two by whether the typed diameter is the slot's own. store_tool_fields takes
 * over the edited fields and derives the step-over last, from the radius then in the slot.
 */
#include "toolpath/tool_chest.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "document/machining.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "document/tools_in_use.h"
#include "document/units.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"

namespace ToolChest {
namespace {

// A number read from the database; nothing for NULL or a text that is no number.
std::optional<float> stored_number(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const auto n = number_in(*value);
  if (!n) return std::nullopt;
  return static_cast<float>(*n);
}

// Keeps the last two digits and pads on the left: 7 becomes " 7", 12 stays "12" and 123 becomes
// "23".
std::string right_aligned_2(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() > 2) digits = digits.substr(digits.size() - 2);
  return std::string(2 - digits.size(), ' ') + digits;
}

}  // namespace

// Any number other than 1 and 2 counts as an end mill. store_tool_fields writes the enum's own
// number back, so the values of MillType must agree with the ones tested here.
MillType mill_type_of(int16_t toolmilltype) {
  if (toolmilltype == 2) return MillType::Slot;
  if (toolmilltype == 1) return MillType::Face;
  return MillType::End;
}

std::string mill_prefix(MillType mill) {
  switch (mill) {
    case MillType::Face: return "Face_";
    case MillType::Slot: return "Slot_";
    case MillType::End: break;
  }
  // Stands after the switch so that a value outside the enum also yields a usable prefix.
  return "End_";
}

std::string shown_tool_name(const std::string& name) {
  std::string shown = name.substr(0, kShownNameLength);
  // Pads a short name with blanks, so every shown name has the same length.
  shown.resize(kShownNameLength, ' ');
  return shown;
}

std::string tool_list_row(int slot) {
  return right_aligned_2(model::tool_number(slot)) + ": " + model::tools().toolname.at(slot);
}

// Undoes tool_list_row: Val skips the leading blank and stops at the colon, so " 3: Drill" gives 3
// and slot 2. This needs tool numbers that run one above the slot and have at most two digits. A
// row without a number gives -1.
int slot_of_row(std::string_view row) { return static_cast<int>(vb::Val(row)) - 1; }

std::string tool_label(int slot) { return "Tool #" + right_aligned_2(model::tool_number(slot)) + ":"; }

int add_tool() {
  const int slot = model::first_free_tool_slot();
  if (slot < 0) {
    support::msg_box("All available tools are used.", support::MsgButtons::OK, support::MsgIcon::Exclamation,
                     "Add Tool");
    return -1;
  }
  auto& t = model::tools();
  // Only the name, colour and radius are set; the slot's other fields keep what they held. The
  // radius of 0 stands until the user enters a diameter.
  t.toolname[slot] = model::default_tool_name(slot);
  t.toolpathcolor[slot] = 0;
  t.toolradius[slot] = 0;
  return slot;
}

bool delete_tool(int slot) {
  // A path refers to its tool by slot, so a tool that still has paths must stay.
  if (const int paths = model::paths_placed_with(slot); paths > 0) {
    support::msg_box(model::tool_in_messages(slot) + " placed " + model::paths_text(paths) +
                         " in this drawing and cannot be deleted while " + (paths == 1 ? "the path calls" : "the paths call") +
                         " it.\nDelete " + (paths == 1 ? "the path" : "the paths") + " first.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Tool Chest");
    return false;
  }
  auto& t = model::tools();
  // The blank name is what marks the tool as deleted. at() throws for a slot out of range before
  // the two unchecked writes below are reached.
  t.toolname.at(slot) = std::string(kShownNameLength, ' ');
  t.toolpathcolor[slot] = 0;
  t.toolradius[slot] = 0;
  return true;
}

std::string shown_diameter(int slot) { return document::diameter_text(2 * document::tool_radius(slot)); }

bool diameter_unchanged(int slot, std::string_view text) {
  const std::string shown = shown_diameter(slot);
  if (text == shown) return true;
  // A different spelling of the same number is no change either. The typed value may equal the
  // exact diameter or its rounded display: when 0.1234567 is shown as 0.12346, typing ".12346"
  // leaves the finer stored value alone.
  const auto typed = support::typed_number(text);
  return typed && (*typed == 2 * document::tool_radius(slot) || typed == support::typed_number(shown));
}

namespace {

// The least length the drawing's number pattern shows: a 1 in its last
// place ("0.00001" for inches, "0.0001" for millimetres).
std::string least_shown_length() {
  const std::string& pattern = document::number_formats().numformat;
  int places = 0;
  // Counts the digit places after the point up to the first other character: "0.000##" has 5,
  // giving a length of 0.00001. A pattern without a point has none, giving 1.
  if (const size_t point = pattern.find('.'); point != std::string::npos)
    for (size_t at = point + 1; at < pattern.size() && (pattern[at] == '0' || pattern[at] == '#'); ++at) ++places;
  return document::diameter_text(static_cast<float>(std::pow(10.0, -places)));
}

}  // namespace

std::optional<float> diameter_of(std::string_view text, std::string& refusal) {
  using support::NumberNeed;
  using support::NumberRange;
  const auto v = support::typed_number(text, NumberRange::Drawing);
  if (!v || !support::meets(*v, NumberNeed::AboveZero)) {
    refusal = support::refused_number_message("Diameter", text, NumberNeed::AboveZero, {}, NumberRange::Drawing);
    return std::nullopt;
  }
  // Reads back the text the field would show. With five places, 0.000001 would appear as 0, so the
  // tool would look as if it had no diameter.
  if (support::typed_number(document::diameter_text(*v)) == 0.0f) {
    refusal = "Diameter is too small to show in the drawing's units, whose least step is " + least_shown_length() +
              ": \"" + std::string(text) + "\" was not stored.";
    return std::nullopt;
  }
  refusal.clear();
  return v;
}

// Gives the step-over distance only when a drawing could not hold it; an empty result means there
// is no objection. It concerns only the tool in use with a percentage step-over, where the
// distance grows with the diameter: 1000000 % of a diameter of 200 is 2000000. The diameter is in
// the drawing's units.
std::optional<float> step_over_beyond(int slot, float d) {
  const auto& m = document::machining();
  // A missing kind is a percentage (derive_step_over).
  if (slot != model::tools().selectedtool || m.cutwidthtype == 2 || !(d > 0)) return std::nullopt;
  const float distance = document::step_over_distance(m.toolspacing, d / 2);
  if (support::drawing_holds(distance)) return std::nullopt;
  return distance;
}

namespace {

// "a step-over distance of 2000000 (1000000 % of the diameter), outside the
// range a drawing holds (-1000000 to 1000000)"
std::string step_over_beyond_text(float distance) {
  return "a step-over distance of " + vb::CStr(distance) + " (" + vb::CStr(document::machining().toolspacing) +
         " % of the diameter), " + support::outside_drawing_range();
}

}  // namespace

std::optional<float> diameter_of(int slot, std::string_view text, std::string& refusal) {
  // The general checks come first, so their refusal text stands and the step-over is worked out
  // only for a usable diameter.
  const auto v = diameter_of(text, refusal);
  if (!v) return v;
  if (const auto distance = step_over_beyond(slot, *v)) {
    refusal = "Diameter would give the tool in use " + step_over_beyond_text(*distance) + ": \"" +
              std::string(text) + "\" was not stored.";
    return std::nullopt;
  }
  return v;
}

// Asks only when paths were placed with the tool; without any, the new diameter is accepted
// silently. Anything but OK means the caller must keep the old diameter.
bool may_resize(int slot, float diameter) {
  const int paths = model::paths_placed_with(slot);
  if (paths == 0) return true;
  const bool one = paths == 1;
  const std::string text = model::tool_in_messages(slot) + " placed " + model::paths_text(paths) +
                           " in this drawing. A new diameter does not move " + (one ? "the path: it stays" : "the paths: they stay") +
                           " where " + (one ? "it was" : "they were") +
                           " placed, and the CNC program will list the tool with the new diameter.\n\n"
                           "Change the diameter from " + shown_diameter(slot) + " to " + document::diameter_text(diameter) +
                           " and keep " + (one ? "the path" : "the paths") + " as placed?";
  return support::msg_box(text, support::MsgButtons::OKCancel, support::MsgIcon::Exclamation, "Tool Chest") ==
         support::MsgResult::OK;
}

std::string name_refusal(int slot, const std::string& name) {
  // An empty result lets the name be stored. A blank name on a tool without paths passes, which
  // amounts to deleting it; with paths it is refused, or clearing the name would get past the
  // check in delete_tool.
  if (!vb::Trim(name).empty()) return "";
  const int paths = model::paths_placed_with(slot);
  if (paths == 0) return "";
  return model::tool_in_messages(slot) + " placed " + model::paths_text(paths) +
         " in this drawing and keeps its name: a tool without a name counts as deleted.";
}

std::optional<double> number_in(std::string_view text) {
  // The program's one reader of whole-text numbers: the same under any
  // locale, and never an infinite size.
  if (!vb::IsNumeric(text)) return std::nullopt;
  return vb::CDbl(text);
}

// No result means that the database, the category's table or its rows could not be had. An empty
// list means the table was read but has no column for this kind of mill.
std::optional<std::vector<std::string>> tool_materials(const std::string& db_path, const std::string& category,
                                                       MillType mill) {
  std::optional<Utilities::SpeedsFeedsConnection> conn;
  if (!Utilities::OpenSpeedsFeedsConnection(conn, db_path)) return std::nullopt;
  try {
    const auto table = conn->CategoryTable(category);
    if (!table) return std::nullopt;
    const auto rows = conn->MaterialTable(*table);
    if (rows.rows.empty()) return std::nullopt;
    const std::string kind = mill_prefix(mill);
    std::vector<std::string> materials;
    for (const auto& column : rows.columns) {
      // For an end mill, "Tool_End_Carbide" passes and gives "Carbide", while
      // "FeedMin_End_Carbide" and "Tool_Face_Carbide" do not. The material is what follows the
      // last underscore, so its name must not contain one.
      if (column.rfind("Tool_", 0) != 0 || column.find(kind) == std::string::npos) continue;
      const std::string material = column.substr(column.rfind('_') + 1);
      bool listed = false;
      // The list is searched rather than sorted, which keeps the materials in the order of the
      // table's columns.
      for (const auto& m : materials) listed = listed || m == material;
      if (!listed) materials.push_back(material);
    }
    return materials;
  } catch (const platform::SqliteError&) {
    return std::nullopt;
  }
}

std::string material_condition_code(const std::optional<Utilities::SpeedsFeedsConnection>& conn,
                                    const std::string& description) {
  std::string code;
  if (conn) {
    try {
      code = conn->ConditionCode(description).value_or("");
    } catch (const platform::SqliteError&) {
      code.clear();
    }
  }
  // Without a code, the description itself is returned, and the speeds lookup then compares that
  // text with the table's condition column.
  return code.empty() ? description : code;
}

// Expects the diameter in inches and changes nothing in the slot. No result means a slot out of
// range, a database that fails, or a category without a table. A missing material row still gives
// a result, built on the slot's own cutting speed.
std::optional<SlotRecommendation> work_out_speeds_feeds(const std::string& db_path, int slot, MillType mill,
                                                       int16_t flutes, float diameter) {
  if (slot < 0 || slot >= model::kToolSlots) return std::nullopt;
  const auto& t = model::tools();
  const auto& s = document::title_block();
  // The part shared by the three column names read below, such as "End_Carbide" in
  // "Tool_End_Carbide".
  const std::string key = mill_prefix(mill) + t.toolmaterial[slot];
  // What the lookup does not find keeps the slot's own value.
  SlotRecommendation r{t.cuttingspeed[slot], t.recspindlespeed[slot], t.feedratetext[slot]};

  // Chip loads that are not found stay 0, which leads to a feed text of "0 to 0 ipm" and so to
  // kUnableToCompute.
  float chip_min = 0, chip_max = 0;
  {
    std::optional<Utilities::SpeedsFeedsConnection> conn;
    if (!Utilities::OpenSpeedsFeedsConnection(conn, db_path)) return std::nullopt;
    try {
      const auto table = conn->CategoryTable(s.materialcategory);
      if (!table) return std::nullopt;
      const std::string code = s.materialcondition.empty() ? "" : material_condition_code(conn, s.materialcondition);
      const auto rows = conn->SpeedsRows(*table, s.partmaterial, s.parthardness, code);
      if (!rows.rows.empty()) {
        // The table holds thousandths of an inch per tooth, so a stored 2 becomes 0.002. Only the
        // first matching row is used.
        if (auto v = stored_number(rows.value(0, "FeedMin_" + key))) chip_min = *v / 1000.0f;
        if (auto v = stored_number(rows.value(0, "FeedMax_" + key))) chip_max = *v / 1000.0f;
        if (auto v = stored_number(rows.value(0, "Tool_" + key))) r.cutting_speed = *v;
      }
    } catch (const platform::SqliteError&) {
      return std::nullopt;
    }
  }  // the connection closes here

  try {
    // Runs even when the table gave no cutting speed, using the slot's own. SpindleRpm raises an
    // error for a zero diameter.
    r.spindle_speed = Utilities::SpindleRpm(r.cutting_speed, diameter);
  } catch (const support::VbError&) {
    // No diameter to work from: the recommendation stays as it was.
  }

  std::string text;
  try {
    // CLng overflows when the speed does not fit 32 bits, as a tiny diameter can cause. Otherwise
    // 0.002 and 0.004 in per tooth with 4 flutes at 2292 rev/min give "18.3 to 36.7 ipm".
    const int32_t rpm = vb::CLng(r.spindle_speed);
    text = vb::CStr(Utilities::FeedRateFromChipLoad(chip_min, flutes, rpm)) + " to " +
           vb::CStr(Utilities::FeedRateFromChipLoad(chip_max, flutes, rpm)) + " ipm";
  } catch (const std::overflow_error&) {
    text.clear();  // a speed beyond any spindle: no feed to recommend
  }
  // The comparison depends on the exact wording built above, so the two must change together. If
  // just one end of the range is 0, the text is still shown.
  r.feed_rate = (text.empty() || text == "0 to 0 ipm") ? kUnableToCompute : text;
  return r;
}

bool compute_speeds_feeds(const std::string& db_path, int slot, MillType mill, int16_t flutes, float diameter,
                          bool adopt_speed) {
  if (slot < 0 || slot >= model::kToolSlots) return false;
  const auto r = work_out_speeds_feeds(db_path, slot, mill, flutes, diameter);
  // True says only that the slot is valid. When the lookup has no result, the stored values stay
  // as they were.
  if (!r) return true;
  auto& t = model::tools();
  t.cuttingspeed[slot] = r->cutting_speed;
  t.recspindlespeed[slot] = r->spindle_speed;
  // Fills in only a speed of 0, so one the user has set survives. It must follow the line above,
  // which puts the new recommendation in the slot.
  if (adopt_speed && t.spindlespeed[slot] == 0) t.spindlespeed[slot] = t.recspindlespeed[slot];
  t.feedratetext[slot] = r->feed_rate;
  return true;
}

Recommendation refresh_speeds_feeds(const std::string& db_path, int slot, MillType mill,
                                    const std::string& flutes_text, const std::string& diameter_text,
                                    bool adopt_speed) {
  const std::string& material = document::title_block().partmaterial;
  Recommendation shown;
  shown.material_line = "Material:   " + material;
  // The upper limit below keeps CInt within 16 bits: 32767.4 rounds to 32767, but 32767.5 would
  // round to 32768.
  const auto flutes = number_in(flutes_text);
  // A count beyond an Integer is as invalid as none.
  if (!flutes || *flutes <= 0 || *flutes >= 32767.5) {
    shown.material_line = material + " - Invalid # of Flutes";
    shown.warning = true;
    return shown;
  }
  const auto diameter = number_in(diameter_text);
  // A diameter the chest would refuse (beyond what a drawing holds, or too
  // small to show) gets no recommendation either: none would mean anything.
  std::string refused;
  if (!diameter || *diameter <= 0 || !diameter_of(slot, diameter_text, refused)) {
    shown.material_line = material + " - Invalid Tool Diameter";
    shown.warning = true;
    return shown;
  }
  // The field is in the drawing's units, the lookup in inches.
  const float inches = static_cast<float>(*diameter) *
                       document::units_factor(document::title_block().unitsofmeasure, "I");
  const auto& t = model::tools();
  // Starts from what the slot holds, so there is something to show when the lookup has no result.
  SlotRecommendation r{t.cuttingspeed.at(slot), t.recspindlespeed[slot], t.feedratetext[slot]};
  if (diameter_unchanged(slot, diameter_text)) {
    compute_speeds_feeds(db_path, slot, mill, vb::CInt(*flutes), inches, adopt_speed);
    // Read again because compute_speeds_feeds may have replaced the slot's values.
    r = {t.cuttingspeed[slot], t.recspindlespeed[slot], t.feedratetext[slot]};
  } else if (const auto worked_out = work_out_speeds_feeds(db_path, slot, mill, vb::CInt(*flutes), inches)) {
    // A diameter the slot does not hold (being typed, or waiting for the
    // user's answer): shown, never stored.
    r = *worked_out;
  }
  shown.looked_up = true;
  shown.feed_rate = r.feed_rate;
  // The text may also come from the slot, left by an earlier attempt, so the warning appears again
  // even if this lookup had no result.
  if (shown.feed_rate == kUnableToCompute) {
    shown.material_line = material + " - Unable to recommend Spindle Speed.";
    shown.warning = true;
  }
  shown.spindle_speed = vb::CStr(r.spindle_speed);
  shown.cutting_speed = vb::CStr(r.cutting_speed);
  // A speed set for the tool takes precedence; the recommendation fills in when there is none.
  shown.actual_speed = vb::CStr(t.spindlespeed[slot] > 0 ? t.spindlespeed[slot] : r.spindle_speed);
  return shown;
}

// Each field is judged on its own: one that is refused keeps its old value while the others are
// still stored. True therefore means that the name, diameter, speed and step-over were all
// accepted; false does not mean that nothing changed.
bool store_tool_fields(int slot, const ShownTool& shown) {
  auto& t = model::tools();
  const std::string refusal = name_refusal(slot, shown.name);
  if (refusal.empty())
    t.toolname.at(slot) = shown.name;
  else
    support::msg_box(refusal, support::MsgButtons::OK, support::MsgIcon::Exclamation, "Tool Chest");
  // A tool of no diameter or no speed cuts nothing: a typed 0 or less is
  // refused.  A value the slot already holds is no entry (a freshly added
  // tool shows its diameter of 0 until the user gives one) and passes.
  using support::NumberNeed;
  const auto unchanged = [](const std::string& text, float held) {
    const auto v = support::typed_number(text);
    return v && *v == held;
  };
  // The field shows the diameter in the drawing's units; the slot keeps
  // the chest's.
  std::optional<float> diameter = 2 * document::tool_radius(slot);
  // Tells a diameter turned down by the checks from one the user declined in may_resize. Both
  // leave diameter empty, but only the first has already been explained in a message.
  bool diameter_refused = false;
  if (!diameter_unchanged(slot, shown.diameter)) {
    // A separate text from the name's refusal outside this block, which the final result still
    // needs.
    std::string refusal;
    // Checked before may_resize, so the user is never asked to confirm a diameter that would then
    // be refused.
    diameter = diameter_of(slot, shown.diameter, refusal);
    diameter_refused = !diameter;
    if (diameter_refused)
      support::msg_box(refusal, support::MsgButtons::OK, support::MsgIcon::Exclamation, "Tool Chest");
    else if (!may_resize(slot, *diameter))
      diameter.reset();
    // Halved to a radius and converted from the drawing's units to the chest's: with a factor of
    // 25.4, a typed 12.7 is stored as 0.25.
    if (diameter) t.toolradius[slot] = *diameter / 2 / document::tool_chest_factor();
  }
  // The slider replaces only a colour from 0 to 15; a stored colour outside that range is kept.
  if (t.toolpathcolor[slot] >= 0 && t.toolpathcolor[slot] <= 15) t.toolpathcolor[slot] = shown.slider;
  // Text that is no number, or one too large for 16 bits, leaves the flute count alone without a
  // message and does not affect the result.
  if (const auto n = number_in(shown.flutes); n && std::fabs(*n) < 32767.5) t.toolflutes[slot] = vb::CInt(*n);
  // An empty speed field shows no speed (none was recommended yet): the
  // slot keeps its own.
  std::optional<float> speed = t.spindlespeed[slot];
  if (!vb::Trim(shown.spindle_speed).empty() && !unchanged(shown.spindle_speed, *speed))
    speed = support::program_number(shown.spindle_speed, "Actual Spindle Speed", "Tool Chest", NumberNeed::AboveZero);
  // A refused speed is empty here, so the slot keeps its old one and the function ends by
  // returning false.
  if (speed) t.spindlespeed[slot] = *speed;
  t.feedratetext[slot] = shown.feed_rate;
  t.cuttingspeed[slot] = static_cast<float>(Utilities::ParseNumber(shown.cutting_speed));
  // An empty choice keeps the slot's material, which the speeds lookup needs to form its column
  // names.
  if (!shown.material.empty()) t.toolmaterial[slot] = shown.material;
  t.toolmilltype[slot] = static_cast<int16_t>(shown.mill);
  // A tool made the tool in use (Accept) sets the step-over by its size;
  // one whose step-over would leave the range leaves the pair as it is
  // (told, unless its diameter was refused for it already).
  if (const auto distance = step_over_beyond(slot, 2 * document::tool_radius(slot))) {
    if (!diameter_refused)
      support::msg_box(model::tool_in_messages(slot) + " as the tool in use would give " +
                           step_over_beyond_text(*distance) + ": it was not made the tool in use.",
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Tool Chest");
    // The fields above are already stored at this point; only the step-over is left underived.
    return false;
  }
  // Comes after the radius is stored, since the step-over is derived from the tool table.
  document::derive_step_over(document::machining(), t, document::tool_chest_factor());
  return refusal.empty() && diameter && speed;
}

}  // namespace ToolChest
