// The range a drawing holds (-1000000 to 1000000) in the commands that place
// or change geometry: typed values beyond it are refused naming the field,
// and an edit whose result would leave it is refused whole, with a message,
// changing neither the tables nor the undo history (redo side included).
// Mended: a mirror or rotation about a centre of 1e39, or two moves to
// typed positions 3.4e38 and -3.4e38, made an entity infinite without a
// word; a scale by 3.4e38 scaled two of three entities and stopped with an
// error report.  The saved drawing could not be opened again.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/table_state.h"
#include "display/state.h"
#include "document/clipboard.h"
#include "display/batch_add_lines.h"
#include "editing/editing_fixture.h"
#include "editing/origin_scale.h"
#include "editing/transform.h"
#include "support/module_data.h"

using editing_test::PickTest;
using table_rows::Seg;

namespace {

const std::string kOutside = "outside the range a drawing holds (-1000000 to 1000000)";

class DrawingRangeTest : public PickTest {
 protected:
  // Starts a case afresh: no module data of an earlier one.
  void fresh() {
    support::reset_all_module_data();
    SetUp();
    testing_support::ui().boxes.clear();
    dialogs_.real_answers.clear();
    dialogs_.position_answers.clear();
    dialogs_.radius_answers.clear();
  }
  static std::string mirror(const std::string& x, const std::string& y, frmMirror::Direction d, bool copy,
                            bool selected_only) {
    frmMirror::Values v;
    frmMirror::Load(v);
    v.txtMirrorX = x, v.txtMirrorY = y, v.direction = d, v.copy = copy, v.selected_only = selected_only;
    return frmMirror::OK(v);
  }
  static std::string rotate(const std::string& x, const std::string& y, const char* degrees, bool copy) {
    frmRotate::Values v;
    frmRotate::Load(v);
    v.txtRotateX = x, v.txtRotateY = y, v.txtDegrees = degrees, v.copy = copy, v.selected_only = false;
    return frmRotate::OK(v);
  }
  // The one message box of a refusal.
  static void expect_told(const std::string& text, const std::string& title) {
    const auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].title, title);
    EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
  }
};

}  // namespace

// Each value of the table typed into each point field of the mirror and
// rotate windows: refused naming the field, focus on it, nothing changed.
TEST_F(DrawingRangeTest, TypedValuesBeyondTheRangeAreRefusedNamingTheField) {
  using D = frmMirror::Direction;
  struct Field {
    const char* name;  // as the message names it
    const char* focus;
    std::function<std::string(const std::string&)> ok;
  };
  const Field fields[] = {
      {"Mirror Point X", "txtMirrorX", [](const std::string& v) { return mirror(v, "0", D::Both, false, false); }},
      {"Mirror Point Y", "txtMirrorY", [](const std::string& v) { return mirror("0", v, D::Both, true, false); }},
      {"Rotation Point X", "txtRotateX", [](const std::string& v) { return rotate(v, "0", "90", false); }},
      {"Rotation Point Y", "txtRotateY", [](const std::string& v) { return rotate("0", v, "90", true); }},
  };
  for (const Field& f : fields) {
    for (const char* typed : {"1e39", "-1e39", "3.4e38", "1e30", "1000000.5", "-2e6"}) {
      SCOPED_TRACE(std::string(f.name) + " " + typed);
      fresh();
      geom_test::line(0, 0, 0, 2, 30008);
      geom_test::seg(model::SEG_CW_ARC, 1, 0, 0, 1, 0, 0);
      testing_support::history_with_redo_side();
      const auto before = testing_support::TableState::now();
      EXPECT_EQ(f.ok(typed), f.focus);
      EXPECT_EQ(testing_support::TableState::now(), before);
      expect_told(std::string(f.name) + " is " + kOutside + ": \"" + typed + "\" was not stored.", "Ferrowen Mill");
    }
  }
}

// The edges of the range are inside it: a mirror about X 500000 puts the
// line on X 1000000, a rotation half a turn about (-500000, 0) on -1000000.
TEST_F(DrawingRangeTest, TheEdgesOfTheRangeAreHeld) {
  geom_test::line(0, 0, 0, 2, 30008);
  EXPECT_EQ(mirror("500000", "0", frmMirror::Direction::Horizontally, false, true), "");
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 30008, 1000000, 0, 1000000, 2, 0, 0}));
  fresh();
  geom_test::line(0, 0, 0, 2);
  EXPECT_EQ(rotate("-500000", "0", "180", false), "");
  EXPECT_NEAR(table_rows::seg(1).x0, -1000000, 0.07);  // to within the rounding of the turn
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// Far-out entities, in-range values: the result would leave the range, so
// the command is refused whole, naming the first entity or path element
// that would leave it; tables, undo history and marker stay.
TEST_F(DrawingRangeTest, EditsWhoseResultWouldLeaveTheRangeAreRefusedWhole) {
  using D = frmMirror::Direction;
  const auto far_drawing = [] {
    geom_test::line(0, 0, 1, 0);                          // entity 1
    geom_test::line(900000, 0, 900000, 10, 30008);        // entity 2, selected
    geom_test::path(model::PATH_LINE, 0, 0, 1, 0);        // path element 1
    display::markers().markerx = 0, display::markers().markery = 0;
  };
  struct Case {
    const char* what;
    std::function<void()> setup;  // after far_drawing
    std::function<void()> command;
    std::string text, title;
    float factor = 3;  // the factor a Scale Drawing is answered with
  };
  const std::string moved = "Moving would put ";
  const Case cases[] = {
      // 2 * -60000 - 900000 = -1020000
      {"mirror in place", [] {}, [] { mirror("-60000", "0", D::Horizontally, false, true); },
       "Mirroring would put entity 2 " + kOutside + ": nothing was changed.", "Ferrowen Mill"},
      {"mirror copies", [] {}, [] { mirror("-60000", "0", D::Both, true, true); },
       "Mirroring would put entity 2 " + kOutside + ": nothing was changed.", "Ferrowen Mill"},
      // -60000 - 960000 = -1020000
      {"rotate half a turn", [] {}, [] { rotate("-60000", "0", "180", false); },
       "Rotating would put entity 2 " + kOutside + ": nothing was changed.", "Ferrowen Mill"},
      // 900000 + 100001
      {"move the selection", [] { PickTest::arm(editing::paMoveProfile); }, [] { PickTest::click(100001, 0); },
       moved + "entity 2 " + kOutside + ": nothing was changed.", "Move Profile"},
      // nothing selected: everything moves by 60000, the path element at
      // 950000 with it
      {"move everything",
       [] {
         model::tables().sgattr[2] = 8;
         geom_test::path(model::PATH_LINE, 950000, 0, 950000, 1);
         PickTest::arm(editing::paMoveProfile);
       },
       [] { PickTest::click(60000, 0); }, moved + "path element 2 " + kOutside + ": nothing was changed.",
       "Move Profile"},
      {"set the origin", [] { PickTest::arm(editing::paSetOrigin); }, [] { PickTest::click(-100001, 0); },
       "Setting the origin there would put entity 2 " + kOutside + ": nothing was changed.", "Set Origin"},
      {"scale by 3", [] {}, [] { frmMain::scaledrawing(); },
       "Scaling by 3 would put entity 2 " + kOutside + ": nothing was changed.", "Scale Drawing"},
      {"scale by 3.4e38", [] {}, [] { frmMain::scaledrawing(); },
       "Scaling by 3.4E+38 would put entity 1 " + kOutside + ": nothing was changed.", "Scale Drawing", 3.4e38f},
      // the selection copied at the origin, pasted 100001 to the right
      {"paste", [] { frmMain::Copy_segment(0, 0, 0); }, [] { frmMain::Paste_segment(100001, 0); },
       "Pasting here would put a pasted entity " + kOutside + ": nothing was changed.", "Paste"},
      {"a line to a click far out", [] { editing::AppState().DrawMode(editing::dmLine); },
       [] { PickTest::click(2e6f, 0); }, "Drawing here would put the new entity " + kOutside + ": nothing was changed.",
       "Draw"},
      {"text far out",
       [] {},
       [] {
         frmMain::BatchAddLines(std::vector<clsLineCoordinates>{{0, 0, 1, 1}, {999999, 0, 1000001, 0}});
       },
       "Placing this text here would put a line of it " + kOutside + ": nothing was changed.", "Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    far_drawing();
    dialogs_.real_answers.push_back({true, c.factor, 0});
    c.setup();
    testing_support::history_with_redo_side();
    const auto before = testing_support::TableState::now();
    const auto& m = display::markers();
    const std::pair<float, float> marker{m.markerx, m.markery};
    c.command();
    EXPECT_EQ(testing_support::TableState::now(), before);
    expect_told(c.text, c.title);
    EXPECT_EQ(std::pair(m.markerx, m.markery), marker) << "the marker stays";
  }
}

// An arc of a very large radius, its ends near the origin and its centre
// 900000 away across or up: every edit that moves it would put only the
// centre beyond the range, so each looks at the centre's X and Y as well
// as the ends and is refused whole, naming the arc.
TEST_F(DrawingRangeTest, AnArcWhoseCentreAloneWouldLeaveTheRangeIsRefused) {
  using D = frmMirror::Direction;
  const std::string mirrored = "Mirroring would put entity 1 " + kOutside + ": nothing was changed.";
  const std::string rotated = "Rotating would put entity 1 " + kOutside + ": nothing was changed.";
  const std::string moved = "Moving would put entity 1 " + kOutside + ": nothing was changed.";
  const std::string origin = "Setting the origin there would put entity 1 " + kOutside + ": nothing was changed.";
  const std::string scaled = "Scaling by 1.2 would put entity 1 " + kOutside + ": nothing was changed.";
  const std::string pasted = "Pasting here would put a pasted entity " + kOutside + ": nothing was changed.";
  struct Case {
    const char* what;
    bool up;  // the centre lies up (Y), else across (X)
    int16_t attr;
    std::function<void()> command;
    std::string text, title;
  };
  // Mirrored and turned about -60000 the centre lands on -1020000 and the
  // ends near -120000; moved by 100001 and scaled by 1.2 on 1000001 and
  // 1080000, the ends near 100001 and 1.2.
  const Case cases[] = {
      {"mirror up", true, 30008, [] { mirror("0", "-60000", D::Vertically, false, true); }, mirrored, "Ferrowen Mill"},
      {"mirror across", false, 30008, [] { mirror("-60000", "0", D::Horizontally, false, true); }, mirrored,
       "Ferrowen Mill"},
      {"rotate up", true, 8, [] { rotate("0", "-60000", "180", false); }, rotated, "Ferrowen Mill"},
      {"rotate across", false, 8, [] { rotate("-60000", "0", "180", false); }, rotated, "Ferrowen Mill"},
      {"move the selection up", true, 30008, [] { PickTest::arm(editing::paMoveProfile); PickTest::click(0, 100001); },
       moved, "Move Profile"},
      {"move everything across", false, 8, [] { PickTest::arm(editing::paMoveProfile); PickTest::click(100001, 0); },
       moved, "Move Profile"},
      {"set the origin up", true, 8, [] { PickTest::arm(editing::paSetOrigin); PickTest::click(0, -100001); }, origin,
       "Set Origin"},
      {"scale up", true, 8, [] { frmMain::scaledrawing(); }, scaled, "Scale Drawing"},
      {"scale across", false, 8, [] { frmMain::scaledrawing(); }, scaled, "Scale Drawing"},
      {"paste up", true, 30008, [] { frmMain::Copy_segment(0, 0, 0); frmMain::Paste_segment(0, 100001); }, pasted,
       "Paste"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.up)
      geom_test::seg(model::SEG_CW_ARC, -1, 0, 1, 0, 0, 900000, c.attr);
    else
      geom_test::seg(model::SEG_CCW_ARC, 0, -1, 0, 1, 900000, 0, c.attr);
    display::markers().markerx = 0, display::markers().markery = 0;
    dialogs_.real_answers.push_back({true, 1.2f, 0});
    testing_support::history_with_redo_side();
    const auto before = testing_support::TableState::now();
    c.command();
    EXPECT_EQ(testing_support::TableState::now(), before);
    expect_told(c.text, c.title);
  }
}

// Scale is all or nothing: with three entities and a factor that overflows
// the third, none is scaled (it once scaled two and stopped with an
// "Overflow" error report).
TEST_F(DrawingRangeTest, ScaleIsAllOrNothing) {
  geom_test::line(1, 1, 2, 2);
  geom_test::line(3, 3, 4, 4);
  geom_test::line(0, 0, 5e5f, 1);
  testing_support::history_with_redo_side();
  const auto before = testing_support::TableState::now();
  dialogs_.real_answers.push_back({true, 2.5f, 0});
  frmMain::scaledrawing();
  EXPECT_EQ(testing_support::TableState::now(), before);
  expect_told("Scaling by 2.5 would put entity 3 " + kOutside + ": nothing was changed.", "Scale Drawing");
  EXPECT_TRUE(testing_support::ui().reports.empty()) << "no error report";
  // Factor 2 puts it on the edge, which is held: all three scale.
  testing_support::ui().boxes.clear();
  dialogs_.real_answers.push_back({true, 2, 0});
  frmMain::scaledrawing();
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 8, 2, 2, 4, 4, 0, 0}));
  EXPECT_EQ(table_rows::seg(3), (Seg{1, 8, 0, 0, 1e6f, 2, 0, 0}));
}

// A typed position the dialog hands back beyond the range is refused: the
// cursor, the position typed last and the snap to it stay, so the next
// click (a move's or a line's end) cannot land there.
TEST_F(DrawingRangeTest, APositionBeyondTheRangeMovesNoCursor) {
  struct Case {
    float x, y;
    const char* text;
  } cases[] = {
      {3.4e38f, 0, "X-axis position is outside the range a drawing holds (-1000000 to 1000000): \"3.4E+38\" was not stored."},
      {0, -3.4e38f, "Y-axis position is outside the range a drawing holds (-1000000 to 1000000): \"-3.4E+38\" was not stored."},
      {1e30f, 1e30f, "X-axis position is outside the range a drawing holds (-1000000 to 1000000): \"1E+30\" was not stored."},
      {0, -1000000.125f,
       "Y-axis position is outside the range a drawing holds (-1000000 to 1000000): \"-1000000.1\" was not stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fresh();
    auto& f = editing::main_fields();
    f.cursorx = 1, f.cursory = 2;
    editing::pick_fields().ScratchX = 5, editing::pick_fields().ScratchY = 6;
    int warped = 0;
    editing::pointer_hooks().msetpos = [&warped](float, float) { ++warped; };
    dialogs_.position_answers.push_back({true, c.x, c.y});
    frmMain::collect_Set_New_pos();
    expect_told(c.text, "Position Cursor");
    EXPECT_EQ(std::pair(f.cursorx, f.cursory), std::pair(1.0f, 2.0f));
    EXPECT_EQ(std::pair(editing::pick_fields().ScratchX, editing::pick_fields().ScratchY), std::pair(5.0f, 6.0f));
    EXPECT_EQ(editing::position_cursor().UseExactPosition, 0) << "no snap to the refused point";
    EXPECT_EQ(editing::pick_fields().KeyboardPositioned, 0);
    EXPECT_EQ(warped, 0);
    editing::pointer_hooks().msetpos = nullptr;
  }
}

// A new radius inside the range that would carry a circle's start beyond
// it changes the circle no more than "Radius too small!" does (its change
// records describe the unchanged circle, as for every radius not taken).
TEST_F(DrawingRangeTest, ARadiusThatWouldLeaveTheRangeChangesNothing) {
  geom_test::seg(model::SEG_CIRCLE, -900001, 0, -900001, 0, -900000, 0);
  const auto before = editing_test::snapshot();
  dialogs_.radius_answers.push_back({true, 100001});
  arm(editing::paChangeRadius);
  click(-900001, 0);
  EXPECT_EQ(editing_test::snapshot(), before);
  expect_told("This radius would put entity 1 " + kOutside + ": nothing was changed.", "Change Radius");
}

// An arc through three points almost in line has its centre millions out
// (through (0, 0), (2, 0) and (1, 1e-7): about 5000000 below): it is not
// drawn, and the user is told why instead of finding nothing.
TEST_F(DrawingRangeTest, AnArcWhoseCentreWouldLeaveTheRangeIsNotDrawn) {
  geom_test::line(-1, 0, 0, 0);
  testing_support::history_with_redo_side();
  const auto before = testing_support::TableState::now();
  display::markers().markerx = 0, display::markers().markery = 0;
  editing::AppState().DrawMode(editing::dmArc3P);
  click(2, 0);
  click(1, 1e-7f);
  EXPECT_EQ(testing_support::TableState::now(), before);
  expect_told("Drawing here would put the new entity " + kOutside + ": nothing was changed.", "Draw");
}

// Two lines meeting at (0, 999000) at nearly a straight angle, rounded with
// a radius of 2000: the centre would lie about 2000 above the corner, at Y
// 1001000.  The fillet is refused before anything is trimmed or recorded.
TEST_F(DrawingRangeTest, AFilletWhoseCentreWouldLeaveTheRangeIsRefused) {
  geom_test::line(0, 999000, -10000, 999000);
  geom_test::line(0, 999000, 10000, 999100);
  testing_support::history_with_redo_side();
  const auto before = testing_support::TableState::now();
  dialogs_.radius_answers.push_back({true, 2000});
  arm(editing::paAddFillet);
  click(-5000, 999000);
  click(5000, 999050);
  EXPECT_EQ(testing_support::TableState::now(), before);
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "This fillet would put its centre " + kOutside + ": nothing was changed.");
  EXPECT_EQ(boxes[0].title, "Add Fillet");
}
