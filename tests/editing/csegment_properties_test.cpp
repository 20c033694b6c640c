// The entity adapter as a listed object: its name, its rows by entity type,
// angles as text, and edits written back into the drawing table (refused
// when the text is no number or point, or the entity is gone).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "display/targets.h"
#include "editing/csegment.h"
#include "editing/prop_list.h"
#include "model/geom_rows.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "platform/recording_picture.h"
#include "prop_list_fixture.h"
#include "support/errors.h"

namespace {

using geom_test::seg;
using Rows = std::vector<std::pair<std::string, std::string>>;

// The fixture swaps the screen for a picture that records its drawing calls, so a test can tell a
// committed edit, which redraws, from a refused one. It does not empty the drawing table itself:
// the tests count on the first seg() giving row 1, as names such as "Entity 1-Line" show.
class CSegmentProperties : public ::testing::Test {
 protected:
  void SetUp() override { display::set_screen_picture(&picture_); }
  // The display holds a bare pointer to a member of this fixture, so it must be cleared before the
  // fixture is destroyed, or a later redraw would draw into a dead picture.
  void TearDown() override { display::set_screen_picture(nullptr); }

  // A new adapter for each call matters because an adapter keeps some values between rows: after
  // moving to a line it still reports the radius of the arc it held before.
  static std::shared_ptr<CSegment> adapter(int32_t row) {
    auto s = std::make_shared<CSegment>();
    s->SegmentNumber(row);
    return s;
  }
  // The rows the list shows for the entity (name, value as text).
  Rows listed(int32_t row, std::string* name = nullptr) {
    prop_list_test::RecordingCanvas canvas;
    PropList list(canvas);
    auto s = adapter(row);
    list.AddObject(s->SegmentName(), s);
    // The title is asked of the list and not of the adapter, so it shows the name that PropList
    // gives the object it has just been handed.
    if (name) *name = list.LineSegmentDescription();
    Rows v;
    // Values of different kinds are all turned into text, so whole rows can be compared at once;
    // the heading row "Geometry" comes out as "True".
    for (const auto& r : list.PropListItems()) v.emplace_back(r->Name(), prop_value_text(r->Value()));
    return v;
  }
  // Counts the clears of the picture, one for a redraw. The entry must be exactly "Cls"; other
  // recorded calls are not counted.
  int redraws() const { return static_cast<int>(std::count(picture_.ops.begin(), picture_.ops.end(), "Cls")); }

  // Commits text to the row named name of entity row; true when taken.
  static bool edit(CSegment& s, const std::string& name, const std::string& text, std::string* shown = nullptr) {
    // The value goes both ways: it enters as the typed text and, when the edit is taken, comes
    // back as the adapter's own form of it, so "90" for a bearing returns as "90.". On refusal
    // cancel is set and the typed text is left in place.
    PropValue v = text;
    bool cancel = false;
    s.PropertyChange(name, v, cancel);
    if (shown) *shown = prop_value_text(v);
    return !cancel;
  }

  // GoogleTest builds a new fixture object for each test, so the recording starts empty and
  // redraws() starts at 0.
  platform::RecordingPicture picture_;
};

TEST_F(CSegmentProperties, RowsFollowTheEntityType) {
  const int32_t line = seg(model::SEG_LINE, 0, 0, 3, 4);
  const int32_t ccw = seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  const int32_t cw = seg(model::SEG_CW_ARC, 0, 1, 1, 0, 0, 0);
  const int32_t closed = seg(model::SEG_CCW_ARC, 2, 0, 2, 0, 0, 0);
  // The next float above 2, one last bit away. It shows that an arc counts as closed only when its
  // ends are equal exactly; a tolerance in that comparison would turn this row into a circle.
  const int32_t almost = seg(model::SEG_CCW_ARC, 2, 0, std::nextafter(2.0f, 3.0f), 0, 0, 0);
  const int32_t circle = seg(model::SEG_CIRCLE, 3, 1, 3, 1, 1, 1);
  const int32_t rect = seg(model::SEG_RECT, -1, -2, 5, 6);

  const Rows ends = {{"Geometry", "True"}, {"Start X", "0"}, {"Start Y", "0"}, {"End X", "3"}, {"End Y", "4"}};
  std::string name;
  Rows expect = ends;
  // From (0, 0) to (3, 4) the length is sqrt(9 + 16) = 5 and the bearing is atan(4 / 3) = 53.1301
  // degrees.
  expect.insert(expect.end(), {{"Bearing", "53.1301"}, {"Length", "5"}});
  EXPECT_EQ(listed(line, &name), expect);
  EXPECT_EQ(name, "Entity 1-Line");

  // The start (1, 0) lies at 0 degrees and the end (0, 1) at 90 as seen from the centre. A whole
  // angle other than zero keeps its decimal point, hence "90." beside a plain "0".
  EXPECT_EQ(listed(ccw, &name), (Rows{{"Geometry", "True"},
                                      {"Start X", "1"},
                                      {"Start Y", "0"},
                                      {"End X", "0"},
                                      {"End Y", "1"},
                                      {"Center X", "0"},
                                      {"Center Y", "0"},
                                      {"Radius", "1"},
                                      {"Starting Angle", "0"},
                                      {"Ending Angle", "90."}}));
  EXPECT_EQ(name, "Entity 2-CCW Arc");
  listed(cw, &name);
  EXPECT_EQ(name, "Entity 3-CW Arc");

  // Start and end coincide, so the two angle rows are dropped and eight rows remain.
  EXPECT_EQ(listed(closed, &name), (Rows{{"Geometry", "True"},
                                         {"Start X", "2"},
                                         {"Start Y", "0"},
                                         {"End X", "2"},
                                         {"End Y", "0"},
                                         {"Center X", "0"},
                                         {"Center Y", "0"},
                                         {"Radius", "2"}}));
  EXPECT_EQ(name, "Entity 4-Circle") << "a closed arc is a circle";
  // Ten rows are the heading, four end coordinates, two centre coordinates, the radius and the two
  // angles.
  EXPECT_EQ(listed(almost, &name).size(), 10u);
  EXPECT_EQ(name, "Entity 5-CCW Arc") << "ends a last bit apart make an arc";

  const Rows circle_rows = listed(circle, &name);
  EXPECT_EQ(name, "Entity 6-Circle");
  // Skips the heading and the four end coordinates. The radius 2 is the distance from the centre
  // (1, 1) to the stored point (3, 1).
  EXPECT_EQ(Rows(circle_rows.begin() + 5, circle_rows.end()),
            (Rows{{"Center X", "1"}, {"Center Y", "1"}, {"Radius", "2"}}));

  EXPECT_EQ(listed(rect, &name), (Rows{{"Geometry", "True"},
                                       {"Start X", "-1"},
                                       {"Start Y", "-2"},
                                       {"End X", "5"},
                                       {"End Y", "6"}}));
  EXPECT_EQ(name, "Entity 7-Rect");
}

TEST_F(CSegmentProperties, DescriptionsNameWhatARowIs) {
  const int32_t arc = seg(model::SEG_CW_ARC, 0, 1, 1, 0, 0, 0);
  const int32_t circle = seg(model::SEG_CIRCLE, 3, 1, 3, 1, 1, 1);
  prop_list_test::RecordingCanvas canvas;
  PropList list(canvas);
  list.AddObject("a", adapter(arc));
  list.AddObject("c", adapter(circle));
  // Positions count from 1 and include the heading row: 2 is Start X, 5 is End Y, 6 is Center X, 8
  // is Radius and 9 is Starting Angle, which has no description.
  auto description = [&](int position) { return list.PropListItems().Item(position)->Description(); };
  EXPECT_EQ(description(2), "Start point of the line or arc.");
  EXPECT_EQ(description(5), "End point of the line or arc.");
  EXPECT_EQ(description(6), "Center of the arc.");
  EXPECT_EQ(description(8), "Radius of the arc or circle.");
  EXPECT_EQ(description(9), "");
  EXPECT_EQ(list.PropListItems().Item(2)->Category(), "Geometry");
  // The object index counts from 0, unlike the row positions, so 1 picks the circle. Until then
  // the list shows the arc, the first object added, and the same row 6 changes its description
  // with the object.
  list.cboObject_Click(1);
  EXPECT_EQ(description(6), "Center of the circle.");
}

// Radians become degrees rounded to four decimals, without trailing zeros and without a zero
// before the point: 0.000001 is 0.0000573 degrees and gives ".0001". Nothing is wrapped: -45 stays
// negative, and 6.283185, just short of a full turn, rounds up to "360." and not to "0".
TEST_F(CSegmentProperties, AnglesAsText) {
  struct Case {
    float radians;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1.5707964f, "90."},
      {4.712389f, "270."},
      {3.1415927f, "180."},
      {-0.7853982f, "-45."},
      {0.5f, "28.6479"},
      {0.9272952f, "53.1301"},
      {0.0000010f, ".0001"},
      {6.2831850f, "360."},
  };
  for (const auto& c : cases) EXPECT_EQ(CSegment::AngleAsString(c.radians), c.text) << c.radians;
  EXPECT_EQ(CSegment::PointAsString(1.5f, -2), "(1.5, -2)");
  // Coordinates follow other rules than angles: they keep the zero before the point, carry no
  // trailing point, and turn to an exponent for large values.
  EXPECT_EQ(CSegment::CoordinateAsString(0.1f), "0.1");
  EXPECT_EQ(CSegment::CoordinateAsString(1e9f), "1E+09");
}

// The expected values fit an arctangent of -90 to 90 for ends to the right of the start, with 180
// added for ends to the left: (1, -1) gives -45 but (-1, -1) gives 225. Straight down is 270, not
// -90, and a line of no length reads 270 as well.
TEST_F(CSegmentProperties, ALinesBearingRunsFromMinusNinetyToTwoSeventy) {
  struct Case {
    float x1, y1;
    const char* bearing;
  } cases[] = {
      {0, 2, "90."}, {0, -2, "270."}, {0, 0, "270."}, {1, -1, "-45."}, {-1, 0, "180."}, {-1, -1, "225."}, {2, 0, "0"},
  };
  for (const auto& c : cases) {
    const int32_t row = seg(model::SEG_LINE, 0, 0, c.x1, c.y1);
    const Rows rows = listed(row);
    // Index 5 of the vector, counted from 0, is the row after the heading and the four
    // coordinates.
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Bearing", c.bearing})) << c.x1 << "," << c.y1;
  }
}

TEST_F(CSegmentProperties, NamesAndNumbersFromNames) {
  seg(model::SEG_LINE, 0, 0, 1, 0);
  // Fills rows 2 to 8 with arcs, so that the numbers 7 and 8 named below are live rows.
  for (int i = 0; i < 7; ++i) seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  CSegment s;
  // The word before the number matches in any case but must be "Entity" and a space; otherwise the
  // number is 0. A fraction is rounded with halves going to the even number, so 2.5 gives 2 and
  // 3.5 gives 4.
  struct Case {
    const char* name;
    int32_t number;
  } cases[] = {{"eNtItY 7-CCW Arc", 7}, {"ENTITY 1-Line", 1}, {"Entity 2.5", 2}, {"Entity 3.5", 4},
               {"Entity7", 0},          {"Ent 7", 0},         {"", 0}};
  for (const auto& c : cases) {
    // Starts each case from row 5, so an expected 0 proves that a bad name resets the number and
    // does not just leave the old one.
    s.SegmentNumber(5);
    s.InitializeSegmentFromName(c.name);
    EXPECT_EQ(s.SegmentNumber(), c.number) << c.name;
  }
  s.InitializeSegmentFromName("Entity 8-CCW Arc");
  EXPECT_EQ(s.SegmentName(), "Entity 8-CCW Arc");
  EXPECT_EQ(s.radius(), 1);
  s.SegmentNumber(1);
  EXPECT_EQ(s.SegmentTypeString(), "Line");
  EXPECT_EQ(s.radius(), 1) << "a line leaves the radius it had";
}

TEST_F(CSegmentProperties, EditsWriteTheEntityAndRedraw) {
  auto& t = model::tables();
  const int32_t line = seg(model::SEG_LINE, 0, 0, 3, 4);
  auto s = adapter(line);
  std::string shown;

  // The start stays and the end moves along the line's direction: (3, 4) scaled by 10 / 5 is (6,
  // 8).
  ASSERT_TRUE(edit(*s, "Length", "10", &shown));
  EXPECT_NEAR(t.x1[line], 6, 1e-5);
  EXPECT_NEAR(t.y1[line], 8, 1e-5);
  EXPECT_EQ(shown, "10");
  EXPECT_EQ(t.drawingsaved, 0) << "the edit is a change to save";
  EXPECT_EQ(redraws(), 1);

  // Turning the line keeps its length of 10, so the end swings from (6, 8) to (0, 10) about the
  // start.
  ASSERT_TRUE(edit(*s, "Bearing", "90", &shown));
  EXPECT_NEAR(t.x1[line], 0, 1e-5);
  EXPECT_NEAR(t.y1[line], 10, 1e-5);
  EXPECT_EQ(shown, "90.");

  // Blanks around the number are accepted and gone from the text handed back. This moves the start
  // alone, so the line's length and bearing change with it.
  ASSERT_TRUE(edit(*s, "Start X", " 1.5 ", &shown));
  EXPECT_EQ(t.x0[line], 1.5f);
  EXPECT_EQ(shown, "1.5");
  ASSERT_TRUE(edit(*s, "Start", "(1.5, 2)", &shown));
  EXPECT_EQ(std::pair(t.x0[line], t.y0[line]), std::pair(1.5f, 2.0f));
  EXPECT_EQ(shown, "(1.5, 2)");
  ASSERT_TRUE(edit(*s, "End", "15, 20", &shown)) << "a point without parentheses";
  EXPECT_EQ(std::pair(t.x1[line], t.y1[line]), std::pair(15.0f, 20.0f));
  EXPECT_EQ(shown, "(15, 20)");
  ASSERT_TRUE(edit(*s, "End Y", "-3e1", &shown));
  EXPECT_EQ(t.y1[line], -30.0f);
  EXPECT_EQ(shown, "-30");

  // The radius of a line: kept, nothing written.
  t.drawingsaved = -1;
  ASSERT_TRUE(edit(*s, "Radius", "4", &shown));
  EXPECT_EQ(shown, "4");
  EXPECT_EQ(t.drawingsaved, -1);

  // A name the adapter does not know changes nothing but is not refused.
  const int before = redraws();
  PropValue v = std::string("3");
  bool cancel = false;
  s->PropertyChange("Pen", v, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(prop_value_text(v), "3");
  EXPECT_EQ(t.drawingsaved, -1);
  // An unknown name still redraws once, although nothing was written and the drawing still counts
  // as saved.
  EXPECT_EQ(redraws(), before + 1);
  EXPECT_EQ(t.segcount, 1) << "no row added or removed";
}

TEST_F(CSegmentProperties, ArcEditsMoveTheArcOrResizeIt) {
  auto& t = model::tables();
  const int32_t arc = seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  auto s = adapter(arc);
  std::string shown;

  // Both ends are scaled from the centre by 2 / 1, so (1, 0) becomes (2, 0) and (0, 1) becomes (0,
  // 2).
  ASSERT_TRUE(edit(*s, "Radius", "2", &shown));
  EXPECT_NEAR(t.x0[arc], 2, 1e-6);
  EXPECT_NEAR(t.y0[arc], 0, 1e-6);
  EXPECT_NEAR(t.x1[arc], 0, 1e-6);
  EXPECT_NEAR(t.y1[arc], 2, 1e-6);
  EXPECT_EQ(std::pair(t.xc[arc], t.yc[arc]), std::pair(0.0f, 0.0f));
  EXPECT_EQ(shown, "2");

  // Moving the centre carries both ends along by the same distance, here 10 in X, so the radius
  // and the angles are kept.
  ASSERT_TRUE(edit(*s, "Center X", "10", &shown));
  EXPECT_NEAR(t.x0[arc], 12, 1e-6);
  EXPECT_NEAR(t.x1[arc], 10, 1e-6);
  EXPECT_EQ(t.xc[arc], 10);
  EXPECT_NEAR(t.y1[arc], 2, 1e-6) << "Y untouched";
  EXPECT_EQ(shown, "10");

  // The shift is (5, 6) - (10, 0) = (-5, 6), which takes the start from (12, 0) to (7, 6) and the
  // end from (10, 2) to (5, 8).
  ASSERT_TRUE(edit(*s, "Center", "(5, 6)", &shown));
  EXPECT_NEAR(t.x0[arc], 7, 1e-5);
  EXPECT_NEAR(t.y0[arc], 6, 1e-5);
  EXPECT_NEAR(t.x1[arc], 5, 1e-5);
  EXPECT_NEAR(t.y1[arc], 8, 1e-5);
  EXPECT_EQ(shown, "(5, 6)");

  // Puts the start at radius 2 straight above the centre, (5, 6 + 2), which is about where the end
  // already lies. The checks after the next edit read the end alone.
  ASSERT_TRUE(edit(*s, "Starting Angle", "90", &shown));
  EXPECT_NEAR(t.x0[arc], 5, 1e-5);
  EXPECT_NEAR(t.y0[arc], 8, 1e-5);
  EXPECT_EQ(shown, "90.");
  ASSERT_TRUE(edit(*s, "Ending Angle", "180", &shown));
  EXPECT_NEAR(t.x1[arc], 3, 1e-5);
  EXPECT_NEAR(t.y1[arc], 6, 1e-5);
  EXPECT_EQ(shown, "180.");

  // A true circle: both points onto the new radius, the centre stays.
  const int32_t circle = seg(model::SEG_CIRCLE, 3, 1, 3, 1, 1, 1);
  auto c = adapter(circle);
  ASSERT_TRUE(edit(*c, "Radius", "5", &shown));
  EXPECT_NEAR(t.x0[circle], 6, 1e-6);
  EXPECT_NEAR(t.y0[circle], 1, 1e-6);
  EXPECT_EQ(std::pair(t.x1[circle], t.y1[circle]), std::pair(t.x0[circle], t.y0[circle]));
  EXPECT_EQ(std::pair(t.xc[circle], t.yc[circle]), std::pair(1.0f, 1.0f));
}

// Every row that places one end of an arc keeps the other on one circle
// with it: the end typed stays as typed and fixes the radius, the other end
// moves along its own direction from the centre onto it, and the centre
// stays.  The point rows "Start" and "End" are names the adapter takes
// though the list never shows them.  Values worked out by hand on the
// sample plate's corner arc (centre (3.5, 2.5), radius 0.5) drawn both ways.
TEST_F(CSegmentProperties, AnArcsEndRowsKeepBothEndsOnOneCircle) {
  auto& t = model::tables();
  struct Case {
    int32_t type;
    const char* row;
    const char* typed;
    float x0, y0, x1, y1;  // the ends afterwards
    const char* shown;
  };
  // Traced for Start Y "3.7": the start becomes (4, 3.7), which is (0.5, 1.2) from the centre and
  // so 1.3 away, and the end goes straight up from (3.5, 3) to (3.5, 2.5 + 1.3) = (3.5, 3.8). The
  // angle rows keep the radius 0.5 and move their own end only. A typed angle of -45 is shown as
  // "315.", unlike a line's bearing, which may be negative.
  const Case cases[] = {
      // counter-clockwise from (4, 2.5) at 0 degrees to (3.5, 3) at 90
      {model::SEG_CCW_ARC, "Start X", "4.25", 4.25f, 2.5f, 3.5f, 3.25f, "4.25"},
      {model::SEG_CCW_ARC, "Start Y", "3.7", 4, 3.7f, 3.5f, 3.8f, "3.7"},
      {model::SEG_CCW_ARC, "End X", "4.7", 4.8f, 2.5f, 4.7f, 3, "4.7"},
      {model::SEG_CCW_ARC, "End Y", "3.5", 4.5f, 2.5f, 3.5f, 3.5f, "3.5"},
      {model::SEG_CCW_ARC, "Start", "(3.5, 1.5)", 3.5f, 1.5f, 3.5f, 3.5f, "(3.5, 1.5)"},
      {model::SEG_CCW_ARC, "End", "2.7, 3.1", 4.5f, 2.5f, 2.7f, 3.1f, "(2.7, 3.1)"},
      {model::SEG_CCW_ARC, "Starting Angle", "45", 3.8535534f, 2.8535534f, 3.5f, 3, "45."},
      {model::SEG_CCW_ARC, "Ending Angle", "180", 4, 2.5f, 3, 2.5f, "180."},
      // clockwise from (3.5, 3) at 90 degrees to (4, 2.5) at 0
      {model::SEG_CW_ARC, "Start X", "4.7", 4.7f, 3, 4.8f, 2.5f, "4.7"},
      {model::SEG_CW_ARC, "Start Y", "3.5", 3.5f, 3.5f, 4.5f, 2.5f, "3.5"},
      {model::SEG_CW_ARC, "End X", "4.25", 3.5f, 3.25f, 4.25f, 2.5f, "4.25"},
      {model::SEG_CW_ARC, "End Y", "3.7", 3.5f, 3.8f, 4, 3.7f, "3.7"},
      {model::SEG_CW_ARC, "Start", "(2.7, 3.1)", 2.7f, 3.1f, 4.5f, 2.5f, "(2.7, 3.1)"},
      {model::SEG_CW_ARC, "End", "(3.5, 1.5)", 3.5f, 3.5f, 3.5f, 1.5f, "(3.5, 1.5)"},
      {model::SEG_CW_ARC, "Starting Angle", "180", 3, 2.5f, 4, 2.5f, "180."},
      {model::SEG_CW_ARC, "Ending Angle", "-45", 3.5f, 3, 3.8535534f, 2.1464466f, "315."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type == model::SEG_CW_ARC ? "CW " : "CCW ") + c.row + " " + c.typed);
    // Both branches store the same quarter circle with its ends swapped, so the direction of
    // drawing is what differs. Each case adds a row of its own and is not affected by the edits
    // before it.
    const int32_t arc = c.type == model::SEG_CW_ARC ? seg(c.type, 3.5f, 3, 4, 2.5f, 3.5f, 2.5f)
                                                    : seg(c.type, 4, 2.5f, 3.5f, 3, 3.5f, 2.5f);
    auto s = adapter(arc);
    std::string shown;
    ASSERT_TRUE(edit(*s, c.row, c.typed, &shown)) << s->RefusalReason();
    EXPECT_EQ(shown, c.shown);
    EXPECT_NEAR(t.x0[arc], c.x0, 1e-6);
    EXPECT_NEAR(t.y0[arc], c.y0, 1e-6);
    EXPECT_NEAR(t.x1[arc], c.x1, 1e-6);
    EXPECT_NEAR(t.y1[arc], c.y1, 1e-6);
    EXPECT_EQ(std::pair(t.xc[arc], t.yc[arc]), std::pair(3.5f, 2.5f)) << "the centre stays";
    EXPECT_NEAR(Tesk37_B::dist(t.x0[arc], t.y0[arc], 3.5f, 2.5f), Tesk37_B::dist(t.x1[arc], t.y1[arc], 3.5f, 2.5f),
                1e-6);
    EXPECT_EQ(t.sgtype[arc], c.type);
  }
}

// An arc read from a hand-edited drawing with its start 1 and its end 0.75
// from its centre: typing the start it shows puts the end on its circle.
TEST_F(CSegmentProperties, AnEndRowMendsAnArcWhoseEndsLieAtDifferentRadii) {
  auto& t = model::tables();
  const int32_t arc = seg(model::SEG_CCW_ARC, 4.5f, 2.5f, 3.5f, 3.25f, 3.5f, 2.5f);
  auto s = adapter(arc);
  // The typed value equals the stored one, yet the edit must still run: the radius becomes 1, the
  // start's distance, and the end moves from 0.75 to 1 above the centre.
  ASSERT_TRUE(edit(*s, "Start X", "4.5"));
  EXPECT_EQ(std::pair(t.x0[arc], t.y0[arc]), std::pair(4.5f, 2.5f));
  EXPECT_NEAR(t.x1[arc], 3.5f, 1e-6);
  EXPECT_NEAR(t.y1[arc], 3.5f, 1e-6);
}

// A circle, true or an arc closed on itself, has its two stored points on
// one point: the row typed moves both, and the circle's radius becomes the
// distance of the point typed from the centre.
TEST_F(CSegmentProperties, ACirclesPointRowsMoveItsOnePoint) {
  auto& t = model::tables();
  struct Case {
    int32_t type;
    const char* row;
    const char* typed;
    float x, y;
  } cases[] = {
      {model::SEG_CIRCLE, "Start X", "4", 4, 1},       {model::SEG_CIRCLE, "End Y", "-2", 3, -2},
      {model::SEG_CIRCLE, "End", "(1, 4)", 1, 4},      {model::SEG_CCW_ARC, "Start Y", "3", 3, 3},
      {model::SEG_CW_ARC, "End X", "5", 5, 1},         {model::SEG_CCW_ARC, "Starting Angle", "90", 1, 3},
  };
  // Each circle has its centre at (1, 1) and its point at (3, 1). Typing 4 for Start X gives (4,
  // 1) and radius 3; the angle 90 keeps the radius 2 and gives (1, 3).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.typed);
    const int32_t circle = seg(c.type, 3, 1, 3, 1, 1, 1);
    auto s = adapter(circle);
    std::string name = s->SegmentName();
    ASSERT_TRUE(edit(*s, c.row, c.typed));
    EXPECT_NEAR(t.x0[circle], c.x, 1e-6);
    EXPECT_NEAR(t.y0[circle], c.y, 1e-6);
    // Compared exactly, not within a tolerance: an arc whose ends differ by one bit is no longer
    // named a circle.
    EXPECT_EQ(std::pair(t.x1[circle], t.y1[circle]), std::pair(t.x0[circle], t.y0[circle]));
    EXPECT_EQ(std::pair(t.xc[circle], t.yc[circle]), std::pair(1.0f, 1.0f));
    EXPECT_EQ(s->SegmentName(), name) << "still a circle";
  }
}

// An end put on the centre would leave no radius, and an end lying on the
// centre has no direction to move along: refused, said why, nothing
// written.  A line's rows write nothing into an arc.
TEST_F(CSegmentProperties, AnEndRowThatLeavesNoArcIsRefused) {
  auto& t = model::tables();
  const int32_t ccw = seg(model::SEG_CCW_ARC, 4, 2.5f, 3.5f, 3, 3.5f, 2.5f);
  const int32_t cw = seg(model::SEG_CW_ARC, 3.5f, 3, 4, 2.5f, 3.5f, 2.5f);
  const int32_t circle = seg(model::SEG_CIRCLE, 3, 1, 3, 1, 1, 1);
  const int32_t broken = seg(model::SEG_CCW_ARC, 1, 0, 0, 0, 0, 0);  // its end on the centre
  // Being on the centre is judged with a tolerance: 3.50005 is 0.00005 from the centre's X, with Y
  // equal, and is refused like 3.5 itself.
  struct Case {
    int32_t row;
    const char* name;
    const char* typed;
    const char* why;
  } cases[] = {
      {ccw, "Start", "(3.5, 2.5)",
       "Start \"(3.5, 2.5)\" would put the start of entity 1 on its centre, leaving it no radius: nothing was "
       "changed."},
      {ccw, "Start X", "3.50005",
       "Start X \"3.50005\" would put the start of entity 1 on its centre, leaving it no radius: nothing was "
       "changed."},
      {cw, "End X", "3.5",
       "End X \"3.5\" would put the end of entity 2 on its centre, leaving it no radius: nothing was changed."},
      {circle, "Start X", "1",
       "Start X \"1\" would put the start of entity 3 on its centre, leaving it no radius: nothing was changed."},
      {broken, "Start X", "2",
       "Start X \"2\" cannot move the end of entity 4 onto the new radius: the end lies on the centre. Its Radius "
       "puts both ends on one circle: nothing was changed."},
  };
  // Copies the coordinates of every live row, counted from 1, so a write to a neighbouring entity
  // would show up as well as one to the edited row.
  auto rows = [&] {
    std::vector<float> v;
    for (int32_t i = 1; i <= t.segcount; ++i) v.insert(v.end(), {t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]});
    return v;
  };
  const auto before = rows();
  for (const Case& c : cases) {
    // A new adapter for each case, so the reason read below cannot be left over from an earlier
    // refusal.
    auto s = adapter(c.row);
    std::string shown;
    EXPECT_FALSE(edit(*s, c.name, c.typed, &shown)) << c.name << " " << c.typed;
    EXPECT_EQ(s->RefusalReason(), c.why);
    EXPECT_EQ(shown, c.typed);
    EXPECT_EQ(rows(), before);
  }
  EXPECT_EQ(t.drawingsaved, -1);
  EXPECT_EQ(redraws(), 0);

  // The rows of a line, given to an arc, change nothing and are not refused.
  auto s = adapter(ccw);
  EXPECT_TRUE(edit(*s, "Length", "10"));
  EXPECT_TRUE(edit(*s, "Bearing", "30"));
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(t.drawingsaved, -1);
}

TEST_F(CSegmentProperties, BearingOfALineOfNoLengthLeavesItsEnd) {
  auto& t = model::tables();
  const int32_t line = seg(model::SEG_LINE, 2, 3, 2, 3);
  auto s = adapter(line);
  // With both ends on one point the length is 0, so any bearing puts the end back on the start.
  // The edit is taken and not refused.
  ASSERT_TRUE(edit(*s, "Bearing", "45"));
  EXPECT_EQ(std::pair(t.x1[line], t.y1[line]), std::pair(2.0f, 3.0f));
}

// Text that is no number or point, a length or radius not above 0, and any
// edit of an entity that is gone: refused, nothing written, no redraw.
TEST_F(CSegmentProperties, RefusedEditsChangeNothing) {
  auto& t = model::tables();
  const int32_t line = seg(model::SEG_LINE, 0, 0, 3, 4);
  const int32_t arc = seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  auto l = adapter(line), a = adapter(arc);
  // A comma is no decimal sign, so "1,5" is not a number; "1e39" is beyond the largest float,
  // about 3.4e38; a point needs exactly two numbers with a comma between them. The pointers are
  // borrowed from l and a, which outlive the table.
  struct Case {
    CSegment* s;
    const char* name;
    const char* text;
  } cases[] = {
      {l.get(), "Start X", "abc"},     {l.get(), "Start X", ""},      {l.get(), "End Y", "1.5.2"},
      {l.get(), "Bearing", "1,5"},     {l.get(), "Length", "0"},      {l.get(), "Length", "-2"},
      {l.get(), "End X", "1e39"},      {l.get(), "Start", "1.5 2"},   {l.get(), "Start", "(1, 2, 3)"},
      {l.get(), "End", "(1, )"},       {a.get(), "Radius", "0"},      {a.get(), "Radius", "-1"},
      {a.get(), "Center", "(a, b)"},   {a.get(), "Starting Angle", "ninety"},
  };
  const auto before = std::vector<float>{t.x0[line], t.y0[line], t.x1[line], t.y1[line],
                                         t.x0[arc],  t.y0[arc],  t.x1[arc],  t.y1[arc]};
  for (const auto& c : cases) {
    std::string shown;
    EXPECT_FALSE(edit(*c.s, c.name, c.text, &shown)) << c.name << " " << c.text;
    EXPECT_EQ(shown, c.text) << "the typed text stays";
  }
  EXPECT_EQ((std::vector<float>{t.x0[line], t.y0[line], t.x1[line], t.y1[line], t.x0[arc], t.y0[arc], t.x1[arc],
                                t.y1[arc]}),
            before);
  EXPECT_EQ(t.drawingsaved, -1);
  EXPECT_EQ(redraws(), 0);

  // The arc was deleted after it was listed: its number is no live row.
  t.segcount = 1;
  // The arc is row 2 and the count is now 1. Its old values are still in the arrays, so the
  // adapter has to check the number against the count and not rely on what the row holds.
  EXPECT_FALSE(edit(*a, "Radius", "3"));
  EXPECT_EQ(t.x0[arc], before[4]);
  // An adapter that was never given a number stands at row 0, and rows start at 1.
  CSegment none;
  EXPECT_FALSE(edit(none, "Start X", "1")) << "row 0 is no entity";
  EXPECT_EQ(redraws(), 0);
}

TEST_F(CSegmentProperties, ARowOutsideTheTableIsASubscriptError) {
  CSegment s;
  try {
    // The setter itself raises the error, before a name or property is asked for. A number of 0,
    // or one past the live rows but inside the arrays, is met instead by a refused edit.
    s.SegmentNumber(1000000);
    FAIL() << "no error";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
  }
}

}  // namespace
