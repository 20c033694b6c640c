// The visual grid as the real main window draws it on the sample plate at
// the views that used to hang the program: after 40 clicks of Zoom Out
// (the full and the staged redraw, and the print preview of the picture),
// and with a Visual Grid of 0.000001 set in Grid Setup.  Each redraws at
// once, and the picture shows the grid at a coarser step (a 1, 2 or 5
// times a power of ten multiple of the spacing), its lines evenly spread
// and never nearer each other than 8 pixels.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "display/view.h"
#include "editing/gui/dlgSetGrids.h"
#include "window_fixture.h"

namespace {

using namespace display_window_test;

// The columns (or rows) of the picture that hold a line of the grid: at
// least an eighth of their pixels in the grid colour (an entity drawn
// along a line hides part of it; the lines across add a few pixels to each).
std::vector<int> grid_lines(const QImage& img, QRgb grid, bool columns) {
  const int n = columns ? img.width() : img.height(), along = columns ? img.height() : img.width();
  std::vector<int> at;
  for (int i = 0; i < n; ++i) {
    int inked = 0;
    for (int j = 0; j < along; ++j)
      inked += ((columns ? img.pixel(i, j) : img.pixel(j, i)) & 0xffffff) == (grid & 0xffffff);
    if (inked * 8 >= along) at.push_back(i);
  }
  return at;
}

// True when k is 1, 2 or 5 times a power of ten, within 2 %.
bool one_two_five(double k) {
  const double n = std::floor(std::log10(k));
  for (double decade : {std::pow(10.0, n - 1), std::pow(10.0, n), std::pow(10.0, n + 1)})
    for (double m : {1.0, 2.0, 5.0})
      if (std::fabs(k / (m * decade) - 1) < 0.02) return true;
  return false;
}

class GridWindowTest : public ViewWindowTest {
 protected:
  // The grid's lines across and down the picture are evenly spread at
  // least 8 pixels apart (a line hidden by the drawing leaves a gap of two
  // steps), at a step that is the spacing times 1, 2 or 5 times a power of
  // ten; returns that step in drawing units.
  double expect_coarse_grid(const char* where) {
    const QImage shown = image();
    const QRgb grid = rgb_of(document::settings().gridcolor);
    const double pixels_per_unit = std::fabs(picture().ScaleX(1, display::kScaleUser, display::kScalePixels));
    double step = 0;
    for (bool columns : {true, false}) {
      const std::vector<int> lines = grid_lines(shown, grid, columns);
      EXPECT_GE(lines.size(), 5u) << where << ": the grid is drawn";
      if (lines.size() < 2) return 0;
      int gap = lines[1] - lines[0];
      for (size_t k = 1; k < lines.size(); ++k) gap = std::min(gap, lines[k] - lines[k - 1]);
      EXPECT_GE(gap, 8) << where;
      int steps = 0;
      for (size_t k = 1; k < lines.size(); ++k) {
        const int d = lines[k] - lines[k - 1];
        const int n = static_cast<int>(std::lround(double(d) / gap));
        EXPECT_NEAR(d, n * gap, n + 1) << where << " at " << lines[k];
        steps += n;
      }
      // The step measured over the whole run of lines.
      step = (lines.back() - lines.front()) / double(steps) / pixels_per_unit;
      const double multiple = step / document::settings().visualgrid;
      EXPECT_TRUE(one_two_five(multiple)) << where << ": every " << multiple << "th line";
    }
    return step;
  }
};

TEST_F(GridWindowTest, FortyClicksOfZoomOutRedrawAtOnceWithTheGridEightPixelsOrMoreApart) {
  open_plate();
  auto& s = document::settings();
  ASSERT_NE(s.visualgridf, 0);
  ASSERT_EQ(s.visualgrid, 0.5f);
  EXPECT_NEAR(expect_coarse_grid("full view"), 0.5, 0.01) << "the plate's own grid as set";

  const int redraws = display::main_fields().screen_redraws;
  for (int k = 0; k < 40; ++k) click("miZoomOut");
  EXPECT_EQ(display::main_fields().screen_redraws - redraws, 40) << "each click redrew";
  EXPECT_EQ(s.viewsize / s.fullviewsize, 0x1p40f);
  click("miReDraw");
  expect_coarse_grid("zoomed out 40 times");
  // The staged redraw (the window's layout changed, the view kept) draws
  // the same grid, and the print preview shows the picture.
  Tesk37_A::full_view(-1);
  settle();
  EXPECT_EQ(s.viewsize / s.fullviewsize, 0x1p40f);
  expect_coarse_grid("zoomed out 40 times, staged");
  bool previewed = false;
  when_modal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
    previewed = true;
    preview->reject();
  });
  click("miPrintPreview");
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(ui().reports.empty());

  // And back: the plate's own grid again.
  click("miFullView");
  settle();
  EXPECT_NEAR(expect_coarse_grid("back at the full view"), 0.5, 0.01);
}

TEST_F(GridWindowTest, AVisualGridOfAMillionthSetInGridSetupIsDrawnCoarser) {
  open_plate();
  when_modal<dlgSetGrids>([](dlgSetGrids* d) {
    d->txtvgrid->setText("0.000001");
    d->cmdAccept->click();
  });
  click("miGrid/SnapSelections");
  EXPECT_EQ(document::settings().visualgrid, 0.000001f) << "the spacing is kept as set";
  expect_coarse_grid("Visual Grid 0.000001");
  click("miZoomIn");
  expect_coarse_grid("Visual Grid 0.000001, zoomed in");
  EXPECT_TRUE(ui().reports.empty());
}

}  // namespace
