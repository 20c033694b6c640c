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
#include "model/tables.h"
#include "platform/recording_picture.h"
#include "prop_list_fixture.h"
#include "support/errors.h"

namespace {

using geom_test::seg;
using Rows = std::vector<std::pair<std::string, std::string>>;

class CSegmentProperties : public ::testing::Test {
 protected:
  void SetUp() override { display::set_screen_picture(&picture_); }
  void TearDown() override { display::set_screen_picture(nullptr); }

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
    if (name) *name = list.LineSegmentDescription();
    Rows v;
    for (const auto& r : list.PropListItems()) v.emplace_back(r->Name(), prop_value_text(r->Value()));
    return v;
  }
  int redraws() const { return static_cast<int>(std::count(picture_.ops.begin(), picture_.ops.end(), "Cls")); }

  // Commits text to the row named name of entity row; true when taken.
  static bool edit(CSegment& s, const std::string& name, const std::string& text, std::string* shown = nullptr) {
    PropValue v = text;
    bool cancel = false;
    s.PropertyChange(name, v, cancel);
    if (shown) *shown = prop_value_text(v);
    return !cancel;
  }

  platform::RecordingPicture picture_;
};

TEST_F(CSegmentProperties, RowsFollowTheEntityType) {
  const int32_t line = seg(model::SEG_LINE, 0, 0, 3, 4);
  const int32_t ccw = seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  const int32_t cw = seg(model::SEG_CW_ARC, 0, 1, 1, 0, 0, 0);
  const int32_t closed = seg(model::SEG_CCW_ARC, 2, 0, 2, 0, 0, 0);
  const int32_t almost = seg(model::SEG_CCW_ARC, 2, 0, std::nextafter(2.0f, 3.0f), 0, 0, 0);
  const int32_t circle = seg(model::SEG_CIRCLE, 3, 1, 3, 1, 1, 1);
  const int32_t rect = seg(model::SEG_RECT, -1, -2, 5, 6);

  const Rows ends = {{"Geometry", "True"}, {"Start X", "0"}, {"Start Y", "0"}, {"End X", "3"}, {"End Y", "4"}};
  std::string name;
  Rows expect = ends;
  expect.insert(expect.end(), {{"Bearing", "53.1301"}, {"Length", "5"}});
  EXPECT_EQ(listed(line, &name), expect);
  EXPECT_EQ(name, "Entity 1-Line");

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

  EXPECT_EQ(listed(closed, &name), (Rows{{"Geometry", "True"},
                                         {"Start X", "2"},
                                         {"Start Y", "0"},
                                         {"End X", "2"},
                                         {"End Y", "0"},
                                         {"Center X", "0"},
                                         {"Center Y", "0"},
                                         {"Radius", "2"}}));
  EXPECT_EQ(name, "Entity 4-Circle") << "a closed arc is a circle";
  EXPECT_EQ(listed(almost, &name).size(), 10u);
  EXPECT_EQ(name, "Entity 5-CCW Arc") << "ends a last bit apart make an arc";

  const Rows circle_rows = listed(circle, &name);
  EXPECT_EQ(name, "Entity 6-Circle");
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
  auto description = [&](int position) { return list.PropListItems().Item(position)->Description(); };
  EXPECT_EQ(description(2), "Start point of the line or arc.");
  EXPECT_EQ(description(5), "End point of the line or arc.");
  EXPECT_EQ(description(6), "Center of the arc.");
  EXPECT_EQ(description(8), "Radius of the arc or circle.");
  EXPECT_EQ(description(9), "");
  EXPECT_EQ(list.PropListItems().Item(2)->Category(), "Geometry");
  list.cboObject_Click(1);
  EXPECT_EQ(description(6), "Center of the circle.");
}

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
  EXPECT_EQ(CSegment::CoordinateAsString(0.1f), "0.1");
  EXPECT_EQ(CSegment::CoordinateAsString(1e9f), "1E+09");
}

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
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Bearing", c.bearing})) << c.x1 << "," << c.y1;
  }
}

TEST_F(CSegmentProperties, NamesAndNumbersFromNames) {
  seg(model::SEG_LINE, 0, 0, 1, 0);
  for (int i = 0; i < 7; ++i) seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  CSegment s;
  struct Case {
    const char* name;
    int32_t number;
  } cases[] = {{"eNtItY 7-CCW Arc", 7}, {"ENTITY 1-Line", 1}, {"Entity 2.5", 2}, {"Entity 3.5", 4},
               {"Entity7", 0},          {"Ent 7", 0},         {"", 0}};
  for (const auto& c : cases) {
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

  ASSERT_TRUE(edit(*s, "Length", "10", &shown));
  EXPECT_NEAR(t.x1[line], 6, 1e-5);
  EXPECT_NEAR(t.y1[line], 8, 1e-5);
  EXPECT_EQ(shown, "10");
  EXPECT_EQ(t.drawingsaved, 0) << "the edit is a change to save";
  EXPECT_EQ(redraws(), 1);

  ASSERT_TRUE(edit(*s, "Bearing", "90", &shown));
  EXPECT_NEAR(t.x1[line], 0, 1e-5);
  EXPECT_NEAR(t.y1[line], 10, 1e-5);
  EXPECT_EQ(shown, "90.");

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
  EXPECT_EQ(redraws(), before + 1);
  EXPECT_EQ(t.segcount, 1) << "no row added or removed";
}

TEST_F(CSegmentProperties, ArcEditsMoveTheArcOrResizeIt) {
  auto& t = model::tables();
  const int32_t arc = seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  auto s = adapter(arc);
  std::string shown;

  ASSERT_TRUE(edit(*s, "Radius", "2", &shown));
  EXPECT_NEAR(t.x0[arc], 2, 1e-6);
  EXPECT_NEAR(t.y0[arc], 0, 1e-6);
  EXPECT_NEAR(t.x1[arc], 0, 1e-6);
  EXPECT_NEAR(t.y1[arc], 2, 1e-6);
  EXPECT_EQ(std::pair(t.xc[arc], t.yc[arc]), std::pair(0.0f, 0.0f));
  EXPECT_EQ(shown, "2");

  ASSERT_TRUE(edit(*s, "Center X", "10", &shown));
  EXPECT_NEAR(t.x0[arc], 12, 1e-6);
  EXPECT_NEAR(t.x1[arc], 10, 1e-6);
  EXPECT_EQ(t.xc[arc], 10);
  EXPECT_NEAR(t.y1[arc], 2, 1e-6) << "Y untouched";
  EXPECT_EQ(shown, "10");

  ASSERT_TRUE(edit(*s, "Center", "(5, 6)", &shown));
  EXPECT_NEAR(t.x0[arc], 7, 1e-5);
  EXPECT_NEAR(t.y0[arc], 6, 1e-5);
  EXPECT_NEAR(t.x1[arc], 5, 1e-5);
  EXPECT_NEAR(t.y1[arc], 8, 1e-5);
  EXPECT_EQ(shown, "(5, 6)");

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

TEST_F(CSegmentProperties, BearingOfALineOfNoLengthLeavesItsEnd) {
  auto& t = model::tables();
  const int32_t line = seg(model::SEG_LINE, 2, 3, 2, 3);
  auto s = adapter(line);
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
  EXPECT_FALSE(edit(*a, "Radius", "3"));
  EXPECT_EQ(t.x0[arc], before[4]);
  CSegment none;
  EXPECT_FALSE(edit(none, "Start X", "1")) << "row 0 is no entity";
  EXPECT_EQ(redraws(), 0);
}

TEST_F(CSegmentProperties, ARowOutsideTheTableIsASubscriptError) {
  CSegment s;
  try {
    s.SegmentNumber(1000000);
    FAIL() << "no error";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
  }
}

}  // namespace
