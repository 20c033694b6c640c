#pragma once
// The tool chest's rules, apart from its window: the texts of the tool list,
// adding and deleting tools, the tool materials the database offers for a
// mill type, and the recommended cutting speed, spindle speed and feed
// range of a tool for the part material of the title block.
//
// The lookup and the formulas work in inches and feet per minute whatever
// the drawing's units: compute_speeds_feeds takes a diameter in inches
// (refresh_speeds_feeds converts the window's, which is in the drawing's
// units) and the feed text always ends in " ipm".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolpath/speeds_feeds.h"

namespace ToolChest {

// The mill types of the tool table's toolmilltype.
enum class MillType : int16_t { End = 0, Face = 1, Slot = 2 };

// 2 a slot mill, 1 a face mill, any other value an end mill.
MillType mill_type_of(int16_t toolmilltype);
// "End_", "Face_" or "Slot_": the kind part of the database's column names.
std::string mill_prefix(MillType mill);

// The feed text of a tool whose feed range could not be worked out.
inline constexpr const char* kUnableToCompute = "Unable to compute.";
// A name as the name field shows it: padded with blanks, cut to 20 characters.
inline constexpr size_t kShownNameLength = 20;
std::string shown_tool_name(const std::string& name);

// The row of a slot in the tool list: the tool number right-aligned in two
// characters, ": " and the name (" 1: Tool #1").
std::string tool_list_row(int slot);
// The slot a row of the tool list stands for (the number it starts with, - 1).
int slot_of_row(std::string_view row);
// The label over the name field: "Tool #", the tool number right-aligned in
// two characters (its last two digits for 100), ":".
std::string tool_label(int slot);

// Add: names the lowest free slot "Tool #<number>" with colour and radius
// 0 and returns it; when slots 0..98 are all named, says "All available
// tools are used." (title "Add Tool") and returns -1.
int add_tool();
// Delete: the slot's name becomes 20 blanks, its colour and radius 0; its
// other fields stay.  The slot keeps its row in the list until Add reuses it.
// A tool that placed paths in the open drawing (model::paths_placed_with)
// is not deleted: the next tool added would take its slot, and the program
// would call that tool for them.  The user is told how many paths it
// placed ("Tool Chest") and false comes back, nothing changed.
bool delete_tool(int slot);

// A tool that placed paths keeps the size they were placed for unless the
// user says otherwise, and keeps a name.

// The diameter field's text for the slot: its diameter in the drawing's
// units, in the dialogs' length pattern.
std::string shown_diameter(int slot);
// The text asks for no change of the slot's diameter: it is what the field
// shows for it, or its number is the slot's diameter or the shown one.
bool diameter_unchanged(int slot, std::string_view text);
// The diameter (drawing units) a typed text gives, read as every typed
// length (support::typed_number): its leading number, above 0, within
// what a drawing holds, and not so small that the drawing's number
// pattern shows it as 0 (the chest would show and the program list a tool
// of no size).  Otherwise nothing, and `refusal` says why, naming the
// field ("Diameter") and quoting the text as typed.
std::optional<float> diameter_of(std::string_view text, std::string& refusal);
// diameter_of for the slot: the tool in use (selectedtool) is also refused
// a diameter whose step-over distance, set by the step-over percentage
// (document::derive_step_over), would lie beyond the drawing's range.
std::optional<float> diameter_of(int slot, std::string_view text, std::string& refusal);
// The step-over distance the slot, as the tool in use with diameter d
// (drawing units), would set by the step-over percentage, when that lies
// beyond the drawing's range; nothing when it does not, or when the slot
// is not the tool in use or the step-over is a distance.
std::optional<float> step_over_beyond(int slot, float d);
// Before a new diameter (drawing units) reaches the slot: for a tool that
// placed paths, asks whether to change it, the paths staying where they
// were placed, or keep it (OK or Cancel, "Tool Chest").  True when the
// diameter may change.
bool may_resize(int slot, float diameter);
// Why the name may not be stored: a name of blanks frees the slot, which
// a tool that placed paths may not be (the message, "" when it may).
std::string name_refusal(int slot, const std::string& name);

// A text the dialog's number fields take as a number (vb::IsNumeric): an
// optional sign, digits with at most one decimal point and an optional
// exponent, blanks around it allowed, a point as the decimal separator
// whatever the locale; a number beyond a double is none.
std::optional<double> number_in(std::string_view text);

// The tool materials the database offers for the mill type: the last part
// of every "Tool_" column of the category's material table that names the
// mill's kind, each once, in column order.  Nothing when the database does
// not open or fails, the category has no milling row, or its table is
// empty: the caller then keeps the list it has.
std::optional<std::vector<std::string>> tool_materials(const std::string& db_path, const std::string& category,
                                                       MillType mill);

// The condition code of a condition description; the description itself
// when there is no connection or no code is found.
std::string material_condition_code(const std::optional<Utilities::SpeedsFeedsConnection>& conn,
                                    const std::string& description);

// Looks up the cutting speed and chip loads of the slot's tool material and
// the mill type for the part material (partmaterial, parthardness,
// materialcondition of materialcategory) and writes into the slot:
// cuttingspeed (from the row), recspindlespeed, spindlespeed (when 0), and
// feedratetext ("<min> to <max> ipm", or "Unable to compute." when both
// are 0, as when no row matches).  Values the row lacks keep their old
// contents.  When the database does not open or fails, or the category has
// no milling row, nothing changes.  Returns false only for a slot outside
// 0..99.  With adopt_speed false the spindle speed is left alone: a
// diameter still being typed ("1" on the way to "12") must not leave its
// speed behind as the tool's actual speed.
bool compute_speeds_feeds(const std::string& db_path, int slot, MillType mill, int16_t flutes, float diameter,
                          bool adopt_speed = true);

// The recommendation compute_speeds_feeds works out for the slot, the
// slot left as it is: its cutting speed (the slot's own when the row
// lacks one), recommended spindle speed and feed text.  Nothing when the
// lookup stops before it (no database, no category row, a failed query)
// or the slot is outside 0..99.
struct SlotRecommendation {
  float cutting_speed = 0, spindle_speed = 0;
  std::string feed_rate;
};
std::optional<SlotRecommendation> work_out_speeds_feeds(const std::string& db_path, int slot, MillType mill,
                                                       int16_t flutes, float diameter);

// What the tool chest shows of the recommendation after a refresh.
struct Recommendation {
  std::string material_line;  // "Material:   <part material>" or a warning
  bool warning = false;       // the line is a warning (shown in red)
  bool looked_up = false;     // the values below are set (not after a warning
                              // about the flutes or the diameter)
  std::string cutting_speed, spindle_speed, feed_rate, actual_speed;
};

// Checks the flutes and diameter texts (the diameter in the drawing's
// units) and, when both are numbers above 0 (the diameter one that
// diameter_of takes), works out the recommendation for the slot with the
// diameter in inches and returns the texts to show: the cutting speed,
// recommended speed and feed text, and as the actual speed the slot's
// spindle speed, or the recommended one when that is 0 or less.  Only a
// diameter the slot holds (diameter_unchanged) has its recommendation
// stored (compute_speeds_feeds); one the slot does not hold yet, being
// typed or waiting for the user's answer, is shown and stores nothing,
// so a diameter declined or never left leaves nothing behind.  The
// material line warns " - Invalid # of Flutes", " - Invalid Tool
// Diameter" or " - Unable to recommend Spindle Speed.".
Recommendation refresh_speeds_feeds(const std::string& db_path, int slot, MillType mill,
                                    const std::string& flutes_text, const std::string& diameter_text,
                                    bool adopt_speed = true);

// The fields of the tool chest as shown, to be stored into a slot.
struct ShownTool {
  std::string name, diameter, flutes, spindle_speed, feed_rate, cutting_speed, material;
  int slider = 0;
  MillType mill = MillType::End;
};

// Stores the shown fields into the slot: the name as it stands (a blank one
// refused, with a message, for a tool that placed paths); the radius
// (half the diameter, which the window shows in the drawing's units and
// the slot keeps in the chest's: document::tool_radius) and the actual
// spindle speed, read leniently (their leading number), which go into
// programs: a text that is no number, or a value of 0 or less the slot
// does not already hold, or a diameter diameter_of refuses, is refused
// with a message naming the field ("Tool Chest") and the slot keeps its
// value (an empty speed field keeps it silently), and a new diameter of a
// tool that placed paths is stored only
// when may_resize says so; the flutes when their text is a number; the
// slider's palette colour unless the slot has a colour of its own (above
// 15); the feed text; the cutting speed; the material when not empty; the
// mill type.  Then the step-over pair follows the tool in use; a tool in
// use whose step-over distance would leave the drawing's range
// (step_over_beyond) is refused instead, and the pair stays.  False when
// a field was refused or the user kept the diameter.
bool store_tool_fields(int slot, const ShownTool& shown);

}  // namespace ToolChest
