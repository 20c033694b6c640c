#include "toolpath/path_editor.h"

#include <gtest/gtest.h>

#include "cnc/cnc_fixture.h"
#include "cnc/program_writer.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/shell_hooks.h"
#include "toolpath/path_rows_fixture.h"

using support::MsgResult;
using table_rows::Path;
using table_rows::path;
using path_rows::put_paths;
using path_rows::table;
using testing_support::ui;
using toolpath::EditScope;
using toolpath::PathEditor;
using toolpath::PathEditorFields;

namespace {

// Rows of three groups: a line and an arc of group 1 (tool 3), a G83 cycle
// and a hidden line of group 2 (tool 1), a selected line of group 2 with
// tool index 53, a line of group 3.
const std::vector<Path> kRows = {
    {1, 102, 1.234567f, 0, 2, 0, 0, 0, -0.1f, 12.7f, -1},
    {2, 102, 2, 0, 3, 1, 2, 1, -0.1f, 12.7f, -1},
    {83, 200, 5, 5, 5, 5, 0.125f, 0, -0.75f, 4.25f, -1},
    {1, 200, 6, 0, 7, 0, 0, 0, -0.2f, 0, 0},
    {1, 30253, 7, 0, 8, 0, 0, 0, -0.1f, 20, -1},
    {1, 300, 8, 0, 9, 0, 0, 0, -0.1f, 20, -1},
};

class PathEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = document::settings();
    s.numformat = "##0.00000";
    s.aperture = 0.0001f;
    auto& tools = model::tools();
    tools.toolradius[0] = 0.0625f;
    tools.toolradius[2] = 0.25f;
    tools.toolpathcolor[2] = 12;
    put_paths(kRows);
    model::tables().psgroupname[1] = "Outline";
  }
  void open() { ed.Open(); }
  std::string last_box() const { return ui().boxes.empty() ? "" : ui().boxes.back().text; }

  PathEditor ed;
};

// A cycle below 79 (G73, with its peck depth and dwell) is shown and
// stored as a cycle: its peck depth and dwell in their own fields, never as
// a centre, and a changed depth stores nothing else.  Mended: it was shown
// as a line of no type with its peck depth and dwell as the centre.
TEST_F(PathEditorTest, ACycleBelow79IsShownAndStoredAsACycle) {
  const Path peck{73, 200, 5, 5, 5, 5, 0.05f, 0.5f, -0.25f, 4, -1};
  put_paths({peck});
  open();
  EXPECT_EQ(ed.f.type, "8 - Machine Cycle");
  EXPECT_EQ(ed.cycle_label(), "Cycle Code : G73");
  EXPECT_EQ(ed.f.xc, "0.00000");
  EXPECT_EQ(ed.f.yc, "0.00000");
  EXPECT_EQ(ed.f.incr, "0.05000");
  EXPECT_EQ(ed.f.dwell, "0.5");
  EXPECT_FALSE(ed.enabled().type);
  EXPECT_FALSE(ed.enabled().centre);
  ed.f.z = "-0.3";
  ASSERT_TRUE(ed.SavePathSegment(1));
  Path deeper = peck;
  deeper.z = -0.3f;
  EXPECT_EQ(path(1), deeper);
}

TEST_F(PathEditorTest, OpeningShowsRowOneAndTheLastRowsGroup) {
  model::tables().pathinsertmode = 2;
  open();
  const PathEditorFields& f = ed.f;
  EXPECT_EQ(f.ps, "1");
  EXPECT_EQ(f.type, "1 - Line");
  EXPECT_EQ(f.x0, "1.23457");
  EXPECT_EQ(f.y0, "0.00000");
  EXPECT_EQ(f.x1, "2.00000");
  EXPECT_EQ(f.xc, "0.00000");
  EXPECT_EQ(f.incr, "0.00000");
  EXPECT_EQ(f.dwell, "0");
  EXPECT_EQ(f.z, "-0.10000");
  EXPECT_EQ(f.feed, "13");
  EXPECT_EQ(f.tool, "3");
  EXPECT_EQ(f.group, "1");
  EXPECT_EQ(f.group_name, "Outline");
  EXPECT_EQ(f.visible, 1);
  EXPECT_EQ(ed.total_label(), "Total Segments : 6");
  EXPECT_EQ(ed.current_group_label(), "3");  // currentpathgroup 0: the last row's group
  EXPECT_EQ(ed.insert_option(), 2);
  EXPECT_EQ(ed.cycle_label(), "");
  const auto& e = ed.enabled();
  EXPECT_TRUE(e.type && e.coords && e.group && e.group_name && e.next);
  EXPECT_FALSE(e.centre || e.incr || e.dwell || e.prev);
  ASSERT_EQ(support::shell().blinks().size(), 1u);
  EXPECT_EQ(support::shell().blinks()[0], (support::ShellHooks::Blink{1, 12, 0.25f, false}));

  model::tables().currentpathgroup = 7;
  model::tables().pathinsertmode = 0;
  ed.Open();
  EXPECT_EQ(ed.current_group_label(), "7");
  EXPECT_EQ(ed.insert_option(), 3);
}

TEST_F(PathEditorTest, ArcsCyclesSelectedRowsAndOddTools) {
  model::tables().psattr[6] = 399;  // tool index 99: tool number 100
  open();
  ed.Next();
  EXPECT_EQ(ed.f.type, "2 - CW Arc");
  EXPECT_TRUE(ed.enabled().centre);
  EXPECT_EQ(ed.f.xc, "2.00000");
  EXPECT_TRUE(ed.enabled().prev);

  ed.Next();  // G83
  EXPECT_EQ(ed.f.type, "8 - Machine Cycle");
  EXPECT_EQ(ed.cycle_label(), "Cycle Code : G83");
  EXPECT_EQ(ed.f.xc, "0.00000");
  EXPECT_EQ(ed.f.incr, "0.12500");
  EXPECT_EQ(ed.f.dwell, "0");
  EXPECT_EQ(ed.f.feed, "4");
  EXPECT_FALSE(ed.enabled().type);
  EXPECT_FALSE(ed.enabled().centre);
  EXPECT_TRUE(ed.enabled().incr);
  EXPECT_FALSE(ed.enabled().dwell);
  ed.f.incr = "0.2";
  ed.f.dwell = "1.5";
  ed.Next();  // stores the cycle
  EXPECT_EQ(path(3), (Path{83, 200, 5, 5, 5, 5, 0.2f, 1.5f, -0.75f, 4.25f, -1}));

  EXPECT_EQ(ed.f.feed, "");  // a feed of 0
  EXPECT_EQ(ed.f.visible, 0);
  ed.Next();  // the selected row: group 302, tool 54
  EXPECT_EQ(ed.f.group, "302");
  EXPECT_EQ(ed.f.tool, "54");
  EXPECT_EQ(ed.f.group_name, "Group 302");
  EXPECT_EQ(path(4), kRows[3]);  // passing a row with feed 0 stores nothing
  ed.f.tool = "10";
  ed.f.z = "-0.3";
  ed.Next();
  EXPECT_EQ(path(5).attr, 30209);  // the selection mark stays with the group
  EXPECT_EQ(path(5).z, -0.3f);
  EXPECT_EQ(ed.f.tool, "100");
  EXPECT_EQ(support::shell().blinks().back(), (support::ShellHooks::Blink{6, 0, 0.1f, false}));
  // Tool 0 or 100: the attribute, group included, is kept.
  for (const char* tool : {"0", "100"}) {
    ed.f.tool = tool;
    ed.f.group = "5";
    ed.Apply();
    EXPECT_EQ(path(6).attr, 399) << tool;
  }
}

TEST_F(PathEditorTest, BrowsingLeavesTheTableByteIdentical) {
  open();
  const auto before = table();
  const auto names = model::tables().psgroupname;
  for (EditScope scope : {EditScope::Segment, EditScope::All, EditScope::Group}) {
    ed.ChooseScope(scope);
    for (int k = 0; k < 8; ++k) ed.Next();
    for (int k = 0; k < 8; ++k) ed.Prev();
  }
  ed.ChooseScope(EditScope::Segment);
  for (const char* row : {"4", "2", "12", "5"}) {
    ed.f.ps = row;
    ed.RowNumberChanged();
  }
  for (auto field : {&PathEditorFields::x0, &PathEditorFields::y1, &PathEditorFields::xc})
    ed.CoordinateLeft(field);  // focus passing through a field
  ed.Apply();
  EXPECT_TRUE(ed.Accept());
  EXPECT_EQ(table(), before);
  for (size_t g = 0; g < names.size(); ++g) EXPECT_EQ(model::tables().psgroupname[g], names[g]);
  // Only the group walk's ends were told; no store asked or failed.
  for (const auto& box : ui().boxes)
    EXPECT_TRUE(box.text == "There are no subsequent Path Groups." || box.text == "There are no previous Path Groups.")
        << box.text;
}

TEST_F(PathEditorTest, StoresOnlyWhatWasTypedAsTheFieldsShowIt) {
  open();
  ed.f.x0 = "1.5";
  ed.CoordinateLeft(&PathEditorFields::x0);
  EXPECT_EQ(ed.f.x0, "1.50000");
  ed.f.feed = "7.25";
  ed.f.group_name = "Outside";
  ed.Apply();
  EXPECT_EQ(path(1), (Path{1, 102, 1.5f, 0, 2, 0, 0, 0, -0.1f, 7.25f, -1}));
  EXPECT_EQ(model::tables().psgroupname[1], "Outside");
  EXPECT_EQ(model::tables().drawingsaved, 0);

  ed.f.x1 = "3.1234567";
  ed.CoordinateLeft(&PathEditorFields::x1);
  ed.f.type = "2 - CW Arc";  // chosen, then back
  ed.ChooseType(0);
  ed.Apply();
  EXPECT_EQ(path(1).x1, 3.12346f);
  EXPECT_EQ(path(1).type, 1);
}

TEST_F(PathEditorTest, RefusedStores) {
  open();
  ed.f.x0 = "2";  // the start onto the end
  ed.f.y0 = "0.00000";
  EXPECT_FALSE(ed.Accept());
  EXPECT_EQ(last_box(), "The Starting Point cannot be the same as the Ending Point. ");
  EXPECT_EQ(ui().boxes.back().title, "Save Path Segment #1");
  EXPECT_EQ(ui().boxes.back().icon, support::MsgIcon::Information);
  ed.Ins();  // refused: nothing inserted
  ed.Next();  // refused: does not move
  EXPECT_EQ(model::tables().pathcount, 6);
  EXPECT_EQ(ed.current_segment(), 1);
  EXPECT_EQ(path(1), kRows[0]);

  // The arc: start 1 from the centre; its end moved out, then in.
  ed.f.ps = "2";
  ed.RowNumberChanged();  // stores row 1 (refused again), shows row 2
  ui().boxes.clear();
  for (const char* x1 : {"3.0002", "2.9998"}) {
    ed.f.x1 = x1;
    ui().answers = {MsgResult::No};
    EXPECT_FALSE(ed.Accept()) << x1;
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(last_box(),
              "The Center Point point is not equidistant from the two endpoints.  Do you wish to save anyway?");
    EXPECT_EQ(ui().boxes.back().buttons, support::MsgButtons::YesNo);
    EXPECT_EQ(ui().boxes.back().icon, support::MsgIcon::Question);
    EXPECT_EQ(path(2), kRows[1]);
    ui().boxes.clear();
  }
  ed.f.x1 = "3.00005";  // within the tolerance: no question
  EXPECT_TRUE(ed.Accept());
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_EQ(path(2).x1, 3.00005f);
}

// The editor asks about an arc exactly where the program writer would
// refuse it (Tesk37_B::arc_ends_on_one_circle): beyond the tolerance
// (0.0001), widened where single precision cannot place a point more
// finely.  Far out (x about 2000, a millimetre drawing's part two metres
// from its origin: a single there is 0.000122 from the next, eight of them
// 0.00098) an arc of radius 1 whose end lies 0.0005 off its circle is
// taken without a word and written; one whose end lies 0.002 off is asked
// about (saved on Yes) and refused by the writer.
TEST_F(PathEditorTest, AsksAboutAnArcExactlyWhereTheWriterRefusesIt) {
  cnc_test::inch_mill_setup();
  put_paths({{2, 100, 2001, 0, 2000, 1, 2000, 0, -0.1f, 10, -1}});
  open();
  const struct {
    const char* y1;
    bool asks;
  } cases[] = {{"1.00050", false}, {"1.00200", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y1);
    ed.f.y1 = c.y1;
    ui().boxes.clear();
    ui().answers = {MsgResult::Yes};
    EXPECT_TRUE(ed.Accept());
    EXPECT_EQ(ui().boxes.size(), c.asks ? 1u : 0u);
    bool refused = false;
    try {
      (void)cnc_test::write("Mill", "ARC.CNC");
    } catch (const support::VbError& e) {
      refused = e.Number == cnc::kErrArcEndsApart;
    }
    EXPECT_EQ(refused, c.asks);
  }
}

// A number field whose text is no number would store 0: a feed of 0 cuts
// at whatever feed the control holds, a depth of 0 cuts nothing.  The store
// is refused, naming the field, which shows the row's value again; the
// lenient reading stays ("-0.3 in" is -0.3).
TEST_F(PathEditorTest, NumberFieldsThatAreNoNumberRefuseTheStore) {
  struct Case {
    EditScope scope;
    std::string PathEditorFields::*field;
    const char* typed;
    const char* message;
  } cases[] = {
      {EditScope::Segment, &PathEditorFields::feed, "abc", "Feed Rate must be a number: \"abc\" was not stored."},
      {EditScope::Segment, &PathEditorFields::x1, "", "End Point X must be a number: \"\" was not stored."},
      {EditScope::Segment, &PathEditorFields::tool, "T2", "Tool # must be a number: \"T2\" was not stored."},
      {EditScope::Group, &PathEditorFields::z, "deep", "Z Depth must be a number: \"deep\" was not stored."},
      {EditScope::All, &PathEditorFields::feed, "fast", "Feed Rate must be a number: \"fast\" was not stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui().boxes.clear();
    open();
    ed.ChooseScope(c.scope);
    const std::string shown = ed.f.*c.field;
    ed.f.y0 = "0.5";  // a good edit beside the bad one is not stored either
    ed.f.*c.field = c.typed;
    EXPECT_FALSE(ed.Accept());
    ASSERT_EQ(ui().boxes.size(), 1u);  // nothing asked before the refusal
    EXPECT_EQ(ui().boxes[0].text, c.message);
    EXPECT_EQ(ui().boxes[0].title, "View/Edit Path Segments");
    EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(ed.f.*c.field, shown);
    EXPECT_EQ(table(), kRows);
  }

  ui().boxes.clear();
  open();
  ed.f.z = "-0.3 in";
  ed.f.feed = "15ipm";
  EXPECT_TRUE(ed.Accept());
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_EQ(path(1).z, -0.3f);
  EXPECT_EQ(path(1).feed, 15);
}

// A row cannot cut at a feed of 0 or less: refused, naming the field, in
// every scope; a negative depth is the program's convention and stays.
TEST_F(PathEditorTest, AFeedOfZeroOrLessRefusesTheStore) {
  struct Case {
    EditScope scope;
    const char* typed;
  } cases[] = {{EditScope::Segment, "-1"}, {EditScope::Segment, "0"}, {EditScope::Group, "-5"}, {EditScope::All, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui().boxes.clear();
    open();
    ed.ChooseScope(c.scope);
    const std::string shown = ed.f.feed;
    ed.f.feed = c.typed;
    EXPECT_FALSE(ed.Accept());
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, std::string("Feed Rate must be above 0: \"") + c.typed + "\" was not stored.");
    EXPECT_EQ(ed.f.feed, shown);
    EXPECT_EQ(table(), kRows);
  }
  ui().boxes.clear();
  open();
  ed.f.z = "-0.75";
  EXPECT_TRUE(ed.Accept());
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_EQ(path(1).z, -0.75f);
}

// A coordinate field left with a text that is no number keeps the text, so
// that the store refuses it rather than storing 0.
TEST_F(PathEditorTest, CoordinateFieldLeftWithNoNumberKeepsItsText) {
  open();
  ed.f.x0 = "abc";
  ed.CoordinateLeft(&PathEditorFields::x0);
  EXPECT_EQ(ed.f.x0, "abc");
  ed.f.x0 = "1.5 in";
  ed.CoordinateLeft(&PathEditorFields::x0);
  EXPECT_EQ(ed.f.x0, "1.50000");
}

TEST_F(PathEditorTest, AllSegmentsScope) {
  open();
  ed.ChooseScope(EditScope::All);
  EXPECT_EQ(ed.f.visible, 2);  // one row hidden
  EXPECT_FALSE(ed.enabled().type || ed.enabled().coords || ed.enabled().group || ed.enabled().group_name);
  ed.f.visible = 0;
  ed.VisibleClicked();  // every row at once
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(path(i).visible, 0);
  ed.f.feed = "30";
  ui().answers = {MsgResult::No};
  ed.Next();  // asks before it moves; No keeps the values
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].title, "All Segments");
  EXPECT_EQ(ui().boxes[0].buttons, support::MsgButtons::YesNo);
  EXPECT_EQ(last_box(),
            "Are you sure you want to assign the following values to ALL path segments ?\r\n\r\n"
            "    Tool # = 3\r\n    ZDepth = -0.10000\r\n    Feed Rate = 30");
  EXPECT_EQ(ed.current_segment(), 2);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(path(i).feed, kRows[i - 1].feed);

  ed.f.tool = "2";
  ed.f.z = "-0.5";
  ui().answers = {MsgResult::Yes};
  ed.Prev();
  EXPECT_EQ(ed.current_segment(), 1);
  const int32_t attrs[] = {101, 101, 201, 201, 30201, 301};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(path(i).attr, attrs[i - 1]);
    EXPECT_EQ(path(i).z, -0.5f);
    EXPECT_EQ(path(i).feed, kRows[i - 1].feed);  // not typed this time
  }
}

TEST_F(PathEditorTest, GroupScope) {
  open();
  ed.Next();
  ed.Next();  // row 3, group 2: depths -0.75 and -0.2
  ed.ChooseScope(EditScope::Group);
  EXPECT_EQ(ed.f.visible, 2);
  EXPECT_TRUE(ed.enabled().group_name);
  EXPECT_FALSE(ed.enabled().group || ed.enabled().incr);
  put_paths({kRows[0], kRows[1], kRows[2], {1, 200, 6, 0, 7, 0, 0, 0, -0.75f, 0, 0},
             {1, 210, 6, 0, 7, 0, 0, 0, -0.2f, 0, -1}, {1, 205, 8, 0, 9, 0, 0, 0, -0.75f, 0, -1}});
  ed.f.z = "-1";
  ed.f.feed = "9";
  ed.f.group_name = "Holes";
  ed.Apply();
  EXPECT_EQ(path(3).z, -1.0f);
  EXPECT_EQ(path(4).z, -1.0f);
  EXPECT_EQ(path(5).z, -0.2f);  // at another depth: kept
  EXPECT_EQ(path(6).z, -1.0f);
  for (int i : {3, 4, 5, 6}) EXPECT_EQ(path(i).feed, 9);
  EXPECT_EQ(path(1), kRows[0]);
  EXPECT_EQ(path(2), kRows[1]);
  EXPECT_EQ(model::tables().psgroupname[2], "Holes");

  ed.Next();  // rows 4 to 6 are group 2 as well
  EXPECT_EQ(last_box(), "There are no subsequent Path Groups.");
  EXPECT_EQ(ed.current_segment(), 3);
  ed.Prev();  // the last row of the previous group, which blinks
  EXPECT_EQ(ed.current_segment(), 2);
  EXPECT_EQ(ed.f.group, "1");
  EXPECT_EQ(support::shell().blinks().back(), (support::ShellHooks::Blink{1, 0, 0, true}));
  ed.Prev();
  EXPECT_EQ(last_box(), "There are no previous Path Groups.");
  EXPECT_EQ(ed.current_segment(), 2);
  ed.Next();
  EXPECT_EQ(ed.current_segment(), 3);
}

TEST_F(PathEditorTest, DeletingGroupsAndRows) {
  open();
  ui().answers = {MsgResult::OK};
  EXPECT_FALSE(ed.DeletePathGroup());
  EXPECT_EQ(last_box(), "Are you sure you want to delete all the segments in Path Group #1?");
  EXPECT_EQ(ui().boxes.back().title, "Delete Path Group");
  EXPECT_EQ(ui().boxes.back().buttons, support::MsgButtons::OKCancel);
  EXPECT_EQ(model::tables().pathcount, 4);
  EXPECT_EQ(model::tables().psgroupname[1], "");
  EXPECT_EQ(ed.current_segment(), 0);
  EXPECT_EQ(ed.f.ps, "0");
  EXPECT_EQ(ed.f.x0, "0.00000");
  EXPECT_EQ(ed.f.feed, "");
  EXPECT_EQ(ed.f.type, "1 - Line");
  EXPECT_FALSE(ed.enabled().prev || ed.enabled().next);
  ed.Next();
  EXPECT_EQ(ed.current_segment(), 1);
  EXPECT_EQ(ed.f.incr, "0.12500");

  ui().answers = {MsgResult::Cancel};
  EXPECT_FALSE(ed.DeletePathGroup());
  EXPECT_EQ(model::tables().pathcount, 4);

  ed.f.ps = "4";
  ed.RowNumberChanged();
  ed.DeleteSegment();  // the last row: the one before becomes current
  EXPECT_EQ(model::tables().pathcount, 3);
  EXPECT_EQ(ed.current_segment(), 3);
  EXPECT_EQ(ed.f.group, "302");

  ui().answers = {MsgResult::OK, MsgResult::OK};
  EXPECT_FALSE(ed.DeletePathGroup());  // group 302
  ed.f.group = "2";
  EXPECT_TRUE(ed.DeletePathGroup());  // the last group: the editor closes
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST_F(PathEditorTest, InsertAndTheInsertMode) {
  open();
  model::tables().newpathgroup = 9;
  ed.Next();
  ed.set_insert_option(1);
  ed.f.group = "3";
  ed.SetCurrentGroup();
  EXPECT_EQ(ed.current_group_label(), "3");
  ed.Ins();
  EXPECT_EQ(model::tables().pathcount, 7);
  EXPECT_EQ(path(2), (Path{1, 902, 0, 0, 0, 0, 0, 0, -0.1f, 12.7f, -1}));  // tool kept, group newpathgroup
  // The arc moved up, with the group typed into its field stored first.
  EXPECT_EQ(path(3), (Path{2, 302, 2, 0, 3, 1, 2, 1, -0.1f, 12.7f, -1}));
  EXPECT_EQ(ed.f.x1, "0.00000");
  EXPECT_EQ(ed.f.group, "9");
  EXPECT_EQ(model::tables().currentpathgroup, 3);
  EXPECT_EQ(model::tables().pathinsertmode, 1);

  ed.f.group = "2.5";
  ed.SetCurrentGroup();  // not a whole number: refused
  EXPECT_EQ(ed.current_group_label(), "3");
}

TEST_F(PathEditorTest, RowNumberBeyondTheTableStoresTheShownRow) {
  open();
  ed.f.feed = "15";
  ed.f.ps = "40";
  ed.RowNumberChanged();
  EXPECT_EQ(path(1).feed, 15);
  EXPECT_EQ(ed.current_segment(), 40);
  EXPECT_EQ(ed.f.x0, "1.23457");  // the fields keep the shown row
  EXPECT_TRUE(ed.Accept());
}

TEST_F(PathEditorTest, FailuresWhileStoringAreToldAndTheStoreGoesOn) {
  open();
  ed.f.group = "1e10";  // above the last group number, and no whole number for the name table
  ed.f.group_name = "Far";
  ed.f.feed = "8";
  ed.Apply();
  ASSERT_EQ(ui().boxes.size(), 2u);
  EXPECT_EQ(ui().boxes[0].text, "Error Saving Path Data:  Path group numbers go up to 299.");
  EXPECT_EQ(ui().boxes[1].text, "Error Saving Path Data:  Overflow");
  EXPECT_EQ(path(1).attr, 102);
  EXPECT_EQ(path(1).z, -0.1f);
  EXPECT_EQ(path(1).feed, 8);
}

// Group 300 with tool 1 would be code 30000, which reads as selected.
TEST_F(PathEditorTest, GroupAboveTheLastNumberIsRefused) {
  open();
  const int32_t before = path(1).attr;
  ed.f.group = "300";
  ed.Apply();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "Error Saving Path Data:  Path group numbers go up to 299.");
  EXPECT_EQ(path(1).attr, before);
}

}  // namespace
