#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/draw.h"
#include "display_fixture.h"
#include "model/tables.h"
#include "support/errors.h"

using namespace display_test;
using ::testing::ElementsAre;

namespace {
constexpr int kTool = 3;

void set_path(int n, int16_t type, int32_t attr, float x0, float y0, float x1, float y1, float xc = 0,
              float yc = 0, int16_t visible = -1) {
  auto& t = model::tables();
  t.pstype[n] = type;
  t.psattr[n] = attr;
  t.psx0[n] = x0;
  t.psy0[n] = y0;
  t.psx1[n] = x1;
  t.psy1[n] = y1;
  t.psxc[n] = xc;
  t.psyc[n] = yc;
  t.psvisible[n] = visible;
  if (t.pathcount < n) t.pathcount = static_cast<int16_t>(n);
}

class ToolPathTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    model::tools().toolradius[kTool] = 0.25f;
    model::tools().toolpathcolor[kTool] = 2;  // green, 32768
  }
  std::vector<Op> parsed() {
    std::vector<Op> out;
    for (auto& line : take()) out.push_back(parse(line));
    return out;
  }
};
}  // namespace

TEST_F(ToolPathTest, HiddenElementsDrawNothing) {
  for (int16_t type : {1, 2, 81, 79}) {
    set_path(1, type, 203, 0, 0, 1, 0, 0.5f, 0, 0);
    frmMain::drawtoolpath(1, screen());
  }
  EXPECT_TRUE(take().empty());
}

TEST_F(ToolPathTest, LineInToolColourOrSelectColourWithArrowFrom30Pixels) {
  screen().SetDrawMode(10);
  set_path(1, 1, 203, 1, 1, 4, 1);
  frmMain::drawtoolpath(1, screen());
  auto ops = take();
  ASSERT_EQ(ops.size(), 3u);  // line and two barbs
  EXPECT_EQ(ops[0], "Line 1 1 4 1 c=32768 m=13 s=0");
  EXPECT_EQ(parse(ops[1]).rest, "c=32768 m=13 s=0");
  EXPECT_FLOAT_EQ(parse(ops[1]).v[0], 4);

  set_path(1, 1, 30203, 1, 1, 4, 1);
  frmMain::drawtoolpath(1, screen());
  EXPECT_EQ(take()[0], "Line 1 1 4 1 c=255 m=13 s=0");

  set_path(1, 1, 203, 0, 1, 0.29f, 1);  // 29 pixels
  frmMain::drawtoolpath(1, screen());
  EXPECT_EQ(take().size(), 1u);
  set_path(1, 1, 203, 0, 1, 0.3f, 1);  // 30 pixels
  frmMain::drawtoolpath(1, screen());
  EXPECT_EQ(take().size(), 3u);
}

TEST_F(ToolPathTest, ArcArrowIsTurnedTowardsTheChord) {
  // Counter-clockwise half circle of radius 1 from (3, 1) to (1, 1): the
  // tangent at the end points down (3pi/2); the arrow turns by asin(8 / 200).
  set_path(1, 3, 203, 3, 1, 1, 1, 2, 1);
  frmMain::drawtoolpath(1, screen());
  auto ops = parsed();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].name, "Arc");
  double ang = 3 * 3.1415927 / 2 - std::asin(8.0 / 200);
  for (int i = 1; i <= 2; ++i) {
    double a = ang + 3.1415927 + (i == 1 ? 1 : -1) * 3.1415927 / 12;
    EXPECT_NEAR(ops[i].v[2], 1 + 0.1 * std::cos(a), 1e-5);
    EXPECT_NEAR(ops[i].v[3], 1 + 0.1 * std::sin(a), 1e-5);
  }
}

TEST_F(ToolPathTest, OutlineViewStampsCirclesAlongALine) {
  document::settings().tooloutline = 1;
  set_path(1, 1, 203, 0, 0, 2, 0);
  frmMain::drawtoolpath(1, screen());
  auto ops = parsed();
  ASSERT_EQ(ops.size(), 11u);  // N = 2 * 1.25 / 0.25 + 1
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(ops[i].name, "Circle");
    EXPECT_NEAR(ops[i].v[0], (i + 1) * 2.0 / 11, 1e-6);
    EXPECT_FLOAT_EQ(ops[i].v[2], 0.25f);
  }
  EXPECT_NEAR(ops[10].v[0], 2, 1e-6);

  set_path(1, 1, 203, 1, 1, 1, 1);  // length 0: one stamp on the point
  frmMain::drawtoolpath(1, screen());
  EXPECT_THAT(take(), ElementsAre("Circle 1 1 0.25 c=32768 m=13 s=0"));
}

TEST_F(ToolPathTest, OutlineViewStampCountOnArcsRoundsHalvesToEven) {
  document::settings().tooloutline = 1;
  // A counter-clockwise quarter of radius 1; the radius of the tool is
  // chosen so that the count comes out exactly n.
  const float sweep = 1.5707964f;
  auto radius_for = [&](float n) {
    float r = sweep * 1.25f / (n - 1);
    for (int k = 0; k < 64 && std::fabs(sweep * 1.25f * 1.0f / r) + 1 != n; ++k)
      r = std::nextafter(r, std::fabs(sweep * 1.25f / r) + 1 > n ? 1e9f : 0.0f);
    EXPECT_EQ(std::fabs(sweep * 1.25f * 1.0f / r) + 1, n);
    return r;
  };
  struct Case {
    float n;
    size_t stamps;
  } cases[] = {{7.5f, 8}, {6.5f, 6}, {2.0f, 3}};
  for (auto c : cases) {
    model::tools().toolradius[kTool] = radius_for(c.n);
    set_path(1, 3, 203, 1, 0, 0, 1, 0, 0);
    frmMain::drawtoolpath(1, screen());
    EXPECT_EQ(take().size(), c.stamps) << c.n;
  }
}

TEST_F(ToolPathTest, AToolOfRadiusZeroShowsItsCentreLineInTheOutlineView) {
  document::settings().tooloutline = 1;
  model::tools().toolradius[kTool] = 0;
  set_path(1, 1, 203, 1, 1, 4, 1);
  frmMain::drawtoolpath(1, screen());
  auto ops = take();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0], "Line 1 1 4 1 c=32768 m=13 s=0");
}

TEST_F(ToolPathTest, CycleSymbols) {
  model::tools().toolradius[kTool] = 0.5f;
  set_path(1, 81, 203, 1, 1, 3, 3);  // one-point cycle: nothing at its end
  frmMain::drawtoolpath(1, screen());
  auto ops = parsed();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].v, (std::vector<float>{0.5f, 1, 1.5f, 1}));
  EXPECT_EQ(ops[1].v, (std::vector<float>{1, 0.5f, 1, 1.5f}));
  EXPECT_NEAR(ops[2].v[2], 0.165, 1e-6);
  EXPECT_NEAR(ops[3].v[2], 0.33, 1e-6);
  EXPECT_NEAR(ops[4].v[2], 0.5, 1e-6);

  model::tools().toolradius[kTool] = 0.1f;
  set_path(1, 79, 203, 0, 0, 1, 0);
  frmMain::drawtoolpath(1, screen());
  ops = parsed();
  ASSERT_EQ(ops.size(), 13u);  // two symbols and the band
  EXPECT_FLOAT_EQ(ops[5].v[0], 0.9f);  // the second symbol's cross at (1, 0)
  for (int i = 10; i < 13; ++i) {
    float y = i == 10 ? 0 : (i == 11 ? 0.1f : -0.1f);
    EXPECT_NEAR(ops[i].v[0], 0, 1e-6);
    EXPECT_NEAR(ops[i].v[1], y, 1e-6);
    EXPECT_NEAR(ops[i].v[2], 1, 1e-6);
    EXPECT_NEAR(ops[i].v[3], y, 1e-6);
  }
}

TEST_F(ToolPathTest, ANegativeAttributeFailsTheToolLookup) {
  set_path(1, 1, -5, 0, 0, 1, 0);
  try {
    frmMain::drawtoolpath(1, screen());
    FAIL();
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
  }
}

// ---------------------------------------------------------------------------
// Grid

TEST_F(DisplayTest, GridLinesAtMultiplesOfTheSpacingFromTheOrigin) {
  document::settings().visualgrid = 1;
  QB::SetWorldWindow(-2.5f, -1.5f, 3.5f, 2.5f, screen());
  screen().SetDrawMode(10);
  frmMain::DisplayGrid(screen());
  const std::string c = " c=8421504 m=13 s=2";
  auto h = [&](const char* y) { return std::string("Line -2.5 ") + y + " 3.5 " + y + c; };
  auto v = [&](const char* x) { return std::string("Line ") + x + " 2.5 " + x + " -1.5" + c; };
  EXPECT_THAT(take(), ElementsAre(h("0"), h("-1"), h("0"), h("1"), h("2"), v("0"), v("1"), v("2"), v("3"), v("0"),
                                  v("-1"), v("-2")));
  EXPECT_EQ(screen().DrawStyle(), 0);
  EXPECT_EQ(screen().DrawMode(), 13);
}

// A view far from the origin draws its own lines only: the lines between
// the origin and the view would all lie outside the picture, and a fine
// grid far away would have countless of them.
TEST_F(DisplayTest, AViewFarFromTheOriginDrawsOnlyTheLinesWithinIt) {
  document::settings().visualgrid = 1;
  QB::SetWorldWindow(10, 0, 20, 5, screen());
  frmMain::DisplayGrid(screen());
  std::vector<float> verticals;
  for (auto& line : take()) {
    Op op = parse(line);
    if (op.v[0] == op.v[2]) verticals.push_back(op.v[0]);
  }
  EXPECT_THAT(verticals, ElementsAre(10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20));
}

// Lines closer than 8 pixels are not drawn: the grid then shows every
// 2nd, 5th, 10th, 20th, 50th, ... line, the first of these at least 8
// pixels apart, so that every line drawn is still a line of the grid, and
// the lines across the view stay a few hundred however fine the spacing or
// far the zoom.  The screen shows 100 pixels a unit (1000 x 500 pixels).
TEST_F(DisplayTest, AGridTooFineToShowIsDrawnAtTheFirstMultipleOfItsSpacingEightPixelsApart) {
  struct Case {
    float spacing;
    double zoom_out;  // the view is this many times as large
    double step;      // drawn at
  } cases[] = {
      {1.0f, 1, 1},              // 100 pixels
      {0.09375f, 1, 0.09375},    // 9.4 pixels: as set
      {0.0625f, 1, 0.125},       // 6.25 pixels: every 2nd line
      {0.03f, 1, 0.15},          // 3 pixels: every 5th
      {0.01f, 1, 0.1},           // 1 pixel: every 10th
      {0.000001f, 1, 0.1},       // every 100000th
      {0.5f, 1024, 100},         // 0.05 pixels: every 200th
      {0.5f, 0x1p40, 1e11},      // zoomed out 40 times: every 200000000000th
  };
  for (const Case& c : cases) {
    document::settings().visualgrid = c.spacing;
    const float w = static_cast<float>(10 * c.zoom_out), h = static_cast<float>(5 * c.zoom_out);
    QB::SetWorldWindow(-w / 2, -h / 2, w / 2, h / 2, screen());
    frmMain::DisplayGrid(screen());
    std::vector<double> xs, ys;
    for (auto& line : take()) {
      Op op = parse(line);
      (op.v[0] == op.v[2] ? xs : ys).push_back(op.v[0] == op.v[2] ? op.v[0] : op.v[1]);
    }
    for (auto* lines : {&xs, &ys}) {
      std::sort(lines->begin(), lines->end());
      lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
      ASSERT_GE(lines->size(), 3u) << c.spacing << " x" << c.zoom_out;
      for (size_t k = 1; k < lines->size(); ++k)
        EXPECT_NEAR((*lines)[k] - (*lines)[k - 1], c.step, c.step * 1e-5) << c.spacing << " x" << c.zoom_out;
      for (double v : *lines) {
        const double multiple = v / c.spacing;
        EXPECT_NEAR(multiple, std::round(multiple), 0.05 + std::fabs(multiple) * 1e-6)
            << v << " is no line of the grid " << c.spacing;
      }
    }
    // The whole view is covered, from edge to edge.
    EXPECT_LE(xs.front(), -w / 2 + c.step);
    EXPECT_GE(xs.back(), w / 2 - c.step);
    EXPECT_LE(ys.front(), -h / 2 + c.step);
    EXPECT_GE(ys.back(), h / 2 - c.step);
  }
}

TEST_F(DisplayTest, NoGridOnAPageOrWithoutAPositiveSpacing) {
  FakePage page;
  display::PrintPreviewProxy target(page);
  document::settings().visualgrid = 1;
  frmMain::DisplayGrid(target);
  EXPECT_TRUE(page.ops.empty());
  for (float g : {0.0f, -1.0f, NAN}) {
    document::settings().visualgrid = g;
    frmMain::DisplayGrid(screen());
    EXPECT_TRUE(take().empty()) << g;
  }
}

// An arc row far shorter than single precision's angles tell apart, as the
// offset of a flattened curve leaves one: counter-clockwise about (2, 0.9)
// from (2, 2) to one step above it, its ends at one angle.  It turns
// through no angle at all and is shown as the hair it is, a line between
// its ends, in the picture and in the tool's outline; drawn from its
// angles it went the whole way round, a circle of radius 1.1 through the
// part that the tool never cuts.  A row whose ends are one point is the
// whole circle still, and an arc of one degree an arc.
TEST_F(ToolPathTest, AnArcOfNoAngleIsShownAsTheLineItIs) {
  const float up = std::nextafter(2.0f, 3.0f);
  set_path(1, 3, 203, 2, 2, 2, up, 2, 0.9f);
  frmMain::drawtoolpath(1, screen());
  auto ops = parsed();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].name, "Line");
  EXPECT_FLOAT_EQ(ops[0].v[3], up);

  document::settings().tooloutline = 1;
  frmMain::drawtoolpath(1, screen());
  EXPECT_THAT(take(), ElementsAre("Circle 2 2.0000002 0.25 c=32768 m=13 s=0"));  // one stamp, at its end
  document::settings().tooloutline = 0;

  set_path(1, 3, 203, 2, 2, 2, 2, 2, 0.9f);
  frmMain::drawtoolpath(1, screen());
  ops = parsed();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].name, "Circle");

  const float a = 3.1415927f / 2 + 3.1415927f / 180;
  set_path(1, 3, 203, 2, 2, 2 + 1.1f * std::cos(a), 0.9f + 1.1f * std::sin(a), 2, 0.9f);
  frmMain::drawtoolpath(1, screen());
  ops = parsed();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].name, "Arc");
}
