// Blinking of entities, path elements and path groups: the draws in turn,
// the pauses between them, the colour each shape is left in, and how a
// blink meets a redraw or the next blink.
#include "display/blink.h"

#include <gmock/gmock.h>

#include "common/test_support.h"
#include "display/draw.h"
#include "display/state.h"
#include "display_fixture.h"
#include "manual_blink_clock.h"
#include "model/tables.h"
#include "support/errors.h"

using namespace display_test;
using ::testing::ElementsAre;

namespace {

constexpr int kWhite = 16777215, kLightGrey = 12632256, kGreen = 32768, kDarkRed = 128;

class BlinkTest : public DisplayTest {
 protected:
  ManualBlinkClock clock;

  void SetUp() override {
    DisplayTest::SetUp();
    document::settings().backgroundcolor = 15;
  }

  // The operations of each draw: the first at once, the others one tick each.
  std::vector<std::vector<std::string>> draws() {
    std::vector<std::vector<std::string>> out{take()};
    while (clock.tick()) out.push_back(take());
    return out;
  }
  static std::string line(const std::string& coords, int colour) {
    return "Line " + coords + " c=" + std::to_string(colour) + " m=13 s=0";
  }

  void entity(int n, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc = 0, float yc = 0) {
    auto& t = model::tables();
    t.sgtype[n] = type, t.sgattr[n] = attr;
    t.x0[n] = x0, t.y0[n] = y0, t.x1[n] = x1, t.y1[n] = y1, t.xc[n] = xc, t.yc[n] = yc;
    if (t.segcount < n) t.segcount = static_cast<int16_t>(n);
  }
  void element(int n, int16_t type, int32_t attr, float x0, float y0, float x1, float y1, bool visible = true) {
    auto& t = model::tables();
    t.pstype[n] = type, t.psattr[n] = attr, t.psvisible[n] = visible ? -1 : 0;
    t.psx0[n] = x0, t.psy0[n] = y0, t.psx1[n] = x1, t.psy1[n] = y1;
    if (t.pathcount < n) t.pathcount = static_cast<int16_t>(n);
  }
};

TEST_F(BlinkTest, AnEntityBlinksTwiceAndEndsInTheHighlightWhateverItsRedrawColour) {
  entity(1, model::SEG_LINE, 30108, 1, 1, 3, 2);  // a selected verified boundary: drawn in verifiedcolor
  Utilities::DrawSegmentBlink(1, screen(), kSelect);
  const std::string at = "1 1 3 2";
  EXPECT_THAT(draws(), ElementsAre(ElementsAre(line(at, kWhite)), ElementsAre(line(at, kSelectRGB)),
                                   ElementsAre(line(at, kWhite)), ElementsAre(line(at, kSelectRGB))));
  EXPECT_THAT(clock.pauses, ElementsAre(100, 100, 100));
  EXPECT_FALSE(display::blink_running());
}

TEST_F(BlinkTest, ARectangleBlinksAsItsFourSidesAndAnUnknownTypeIsToldAndNotBlinked) {
  entity(1, model::SEG_RECT, 8, 0, 0, 2, 1);
  Utilities::DrawSegmentBlink(1, screen(), kSelect);
  auto d = draws();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_THAT(d[3], ElementsAre(line("0 0 2 0", kSelectRGB), line("2 0 2 1", kSelectRGB),
                                line("2 1 0 1", kSelectRGB), line("0 1 0 0", kSelectRGB)));

  entity(2, 4, 8, 0, 0, 2, 1);
  clock.pauses.clear();
  Utilities::DrawSegmentBlink(2, screen(), kSelect);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(clock.pauses.empty());
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Bad Entity Type error in DrawSegment");
}

TEST_F(BlinkTest, ARowOutsideTheTableIsASubscriptError) {
  entity(1, model::SEG_LINE, 8, 0, 0, 1, 1);
  for (int row : {0, 2}) {
    try {
      Utilities::DrawSegmentBlink(row, screen(), kSelect);
      FAIL() << row;
    } catch (const support::VbError& e) {
      EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
    }
  }
  EXPECT_TRUE(take().empty());
}

TEST_F(BlinkTest, AnArcBlinksWithTheCopyPenAndTheScreenKeepsItsPen) {
  entity(1, model::SEG_CIRCLE, 8, 3, 1, 3, 1, 2, 1);
  screen().SetDrawMode(display::kPenNotXor);
  Utilities::DrawSegmentBlink(1, screen(), kSelect);
  for (const auto& d : draws()) {
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(parse(d[0]).name, "Circle");
    EXPECT_NE(d[0].find("m=13"), std::string::npos) << d[0];
  }
  EXPECT_EQ(screen().DrawMode(), display::kPenNotXor);
}

TEST_F(BlinkTest, AHiddenPathElementBlinksAndIsLeftLightGrey) {
  element(1, model::PATH_LINE, 104, 1, 1, 4, 1, false);
  Utilities::DrawPathSegmentBlink(1, screen(), 4, 0.1f);
  const std::string at = "1 1 4 1";
  auto d = draws();
  ASSERT_EQ(d.size(), 4u);  // the grey draw follows the last highlight at once
  EXPECT_THAT(d[3], ElementsAre(line(at, kDarkRed), line(at, kLightGrey)));
  EXPECT_THAT(clock.pauses, ElementsAre(100, 100, 100));
}

TEST_F(BlinkTest, CycleCrossesFollowTheRadiusAndUnknownTypesAreTold) {
  element(1, 81, 100, 2, 3, 2, 3);
  Utilities::DrawPathSegmentBlink(1, screen(), 4, 0.5f);
  EXPECT_THAT(draws().back(), ElementsAre(line("1.5 3 2.5 3", kDarkRed), line("2 2.5 2 3.5", kDarkRed)));
  // From the editor's visibility switch: radius 0, the strokes shrink to points.
  Utilities::DrawPathSegmentBlink(1, screen(), 4, 0);
  EXPECT_THAT(draws().back(), ElementsAre(line("2 3 2 3", kDarkRed), line("2 3 2 3", kDarkRed)));
  // A G79 cycle: a cross at each end and the line between.
  element(2, 79, 100, 0, 0, 1, 0);
  Utilities::DrawPathSegmentBlink(2, screen(), 4, 0.25f);
  EXPECT_THAT(draws().back(),
              ElementsAre(line("-0.25 0 0.25 0", kDarkRed), line("0 -0.25 0 0.25", kDarkRed),
                          line("0.75 0 1.25 0", kDarkRed), line("1 -0.25 1 0.25", kDarkRed), line("0 0 1 0", kDarkRed)));

  // Every other cycle the program writes is a cross at its hole: G84 as
  // G81, and the cycles below 79 (G73).  Mended: G84 and G73 were told as
  // a bad type, in the editor at each row it walked to.
  for (const int16_t type : {84, 73, 21}) {
    element(3, type, 100, 2, 3, 2, 3);
    Utilities::DrawPathSegmentBlink(3, screen(), 4, 0.5f);
    EXPECT_THAT(draws().back(), ElementsAre(line("1.5 3 2.5 3", kDarkRed), line("2 2.5 2 3.5", kDarkRed))) << type;
  }
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  // A type that is no line, arc or cycle (a hand-edited table).
  element(3, 20, 100, 2, 3, 2, 3);
  Utilities::DrawPathSegmentBlink(3, screen(), 4, 0.5f);
  EXPECT_TRUE(take().empty());
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Bad Entity Type error in DrawPathSegmentBlink");
}

TEST_F(BlinkTest, AGroupBlinksAllItsElementsSelectedOrNotEachInItsToolsColourAndRadius) {
  auto& tools = model::tools();
  tools.toolradius[0] = 0.25f, tools.toolpathcolor[0] = 2;  // palette green
  tools.toolradius[3] = 0.5f, tools.toolpathcolor[3] = 0x123456;  // a colour value
  element(1, 81, 500, 1, 1, 1, 1);          // group 5, tool index 0
  element(2, model::PATH_LINE, 30503, 0, 2, 3, 2);  // group 5, tool index 3, selected
  element(3, model::PATH_LINE, 600, 0, 0, 9, 9);    // group 6
  element(4, 20, 500, 7, 7, 7, 7);          // no shape: left out
  element(5, model::PATH_LINE, 503, 0, 3, 3, 3, false);  // hidden
  const auto cross = [](int c) { return std::vector<std::string>{line("0.75 1 1.25 1", c), line("1 0.75 1 1.25", c)}; };
  auto pass = [&](int c0, int c3) {
    auto v = cross(c0);
    v.push_back(line("0 2 3 2", c3));
    v.push_back(line("0 3 3 3", c3));
    return v;
  };
  // The editor passes psattr \ 100, which is 305 for a selected element of group 5.
  for (int16_t asked : {5, 305}) {
    clock.pauses.clear();
    Utilities::BlinkPath(asked, screen());
    auto d = draws();
    ASSERT_EQ(d.size(), 5u) << asked;
    EXPECT_EQ(d[0], pass(kWhite, kWhite)) << asked;
    EXPECT_EQ(d[1], pass(kGreen, 0x123456)) << asked;
    EXPECT_EQ(d[2], pass(kWhite, kWhite)) << asked;
    EXPECT_EQ(d[3], pass(kGreen, 0x123456)) << asked;
    EXPECT_THAT(d[4], ElementsAre(line("0 3 3 3", kLightGrey))) << asked;
    EXPECT_THAT(clock.pauses, ElementsAre(100, 100, 100, 100)) << asked;
  }
  EXPECT_TRUE(testing_support::ui().boxes.empty());

  Utilities::BlinkPath(7, screen());  // no such group: nothing at all
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(display::blink_running());
}

TEST_F(BlinkTest, ARedrawDropsTheRestAndANewBlinkFirstCompletesTheRunningOne) {
  entity(1, model::SEG_LINE, 8, 1, 1, 3, 2);
  entity(2, model::SEG_LINE, 8, 0, 0, 1, 0);
  Utilities::DrawSegmentBlink(1, screen(), kSelect);
  EXPECT_TRUE(display::blink_running());
  frmMain::redrawscreen();
  take();
  while (clock.tick()) {
  }
  EXPECT_TRUE(take().empty());  // the fresh picture is left alone
  EXPECT_FALSE(display::blink_running());

  Utilities::DrawSegmentBlink(1, screen(), kSelect);
  take();
  Utilities::DrawSegmentBlink(2, screen(), kSelect);
  EXPECT_THAT(take(), ElementsAre(line("1 1 3 2", kSelectRGB), line("1 1 3 2", kWhite), line("1 1 3 2", kSelectRGB),
                                  line("0 0 1 0", kWhite)));
  auto rest = draws();
  ASSERT_EQ(rest.size(), 5u);
  EXPECT_TRUE(rest[1].empty());  // the first blink's waiting draw is void
  EXPECT_EQ(rest.back(), std::vector<std::string>{line("0 0 1 0", kSelectRGB)});
}

TEST_F(BlinkTest, WithoutAClockEveryDrawHappensAtOnce) {
  display::set_blink_clock(nullptr);
  entity(1, model::SEG_LINE, 8, 1, 1, 3, 2);
  Utilities::DrawSegmentBlink(1, screen(), kSelect);
  EXPECT_EQ(take().size(), 4u);
  EXPECT_FALSE(display::blink_running());
}

}  // namespace
