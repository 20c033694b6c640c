// The bolt-hole circle without its window: the hole list and spacing
// figures worked out by hand, the checks of Compute & Display, the
// diagram's circles and labels, the highlight and the deletion of holes,
// and the cycles Place Cycles appends (or refuses to).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/table_state.h"
#include "display/state.h"
#include "document/settings.h"
#include "editing/bolt_circle.h"
#include "editing/editing_fixture.h"
#include "model/attributes.h"
#include "model/tools.h"
#include "platform/recording_picture.h"
#include "support/module_data.h"

using editing_test::PickTest;
using table_rows::Path;

namespace {

class BoltCircleTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    editing_test::two_drill_cycles();
    model::tools().selectedtool = 2;
    model::tools().toolradius[2] = 0.125f;
  }
  // The window's form, loaded and shown.
  BoltCircle::Form& open() {
    form_.Form_Load();
    form_.Form_Activate();
    return form_;
  }
  void compute(const char* n, const char* D, const char* d, const char* offset = "0", const char* x = "0",
               const char* y = "0") {
    auto& v = form_.v;
    v.txtNumberOfHoles = n, v.txtBoltCircleDiameter = D, v.txtBoltHoleDiameter = d;
    v.txtDegreesOffset = offset, v.txtOrigX = x, v.txtOrigY = y;
    form_.cmdCompute_Click();
  }
  std::vector<std::string> ops_since(size_t mark) const {
    return {picture_.ops.begin() + static_cast<std::ptrdiff_t>(mark), picture_.ops.end()};
  }

  platform::RecordingPicture picture_{345, 280};
  BoltCircle::Form form_{picture_};
};

}  // namespace

TEST_F(BoltCircleTest, FourHolesOnADiameterOfTwo) {
  open();
  compute("4", "2", "0.25");
  EXPECT_EQ(form_.v.lstBoltHoleResults,
            (std::vector<std::string>{"1 - X=1, Y=0", "2 - X=0, Y=1", "3 - X=-1, Y=0", "4 - X=0, Y=-1"}));
  EXPECT_EQ(form_.v.lblDistanceBetweenHoleCenters, "1.414214");
  EXPECT_EQ(form_.v.lblDistanceBetweenHoleEdges, "1.164214");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(BoltCircleTest, OneHoleAtTheOffsetAndACentreElsewhere) {
  open();
  compute("1", "4", "0.5", "90", "1.5", "-2");
  EXPECT_EQ(form_.v.lstBoltHoleResults, (std::vector<std::string>{"1 - X=1.5, Y=0"}));
  EXPECT_EQ(form_.v.lblDistanceBetweenHoleCenters, "0");
  EXPECT_EQ(form_.v.lblDistanceBetweenHoleEdges, "0");
  EXPECT_EQ(form_.v.lblOrigin, "(1.5, -2)");
  // An offset typed as 360.4 rounds into the range and is used as typed.
  compute("1", "2", "0.25", "360.4");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(form_.v.lstBoltHoleResults, (std::vector<std::string>{"1 - X=1, Y=0.007"}));
}

TEST_F(BoltCircleTest, TheLoadTakesTheToolAndTheShowingTheMarker) {
  display::markers().markerx = 0.5f, display::markers().markery = -1.25f;
  open();
  EXPECT_EQ(form_.v.txtBoltHoleDiameter, "0.25");
  EXPECT_EQ(form_.v.txtNumberOfHoles, "9");
  EXPECT_EQ(form_.v.txtBoltCircleDiameter, "2");
  EXPECT_EQ(form_.v.txtOrigX, "0.5");
  EXPECT_EQ(form_.v.txtOrigY, "-1.25");
  EXPECT_EQ(form_.v.lblOrigin, "(0.5, -1.25)");
}

TEST_F(BoltCircleTest, EveryProblemIsListedInOneBox) {
  open();
  compute("x", "two", "0.25", "a", "", "0");
  auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Number of Bolt Holes is required and must be numeric.\r\n"
            "Degrees Offset must be numeric.\r\n"
            "Bolt Circle Diameter is required and must be numeric.\r\n"
            "Initial X and Y coordinates are required and must be numeric.\r\n");
  EXPECT_EQ(boxes[0].buttons, support::MsgButtons::OKCancel);
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(boxes[0].title, "Ferrowen Mill");
  EXPECT_TRUE(form_.v.lstBoltHoleResults.empty());

  struct Case {
    const char *n, *D, *d, *offset;
    const char* text;
  };
  const Case cases[] = {
      {"1000", "2", "0.25", "0", "Number of Bolt Holes must be between 1 and 999.\r\n"},
      {"0.4", "2", "0.25", "0", "Number of Bolt Holes must be between 1 and 999.\r\n"},
      {"4", "2", "0.25", "361", "Degrees Offset must be between 0 and 360.\r\n"},
      {"4", "0", "-1", "0",
       "Bolt Circle diameter must be between greater than 0.\r\nHole Diameter must not be negative: \"-1\" was not "
       "stored.\r\n"},
      {"4", "0", "2", "0",
       "Bolt Circle diameter must be between greater than 0.\r\n"
       "Bolt Hole Diameter must be less than Bolt Circle Diameter.\r\n"},
      {"4", "2", "2", "0", "Bolt Hole Diameter must be less than Bolt Circle Diameter.\r\n"},
      {"4", "2", "", "0", "Bolt Hole Diameter is required and must be numeric.\r\n"},
      {"0", "-2", "x", "-1",
       "Number of Bolt Holes must be between 1 and 999.\r\nDegrees Offset must be between 0 and 360.\r\n"
       "Bolt Circle diameter must be between greater than 0.\r\nBolt Hole Diameter is required and must be numeric.\r\n"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    compute(c.n, c.D, c.d, c.offset);
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, c.text);
  }
  boxes.clear();
  compute("3", "2", "0");  // a hole diameter of 0 is taken: it only draws the diagram
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form_.v.lstBoltHoleResults.size(), 3u);
}

// Mended: every value must be one the program holds (a single), and a hole
// diameter must not be negative.  A circle or a centre of 1e39 once listed "X=Infinity,
// Y=NaN" and Place Cycles then drilled at (0, 0); a hole of -1 was taken
// and its edges figure read more than the centres' distance.  Each is now
// refused naming its field in the words of every number box, nothing is
// listed, and Place Cycles has nothing to place.  The centre and every
// hole must lie within the range a drawing holds, as in every other
// window that places geometry (the cycles go into the path file, which
// Open reads only within it).
TEST_F(BoltCircleTest, ValuesTheProgramCannotHoldAndNegativeHolesAreRefusedNamingTheField) {
  struct Case {
    const char *D, *d, *x, *y;
    const char* said;
  };
  const std::string outside = " is outside the range a drawing holds (-1000000 to 1000000): ";
  const std::string together = " together would put a hole outside the range a drawing holds (-1000000 to 1000000).";
  const Case cases[] = {
      {"1e39", "0.25", "0", "0", "Bolt Circle Diameter is too large: \"1e39\" was not stored.\r\n"},
      {"1e300", "0.25", "0", "0", "Bolt Circle Diameter is too large: \"1e300\" was not stored.\r\n"},
      {"2", "0.25", "1e39", "0", "Center X Coordinate is outside the range a drawing holds (-1000000 to 1000000): "
                                 "\"1e39\" was not stored.\r\n"},
      {"2", "0.25", "1", "-1e300", "Center Y Coordinate is outside the range a drawing holds (-1000000 to 1000000): "
                                   "\"-1e300\" was not stored.\r\n"},
      {"2", "-1", "0", "0", "Hole Diameter must not be negative: \"-1\" was not stored.\r\n"},
      {"2", "1e39", "0", "0", "Hole Diameter is too large: \"1e39\" was not stored.\r\n"},
      {"1e39", "-1", "1e39", "1e39",
       "Bolt Circle Diameter is too large: \"1e39\" was not stored.\r\n"
       "Hole Diameter must not be negative: \"-1\" was not stored.\r\n"
       "Center X Coordinate is outside the range a drawing holds (-1000000 to 1000000): \"1e39\" was not stored.\r\n"
       "Center Y Coordinate is outside the range a drawing holds (-1000000 to 1000000): \"1e39\" was not stored.\r\n"},
  };
  auto& boxes = testing_support::ui().boxes;
  open();
  form_.SelectCycle = [](int16_t) { return 0; };
  const auto refused = [&](const std::string& said) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, said);
    EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_TRUE(form_.v.lstBoltHoleResults.empty());
    EXPECT_EQ(form_.v.lblDistanceBetweenHoleCenters, "0");
    form_.cmdCreateSegments_Click();
    EXPECT_EQ(model::tables().pathcount, 0) << "nothing placed";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    boxes.clear();
    compute("4", c.D, c.d, "0", c.x, c.y);
    refused(c.said);
  }
  // The typed values of the other windows' table, in the centre fields.
  for (const char* typed : {"1e39", "-1e39", "3.4e38", "1e30", "1000000.5"}) {
    SCOPED_TRACE(typed);
    boxes.clear();
    compute("4", "2", "0.25", "0", "0", typed);
    refused("Center Y Coordinate" + outside + "\"" + typed + "\" was not stored.\r\n");
  }
  // Each value fits, but the holes of a circle of 3e38 about a centre of
  // 0 would not: the two fields are named together, for the axis whose
  // holes leave the range (hole 1 at X 1.5e38, hole 2 at Y 1.5e38).
  boxes.clear();
  compute("4", "3e38", "1", "0", "0", "0");
  refused("Bolt Circle Diameter and Center X Coordinate" + together + "\r\n" + "Bolt Circle Diameter and Center Y Coordinate" +
          together + "\r\n");
  // A circle of 2 about (999999.5, 0): hole 1 at X 1000000.5, just beyond;
  // about (999999, -999999): hole 1 at X 1000000 and hole 4 at Y -1000000,
  // just inside.
  boxes.clear();
  compute("4", "2", "0.25", "0", "999999.5", "0");
  refused("Bolt Circle Diameter and Center X Coordinate" + together + "\r\n");
  boxes.clear();
  compute("4", "2", "0.25", "0", "999999", "-999999");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form_.v.lstBoltHoleResults,
            (std::vector<std::string>{"1 - X=1000000, Y=-999999", "2 - X=999999, Y=-999998", "3 - X=999998, Y=-999999",
                                      "4 - X=999999, Y=-1000000"}));
}

// The reset draws the centre mark and the bolt circle about the middle of
// the picture (5175 x 4200: (2587.5, 2100)); each hole is a circle of
// d / D x 1800 about its diagram point, hole 1 with a second one of half
// that radius.  Holes that would reach past 2025 from the centre (75 inside
// the picture's half height) shrink the whole pattern to fit.
TEST_F(BoltCircleTest, TheDiagram) {
  open();
  size_t mark = picture_.ops.size();
  // Holes of 0.25 on 2: 1800 + 225 = 2025 reaches just to the margin.
  compute("2", "2", "0.25");
  EXPECT_EQ(ops_since(mark), (std::vector<std::string>{"Cls", "Circle 2587.5 2100 15 c=0 m=13 s=0",
                                                        "Circle 2587.5 2100 1800 c=0 m=13 s=0",
                                                        "Circle 4387.5 2100 225 c=0 m=13 s=0",
                                                        "Circle 4387.5 2100 112.5 c=0 m=13 s=0",
                                                        "Circle 787.5 2100 225 c=0 m=13 s=0"}));
  EXPECT_EQ(picture_.ScaleWidth(), 5175);
  EXPECT_EQ(picture_.ScaleHeight(), 4200);

  // Holes of 0.5: 1800 + 450 = 2250 would reach past it; all is drawn at
  // 2025 / 2250 = 0.9: the circle 1620, the holes 405 (and 202.5).
  mark = picture_.ops.size();
  compute("2", "2", "0.5");
  EXPECT_EQ(ops_since(mark), (std::vector<std::string>{"Cls", "Circle 2587.5 2100 13.5 c=0 m=13 s=0",
                                                        "Circle 2587.5 2100 1620 c=0 m=13 s=0",
                                                        "Circle 4207.5 2100 405 c=0 m=13 s=0",
                                                        "Circle 4207.5 2100 202.5 c=0 m=13 s=0",
                                                        "Circle 967.5 2100 405 c=0 m=13 s=0"}));

  // A click highlights in red; the next click puts the first back in black.
  mark = picture_.ops.size();
  form_.v.ListIndex = 1;
  form_.lstBoltHoleResults_Click();
  form_.v.ListIndex = 0;
  form_.lstBoltHoleResults_Click();
  EXPECT_EQ(ops_since(mark), (std::vector<std::string>{"Circle 967.5 2100 405 c=255 m=13 s=0",
                                                        "Circle 967.5 2100 405 c=0 m=13 s=0",
                                                        "Circle 4207.5 2100 405 c=255 m=13 s=0"}));
  // Delete draws the hole over in the background colour and drops its line.
  mark = picture_.ops.size();
  form_.lstBoltHoleResults_KeyDown(BoltCircle::kDeleteKey);
  EXPECT_EQ(ops_since(mark), (std::vector<std::string>{"Circle 4207.5 2100 405 c=16777215 m=13 s=0"}));
  EXPECT_EQ(form_.v.lstBoltHoleResults, (std::vector<std::string>{"2 - X=-1, Y=0"}));
}

// Whatever the hole size, every hole lies whole inside the picture, about
// the picture's middle.
TEST_F(BoltCircleTest, EveryHoleInsideThePicture) {
  open();
  for (const char* d : {"0.01", "0.25", "0.5", "1", "1.9", "1.999"}) {
    for (const char* offset : {"0", "45", "90", "17"}) {
      SCOPED_TRACE(testing::Message() << "hole " << d << " offset " << offset);
      const size_t mark = picture_.ops.size();
      compute("7", "2", d, offset);
      std::vector<std::array<float, 3>> circles;
      for (const std::string& op : ops_since(mark)) {
        float x = 0, y = 0, r = 0;
        if (std::sscanf(op.c_str(), "Circle %f %f %f", &x, &y, &r) != 3) continue;
        EXPECT_GE(x - r, 0) << op;
        EXPECT_LE(x + r, 5175) << op;
        EXPECT_GE(y - r, 0) << op;
        EXPECT_LE(y + r, 4200) << op;
        circles.push_back({x, y, r});
      }
      // The centre mark, the bolt circle, the holes and hole 1's mark.
      ASSERT_EQ(circles.size(), 2u + 7 + 1);
      for (size_t k : {0u, 1u}) {
        EXPECT_EQ(circles[k][0], 2587.5f);
        EXPECT_EQ(circles[k][1], 2100);
      }
    }
  }
}

TEST_F(BoltCircleTest, CoordinateLabelsUpTo99Holes) {
  open();
  form_.v.chkDisplayCoordinates = true;
  compute("99", "2", "0.01");
  for (int i = 1; i <= 99; ++i) EXPECT_TRUE(form_.v.lblCoordinates[static_cast<size_t>(i)].visible) << i;
  const auto& first = form_.v.lblCoordinates[1];
  EXPECT_EQ(first.caption, "(1, 0)");
  EXPECT_EQ(first.left, 2587.5f + 1800 + 75);
  EXPECT_EQ(first.top, 2100 + 75);
  form_.v.ListIndex = 0;
  form_.lstBoltHoleResults_KeyDown(BoltCircle::kDeleteKey);
  EXPECT_FALSE(form_.v.lblCoordinates[1].visible);
  compute("100", "2", "0.01");
  for (int i = 1; i <= 99; ++i) EXPECT_FALSE(form_.v.lblCoordinates[static_cast<size_t>(i)].visible) << i;
}

// A label is shown at its own place (75 right of and below its hole) when
// it fits in the diagram (5175 x 4200); across an edge it would cross, it
// goes to the other side of its hole, its far side 75 from the hole's
// point; a label too large for either side is held inside the edges.
TEST(BoltCircleLabels, EachIsPlacedWholeInsideTheDiagram) {
  struct Case {
    const char* name;
    float left, top, width, height;
    float want_left, want_top;
  };
  const Case cases[] = {
      {"fits where it is", 1000, 2000, 900, 200, 1000, 2000},
      {"touches the right edge", 4275, 2000, 900, 200, 4275, 2000},
      {"right of the centre, past the right edge", 4462.5, 2175, 1200, 200, 4462.5 - 150 - 1200, 2175},
      {"below, past the bottom edge", 2662.5, 3975, 900, 240, 2662.5, 3975 - 150 - 240},
      {"past the corner", 5000, 4100, 900, 240, 5000 - 150 - 900, 4100 - 150 - 240},
      {"too wide for the other side: held at the left edge", 4500, 100, 4800, 200, 0, 100},
      {"wider than the diagram: at its left edge", 100, 100, 6000, 200, 0, 100},
  };
  for (const Case& c : cases) {
    BoltCircle::CoordinateLabel label;
    label.left = c.left, label.top = c.top;
    const auto p = BoltCircle::label_inside(label, c.width, c.height);
    EXPECT_EQ(p.left, c.want_left) << c.name;
    EXPECT_EQ(p.top, c.want_top) << c.name;
  }
}

TEST(BoltCircleLabels, BoxesOverlapOnlyWhenTheyShareMoreThanAnEdge) {
  struct Case {
    const char* name;
    BoltCircle::LabelBox a, b;
    bool overlap;
  };
  const Case cases[] = {
      {"one over the other", {100, 100, 600, 200}, {400, 250, 600, 200}, true},
      {"one inside the other", {100, 100, 600, 200}, {200, 150, 100, 50}, true},
      {"side by side, an edge shared", {100, 100, 600, 200}, {700, 100, 600, 200}, false},
      {"one under the other, an edge shared", {100, 100, 600, 200}, {100, 300, 600, 200}, false},
      {"corners meeting", {100, 100, 600, 200}, {700, 300, 600, 200}, false},
      {"apart", {100, 100, 600, 200}, {2000, 2000, 600, 200}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoltCircle::boxes_overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(BoltCircle::boxes_overlap(c.b, c.a), c.overlap) << c.name;
  }
}

// Labels of 600 x 200 about holes worked by hand (each label's own place
// is 75 right of and below its hole's point); the centre's caption far off
// unless a case puts it in the way.
TEST(BoltCircleLabels, EachGoesToAFreePlaceByItsHoleOrIsLeftOff) {
  struct Hole {
    float x, y;
  };
  struct Case {
    const char* name;
    std::vector<Hole> holes;
    BoltCircle::LabelBox origin;
    float width;
    std::vector<std::pair<float, float>> places;  // left, top of each shown label; (-1, -1) left off
    int left_off;
  };
  const BoltCircle::LabelBox far{2640, 2160, 600, 240};
  const Case cases[] = {
      {"alone: at its own place", {{1000, 2000}}, far, 600, {{1075, 2075}}, 0},
      // Hole 2's point lies 100 below hole 1's: its own place is under
      // label 1, the place below left of its hole is free.
      {"its own place taken by an earlier label", {{1000, 2000}, {1000, 2100}}, far, 600,
       {{1075, 2075}, {325, 2175}}, 0},
      {"its own place over the centre's caption", {{1000, 2000}}, {1100, 2100, 600, 240}, 600, {{325, 2075}}, 0},
      // Label 1 at its own place would lie over hole 2's point (1100, 2050):
      // it goes below left, clear of it; label 2 then has its own place.
      {"its own place over another hole", {{1000, 2000}, {1100, 2050}}, far, 600, {{325, 2075}, {1175, 2125}}, 0},
      // Past the right edge: on the other side of its hole, as before.
      {"past the right edge", {{4800, 1000}}, far, 600, {{4125, 1075}}, 0},
      {"wider than the diagram", {{1000, 2000}}, far, 6000, {{-1, -1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<BoltCircle::CoordinateLabel, 100> labels{};
    std::array<BoltCircle::LabelBox, 100> sizes{};
    for (size_t i = 0; i < c.holes.size(); ++i) {
      labels[i + 1].visible = true;
      labels[i + 1].left = c.holes[i].x + 75;
      labels[i + 1].top = c.holes[i].y + 75;
      sizes[i + 1] = {0, 0, c.width, 200};
    }
    const auto layout = BoltCircle::arrange_labels(labels, sizes, c.origin);
    for (size_t i = 0; i < c.places.size(); ++i) {
      const bool want_shown = c.places[i].first >= 0;
      EXPECT_EQ(layout.shown[i + 1], want_shown) << "label " << i + 1;
      if (!want_shown || !layout.shown[i + 1]) continue;
      EXPECT_EQ(layout.place[i + 1].left, c.places[i].first) << "label " << i + 1;
      EXPECT_EQ(layout.place[i + 1].top, c.places[i].second) << "label " << i + 1;
    }
    EXPECT_EQ(layout.left_off, c.left_off);
    for (size_t i = c.holes.size() + 1; i < 100; ++i) EXPECT_FALSE(layout.shown[i]) << i;
  }
}

TEST(BoltCircleLabels, TheNoteCountsTheHolesLeftOff) {
  EXPECT_EQ(BoltCircle::labels_left_off_note(0), "");
  EXPECT_EQ(BoltCircle::labels_left_off_note(1), "The coordinates of 1 hole do not fit on the diagram: see Results.");
  EXPECT_EQ(BoltCircle::labels_left_off_note(17),
            "The coordinates of 17 holes do not fit on the diagram: see Results.");
}

// Patterns of every size with labels of every size, laid out as the window
// lays them out: every label shown lies whole inside the diagram, over no
// other and not over the centre's caption, and every visible label is
// either shown or counted as left off.  The overlap is judged here on its
// own, as areas that cross.
TEST_F(BoltCircleTest, NoLabelLiesOverAnotherOrTheCentreWhateverThePattern) {
  std::mt19937 random(46);
  std::uniform_int_distribution<int> holes(1, 99);
  std::uniform_real_distribution<float> unit(0, 1);
  open();
  form_.v.chkDisplayCoordinates = true;
  const auto crosses = [](const BoltCircle::LabelBox& a, const BoltCircle::LabelBox& b) {
    const float w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const float h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return w > 0 && h > 0;
  };
  for (int round = 0; round < 300; ++round) {
    const int n = holes(random);
    char offset[16], diameter[16];
    std::snprintf(offset, sizeof offset, "%.1f", unit(random) * 360);
    std::snprintf(diameter, sizeof diameter, "%.3f", 0.5 + unit(random) * 20);
    compute(std::to_string(n).c_str(), diameter, "0.1", offset);
    SCOPED_TRACE(testing::Message() << n << " holes on " << diameter << " from " << offset);
    std::array<BoltCircle::LabelBox, 100> sizes{};
    int visible = 0;
    for (size_t i = 1; i < 100; ++i) {
      if (!form_.v.lblCoordinates[i].visible) continue;
      ++visible;
      sizes[i] = {0, 0, 300 + unit(random) * 2200, 150 + unit(random) * 150};
    }
    const BoltCircle::LabelBox origin{2647, 2160, 400 + unit(random) * 1200, 240};
    const auto layout = BoltCircle::arrange_labels(form_.v.lblCoordinates, sizes, origin);
    std::vector<BoltCircle::LabelBox> shown;
    for (size_t i = 1; i < 100; ++i) {
      if (!layout.shown[i]) continue;
      ASSERT_TRUE(form_.v.lblCoordinates[i].visible) << i;
      const BoltCircle::LabelBox box{layout.place[i].left, layout.place[i].top, sizes[i].width, sizes[i].height};
      EXPECT_GE(box.left, 0) << i;
      EXPECT_GE(box.top, 0) << i;
      EXPECT_LE(box.left + box.width, BoltCircle::kDiagramWidth) << i;
      EXPECT_LE(box.top + box.height, BoltCircle::kDiagramHeight) << i;
      EXPECT_FALSE(crosses(box, origin)) << i;
      for (const auto& other : shown) EXPECT_FALSE(crosses(box, other)) << i;
      shown.push_back(box);
    }
    EXPECT_EQ(static_cast<int>(shown.size()) + layout.left_off, visible);
    if (n < 100) {
      EXPECT_EQ(visible, n);
    }
  }
}

TEST(BoltCircleListLines, ValuesReadBackFromALine) {
  EXPECT_EQ(BoltCircle::ParseListValue("X", "3 - X=-1.5, Y=0.25"), -1.5f);
  EXPECT_EQ(BoltCircle::ParseListValue("Y", "3 - X=-1.5, Y=0.25"), 0.25f);
  EXPECT_EQ(BoltCircle::ParseListValue("X", ""), 0);
  EXPECT_EQ(BoltCircle::ParseListValue("Z", "3 - X=1, Y=2"), 0);
  EXPECT_EQ(BoltCircle::ListValue("X", "12 - X=2.125, Y=-3"), 2.125f);
  EXPECT_EQ(BoltCircle::ListValue("Y", "12 - X=2.125, Y=-3"), -3);
  EXPECT_EQ(BoltCircle::ListValue("Z", "12 - X=2.125, Y=-3"), 0);
}

// Holes deleted from the list get no cycle; the others get one each, in
// list order, in a new group with the tool in use, after every path row.
TEST_F(BoltCircleTest, PlaceCyclesAtEveryHoleOfTheList) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 102);
  open();
  compute("4", "2", "0.25", "0", "1", "1");
  form_.v.ListIndex = 1;
  form_.lstBoltHoleResults_KeyDown(BoltCircle::kDeleteKey);
  int16_t offered = -1;
  form_.SelectCycle = [&](int16_t count) {
    offered = count;
    return 1;
  };
  form_.cmdCreateSegments_Click();
  EXPECT_EQ(offered, 2);
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 4);
  EXPECT_EQ(table_rows::path(2), (Path{83, 202, 2, 1, 2, 1, 0.1f, 0.25f, -1.25f, 8, -1}));
  EXPECT_EQ(table_rows::path(3), (Path{83, 202, 0, 1, 0, 1, 0.1f, 0.25f, -1.25f, 8, -1}));
  EXPECT_EQ(table_rows::path(4), (Path{83, 202, 1, 0, 1, 0, 0.1f, 0.25f, -1.25f, 8, -1}));
  EXPECT_EQ(document::settings().showtoolpaths, 1);
  EXPECT_EQ(form_.v.lstBoltHoleResults.size(), 3u) << "the list stays";
  EXPECT_EQ(t.drawingsaved, 0);
}

// Mended: a pattern the path table cannot hold whole gets no cycle at all
// (before, the holes up to the limit were drilled and the rest silently
// not).  The user is told once; the path table and the undo history stay
// as they were.  A pattern that just fits comes in whole.
TEST_F(BoltCircleTest, PlaceCyclesThePathTableCannotHoldAllOfPlacesNone) {
  const int rooms[] = {3, 0, 4};
  for (int room : rooms) {
    SCOPED_TRACE(room);
    support::reset_all_module_data();
    SetUp();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    testing_support::fill_one_group(model::kMaxRows - room);
    testing_support::history_with_redo_side();
    const auto before = testing_support::TableState::now();
    open();
    compute("4", "2", "0.25");
    form_.SelectCycle = [](int16_t) { return 0; };
    form_.cmdCreateSegments_Click();
    if (room < 4) {
      testing_support::expect_refused(before, true);
      continue;
    }
    EXPECT_TRUE(ui.boxes.empty());
    const auto& t = model::tables();
    ASSERT_EQ(t.pathcount, model::kMaxRows);
    EXPECT_EQ(table_rows::path(model::kMaxRows), (Path{81, 202, 0, -1, 0, -1, 0, 0, -0.5f, 5, -1}));
  }
}

// A cycle whose values no path row can hold (a setup file's final depth of
// -1e30) is placed at no hole: the user is told which value, nothing changes.
TEST_F(BoltCircleTest, PlaceCyclesOfACycleADrawingCannotHoldPlacesNone) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 102);
  document::settings().cyclefinaldepth[1] = -1e30f;
  testing_support::history_with_redo_side();
  const auto before = testing_support::TableState::now();
  open();
  compute("4", "2", "0.25");
  form_.SelectCycle = [](int16_t) { return 1; };
  form_.cmdCreateSegments_Click();
  EXPECT_EQ(testing_support::TableState::now(), before);
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Bolt Hole Circle");
  EXPECT_EQ(boxes[0].text, "Placing the cycle \"G83 Peck drill\" would put its Final Depth outside the range a "
                           "drawing holds (-1000000 to 1000000): nothing was changed.");
}

TEST_F(BoltCircleTest, PlaceCyclesRefusesWithoutAToolOrAGroupAndCancelPlacesNothing) {
  open();
  compute("3", "2", "0.25");
  int asked = 0;
  form_.SelectCycle = [&](int16_t) {
    ++asked;
    return -1;
  };
  form_.cmdCreateSegments_Click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(document::settings().showtoolpaths, 1) << "the paths are shown after a cancel too";

  auto& boxes = testing_support::ui().boxes;
  model::tools().selectedtool = -1;
  form_.cmdCreateSegments_Click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Bolt Hole Circle");
  EXPECT_EQ(boxes[0].text, "No tool is selected. Choose a tool in the Tool Chest first.");
  model::tools().selectedtool = 2;
  geom_test::path(81, 0, 0, 0, 0, 0, 0, model::kMaxPathGroup * 100 + 2);  // the last group number is taken
  form_.cmdCreateSegments_Click();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Path Groups");
  EXPECT_EQ(asked, 1) << "refused before the cycle dialog";
  EXPECT_EQ(model::tables().pathcount, 1);
}
