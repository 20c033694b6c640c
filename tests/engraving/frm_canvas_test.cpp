// The text engine: its character state machine, line breaks, curved text,
// the stored segments, the frame on its canvas, and its waits.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "engraving/engraving_fixture.h"
#include "engraving/frm_canvas.h"
#include "support/clock.h"
#include "support/errors.h"
#include "support/event_queue.h"

namespace {

using engraving::frmCanvas;
using engraving_test::lines_of;
using engraving_test::render;

// DejaVu Sans: winAscent 1901 + winDescent 483 font units of 2048 per em,
// no extra line gap; at 12800 pen units per em that is 14900 pen units,
// and at an em of 0.5 drawing units 14900 / 12800 * 0.5 = 0.58203125.
constexpr double kLineHeight = 0.58203125;

TEST(TextEngine, EmptyTextAndLineFeedsOnlySendNothingAndStillFinish) {
  for (const std::string text : {"", "\n\r\n"}) {
    frmCanvas engine;
    int done = 0;
    engine.DrawTextDone = [&](bool) { ++done; };
    engine.Clear();
    engine.DrawTextEx(true, text, 0.02, "DejaVu Sans", false, false, 36, 0, false, false, 0, 0, 0, 0, 100, -100);
    EXPECT_EQ(done, 1) << text;
    EXPECT_EQ(engine.state(), 0);
    EXPECT_EQ(engine.session(), 0) << "no character reached the glyph component";
    EXPECT_FALSE(engine.GetLines(0, 0).has_value());
    // Each line feed lowered the text by one line height.
    const int feeds = text.empty() ? 0 : 2;
    EXPECT_EQ(engine.LinearHeight, -engine.text_height() + feeds * engine.line_height());
  }
}

TEST(TextEngine, CarriageReturnIsSkippedAndLineFeedStartsTheNextLineOneLineHeightDown) {
  frmCanvas alone, two;
  render(alone, "B");
  render(two, "A\r\nB");
  const auto b = lines_of(alone), ab = lines_of(two);
  ASSERT_GT(ab.size(), b.size());
  // The last lines are "B" again, one line height lower.
  const size_t first_b = ab.size() - b.size();
  for (size_t i = 0; i < b.size(); ++i) {
    EXPECT_NEAR(ab[first_b + i].x0, b[i].x0, 1e-6);
    EXPECT_NEAR(ab[first_b + i].y0, b[i].y0 - kLineHeight, 1e-6);
  }
  EXPECT_EQ(two.line_height(), -14900);
  // "A" stays on the first line: nothing of it below the base line.
  for (size_t i = 0; i < first_b; ++i) EXPECT_GE(ab[i].y0, -1e-6);
}

TEST(TextEngine, GetLinesGivesTheSameConvertedCopiesEveryTime) {
  frmCanvas engine;
  render(engine, "H");
  const auto first = lines_of(engine, 2, 3);
  const auto second = lines_of(engine, 2, 3);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // "H" of DejaVu Sans: its left stem starts at 201 / 2048 em.
  float min_x = 1e9f;
  for (const auto& l : first) min_x = std::min({min_x, l.x0, l.x1});
  EXPECT_NEAR(min_x, 2 + 201.0 / 2048 * 0.5, 1e-5);
}

TEST(TextEngine, LinesOfAnEarlierCharacterAreIgnored) {
  frmCanvas engine;
  render(engine, "I");
  const int32_t count = engine.line_count();
  engine.Glyph_AddLine(engine.session() - 1, 0, 0, 100, 100);
  EXPECT_EQ(engine.line_count(), count);
  engine.Glyph_AddLine(engine.session(), 0, 0, 100, 100);
  EXPECT_EQ(engine.line_count(), count + 1);
}

TEST(TextEngine, TheThousandAndFirstSegmentGrowsTheList) {
  frmCanvas engine;
  render(engine, "I");
  const int32_t s = engine.session();
  while (engine.line_count() < 1000) engine.Glyph_AddLine(s, 0, 0, 1, 1);
  EXPECT_EQ(engine.line_slots(), 1001u);
  engine.Glyph_AddLine(s, 0, 0, 1, 1);
  EXPECT_EQ(engine.line_slots(), 2001u);
  EXPECT_EQ(engine.line_count(), 1001);
}

// The angle about the centre of a character's first vertex.
std::vector<double> character_angles(frmCanvas& engine, const std::string& text, double cx, double cy) {
  std::vector<double> out;
  const auto lines = lines_of(engine);
  // Each "I" of DejaVu Sans is one closed contour of four lines.
  for (size_t i = 0; i < lines.size(); i += 4) out.push_back(std::atan2(lines[i].y0 - cy, lines[i].x0 - cx));
  EXPECT_EQ(out.size(), text.size());
  return out;
}

TEST(TextEngine, CurvedTextBendsClockwiseForAPositiveRadiusAndCounterClockwiseForANegativeOne) {
  for (double radius : {2.0, -2.0}) {
    frmCanvas engine;
    engraving_test::Settings s;
    s.curvature = radius;
    render(engine, "IIIII", s);
    // The centre lies one radius to the right of the writing direction for
    // a positive radius: below the start, (0, -2); above it, (0, 2), for a
    // negative one.
    const double cy = -radius;
    const auto angles = character_angles(engine, "IIIII", 0, cy);
    for (size_t i = 1; i < angles.size(); ++i) {
      if (radius > 0)
        EXPECT_LT(angles[i], angles[i - 1]) << "clockwise";
      else
        EXPECT_GT(angles[i], angles[i - 1]) << "counter-clockwise";
    }
    // Every character stands on the circle: its lowest point is about one
    // radius from the centre.
    const auto lines = lines_of(engine);
    for (size_t i = 0; i < lines.size(); i += 4) {
      double nearest = 1e9;
      for (size_t k = i; k < i + 4; ++k) nearest = std::min(nearest, std::hypot(lines[k].x0, lines[k].y0 - cy));
      // Upright on the circle for a positive radius, hanging inside it
      // (towards the centre) for a negative one.
      EXPECT_NEAR(nearest, radius > 0 ? 2.0 : 2.0 - 0.364, 0.01);
    }
  }
}

TEST(TextEngine, LaterLinesOfCurvedTextMoveTowardsTheCentreForAPositiveRadius) {
  frmCanvas engine;
  engraving_test::Settings s;
  s.curvature = 3;
  render(engine, "I\nI", s);
  const auto lines = lines_of(engine);
  ASSERT_EQ(lines.size(), 8u);
  auto distance = [&](size_t i) { return std::hypot(lines[i].x0, lines[i].y0 + 3); };
  EXPECT_NEAR(distance(0) - distance(4), kLineHeight, 0.01);
}

TEST(TextEngine, StraightTextFrameIsDrawnOnTheCanvasAroundTheText) {
  frmCanvas engine;
  render(engine, "HI");
  const engraving::Glyph& g = *engine.Glyph;
  platform::MemoryDC* dc = engine.DC();
  // Base line from the reference point to the text's width, on the row of
  // the reference point.
  const int ox = static_cast<int>(g.OriginX), oy = static_cast<int>(g.OriginY);
  EXPECT_EQ(ox, 2048);
  EXPECT_EQ(oy, 1536);
  const int w = static_cast<int>(std::nearbyint(g.PixelScaleX * engine.LinearWidth));
  for (int x = ox; x <= ox + w; ++x) EXPECT_EQ(dc->pixel(x, oy), 0xFFFFFFu) << x;
  // The box's top: one font height above.
  const int top = static_cast<int>(std::nearbyint(g.PixelScaleY * engine.text_height() + oy));
  EXPECT_LT(top, oy);
  for (int x = ox; x <= ox + w; ++x) EXPECT_EQ(dc->pixel(x, top), 0xFFFFFFu) << x;
  // The preview covers the ink: as wide as the frame, as deep as the text.
  EXPECT_EQ(engine.PixelWidth(), ox + w + 1);
  EXPECT_GT(engine.PixelHeight(), oy);
}

TEST(TextEngine, FrameProcedures) {
  EXPECT_FLOAT_EQ(frmCanvas::ArcTan(0, 0), 3 * 3.1415927f / 2);
  EXPECT_FLOAT_EQ(frmCanvas::ArcTan(1, 0), 3.1415927f / 2);
  EXPECT_NEAR(frmCanvas::ArcTan(-1, -1), 5 * M_PI / 4, 1e-6);
  EXPECT_NEAR(frmCanvas::ArcTan(1, 1), M_PI / 4, 1e-12);
  frmCanvas::LayoutArray a{{1, 0}};
  frmCanvas::RotateArray(a, 0, 0, M_PI / 2);
  EXPECT_NEAR(a[0][0], 0, 1e-12);
  EXPECT_NEAR(a[0][1], 1, 1e-12);
  frmCanvas::OffsetArray(a, 2, -3);
  EXPECT_NEAR(a[0][0], 2, 1e-12);
  EXPECT_NEAR(a[0][1], -2, 1e-12);
}

TEST(TextEngine, PixelSizeIsTheCanvasSizeBeforeAnythingIsDrawn) {
  frmCanvas engine;
  engine.Clear();
  EXPECT_EQ(engine.PixelWidth(), 4096);
  EXPECT_EQ(engine.PixelHeight(), 3072);
}

// A user interface whose event processing takes a second each time.
class SlowUi : public support::ScriptedUi {
 public:
  double t = 0;
  void process_events() override { support::set_run_time(t += 1); }
};

TEST(TextEngine, WaitingForAnEngineThatGetsNoAnswerEndsAfterFiveSeconds) {
  SlowUi ui;
  support::set_ui(&ui);
  frmCanvas engine;
  engine.Clear();
  engine.DrawTextEx(false, "AB", 0.02, "DejaVu Sans", false, false, 36, 0, false, false, 0, 0, 0, 0, 100, -100);
  // The glyph component was dropped: the character's answer never comes.
  engine.Glyph.reset();
  EXPECT_EQ(engine.state(), 3);
  engine.DrawTextWaitAll();
  EXPECT_EQ(engine.state(), 0);
  EXPECT_GE(ui.t, 5.0);
  EXPECT_LE(ui.t, 7.0);
  support::set_ui(&testing_support::ui());
  // With nothing running the wait returns at once.
  engine.DrawTextWaitAll();
}

TEST(TextEngine, AbortDropsTheRenderingWithoutItsDoneEvent) {
  frmCanvas engine;
  int done = 0;
  engine.DrawTextDone = [&](bool) { ++done; };
  engine.Clear();
  engine.DrawTextEx(false, "ABC", 0.02, "DejaVu Sans", false, false, 36, 0, false, false, 0, 0, 0, 0, 100, -100);
  engine.Abort();
  support::run_posted_events();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine.state(), 0);
  EXPECT_FALSE(engine.GetLines(0, 0).has_value());
  EXPECT_EQ(engine.Glyph, nullptr);
}

TEST(TextEngine, AFontSizeOfZeroIsRefusedWithAMessage) {
  frmCanvas engine;
  engine.Clear();
  try {
    engine.DrawTextEx(true, "A", 0.02, "DejaVu Sans", false, false, 0, 0, false, false, 0, 0, 0, 0, 100, -100);
    FAIL() << "a size of 0 must not render";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Description, "The font size must be greater than 0.");
    EXPECT_TRUE(HuntERR31::IsAppError(e.Number));
  }
  EXPECT_EQ(engine.state(), 0) << "nobody waits for a rendering that failed";
  EXPECT_FALSE(engine.GetLines(0, 0).has_value());
}

}  // namespace

namespace {

// The engine given settings the Text window refuses, anyway: a tracking
// that carries the pen past its whole-number range is refused with a
// message (never a position wrapped round to put the next letter
// anywhere), and a size so large that the preview's pixels lie far beyond
// any bitmap still renders: the preview is cut, the lines keep their scale.
TEST(TextEngine, APenCarriedBeyondItsRangeIsRefusedWithAMessage) {
  for (const double tracking : {1e7, -1e7}) {
    SCOPED_TRACE(tracking);
    frmCanvas engine;
    engine.Clear();
    try {
      engine.DrawTextEx(true, "AB", 0.02, "DejaVu Sans", false, false, 36, tracking, false, false, 0, 0, 0, 0, 100,
                        -100);
      FAIL() << "a pen 3.6e9 units on cannot be handed on";
    } catch (const support::VbError& e) {
      EXPECT_EQ(e.Description,
                "The text runs beyond the reach of the pen: the extra tracking is too large for the font size.");
      EXPECT_TRUE(HuntERR31::IsAppError(e.Number));
    }
    EXPECT_EQ(engine.state(), 0);
  }
}

TEST(TextEngine, AHugeSizeRendersWithItsPreviewCut) {
  frmCanvas engine;
  engraving_test::Settings s;
  s.size = 1e11;
  engraving_test::render(engine, "I", s);
  EXPECT_EQ(engine.state(), 0);
  const auto lines = engraving_test::lines_of(engine);
  ASSERT_FALSE(lines.empty());
  // The same letter at size 36, scaled by 1e11 / 36, within single precision.
  frmCanvas small;
  engraving_test::render(small, "I");
  const auto reference = engraving_test::lines_of(small);
  ASSERT_EQ(lines.size(), reference.size());
  const double k = 1e11 / 36;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(lines[i].x0, reference[i].x0 * k, 1e-5 * k) << i;
    EXPECT_NEAR(lines[i].y1, reference[i].y1 * k, 1e-5 * k) << i;
  }
}

}  // namespace
