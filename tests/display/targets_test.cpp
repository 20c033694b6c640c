/*
 * Checks the two drawing targets, the screen and the print preview page, through the text lines
 * that their drawing calls leave behind. Screen tests collect those lines with take(), while page
 * tests read the ops list of a FakePage. Both targets accept user coordinates, so the expected
 * strings also pin down unit conversion, default arguments and the error numbers raised for
 * refused values.
 */
#include <gmock/gmock.h>

#include "display/draw.h"
#include "display_fixture.h"
#include "support/errors.h"

using namespace display_test;
using ::testing::ElementsAre;

namespace {

// Returns a copy of the VbError that f throws, or a default-constructed one if f returns normally.
// Other exception types pass through and fail the test.
template <class F>
support::VbError error_of(F&& f) {
  try {
    f();
  } catch (const support::VbError& e) {
    return e;
  }
  return {};
}

}  // namespace

TEST_F(DisplayTest, TraceLineDrawsLineBoxOrFilledBoxAndRefusesOtherStyles) {
  screen().TraceLine(1, 2, 3, 4);
  screen().TraceLine(1, 2, 3, 4, 255, 1);
  screen().TraceLine(1, 2, 3, 4, 255, 2);
  // Style 3 is refused before anything is drawn: the list below holds only the first three calls.
  auto err = error_of([&] { screen().TraceLine(1, 2, 3, 4, 255, 3); });
  EXPECT_EQ(err.Number, 5);
  EXPECT_EQ(err.Source, "PictureBoxProxy");
  EXPECT_THAT(take(), ElementsAre("Line 1 2 3 4 c=0 m=13 s=0", "Box 1 2 3 4 c=255 m=13 s=0",
                                  "BoxF 1 2 3 4 c=255 m=13 s=0"));
}

TEST_F(DisplayTest, TraceCirclePassesOptionalArgumentsOnlyAsAPrefix) {
  screen().TraceCircle(1, 1, 0.5f, std::nullopt, 1.0f, 2.0f);  // angles without colour: full circle
  screen().TraceCircle(1, 1, 0.5f, 255);
  screen().TraceCircle(1, 1, 0.5f, 255, 5.5f, 1.0f);  // counter-clockwise through 0
  screen().TraceCircle(1, 1, 0.5f, 255, 1.0f);        // no end: up to a full turn
  EXPECT_THAT(take(), ElementsAre("Circle 1 1 0.5 c=0 m=13 s=0", "Circle 1 1 0.5 c=255 m=13 s=0",
                                  "Arc 1 1 0.5 5.5 1 c=255 m=13 s=0", "Arc 1 1 0.5 1 6.2831855 c=255 m=13 s=0"));
}

TEST_F(DisplayTest, ScreenScaleRules) {
  EXPECT_EQ(screen().ScaleMode(), 0);
  EXPECT_FLOAT_EQ(screen().ScaleHeight(), -5);
  // A zero height or width is ignored and the old value stays, whereas zero is accepted as a top.
  screen().SetScaleHeight(0);
  EXPECT_FLOAT_EQ(screen().ScaleHeight(), -5);
  screen().SetScaleWidth(0);
  EXPECT_FLOAT_EQ(screen().ScaleWidth(), 10);
  screen().SetScaleTop(0);
  EXPECT_FLOAT_EQ(screen().ScaleTop(), 0);
  screen().SetScaleTop(5);
  // 100 pixels per unit; a downward user length is a positive pixel count.
  EXPECT_FLOAT_EQ(screen().ScaleX(2, 3, 0), 0.02f);
  EXPECT_FLOAT_EQ(screen().ScaleX(1.5f, 0, 3), 150);
  EXPECT_FLOAT_EQ(screen().ScaleY(-1, 0, 3), 100);
  EXPECT_FLOAT_EQ(screen().ScaleY(5, 3, 0), -0.05f);
  // 40000 exceeds the 16-bit maximum of 32767, so the call overflows and the mode keeps its value.
  EXPECT_EQ(error_of([&] { screen().SetDrawMode(40000); }).Number, 6);
  EXPECT_EQ(screen().DrawMode(), 13);
}

TEST_F(DisplayTest, PageMapsUserPointsWithOneFactorForBothAxes) {
  FakePage page;
  display::PrintPreviewProxy target(page);
  target.SetScaleLeft(0);
  target.SetScaleTop(10);
  target.SetScaleWidth(10);
  target.SetScaleHeight(-999);  // does not enter the mapping
  // The factor is 8000 / 10 = 800 page units per user unit. X gives 250 + 5 * 800 = 4250; Y counts
  // down from the top, 300 + (10 - 5) * 800 = 4300.
  EXPECT_EQ(target.PageX(5), 4250);
  EXPECT_EQ(target.PageY(5), 4300);
  EXPECT_FLOAT_EQ(target.Width(), 8000);
  EXPECT_FLOAT_EQ(target.Height(), 10400);

  target.TraceLine(0, 10, 10, 0);
  target.TraceLine(0, 10, 10, 0, 255, 2);
  target.TraceCircle(5, 5, 1.5f);
  target.TraceCircle(5, 5, 1.5f, 255, 1.0f, 2.0f, 1.0f);
  // Without a colour the angles are dropped too, leaving a full circle.
  target.TraceCircle(5, 5, 1.5f, std::nullopt, 1.0f, 2.0f);
  EXPECT_THAT(page.ops, ElementsAre("Line 250 300 8250 8300 c=77", "Line 250 300 8250 8300 c=255 style=2",
                                    "Circle 4250 4300 r=1200", "Circle 4250 4300 r=1200 c=255 start end aspect",
                                    "Circle 4250 4300 r=1200"));
  EXPECT_EQ(error_of([&] { target.TraceLine(0, 0, 1, 1, 0, 4); }).Source, "PrintPreviewProxy");
  // Beyond 16 bits on the page: overflow.
  EXPECT_EQ(error_of([&] { target.TraceLine(0, 0, 1000, 0); }).Number, 6);
  // The width divides in the factor, so zero raises error 11, division by zero.
  target.SetScaleWidth(0);
  EXPECT_EQ(error_of([&] { target.TraceLine(0, 0, 1, 1); }).Number, 11);
}

TEST_F(DisplayTest, PageRoundsHalvesToEvenAndDefersPenStateToTheScreen) {
  FakePage page;
  page.width = 1000 + 2 * 250;  // W = 1000
  display::PrintPreviewProxy target(page);
  target.SetScaleWidth(1000);  // one page unit per user unit
  // Both values are needed: rounding halves up would give 251 here, and rounding them down would
  // give 251 on the next line.
  EXPECT_EQ(target.PageX(0.5f), 250);  // 250.5 -> 250
  EXPECT_EQ(target.PageX(1.5f), 252);  // 251.5 -> 252
  screen().SetDrawMode(10);
  // Setting the mode on the page has no effect on what is read back, which is the screen's 10.
  target.SetDrawMode(13);
  EXPECT_EQ(target.DrawMode(), 10);
  EXPECT_EQ(target.ScaleMode(), 0);
  EXPECT_FLOAT_EQ(target.ScaleX(2, 3, 0), 0.02f);  // the screen's conversion
  target.PreviewBMP("/tmp/x.bmp");
  EXPECT_EQ(page.ops.back(), "Picture /tmp/x.bmp 0 0");
}
