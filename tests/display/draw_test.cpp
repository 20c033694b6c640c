/*
 * Checks the drawing routines by what they put on a picture that records each operation as text,
 * with its colour (c), draw mode (m) and line style (s). The fixture shows 100 pixels per drawing
 * unit, so sizes fixed in pixels come out as hundredths of a unit. Entity tests write a table row
 * first and then draw it by number; the others pass coordinates straight in. take() hands over the
 * record and empties it, so each expectation covers what was drawn since the last take().
 */
#include <gmock/gmock.h>

#include <cmath>

#include "common/test_support.h"
#include "display/add_seg.h"
#include "display/draw.h"
#include "display/state.h"
#include "display_fixture.h"
#include "model/tables.h"
#include "support/errors.h"

using namespace display_test;
using ::testing::ElementsAre;

namespace {
constexpr float kPi = 3.1415927f;

// Overwrites row n in place, so a test can reuse row 1 for one case after another. The columns are
// lengthened together, judged by the size of x0, and must stay equally long. segcount is raised to
// n when it is lower but never reduced.
void set_row(int n, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc = 0,
             float yc = 0) {
  auto& t = model::tables();
  if (static_cast<int>(t.x0.size()) <= n) {
    for (auto* v : {&t.x0, &t.y0, &t.x1, &t.y1, &t.xc, &t.yc}) v->resize(n + 1);
    t.sgtype.resize(n + 1);
    t.sgattr.resize(n + 1);
  }
  t.sgtype[n] = type;
  t.sgattr[n] = attr;
  t.x0[n] = x0;
  t.y0[n] = y0;
  t.x1[n] = x1;
  t.y1[n] = y1;
  t.xc[n] = xc;
  t.yc[n] = yc;
  if (t.segcount < n) t.segcount = static_cast<int16_t>(n);
}
}  // namespace

// ---------------------------------------------------------------------------
// Colours

TEST(Colours, ColorValueAndPalette) {
  // Palette numbers 0 to 15 turn into colour values with red in the low byte (12 gives 255, 9
  // gives 16711680). -1 gives black, and from 16 on the number is taken as a colour value already
  // and comes back unchanged. QBColor has no such way out and throws at 16.
  struct Case {
    int32_t in, out;
  } cases[] = {{-1, 0},         {0, 0},         {1, 8388608},  {2, 32768},     {3, 8421376},
               {4, 128},        {5, 8388736},   {6, 32896},    {7, 12632256},  {8, 8421504},
               {9, 16711680},   {10, 65280},    {11, 16776960}, {12, 255},     {13, 16711935},
               {14, 65535},     {15, 16777215}, {16, 16},      {123456, 123456}};
  for (auto c : cases) EXPECT_EQ(Utilities::ColorValue(c.in), c.out) << c.in;
  EXPECT_THROW(display::QBColor(16), support::VbError);
}

TEST(Colours, SetDisplayColorsCopiesTheSevenSlotsInOrder) {
  auto& s = document::settings();
  // Slot 0 is not copied. The seven after it all differ, so two slots exchanged would show.
  s.setupcolors = {0, 15, 14, 1, 12, 10, 8, 9};
  Tesk37_A::set_display_colors(true);
  EXPECT_EQ(s.backgroundcolor, 15);
  EXPECT_EQ(s.stockcolor, 14);
  EXPECT_EQ(s.drawcolor, 1);
  EXPECT_EQ(s.selectcolor, 12);
  EXPECT_EQ(s.verifiedcolor, 10);
  EXPECT_EQ(s.gridcolor, 8);
  EXPECT_EQ(s.markercolor, 9);
}

// ---------------------------------------------------------------------------
// Lines and arcs

TEST_F(DisplayTest, DrawLineSetsCopyPenAndDrawsMarkerSquaresUnlessPathsAreDrawn) {
  document::settings().endmarkers = 1;
  // A pen and style other than those expected, so that m=13 s=0 below proves DrawLine sets both.
  // The marker squares reach 2 pixels from each end: 1 - 0.02 = 0.98 and 1 + 0.02 = 1.02.
  screen().SetDrawMode(10);
  screen().SetDrawStyle(2);
  frmMain::DrawLine(1, 1, 3, 1, kDraw, -1, screen());
  EXPECT_THAT(take(), ElementsAre("Line 1 1 3 1 c=8388608 m=13 s=0", "BoxF 0.98 0.98 1.02 1.02 c=16711680 m=13 s=0",
                                  "BoxF 2.98 0.98 3.02 1.02 c=16711680 m=13 s=0"));
  display::main_fields().DrawingPathsFlag = -1;
  frmMain::DrawLine(1, 1, 3, 1, 255, -1, screen());
  EXPECT_THAT(take(), ElementsAre("Line 1 1 3 1 c=255 m=13 s=0"));
}

TEST_F(DisplayTest, DrawArcSenseFullCirclesAndMarkers) {
  // Counter-clockwise quarter from (2, 1) to (1, 2) about (1, 1); clockwise
  // the same points run counter-clockwise from the end to the start.
  frmMain::DrawArc(3, 2, 1, 1, 2, 1, 1, kDraw, screen());
  frmMain::DrawArc(2, 2, 1, 1, 2, 1, 1, kDraw, screen());
  frmMain::DrawArc(5, 2, 1, 1, 2, 1, 1, kDraw, screen());  // type 5: whatever the points
  frmMain::DrawArc(3, 2, 1, 2, 1, 1, 1, kDraw, screen());  // start equals end
  // Start (2, 1) and end (3, 1) both lie at angle 0 from the centre (1, 1), but the points differ,
  // so this is recorded as an arc from 0 to 6.2831855 and not as a circle. Its radius of 1 is the
  // start point's distance; the end point is 2 away.
  frmMain::DrawArc(3, 2, 1, 3, 1, 1, 1, kDraw, screen());  // equal angles, other points
  EXPECT_THAT(take(), ElementsAre("Arc 1 1 1 0 1.5707964 c=8388608 m=13 s=0",
                                  "Arc 1 1 1 1.5707964 0 c=8388608 m=13 s=0", "Circle 1 1 1 c=8388608 m=13 s=0",
                                  "Circle 1 1 1 c=8388608 m=13 s=0", "Arc 1 1 1 0 6.2831855 c=8388608 m=13 s=0"));
  // DrawArc keeps the pen it finds and marks its ends in the fore colour.
  document::settings().endmarkers = 1;
  screen().SetDrawMode(10);
  frmMain::DrawArc(3, 2, 1, 1, 2, 1, 1, kDraw, screen());
  EXPECT_THAT(take(), ElementsAre("Arc 1 1 1 0 1.5707964 c=8388608 m=10 s=0",
                                  "BoxF 1.98 0.98 2.02 1.02 c=0 m=10 s=0", "BoxF 0.98 1.98 1.02 2.02 c=0 m=10 s=0"));
}

TEST_F(DisplayTest, OnAPageLinesGetEndMarkersAndArcsNone) {
  document::settings().endmarkers = 1;
  FakePage page;
  display::PrintPreviewProxy target(page);
  target.SetScaleWidth(10);
  target.SetScaleTop(5);
  frmMain::DrawLine(1, 1, 3, 1, kDraw, -1, target);
  EXPECT_EQ(page.ops.size(), 3u);  // the line and two squares
  page.ops.clear();
  // With end markers still on, the same arc gave three operations on the screen.
  frmMain::DrawArc(3, 2, 1, 1, 2, 1, 1, kDraw, target);
  EXPECT_EQ(page.ops.size(), 1u);
}

TEST_F(DisplayTest, ArrowheadsPointBackFromTheTip) {
  frmMain::DrawArrowhead(5, 2, 0, 255, screen());
  auto ops = take();
  ASSERT_EQ(ops.size(), 2u);
  // Barbs of 10 pixels (0.1) at 195 and 165 degrees.
  for (int i = 0; i < 2; ++i) {
    Op op = parse(ops[i]);
    // For the tip (5, 2) and direction 0 the first barb ends near (4.9034, 1.9741) and the second
    // near (4.9034, 2.0259).
    float a = i == 0 ? kPi + kPi / 12 : kPi - kPi / 12;
    EXPECT_FLOAT_EQ(op.v[0], 5);
    EXPECT_FLOAT_EQ(op.v[1], 2);
    EXPECT_NEAR(op.v[2], 5 + 0.1 * std::cos(a), 1e-6);
    EXPECT_NEAR(op.v[3], 2 + 0.1 * std::sin(a), 1e-6);
    EXPECT_EQ(op.rest, "c=255 m=13 s=0");
  }
  EXPECT_LT(parse(ops[0]).v[3], 2);  // one slightly down, one slightly up
  EXPECT_GT(parse(ops[1]).v[3], 2);

  // Sides 0 and 3 select no barb. Side 1 is the barb at 195 degrees, the first one of the full
  // head.
  for (int16_t side : {0, 3}) Utilities::DrawHalfArrowhead(5, 2, 0, 255, screen(), side);
  EXPECT_TRUE(take().empty());
  Utilities::DrawHalfArrowhead(5, 2, 0, 255, screen(), 1);
  ops = take();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_NEAR(parse(ops[0]).v[3], 2 + 0.1 * std::sin(kPi + kPi / 12), 1e-6);
}

TEST_F(DisplayTest, TraceArrowheadInvertsBothEndsAndLeavesTheNotXorPen) {
  frmMain::TraceArrowhead(1, 1, 4, 1);
  auto ops = take();
  ASSERT_EQ(ops.size(), 4u);
  // Mode 10 inverts what is under it, so tracing the same arrowheads again takes them off the
  // picture.
  for (auto& line : ops) EXPECT_EQ(parse(line).rest, "c=0 m=10 s=0");
  EXPECT_GT(parse(ops[0]).v[2], 1);  // start barbs open towards the current point
  EXPECT_LT(parse(ops[2]).v[2], 4);  // end barbs towards the start
  EXPECT_EQ(screen().DrawMode(), 10);
}

// ---------------------------------------------------------------------------
// Entities

TEST_F(DisplayTest, DrawSegmentColourByAttribute) {
  // Adding 30000 marks a selected entity, yet the verified colour wins over the selection: 30100
  // is drawn as selected, 30108 as verified. A bad attribute does not stop the draw; 29100 and 100
  // still give the line, in the draw colour, along with one message.
  struct Case {
    int16_t attr;
    int32_t rgb;
    bool message;
  } cases[] = {{8, kDrawRGB, false},          {-5, kDrawRGB, false},         {30008, kSelectRGB, false},
               {30100, kSelectRGB, false},    {30000, kSelectRGB, false},    {30108, kVerifiedRGB, false},
               {29108, kVerifiedRGB, false},  {29100, kDrawRGB, true},       {100, kDrawRGB, true}};
  auto& ui = testing_support::ui();
  for (auto c : cases) {
    set_row(1, model::SEG_LINE, c.attr, 0, 0, 1, 1);
    // The boxes pile up over the loop, so they are emptied for the count to belong to this case
    // alone.
    ui.boxes.clear();
    frmMain::DrawSegment(1, screen());
    auto ops = take();
    ASSERT_EQ(ops.size(), 1u) << c.attr;
    EXPECT_EQ(ops[0], "Line 0 0 1 1 c=" + std::to_string(c.rgb) + " m=13 s=0") << c.attr;
    if (c.message) {
      ASSERT_EQ(ui.boxes.size(), 1u) << c.attr;
      EXPECT_EQ(ui.boxes[0].text, "Bad Entity Attribute error in DrawSegment");
      EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::OK);
    } else {
      EXPECT_TRUE(ui.boxes.empty()) << c.attr;
    }
  }
}

TEST_F(DisplayTest, DrawSegmentShapeByTypeAndBadTypesDrawNothing) {
  set_row(1, model::SEG_RECT, 8, 0, 0, 2, 1);
  frmMain::DrawSegment(1, screen());
  EXPECT_THAT(take(), ElementsAre("Line 0 0 2 0 c=8388608 m=13 s=0", "Line 2 0 2 1 c=8388608 m=13 s=0",
                                  "Line 2 1 0 1 c=8388608 m=13 s=0", "Line 0 1 0 0 c=8388608 m=13 s=0"));
  set_row(1, model::SEG_CCW_ARC, 30008, 2, 1, 1, 2, 1, 1);
  frmMain::DrawSegment(1, screen());
  set_row(1, model::SEG_CIRCLE, 8, 2, 1, 2, 1, 1, 1);
  frmMain::DrawSegment(1, screen());
  EXPECT_THAT(take(), ElementsAre("Arc 1 1 1 0 1.5707964 c=255 m=13 s=0", "Circle 1 1 1 c=8388608 m=13 s=0"));

  auto& ui = testing_support::ui();
  // Unlike a bad attribute, a bad type leaves the picture untouched. The boxes are not cleared
  // between rounds, hence three at the end.
  for (int32_t type : {4, 0, 7}) {
    set_row(1, type, 8, 0, 0, 1, 1);
    frmMain::DrawSegment(1, screen());
  }
  EXPECT_TRUE(take().empty());
  ASSERT_EQ(ui.boxes.size(), 3u);
  for (auto& b : ui.boxes) EXPECT_EQ(b.text, "Bad Entity Type error in DrawSegment");
}

TEST_F(DisplayTest, DrawSegmentOutsideTheTablePassesTheErrorOn) {
  try {
    frmMain::DrawSegment(500, screen());
    FAIL();
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
  }
}

TEST_F(DisplayTest, AddSegAppendsAndDraws) {
  frmMain::AddSeg(1, 8, 0, 0, 1, 1, 0, 0, screen());
  // Y comes before X in this call: 2, 1, 4, 3 is stored as the corners (1, 2) and (3, 4).
  frmMain::AddSegLine(6, 30008, 2, 1, 4, 3, screen());  // y0, x0, y1, X1
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 2);
  EXPECT_EQ(t.sgtype[2], 6);
  EXPECT_EQ(t.sgattr[2], 30008);
  EXPECT_EQ(t.x0[2], 1);
  EXPECT_EQ(t.y0[2], 2);
  EXPECT_EQ(t.x1[2], 3);
  EXPECT_EQ(t.y1[2], 4);
  EXPECT_EQ(t.xc[2], 0);
  auto ops = take();
  ASSERT_EQ(ops.size(), 5u);  // the line and the rectangle's four edges
  EXPECT_EQ(ops[0], "Line 0 0 1 1 c=8388608 m=13 s=0");
  EXPECT_EQ(ops[1], "Line 1 2 3 2 c=255 m=13 s=0");
  // 40000 is beyond the 16-bit attribute's 32767. The error must come before the row is counted,
  // so segcount stays at 2.
  EXPECT_THROW(frmMain::AddSegLine(1, 40000, 0, 0, 1, 1, screen()), support::VbError);
  EXPECT_EQ(t.segcount, 2);
}

// ---------------------------------------------------------------------------
// Markers

TEST_F(DisplayTest, PointMarkerIsAnInvertingCrossAndEraseMarkerDrawsItOnce) {
  // Starting from mode 10 makes the check for 13 afterwards meaningful: the marker itself has to
  // put the copy pen back.
  screen().SetDrawMode(10);
  Tesk37_G::DrawPointMarker(2, 2);
  // Five pixels each way: 0.05 across, -0.05 up (Y grows upward).
  EXPECT_THAT(take(), ElementsAre("Line 1.95 2.05 2.05 1.95 c=0 m=10 s=0", "Line 2.05 2.05 1.95 1.95 c=0 m=10 s=0"));
  EXPECT_EQ(screen().DrawMode(), 13);

  auto& m = display::markers();
  m.secondclickx = 3;
  m.secondclicky = 1;
  // With clickcount at 0 no marker is showing, and an inverting cross drawn now would add one.
  // Once clickcount is 1, the first call draws the cross over itself and zeroes the count, which
  // keeps the second call from bringing it back.
  Tesk37_A::erase_marker();
  EXPECT_TRUE(take().empty());
  m.clickcount = 1;
  Tesk37_A::erase_marker();
  Tesk37_A::erase_marker();
  EXPECT_EQ(take().size(), 2u);
  EXPECT_EQ(m.clickcount, 0);
}

TEST_F(DisplayTest, OriginMarkerAxesAre25PixelsAtDoubleWidth) {
  pic.SetDrawWidth(1);
  screen().SetDrawStyle(2);
  Tesk37_G::DrawOriginMarker(kDraw);
  auto ops = take();
  ASSERT_EQ(ops.size(), 6u);
  // 25 pixels are 0.25 units. Each axis runs from its tip back to the origin and is followed by a
  // barb; the two letters come last.
  EXPECT_EQ(ops[0], "Line 0.25 0 0 0 c=8388608 m=13 s=0");
  EXPECT_EQ(parse(ops[1]).v[0], 0.25f);  // barb at the X tip
  EXPECT_EQ(ops[2], "Line 0 0.25 0 0 c=8388608 m=13 s=0");
  EXPECT_EQ(ops[4].substr(0, 11), "Text X bold");
  EXPECT_EQ(ops[5].substr(0, 11), "Text Y bold");
  EXPECT_EQ(pic.DrawWidth(), 1);
  EXPECT_EQ(screen().DrawStyle(), 0);
  // 16 is refused as QBColor refuses it, so the marker needs a palette number and cannot take a
  // colour value.
  EXPECT_THROW(Tesk37_G::DrawOriginMarker(16), support::VbError);
}
