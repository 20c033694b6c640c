/*
 * Checks the machine cycles of a setup along their whole way: the number read from a cycle's text,
 * the dialog that shows and edits the cycle values, and the placing of a cycle as a path row. The
 * dialog writes a field into document::settings() as soon as it is left, and the placements build
 * their rows from those same settings, so an edit takes effect without a separate saving step.
 * Settings, tables, undo history and message boxes are shared by the whole program; loops that
 * place rows therefore reset them and then call SetUp again before each case. Refusals are proved
 * twice, by the one message shown and by state that stays as it was.
 */
#include "toolpath/machine_cycles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/table_state.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "document/undo_commands.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

using MachineCycles::CycleField;
using table_rows::Path;
using table_rows::path;
using testing_support::ui;

namespace {

// Four cycles of a setup, inch units, tool slot 2 in use.
class CycleTest : public ::testing::Test {
 protected:
  // The cycle vectors run in parallel: index 0 to 3 picks the text and the four values of one
  // cycle. Tests also call this again to restore the values between cases. It writes only the
  // settings and the tool named here, so path rows and undo history from an earlier case remain
  // unless support::reset_all_module_data() runs first.
  void SetUp() override {
    auto& s = document::settings();
    s.numformat = "##0.00000";
    s.cyclecount = 4;
    s.cycletext = {"G81 Drill", "G83 Peck drill", "G79 Bore to depth", "G82 Spot with dwell"};
    s.cyclefinaldepth = {-0.5f, -1.25f, -0.75f, -0.1f};
    s.cycleincrdepth = {0.1f, 0.25f, 0.2f, 0};
    s.cycledwell = {0, 0, 0, 1.5f};
    s.cyclefeedrate = {10, 12.5f, 8, 5};
    model::tools().toolname[2] = "Drill 1/4";
    model::tools().selectedtool = 2;
  }

  // Drawing rows written directly.
  static void add_entity(int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc) {
    // Rows count from 1, so the new row is segcount + 1. The arrays must be grown to hold it
    // before they are written, and segcount is raised last. A failed ASSERT_TRUE here leaves only
    // this helper, not the test that called it.
    auto& t = model::tables();
    const int i = t.segcount + 1;
    ASSERT_TRUE(Tesk37_A::grow_seg_arrays(i));
    t.sgtype[i] = type, t.sgattr[i] = attr;
    t.x0[i] = x0, t.y0[i] = y0, t.x1[i] = x1, t.y1[i] = y1, t.xc[i] = xc, t.yc[i] = yc;
    t.segcount = static_cast<int16_t>(i);
  }
  // One path row of an earlier placement (group 4).
  static void add_earlier_path() {
    // The last argument, 400, is group 4 times 100 with no tool slot added. A cycle placed
    // afterwards is expected to take group 5.
    ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 0, 0, 0, -0.1f, 10, 400));
  }

  // GoogleTest builds a new fixture object for each test, so every test begins with its own
  // dialog; the loops inside one test share it and have to call Open again.
  MachineCycles::CycleDialog dialog;
};

// The first character is skipped without being looked at, and the next two are read as a number as
// far as they make one: "G123" gives "12", "G 8 x" gives " 8" and so 8, "X8.5" gives "8." and so
// 8, and "GAB Tap" gives 0. With ".5" and ".6" the value is a fraction, which goes to 0 and 1.
TEST(MachineCycleCode, FromCharactersTwoAndThreeOnly) {
  struct Case { const char* text; int16_t code; };
  const Case cases[] = {
      {"G81 Drill", 81}, {"G83", 83}, {"G79Bore", 79}, {"G8", 8},    {"G 8 x", 8},
      {"GAB Tap", 0},    {"G", 0},    {"", 0},         {"X8.5", 8},  {"X.5", 0}, {"X.6", 1},  // rounded, halves to even
      {"G-5 x", -5},     {"G123", 12}, {"g89", 89},
  };
  for (const Case& c : cases) EXPECT_EQ(MachineCycles::MachineCycleCode(c.text), c.code) << c.text;
}

// Among the numbers tried, 79, 83 and 87 open the incremental depth alone, 82, 85 and 89 the dwell
// alone, and 81 neither. 84 and a text without a number open both, so a cycle the rule does not
// know can still be filled in.
TEST(MachineCycleCode, FieldEnablingByGNumber) {
  struct Case { const char* text; bool incr, dwell; };
  const Case cases[] = {
      {"G79 Bore", true, false}, {"G81 Drill", false, false}, {"G82 Spot", false, true}, {"G83 Peck", true, false},
      {"G85 Ream", false, true}, {"G87 Back", true, false},   {"G89 Bore", false, true}, {"G84 Tap", true, true},
      {"GXY", true, true},
      // Two characters: both fields, whatever they hold.
      {"G8", true, true}, {"81", true, true},
  };
  for (const Case& c : cases) {
    // The parentheses around the braced value keep its comma from being taken as a separator
    // between the macro's arguments.
    EXPECT_EQ(MachineCycles::cycle_fields(c.text), (MachineCycles::FieldEnabling{c.incr, c.dwell})) << c.text;
  }
}

// Depths are shown through numformat, here with five decimals, so -0.5 reads "-0.50000". Dwell and
// feed do not use it: they are plain numbers with a leading place for the sign, so 10 reads " 10".
TEST_F(CycleTest, OpeningFillsTheListAndTheFirstCycle) {
  dialog.Open(document::settings().cyclecount);
  EXPECT_EQ(dialog.List(), (std::vector<std::string>{"G81 Drill", "G83 Peck drill", "G79 Bore to depth",
                                                     "G82 Spot with dwell"}));
  EXPECT_EQ(dialog.CurrentIndex(), 0);
  EXPECT_EQ(dialog.Field(CycleField::FinalDepth), "-0.50000");
  EXPECT_EQ(dialog.Field(CycleField::IncrDepth), "0.10000");
  EXPECT_EQ(dialog.Field(CycleField::Dwell), " 0");
  EXPECT_EQ(dialog.Field(CycleField::FeedRate), " 10");
  // A disabled field still shows what is stored: G81 takes no incremental depth, yet its 0.1 was
  // on view just above.
  EXPECT_FALSE(dialog.IncrDepthEnabled());
  EXPECT_FALSE(dialog.DwellEnabled());

  dialog.Choose(3);
  EXPECT_EQ(dialog.Field(CycleField::FinalDepth), "-0.10000");
  EXPECT_EQ(dialog.Field(CycleField::Dwell), " 1.5");
  EXPECT_FALSE(dialog.IncrDepthEnabled());
  EXPECT_TRUE(dialog.DwellEnabled());
  dialog.Choose(1);
  EXPECT_EQ(dialog.Field(CycleField::FeedRate), " 12.5");
  EXPECT_TRUE(dialog.IncrDepthEnabled());
  EXPECT_FALSE(dialog.DwellEnabled());
  dialog.Choose(7);  // not in the list: nothing changes
  EXPECT_EQ(dialog.CurrentIndex(), 1);
}

// Only the depth follows the new format, with four decimals instead of five. The dwell of -0.25 is
// written straight into the settings, because the dialog would refuse it when typed; its minus
// sign stands where a positive number has a space.
TEST_F(CycleTest, MillimetreLengthsAndNegativeDwell) {
  auto& s = document::settings();
  s.numformat = "####0.0000";
  s.cycledwell[0] = -0.25f;
  dialog.Open(s.cyclecount);
  EXPECT_EQ(dialog.Field(CycleField::FinalDepth), "-0.5000");
  EXPECT_EQ(dialog.Field(CycleField::Dwell), "-0.25");
}

TEST_F(CycleTest, ReopensOnTheCycleUsedLastAndClampsToTheSetup) {
  dialog.Open(4);
  dialog.Choose(3);
  // Accept(false) hands back the index of the chosen cycle. Accept(true), used further down,
  // places at the selected circles itself and returns -1, as Cancel does.
  EXPECT_EQ(dialog.Accept(false), 3);
  dialog.Open(4);
  EXPECT_EQ(dialog.CurrentIndex(), 3);
  EXPECT_EQ(dialog.Field(CycleField::Dwell), " 1.5");

  // A setup with two cycles was loaded since.
  document::settings().cyclecount = 2;
  // The cycle used last was 3, but the valid indexes are now 0 and 1, so Open falls back to the
  // last cycle there is and shows its depth, -1.25.
  dialog.Open(2);
  EXPECT_EQ(dialog.List().size(), 2u);
  EXPECT_EQ(dialog.CurrentIndex(), 1);
  EXPECT_EQ(dialog.Field(CycleField::FinalDepth), "-1.25000");
  EXPECT_EQ(dialog.Accept(false), 1);
}

// Only cyclecount drops to 0; the vectors keep their four entries. The number of cycles, not the
// size of the vectors, must therefore decide what may be shown, stored or placed.
TEST_F(CycleTest, NoCyclesGiveAnEmptyListAndNothingToPlace) {
  document::settings().cyclecount = 0;
  dialog.Open(0);
  EXPECT_TRUE(dialog.List().empty());
  EXPECT_EQ(dialog.CurrentIndex(), -1);
  EXPECT_EQ(dialog.Field(CycleField::FinalDepth), "0");
  EXPECT_EQ(dialog.Field(CycleField::IncrDepth), "0");
  EXPECT_EQ(dialog.Field(CycleField::Dwell), "");
  EXPECT_EQ(dialog.Field(CycleField::FeedRate), "0");
  dialog.Type(CycleField::FeedRate, "25");
  dialog.Leave(CycleField::FeedRate);  // no cycle to store into
  EXPECT_EQ(dialog.Field(CycleField::FeedRate), "0");
  // Index 0 still holds the fixture's feed of 10, so a typed 25 that slipped through with no cycle
  // chosen would show here.
  EXPECT_EQ(document::settings().cyclefeedrate[0], 10);
  EXPECT_EQ(dialog.Accept(false), -1);
  EXPECT_EQ(model::tables().pathcount, 0);
}

// Leading spaces and text after the number are ignored, so "2.25 sec" stores 2.25. The field is
// then written anew from the stored value: -0.1234567 is kept in full but shown as "-0.12346". The
// incremental depth is stored as well, although G82 has that field disabled.
TEST_F(CycleTest, LeavingAFieldStoresItAtOnceAndCancelKeepsIt) {
  dialog.Open(4);
  dialog.Choose(3);
  struct Case { CycleField field; const char* typed; float stored; const char* shown; };
  const Case cases[] = {
      {CycleField::Dwell, "2.25 sec", 2.25f, " 2.25"},
      {CycleField::FeedRate, "  7", 7, " 7"},
      {CycleField::FinalDepth, "-0.1234567", -0.1234567f, "-0.12346"},
      {CycleField::IncrDepth, ".05in", 0.05f, "0.05000"},
  };
  for (const Case& c : cases) {
    dialog.Type(c.field, c.typed);
    EXPECT_TRUE(dialog.Leave(c.field)) << c.typed;
    EXPECT_EQ(dialog.Field(c.field), c.shown) << c.typed;
  }
  // Cancel takes nothing back. Each value was stored when its field was left, and the checks below
  // find all four at index 3.
  EXPECT_EQ(dialog.Cancel(), -1);
  const auto& s = document::settings();
  EXPECT_EQ(s.cycledwell[3], 2.25f);
  EXPECT_EQ(s.cyclefeedrate[3], 7);
  EXPECT_EQ(s.cyclefinaldepth[3], -0.1234567f);
  EXPECT_EQ(s.cycleincrdepth[3], 0.05f);
  // Storing cycle values does not raise systemparamschanged.
  EXPECT_EQ(s.systemparamschanged, 0);
  EXPECT_EQ(model::tables().pathcount, 0);
}

// A text that is no number would reach the program as a depth or feed of
// 0: it is refused, naming the field, and the field shows what stays.
TEST_F(CycleTest, LeavingAFieldThatIsNoNumberIsRefusedNamingIt) {
  dialog.Open(4);
  dialog.Choose(1);
  auto& ui = testing_support::ui();
  struct Case { CycleField field; const char* typed; const char* message; const char* shown; };
  // A text counts as no number only if it does not begin with one: "deep", the empty text and a
  // lone "-" fail, while "2.25 sec" passes in the test above. "1e39" is a number, but larger than
  // a float can hold, and gets the message about the range instead. The last column is what cycle
  // 1 had stored before.
  const Case cases[] = {
      {CycleField::FinalDepth, "deep", "Final Depth must be a number: \"deep\" was not stored.", "-1.25000"},
      {CycleField::IncrDepth, "", "Incr Depth must be a number: \"\" was not stored.", "0.25000"},
      {CycleField::Dwell, "-", "Dwell must be a number: \"-\" was not stored.", " 0"},
      {CycleField::FeedRate, "1e39",
       "Feed Rate is outside the range a drawing holds (-1000000 to 1000000): \"1e39\" was not stored.", " 12.5"},
  };
  for (const Case& c : cases) {
    // The list of boxes grows with each message, so it is emptied before every case; otherwise the
    // count of one would fail from the second case on.
    ui.boxes.clear();
    dialog.Type(c.field, c.typed);
    EXPECT_FALSE(dialog.Leave(c.field)) << c.typed;
    ASSERT_EQ(ui.boxes.size(), 1u) << c.typed;
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(ui.boxes[0].title, "Cycle Select & Definition");
    EXPECT_EQ(dialog.Field(c.field), c.shown);
  }
  const auto& s = document::settings();
  EXPECT_EQ(s.cyclefinaldepth[1], -1.25f);
  EXPECT_EQ(s.cycleincrdepth[1], 0.25f);
  EXPECT_EQ(s.cycledwell[1], 0);
  EXPECT_EQ(s.cyclefeedrate[1], 12.5f);
}

// A cycle cannot feed at 0 or less, nor peck by 0 or less, nor dwell for
// less than nothing: refused, naming the field, nothing stored.  A dwell of
// 0 is a cycle that does not pause, and depths are negative: both taken.
TEST_F(CycleTest, LeavingAFieldWithAMeaninglessValueIsRefusedNamingIt) {
  auto& ui = testing_support::ui();
  const auto& s = document::settings();
  struct Case {
    CycleField field;
    const char* typed;
    const char* message;  // nullptr: taken
  };
  // The limits apply to what is typed, not to what a setup already holds: cycle 3 starts with an
  // incremental depth of 0, a value that is refused when typed into the same field.
  const Case cases[] = {
      {CycleField::FeedRate, "-1", "Feed Rate must be above 0: \"-1\" was not stored."},
      {CycleField::FeedRate, "0", "Feed Rate must be above 0: \"0\" was not stored."},
      {CycleField::IncrDepth, "-1", "Incr Depth must be above 0: \"-1\" was not stored."},
      {CycleField::IncrDepth, "0", "Incr Depth must be above 0: \"0\" was not stored."},
      {CycleField::Dwell, "-1", "Dwell must not be negative: \"-1\" was not stored."},
      {CycleField::Dwell, "0", nullptr},
      {CycleField::FinalDepth, "-2", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Puts the four cycles back, so that a value taken in one case does not become the starting
    // point of the next.
    SetUp();
    dialog.Open(4);
    dialog.Choose(3);
    ui.boxes.clear();
    // All four vectors are copied whole, so a refused value that landed in another field or
    // another cycle would be noticed too.
    const std::vector<std::vector<float>> before = {s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell,
                                                    s.cyclefeedrate};
    dialog.Type(c.field, c.typed);
    EXPECT_EQ(dialog.Leave(c.field), c.message == nullptr);
    if (!c.message) {
      EXPECT_TRUE(ui.boxes.empty());
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(ui.boxes[0].title, "Cycle Select & Definition");
    EXPECT_EQ((std::vector<std::vector<float>>{s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell, s.cyclefeedrate}),
              before);
  }
  // The depth of -2 is the last case and no SetUp follows it, so the stored value can still be
  // read after the loop.
  EXPECT_EQ(s.cyclefinaldepth[3], -2.0f);
}

TEST_F(CycleTest, MenuCommandPlacesAtTheMarkerWithStartEqualToEndEvenForG79) {
  add_earlier_path();
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(2, 1.5f, -2.25f));
  EXPECT_EQ(model::tables().pathcount, 2);
  // The row holds type, attribute, start, end, incremental depth, dwell, final depth and feed, in
  // that order. Attribute 502 is group 5 times 100 plus tool slot 2, and group 5 follows the
  // earlier path's 4.
  EXPECT_EQ(path(2), (Path{79, 502, 1.5f, -2.25f, 1.5f, -2.25f, 0.2f, 0, -0.75f, 8, -1}));
  EXPECT_EQ(model::tables().newpathgroup, 5);
  EXPECT_EQ(Utilities::UndoCount(), 0);  // the menu command records no undo
  // A placement leaves the display of tool paths on, both in the settings and in the shell's own
  // button state; the two have to agree.
  EXPECT_EQ(document::settings().showtoolpaths, 1);
  EXPECT_TRUE(support::shell().tool_checked("miShowToolPaths"));
}

// The arguments are the cycle, the marker and then the click. G79 keeps both points, running from
// (1, 1) to (3, 4). G82 ignores the marker and has the click (3, 4) as both start and end.
TEST_F(CycleTest, ClickPlacementRunsFromTheMarkerOnlyForG79) {
  ASSERT_TRUE(MachineCycles::place_cycle_at_click(2, 1, 1, 3, 4));
  EXPECT_EQ(path(1), (Path{79, 102, 1, 1, 3, 4, 0.2f, 0, -0.75f, 8, -1}));
  ASSERT_TRUE(MachineCycles::place_cycle_at_click(3, 1, 1, 3, 4));
  EXPECT_EQ(path(2), (Path{82, 202, 3, 4, 3, 4, 0, 1.5f, -0.1f, 5, -1}));
  EXPECT_EQ(Utilities::UndoCount(), 2);
  // Each click is an undo action of its own, unlike the menu command above, so one undo removes
  // the G82 row and leaves the G79 row.
  frmMain::Undo_Last_Change();
  EXPECT_EQ(model::tables().pathcount, 1);
  EXPECT_EQ(path(1).type, 79);
}

TEST_F(CycleTest, NothingIsPlacedWithoutACycleOrATool) {
  EXPECT_FALSE(MachineCycles::place_cycle_at_click(4, 0, 0, 1, 1));  // beyond the setup's cycles
  EXPECT_FALSE(MachineCycles::add_cycle_at_marker(-1, 0, 0));
  // An index outside 0 to 3 is turned down silently, without a box. A missing tool, tried next
  // with selectedtool at -1, does bring up a message.
  EXPECT_TRUE(ui().boxes.empty());
  model::tools().selectedtool = -1;
  EXPECT_FALSE(MachineCycles::add_cycle_at_marker(0, 0, 0));
  EXPECT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].title, "Machine Cycle");
  EXPECT_EQ(model::tables().pathcount, 0);
  // The tool is checked before a group number is taken, so a failed placement leaves no gap in the
  // numbering.
  EXPECT_EQ(model::tables().newpathgroup, 0);
}

// A circle counts when it is selected, and an arc only if it is also full, meaning that its start
// and end are the same point. The cycle goes to the centre, the last two values of each row added
// below, and the radius plays no part.
TEST_F(CycleTest, SelectedCirclesShareOneGroupAndOneUndo) {
  add_earlier_path();
  add_entity(5, 30008, 2, 1, 2, 1, 1, 1);       // selected circle
  add_entity(2, 30008, 5, 5, 5, 5, 4, 5);       // selected full CW arc
  add_entity(2, 30008, 0, 0, 1, 1, 0, 1);       // selected arc, not full: skipped
  add_entity(5, 8, 9, 9, 9, 9, 8, 9);           // circle, not selected: skipped
  add_entity(1, 30008, 3, 3, 3, 3, 0, 0);       // selected line: skipped
  add_entity(3, 30108, 7, 6, 7, 6, 6.5f, 6);    // selected verified full CCW arc
  auto& s = document::settings();
  s.cyclecount = 2;  // the dialog offers cycles 0 and 1
  dialog.Open(s.cyclecount);
  dialog.Choose(1);
  EXPECT_EQ(dialog.Accept(true), -1);
  auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 4);
  // The three rows stand at the centres (1, 1), (4, 5) and (6.5, 6), in the order of the drawing
  // rows. All carry attribute 502, so they form one group.
  EXPECT_EQ(path(2), (Path{83, 502, 1, 1, 1, 1, 0.25f, 0, -1.25f, 12.5f, -1}));
  EXPECT_EQ(path(3), (Path{83, 502, 4, 5, 4, 5, 0.25f, 0, -1.25f, 12.5f, -1}));
  EXPECT_EQ(path(4), (Path{83, 502, 6.5f, 6, 6.5f, 6, 0.25f, 0, -1.25f, 12.5f, -1}));
  EXPECT_EQ(s.showtoolpaths, 1);
  // A single undo removes all three rows and leaves only the earlier path.
  frmMain::Undo_Last_Change();
  EXPECT_EQ(t.pathcount, 1);
}

TEST_F(CycleTest, SelectedCirclesWithNoFullCircleTakeNoGroup) {
  add_entity(2, 30008, 0, 0, 1, 1, 0, 1);
  add_entity(5, 8, 9, 9, 9, 9, 8, 9);
  // Given a known value beforehand, so that a group taken although nothing was placed would show
  // as a changed number.
  model::tables().newpathgroup = 3;
  dialog.Open(4);
  EXPECT_EQ(dialog.Accept(true), -1);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().newpathgroup, 3);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

// A value beyond the range a drawing holds, typed into any field of the
// cycle dialog, is refused naming the field (the path row a placement makes
// of it could not be saved); the edge of the range is taken.
TEST_F(CycleTest, LeavingAFieldWithAValueADrawingCannotHoldIsRefused) {
  auto& ui = testing_support::ui();
  const auto& s = document::settings();
  const std::pair<CycleField, const char*> fields[] = {{CycleField::FinalDepth, "Final Depth"},
                                                       {CycleField::IncrDepth, "Incr Depth"},
                                                       {CycleField::Dwell, "Dwell"},
                                                       {CycleField::FeedRate, "Feed Rate"}};
  for (const auto& [field, name] : fields) {
    // 1e39 is too large for a float, while 3.4e38 and 1e30 fit into one and are still beyond the
    // range. 1000001 is just past the edge, and a float holds it exactly, so rounding cannot turn
    // it into 1000000. For the feed, -1e39 must bring the range message and not the one about
    // being above 0, so the range is tested first.
    for (const char* typed : {"1e39", "-1e39", "3.4e38", "1e30", "1000001", "1000000"}) {
      SCOPED_TRACE(std::string(name) + " " + typed);
      SetUp();
      dialog.Open(4);
      dialog.Choose(1);
      ui.boxes.clear();
      const std::vector<std::vector<float>> before = {s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell,
                                                      s.cyclefeedrate};
      const std::string shown = dialog.Field(field);
      dialog.Type(field, typed);
      // The edge value is taken by all four fields, the final depth included: its sign is not
      // checked, so a positive depth passes.
      const bool edge = std::string(typed) == "1000000";
      EXPECT_EQ(dialog.Leave(field), edge);
      if (edge) {
        EXPECT_TRUE(ui.boxes.empty());
        continue;
      }
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, std::string(name) +
                                      " is outside the range a drawing holds (-1000000 to 1000000): \"" + typed +
                                      "\" was not stored.");
      EXPECT_EQ(ui.boxes[0].title, "Cycle Select & Definition");
      EXPECT_EQ(dialog.Field(field), shown);
      EXPECT_EQ((std::vector<std::vector<float>>{s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell, s.cyclefeedrate}),
                before);
    }
  }
  // Feed rate is the last field and 1000000 the last text typed, so this value is still stored
  // once both loops are done.
  EXPECT_EQ(s.cyclefeedrate[1], 1e6f);
}

// A setup file may hold cycle values no path row can (the dialog refuses
// them only as they are typed): every placement of such a cycle, or at a
// position beyond the range, is refused whole, naming what would leave it,
// before a group is taken; tables and undo history stay.
TEST_F(CycleTest, APlacementWhoseRowADrawingCannotHoldIsRefused) {
  struct Case {
    const char* what;
    std::function<void()> value;  // the setup's value beyond the range
    std::function<void()> place;
    std::string text;
  };
  const std::string beyond = " outside the range a drawing holds (-1000000 to 1000000): nothing was changed.";
  auto& s = document::settings();
  // The lambdas that use s refer to the live settings and change them only when called inside the
  // loop, after the reset and SetUp; building this table changes nothing.
  const Case cases[] = {
      {"final depth, at the marker", [&] { s.cyclefinaldepth[0] = -1e30f; },
       [] { MachineCycles::add_cycle_at_marker(0, 1, 1); },
       "Placing the cycle \"G81 Drill\" would put its Final Depth" + beyond},
      {"incremental depth, at a click", [&] { s.cycleincrdepth[1] = 3.4e38f; },
       [] { MachineCycles::place_cycle_at_click(1, 0, 0, 2, 2); },
       "Placing the cycle \"G83 Peck drill\" would put its Incr Depth" + beyond},
      {"dwell, at a click", [&] { s.cycledwell[3] = 1000001; },
       [] { MachineCycles::place_cycle_at_click(3, 0, 0, 2, 2); },
       "Placing the cycle \"G82 Spot with dwell\" would put its Dwell" + beyond},
      {"feed, at the selected circles",
       [&] {
         // Two circles are ready to take the cycle, so this case also shows that the refusal
         // covers the whole batch and does not leave a row at the first one.
         s.cyclefeedrate[2] = 2e6f;
         add_entity(5, 30008, 2, 1, 2, 1, 1, 1);
         add_entity(5, 30008, 6, 1, 6, 1, 5, 1);
       },
       [] { MachineCycles::PlaceAtSelectedCircles(2); },
       "Placing the cycle \"G79 Bore to depth\" would put its Feed Rate" + beyond},
      {"the marker beyond the range", [] {}, [] { MachineCycles::add_cycle_at_marker(0, 1000001, 0); },
       "Placing the cycle \"G81 Drill\" would put its position" + beyond},
      // G79 runs from the marker: the marker is its start.
      {"G79 from a marker beyond the range", [] {}, [] { MachineCycles::place_cycle_at_click(2, 0, -2e6f, 1, 1); },
       "Placing the cycle \"G79 Bore to depth\" would put its position" + beyond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    add_earlier_path();
    // The value beyond the range has to be set after SetUp, which would overwrite it, and before
    // the snapshot. The history is prepared before the snapshot too, so any difference found
    // afterwards can come only from the placement.
    c.value();
    testing_support::history_with_redo_side();
    const auto before = testing_support::TableState::now();
    c.place();
    EXPECT_EQ(testing_support::TableState::now(), before);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_EQ(ui.boxes[0].title, "Machine Cycle");
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
  }
  // The edges are held: a cycle feeding at 1000000 at the marker on -1000000.
  support::reset_all_module_data();
  SetUp();
  testing_support::ui().boxes.clear();
  // Set after SetUp, which writes all the feeds anew. The row expected below is the first one
  // after the reset, hence attribute 102: group 1 and tool slot 2.
  s.cyclefeedrate[0] = 1e6f;
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, -1e6f, 1e6f));
  EXPECT_EQ(path(1), (Path{81, 102, -1e6f, 1e6f, -1e6f, 1e6f, 0.1f, 0, -0.5f, 1e6f, -1}));
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// A row's type is its cycle's number, and Open takes the numbers the
// writer writes as cycle lines, 21 to 99: a setup's cycle whose text holds
// a lower number (or none) in its second and third characters is placed
// nowhere, by every road, with a message naming it; G21 and G73 are placed
// as G81 is, and G99 is the last number two characters hold.
TEST_F(CycleTest, ACycleWhoseTextHoldsNoNumberFrom21To99IsPlacedNowhere) {
  auto& s = document::settings();
  // The first two roads report success as a bool, the third as the number of rows placed, so it is
  // compared with 0 to give all three the same form.
  const std::function<bool()> roads[] = {
      [] { return MachineCycles::add_cycle_at_marker(0, 1, 1); },
      [] { return MachineCycles::place_cycle_at_click(0, 0, 0, 2, 2); },
      [] { return MachineCycles::PlaceAtSelectedCircles(0) > 0; },
  };
  // The second and third characters give 20, 0, 7, 0 and -5 in turn; 20 lies just below the first
  // number allowed.
  for (const char* text : {"G20 Inch", "Drill", "G7 Bore", "G0", "G-5"}) {
    for (const auto& place : roads) {
      SCOPED_TRACE(text);
      support::reset_all_module_data();
      SetUp();
      s.cycletext[0] = text;
      // Gives the road through the selected circles a place to put the cycle, so that its refusal
      // comes from the text and not from an empty selection.
      add_entity(5, 30008, 2, 1, 2, 1, 1, 1);
      auto& ui = testing_support::ui();
      ui.boxes.clear();
      const auto before = testing_support::TableState::now();
      EXPECT_FALSE(place());
      EXPECT_EQ(testing_support::TableState::now(), before);
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "The cycle \"" + std::string(text) +
                                      "\" cannot be placed: the second and third characters of its text must hold "
                                      "its G number, 21 to 99 (as in \"G81 Drill\").");
      EXPECT_EQ(ui.boxes[0].title, "Machine Cycle");
    }
  }
  // 99 and 21 are the two ends of the range, and both are allowed. Naming std::pair in the first
  // entry settles the element type, which the two braced entries after it then take.
  for (const auto& [text, type] : {std::pair{"G99 Return to the R plane", 99}, {"G73 High speed peck", 73},
                                    {"G21 Metric", 21}}) {
    SCOPED_TRACE(text);
    support::reset_all_module_data();
    SetUp();
    s.cycletext[0] = text;
    testing_support::ui().boxes.clear();
    ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, 1, 1));
    EXPECT_EQ(path(1).type, type);
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

// Deferring places nothing: it keeps the cycle's index, marks the command as pending, sets
// DrawMode to -1 and prompts for the spot.
TEST_F(CycleTest, DeferredCommandWaitsForTheClick) {
  MachineCycles::defer_cycle(2);
  EXPECT_EQ(editing::main_fields().LastCommand, 33);
  EXPECT_EQ(editing::main_fields().CycleIndex, 2);
  EXPECT_EQ(editing::AppState().pendingaction(), 33);
  EXPECT_EQ(editing::AppState().DrawMode(), -1);
  EXPECT_EQ(support::shell().prompt(), "Click spot to place machine cycle.");

  // Cleared by hand so that the 0 checked below proves something: called with -1, the index the
  // dialog returns when there is nothing left to place, defer_cycle keeps that index but leaves no
  // action waiting for a click.
  editing::AppState().pendingaction(0);
  MachineCycles::defer_cycle(-1);
  EXPECT_EQ(editing::main_fields().LastCommand, 33);
  EXPECT_EQ(editing::main_fields().CycleIndex, -1);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
}

}  // namespace
