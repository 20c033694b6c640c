#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "common/test_support.h"
#include "document/number_formats.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "toolpath/test_database.h"
#include "toolpath/tool_chest.h"

using testing_support::home;
using ToolChest::MillType;

namespace {

const std::string kShipped = FERROWEN_DATA_DIR "/SpeedsFeeds.db";

void part_material(const std::string& category, const std::string& material, const std::string& hardness,
                   const std::string& condition) {
  auto& s = document::settings();
  s.materialcategory = category;
  s.partmaterial = material;
  s.parthardness = hardness;
  s.materialcondition = condition;
}

void default_aluminium() {
  part_material("Alluminum Alloys", "Wrought Aluminum Alloys 5000 6000 7000 Series", "", "Cold Drawn");
}

TEST(ToolChestTexts, ListRowsLabelsAndNames) {
  auto& t = model::tools();
  t.toolname[0] = "Tool #1";
  t.toolname[11] = "Drill 1/4";
  EXPECT_EQ(ToolChest::tool_list_row(0), " 1: Tool #1");
  EXPECT_EQ(ToolChest::tool_list_row(11), "12: Drill 1/4");
  EXPECT_EQ(ToolChest::slot_of_row(" 1: Tool #1"), 0);
  EXPECT_EQ(ToolChest::slot_of_row("12: Drill 1/4"), 11);
  EXPECT_EQ(ToolChest::tool_label(0), "Tool # 1:");
  EXPECT_EQ(ToolChest::tool_label(98), "Tool #99:");
  EXPECT_EQ(ToolChest::tool_label(99), "Tool #00:");
  EXPECT_EQ(ToolChest::shown_tool_name("End mill"), "End mill            ");
  EXPECT_EQ(ToolChest::shown_tool_name("A name longer than twenty"), "A name longer than t");
  EXPECT_EQ(ToolChest::mill_type_of(1), MillType::Face);
  EXPECT_EQ(ToolChest::mill_type_of(2), MillType::Slot);
  EXPECT_EQ(ToolChest::mill_type_of(0), MillType::End);
  EXPECT_EQ(ToolChest::mill_type_of(7), MillType::End);
}

TEST(ToolChestTexts, NumbersTheFieldsTake) {
  EXPECT_EQ(ToolChest::number_in(" 2 "), 2.0);
  EXPECT_EQ(ToolChest::number_in("0.50000"), 0.5);
  EXPECT_EQ(ToolChest::number_in("-1.5e2"), -150.0);
  EXPECT_EQ(ToolChest::number_in("+.25"), 0.25);
  EXPECT_EQ(ToolChest::number_in("3."), 3.0);
  EXPECT_EQ(ToolChest::number_in("1E+1"), 10.0);
  EXPECT_EQ(ToolChest::number_in("\t0.125 "), 0.125);
  // strtod read "1e400" as infinity, a tool no machine holds.
  for (const char* bad : {"", " ", "two", "2 flutes", "0x10", "inf", "nan", ".", "-", "1e400", "1.5e", "1.2.3",
                          "1,5", "- 2", "e5"})
    EXPECT_EQ(ToolChest::number_in(bad), std::nullopt) << bad;
}

TEST(ToolChestSlots, AddTakesTheLowestFreeSlotAndDeleteFreesIt) {
  auto& t = model::tools();
  EXPECT_EQ(ToolChest::add_tool(), 0);
  EXPECT_EQ(t.toolname[0], "Tool #1");
  t.toolradius[0] = 0.25f;
  EXPECT_EQ(ToolChest::add_tool(), 1);
  t.toolradius[1] = 0.125f;
  t.toolpathcolor[1] = 12;
  t.toolflutes[1] = 4;
  t.toolmaterial[1] = "Carbide";
  EXPECT_EQ(ToolChest::add_tool(), 2);

  ToolChest::delete_tool(1);
  EXPECT_EQ(t.toolname[1], std::string(20, ' '));
  EXPECT_EQ(t.toolradius[1], 0.0f);
  EXPECT_EQ(t.toolpathcolor[1], 0);
  EXPECT_EQ(t.toolflutes[1], 4);  // the other fields stay
  EXPECT_EQ(t.toolmaterial[1], "Carbide");
  EXPECT_EQ(ToolChest::add_tool(), 1);
  EXPECT_EQ(t.toolname[1], "Tool #2");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(ToolChestSlots, AddWhenSlotsUpTo98AreNamed) {
  auto& t = model::tools();
  for (int slot = 0; slot < 99; ++slot) t.toolname[slot] = "T";
  EXPECT_EQ(ToolChest::add_tool(), -1);
  EXPECT_TRUE(t.toolname[99].empty());
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "All available tools are used.");
  EXPECT_EQ(boxes[0].title, "Add Tool");
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
}

TEST(ToolMaterials, FollowTheMillTypeAndTheCategory) {
  const std::vector<std::string> hss_carbide{"HSS", "Carbide"};
  for (MillType mill : {MillType::End, MillType::Face, MillType::Slot})
    EXPECT_EQ(ToolChest::tool_materials(kShipped, "Alluminum Alloys", mill), hss_carbide);
  const std::string made = test_database::make(home() + "/materials.db");
  EXPECT_EQ(ToolChest::tool_materials(made, "Test Metals", MillType::End),
            (std::vector<std::string>{"HSS", "Carbide"}));
  EXPECT_EQ(ToolChest::tool_materials(made, "Test Metals", MillType::Face), (std::vector<std::string>{"Cobalt"}));
  EXPECT_EQ(ToolChest::tool_materials(made, "Test Metals", MillType::Slot), std::vector<std::string>{});
  // Nothing to offer: the caller keeps its list.
  EXPECT_EQ(ToolChest::tool_materials(made, "Turning Only", MillType::End), std::nullopt);
  EXPECT_EQ(ToolChest::tool_materials(made, "Ghost", MillType::End), std::nullopt);
  EXPECT_EQ(ToolChest::tool_materials(made, "Empty", MillType::End), std::nullopt);
  EXPECT_EQ(ToolChest::tool_materials(home() + "/none.db", "Test Metals", MillType::End), std::nullopt);
}

TEST(ConditionCode, FromTheDatabaseOrTheDescriptionItself) {
  std::optional<Utilities::SpeedsFeedsConnection> conn;
  EXPECT_EQ(ToolChest::material_condition_code(conn, "Cold Drawn"), "Cold Drawn");  // no connection
  ASSERT_TRUE(Utilities::OpenSpeedsFeedsConnection(conn, kShipped));
  EXPECT_EQ(ToolChest::material_condition_code(conn, "Cold Drawn"), "CD");
  EXPECT_EQ(ToolChest::material_condition_code(conn, "Hot Rolled "), "HR");
  EXPECT_EQ(ToolChest::material_condition_code(conn, "Peened"), "Peened");
  EXPECT_EQ(ToolChest::material_condition_code(conn, ""), "");
}

// Each case: the slot's tool material, the mill, flutes and diameter, with
// the part material set; what the slot holds afterwards, worked by hand
// from the row (rpm = speed / (d * 3.1415927) * 12 rounded; feed = chip /
// 1000 * flutes * rpm rounded to 0.1).
TEST(ComputeSpeedsFeeds, ShippedRows) {
  struct Case {
    const char* what; const char* tool_material; MillType mill; int16_t flutes; float diameter;
    float speed, rpm; const char* feed;
  };
  const Case cases[] = {
      // 600 ft/min, 2..6: 4583.66 -> 4584; 0.002*2*4584 = 18.336; 0.006*2*4584 = 55.008
      {"end HSS", "HSS", MillType::End, 2, 0.5f, 600, 4584, "18.3 to 55 ipm"},
      // 1200 ft/min: 9167.32 -> 9167; 36.668, 110.004
      {"end carbide", "Carbide", MillType::End, 2, 0.5f, 1200, 9167, "36.7 to 110 ipm"},
      // 660 ft/min, 3..9: 5042.03 -> 5042; 0.003*2*5042 = 30.252; 0.009*2*5042 = 90.756
      {"face HSS", "HSS", MillType::Face, 2, 0.5f, 660, 5042, "30.3 to 90.8 ipm"},
      // 480 ft/min, 1.5..4.5, 4 flutes, 0.25 in: 7333.86 -> 7334; 44.004; 132.012
      {"slot HSS", "HSS", MillType::Slot, 4, 0.25f, 480, 7334, "44 to 132 ipm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    default_aluminium();
    auto& t = model::tools();
    t.toolmaterial[0] = c.tool_material;
    EXPECT_TRUE(ToolChest::compute_speeds_feeds(kShipped, 0, c.mill, c.flutes, c.diameter));
    EXPECT_EQ(t.cuttingspeed[0], c.speed);
    EXPECT_EQ(t.recspindlespeed[0], c.rpm);
    EXPECT_EQ(t.spindlespeed[0], c.rpm);  // was 0
    EXPECT_EQ(t.feedratetext[0], c.feed);
  }
}

TEST(ComputeSpeedsFeeds, WorkedExampleWithAnApostropheInTheMaterial) {
  const std::string made = test_database::make(home() + "/worked.db");
  part_material("Test Metals", "Fisher's Alloy", "100", "Cold Drawn");
  auto& t = model::tools();
  t.toolmaterial[4] = "HSS";
  t.spindlespeed[4] = 700;  // a speed the user set stays
  EXPECT_TRUE(ToolChest::compute_speeds_feeds(made, 4, MillType::End, 2, 0.5f));
  EXPECT_EQ(t.cuttingspeed[4], 100.0f);
  EXPECT_EQ(t.recspindlespeed[4], 764.0f);
  EXPECT_EQ(t.spindlespeed[4], 700.0f);
  EXPECT_EQ(t.feedratetext[4], "3.1 to 6.1 ipm");
  // No hardness, no condition: by the material alone.
  part_material("Test Metals", "Fisher's Alloy", "", "");
  t.feedratetext[4].clear();
  EXPECT_TRUE(ToolChest::compute_speeds_feeds(made, 4, MillType::End, 2, 0.5f));
  EXPECT_EQ(t.feedratetext[4], "3.1 to 6.1 ipm");
}

TEST(ComputeSpeedsFeeds, NoRowOrNoColumnCannotCompute) {
  const std::string made = test_database::make(home() + "/norow.db");
  auto& t = model::tools();
  struct Case { const char* what; const char* material; const char* hardness; const char* tool; MillType mill; };
  const Case cases[] = {
      {"material not in the table", "Unobtainium", "", "HSS", MillType::End},
      {"hardness not in the table", "Fisher's Alloy", "101", "HSS", MillType::End},
      {"tool material without columns", "Fisher's Alloy", "", "Diamond", MillType::End},
      {"empty values", "Fisher's Alloy", "", "Carbide", MillType::End},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    part_material("Test Metals", c.material, c.hardness, "");
    t.toolmaterial[2] = c.tool;
    t.cuttingspeed[2] = 250;  // the earlier speed stays
    EXPECT_TRUE(ToolChest::compute_speeds_feeds(made, 2, c.mill, 2, 0.5f));
    EXPECT_EQ(t.cuttingspeed[2], 250.0f);
    EXPECT_EQ(t.recspindlespeed[2], 1910.0f);  // 250 / 1.5707964 * 12 = 1909.86
    EXPECT_EQ(t.feedratetext[2], "Unable to compute.");
  }
}

TEST(ComputeSpeedsFeeds, NothingChangesWithoutDatabaseOrCategory) {
  const std::string made = test_database::make(home() + "/nocat.db");
  auto& t = model::tools();
  t.toolmaterial[0] = "HSS";
  t.feedratetext[0] = "old";
  t.recspindlespeed[0] = 11;
  part_material("Turning Only", "Fisher's Alloy", "", "");
  EXPECT_TRUE(ToolChest::compute_speeds_feeds(made, 0, MillType::End, 2, 0.5f));
  default_aluminium();
  EXPECT_TRUE(ToolChest::compute_speeds_feeds(home() + "/none.db", 0, MillType::End, 2, 0.5f));
  EXPECT_EQ(t.feedratetext[0], "old");
  EXPECT_EQ(t.recspindlespeed[0], 11.0f);
  EXPECT_EQ(t.spindlespeed[0], 0.0f);
  EXPECT_FALSE(ToolChest::compute_speeds_feeds(kShipped, 100, MillType::End, 2, 0.5f));
  EXPECT_FALSE(ToolChest::compute_speeds_feeds(kShipped, -1, MillType::End, 2, 0.5f));
}

}  // namespace

namespace {

TEST(StoreToolFields, NumbersOnlyWhenTheTextsAreNumbers) {
  auto& t = model::tools();
  ToolChest::ShownTool shown;
  shown.name = "Drill 3/8           ";
  shown.diameter = "0.37500";
  shown.flutes = "2.5";  // rounds to even
  shown.spindle_speed = "1200";
  shown.feed_rate = "3.1 to 6.1 ipm";
  shown.cutting_speed = "100";
  shown.material = "Carbide";
  shown.slider = 6;
  shown.mill = MillType::Slot;
  EXPECT_TRUE(ToolChest::store_tool_fields(5, shown));
  EXPECT_EQ(t.toolname[5], "Drill 3/8           ");
  EXPECT_EQ(t.toolradius[5], 0.1875f);
  EXPECT_EQ(t.toolflutes[5], 2);
  EXPECT_EQ(t.spindlespeed[5], 1200.0f);
  EXPECT_EQ(t.feedratetext[5], "3.1 to 6.1 ipm");
  EXPECT_EQ(t.cuttingspeed[5], 100.0f);
  EXPECT_EQ(t.toolmaterial[5], "Carbide");
  EXPECT_EQ(t.toolpathcolor[5], 6);
  EXPECT_EQ(t.toolmilltype[5], 2);

  // The step-over pair follows the stored tool when it is the one in use:
  // 2 x 0.1875 x 40% = 0.15.
  auto& s = document::settings();
  s.cutwidthtype = 1;
  s.toolspacing = 40;
  t.selectedtool = 5;
  ToolChest::store_tool_fields(5, shown);
  EXPECT_EQ(s.toolspacingdistance, 0.15f);

  // Texts that are no numbers leave the slot's values; an empty material
  // and a colour of the slot's own stay too.  The diameter and the actual
  // speed go into programs: refused, each named in a message.
  t.toolpathcolor[5] = 0x123456;
  shown.diameter = "";
  shown.flutes = "many";
  shown.spindle_speed = "fast";
  shown.cutting_speed = "";
  shown.material = "";
  auto& ui = testing_support::ui();
  EXPECT_FALSE(ToolChest::store_tool_fields(5, shown));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Diameter must be a number: \"\" was not stored.");
  EXPECT_EQ(ui.boxes[1].text, "Actual Spindle Speed must be a number: \"fast\" was not stored.");
  EXPECT_EQ(ui.boxes[1].title, "Tool Chest");
  EXPECT_EQ(t.toolradius[5], 0.1875f);
  EXPECT_EQ(t.toolflutes[5], 2);
  EXPECT_EQ(t.spindlespeed[5], 1200.0f);
  EXPECT_EQ(t.cuttingspeed[5], 0.0f);  // the label's leading number: none
  EXPECT_EQ(t.toolmaterial[5], "Carbide");
  EXPECT_EQ(t.toolpathcolor[5], 0x123456);

  // Read leniently: a number followed by a unit is the number; an empty
  // speed field (nothing recommended yet) keeps the slot's speed unasked.
  ui.boxes.clear();
  shown.diameter = "0.5 in";
  shown.spindle_speed = "";
  EXPECT_TRUE(ToolChest::store_tool_fields(5, shown));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(t.toolradius[5], 0.25f);
  EXPECT_EQ(t.spindlespeed[5], 1200.0f);
}

}  // namespace

namespace {

// A typed diameter is a length of the drawing: what it holds, and large
// enough for its number pattern to show (inch "##0.00000", millimetre
// "####0.0000"); the message names the field and quotes the text as typed.
TEST(DiameterOf, WithinWhatTheDrawingHoldsAndShows) {
  struct Case {
    const char* pattern;
    const char* typed;
    float value;          // taken
    const char* refusal;  // nullptr: taken
  };
  const Case cases[] = {
      {"##0.00000", "0.5", 0.5f, nullptr},
      {"##0.00000", "0.375 in", 0.375f, nullptr},
      {"##0.00000", "0.00001", 0.00001f, nullptr},
      {"##0.00000", "1000000", 1e6f, nullptr},
      {"##0.00000", "0.000004", 0, "Diameter is too small to show in the drawing's units, whose least step is "
                                   "0.00001: \"0.000004\" was not stored."},
      {"##0.00000", "1e-9", 0, "Diameter is too small to show in the drawing's units, whose least step is "
                               "0.00001: \"1e-9\" was not stored."},
      {"####0.0000", "0.0001", 0.0001f, nullptr},
      {"####0.0000", "0.00004", 0, "Diameter is too small to show in the drawing's units, whose least step is "
                                   "0.0001: \"0.00004\" was not stored."},
      {"##0.00000", "1e9", 0,
       "Diameter is outside the range a drawing holds (-1000000 to 1000000): \"1e9\" was not stored."},
      {"##0.00000", "1000001", 0,
       "Diameter is outside the range a drawing holds (-1000000 to 1000000): \"1000001\" was not stored."},
      {"##0.00000", "-2", 0, "Diameter must be above 0: \"-2\" was not stored."},
      {"##0.00000", "half", 0, "Diameter must be a number: \"half\" was not stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.typed);
    document::number_formats().numformat = c.pattern;
    std::string refusal = "before";
    const auto v = ToolChest::diameter_of(c.typed, refusal);
    if (!c.refusal) {
      ASSERT_TRUE(v.has_value()) << refusal;
      EXPECT_EQ(*v, c.value);
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_FALSE(v.has_value());
      EXPECT_EQ(refusal, c.refusal);
    }
  }
}

// A diameter or actual speed of 0 or less is refused when typed, naming
// the field, and the slot keeps that value; a value the slot already holds
// is no entry (a tool just added shows its diameter of 0) and passes.
TEST(StoreToolFields, MeaninglessDiameterOrSpeedIsRefused) {
  struct Case {
    const char* diameter;
    const char* speed;
    const char* message;  // nullptr: stored
  };
  const Case cases[] = {
      {"-0.5", "1200", "Diameter must be above 0: \"-0.5\" was not stored."},
      {"0", "1200", "Diameter must be above 0: \"0\" was not stored."},
      {"0.5", "-1200", "Actual Spindle Speed must be above 0: \"-1200\" was not stored."},
      {"0.5", "0", "Actual Spindle Speed must be above 0: \"0\" was not stored."},
      {"0.00000", "800", nullptr},  // the slot's own diameter of 0
      {"1e9", "1200",
       "Diameter is outside the range a drawing holds (-1000000 to 1000000): \"1e9\" was not stored."},
      {"1e-9", "1200",
       "Diameter is too small to show in the drawing's units, whose least step is 0.00001: \"1e-9\" was not "
       "stored."},
  };
  document::number_formats().numformat = "##0.00000";
  auto& t = model::tools();
  auto& ui = testing_support::ui();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.diameter) + " " + c.speed);
    ui.boxes.clear();
    const bool fresh = c.message == nullptr;
    t.toolradius[7] = fresh ? 0.0f : 0.25f;
    t.spindlespeed[7] = 900;
    ToolChest::ShownTool shown;
    shown.name = "Tool #8";
    shown.diameter = c.diameter;
    shown.flutes = "2";
    shown.spindle_speed = c.speed;
    EXPECT_EQ(ToolChest::store_tool_fields(7, shown), fresh);
    if (fresh) {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_EQ(t.toolradius[7], 0.0f);
      EXPECT_EQ(t.spindlespeed[7], 800.0f);
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
    // The refused field keeps the slot's value; the other is stored.
    EXPECT_EQ(t.toolradius[7], 0.25f);
    EXPECT_EQ(t.spindlespeed[7], std::string(c.speed) == "1200" ? 1200.0f : 900.0f);
  }
}

// The tool in use sets the step-over distance by the percentage
// (1000000 % here): a diameter that would set one beyond the range a
// drawing holds, which no setup would read back, is refused as typed, and
// a tool that would set one cannot become the tool in use; the step-over
// stays as it was.  A tool not in use may have it; so may any tool while
// the step-over is a distance.
TEST(StoreToolFields, TheToolInUseKeepsItsStepOverWithinTheRange) {
  document::number_formats().numformat = "##0.00000";
  auto& s = document::settings();
  auto& t = model::tools();
  auto& ui = testing_support::ui();
  s.cutwidthtype = 1;
  s.toolspacing = 1e6f;
  s.toolspacingdistance = 2500;
  t.selectedtool = 0;
  t.toolname[0] = "Tool #1";
  t.toolradius[0] = 0.125f;
  const auto shown = [](const char* name, const char* diameter) {
    ToolChest::ShownTool tool;
    tool.name = name;
    tool.diameter = diameter;
    tool.flutes = "2";
    return tool;
  };
  // 1000000 % of 2 is 20000 apart: taken.
  EXPECT_TRUE(ToolChest::store_tool_fields(0, shown("Tool #1", "2")));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.toolspacingdistance, 20000.0f);
  // Of 200 it would be 2000000.
  EXPECT_FALSE(ToolChest::store_tool_fields(0, shown("Tool #1", "200")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Diameter would give the tool in use a step-over distance of 2000000 (1000000 % of the diameter), "
            "outside the range a drawing holds (-1000000 to 1000000): \"200\" was not stored.");
  EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
  EXPECT_EQ(t.toolradius[0], 1.0f);
  EXPECT_EQ(s.toolspacingdistance, 20000.0f);

  // Another tool may be that large, but not become the tool in use.
  ui.boxes.clear();
  t.toolname[4] = "big";
  t.toolradius[4] = 100;
  EXPECT_TRUE(ToolChest::store_tool_fields(4, shown("big", "200.00000")));
  EXPECT_TRUE(ui.boxes.empty());
  t.selectedtool = 4;  // as Accept makes it
  EXPECT_FALSE(ToolChest::store_tool_fields(4, shown("big", "200.00000")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Tool #5 (big) as the tool in use would give a step-over distance of 2000000 (1000000 % of the "
            "diameter), outside the range a drawing holds (-1000000 to 1000000): it was not made the tool in use.");
  EXPECT_EQ(s.toolspacingdistance, 20000.0f);

  // With the step-over a distance, the percentage follows the tool.
  ui.boxes.clear();
  s.cutwidthtype = 2;
  EXPECT_TRUE(ToolChest::store_tool_fields(4, shown("big", "200.00000")));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.toolspacing, 10000.0f);  // 20000 of 200
}

}  // namespace

namespace {

// Path rows of the given attributes (group * 100 + tool index, + 30000
// while selected), one short line each.
void place_rows(std::initializer_list<int32_t> attrs) {
  for (const int32_t attr : attrs) ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 0, 0, 0, -0.1f, 10, attr));
}

// Two tools that placed paths (tool 1 twice, tool 2 once) and one that
// placed none, in an inch drawing with an inch chest.
void chest_with_paths() {
  auto& t = model::tools();
  const char* names[] = {"1/4 end mill 2 flute", "1/8 end mill", "3/8 end mill"};
  const float radii[] = {0.125f, 0.0625f, 0.1875f};
  for (int slot = 0; slot < 3; ++slot) {
    t.toolname[slot] = names[slot];
    t.toolradius[slot] = radii[slot];
    t.toolpathcolor[slot] = 9 + slot;
  }
  auto& s = document::settings();
  s.unitsofmeasure = "I";
  s.defaultunits = "I";
  s.numformat = "##0.00000";
  place_rows({100, 100, 30200, 301});
}

// The paths a tool placed are its path groups: rows selected or not, a
// group that holds rows of two tools counts for both.
TEST(ToolsInUse, PathsAreTheGroupsAToolPlaced) {
  place_rows({100, 100, 100, 30200, 201, 301, 300, 1212});
  EXPECT_EQ(model::paths_placed_with(0), 3);
  EXPECT_EQ(model::paths_placed_with(1), 2);
  EXPECT_EQ(model::paths_placed_with(12), 1);
  EXPECT_EQ(model::paths_placed_with(2), 0);
  EXPECT_EQ(model::paths_text(1), "1 path");
  EXPECT_EQ(model::paths_text(3), "3 paths");
  model::tools().toolname[0] = "  Roughing 1/2      ";
  EXPECT_EQ(model::tool_in_messages(0), "Tool #1 (Roughing 1/2)");
  EXPECT_EQ(model::tool_in_messages(1), "Tool #2");
  model::tools().toolname[2] = "Tool #3             ";
  EXPECT_EQ(model::tool_in_messages(2), "Tool #3");
}

TEST(ToolsInUse, DeleteIsRefusedForAToolThatPlacedPaths) {
  chest_with_paths();
  auto& t = model::tools();
  const model::ToolTable before = t;
  auto& ui = testing_support::ui();
  EXPECT_FALSE(ToolChest::delete_tool(0));
  EXPECT_FALSE(ToolChest::delete_tool(1));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "Tool #1 (1/4 end mill 2 flute) placed 2 paths in this drawing and cannot be deleted while the paths "
            "call it.\nDelete the paths first.");
  EXPECT_EQ(ui.boxes[1].text,
            "Tool #2 (1/8 end mill) placed 1 path in this drawing and cannot be deleted while the path calls "
            "it.\nDelete the path first.");
  EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
  EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(t.toolname, before.toolname);
  EXPECT_EQ(t.toolradius, before.toolradius);
  EXPECT_EQ(t.toolpathcolor, before.toolpathcolor);

  // Tool 3 placed nothing: deleted as ever.
  EXPECT_TRUE(ToolChest::delete_tool(2));
  EXPECT_EQ(t.toolname[2], std::string(20, ' '));
  EXPECT_EQ(t.toolradius[2], 0.0f);
  EXPECT_EQ(ui.boxes.size(), 2u);
}

// Storing the fields: a new diameter of a tool that placed paths is asked
// about first (Cancel keeps it, OK stores it); the same diameter, however
// typed, and a tool that placed nothing are not asked about.  A blank name
// would free the slot and is refused.
TEST(ToolsInUse, StoringAsksBeforeAToolThatPlacedPathsChanges) {
  struct Case {
    const char* what;
    int slot;
    const char* name;
    const char* diameter;
    std::optional<support::MsgResult> answer;  // the question asked, and its answer
    const char* refusal;                       // a name refused
    float radius_after;
  };
  const char* asked_two =
      "Tool #1 (1/4 end mill 2 flute) placed 2 paths in this drawing. A new diameter does not move the paths: they "
      "stay where they were placed, and the CNC program will list the tool with the new diameter.\n\nChange the "
      "diameter from 0.25000 to 0.50000 and keep the paths as placed?";
  const char* asked_one =
      "Tool #2 (1/8 end mill) placed 1 path in this drawing. A new diameter does not move the path: it stays where "
      "it was placed, and the CNC program will list the tool with the new diameter.\n\nChange the diameter from "
      "0.12500 to 0.50000 and keep the path as placed?";
  const Case cases[] = {
      {"cancelled", 0, "1/4 end mill 2 flute", "0.5", support::MsgResult::Cancel, nullptr, 0.125f},
      {"changed", 0, "1/4 end mill 2 flute", "0.5", support::MsgResult::OK, nullptr, 0.25f},
      {"one path", 1, "1/8 end mill", "0.50000", support::MsgResult::Cancel, nullptr, 0.0625f},
      {"as shown", 0, "1/4 end mill 2 flute", "0.25000", std::nullopt, nullptr, 0.125f},
      {"as a number", 0, "1/4 end mill 2 flute", " .25", std::nullopt, nullptr, 0.125f},
      {"placed nothing", 2, "3/8 end mill", "0.5", std::nullopt, nullptr, 0.25f},
      {"blank name", 0, "                    ", "0.25000", std::nullopt,
       "Tool #1 (1/4 end mill 2 flute) placed 2 paths in this drawing and keeps its name: a tool without a name "
       "counts as deleted.",
       0.125f},
      {"blank name of a tool that placed nothing", 2, "", "0.37500", std::nullopt, nullptr, 0.1875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    chest_with_paths();
    auto& t = model::tools();
    const std::string name_before = t.toolname[c.slot];
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    if (c.answer) ui.answers = {*c.answer};
    ToolChest::ShownTool shown;
    shown.name = c.name;
    shown.diameter = c.diameter;
    shown.flutes = "2";
    shown.spindle_speed = "1000";
    shown.slider = 9 + c.slot;
    const bool kept = (c.answer && *c.answer == support::MsgResult::Cancel) || c.refusal;
    EXPECT_EQ(ToolChest::store_tool_fields(c.slot, shown), !kept);
    EXPECT_EQ(t.toolradius[c.slot], c.radius_after);
    EXPECT_EQ(t.toolname[c.slot], c.refusal ? name_before : c.name);
    if (c.answer) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, c.slot == 0 ? asked_two : asked_one);
      EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::OKCancel);
      EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
    } else if (c.refusal) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, c.refusal);
    } else {
      EXPECT_TRUE(ui.boxes.empty());
    }
  }
}

}  // namespace
