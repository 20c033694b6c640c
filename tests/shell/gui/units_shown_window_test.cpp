// Every way the open drawing is taken into other units, in the real main
// window: the picture, the status bar and the click mapping follow at
// once, as the title block's change of units has them follow.  Once
// Options > Revert to Saved Defaults converted an inch drawing to the
// millimetre default setup and left the picture as it was: the part drawn
// at its inch size, "Z: -0.2500" in the status bar, and a machine cycle
// clicked onto a hole's centre as drawn written at X0.7486 Y0.7527, 25.4
// times off the hole at X19.05 Y19.05.
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "cnc/make_cnc.h"
#include "common/programs_shown.h"
#include "common/modal.h"
#include "document/commands.h"
#include "display/draw.h"
#include "document/settings.h"
#include "editing/gui/mouse_fixture.h"
#include "model/tables.h"
#include "shell/dlg_title_block.h"
#include "support/clock.h"

namespace {

using support::MsgResult;
using testing_support::when_modal;

// A rectangle of pixels, inclusive.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  QPointF centre() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }
};

// The pixels of `colour` in the image, in pieces that touch (also at a
// corner), each as its box: what the picture shows in that colour.
std::vector<PixelBox> pieces_of(const QImage& image, QRgb colour) {
  const int w = image.width(), h = image.height();
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  std::vector<PixelBox> pieces;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[y0 * w + x0] || (image.pixel(x0, y0) & 0xffffff) != (colour & 0xffffff)) continue;
      PixelBox box{x0, y0, x0, y0};
      std::vector<QPoint> todo{{x0, y0}};
      seen[y0 * w + x0] = 1;
      while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        box.left = std::min(box.left, p.x());
        box.right = std::max(box.right, p.x());
        box.top = std::min(box.top, p.y());
        box.bottom = std::max(box.bottom, p.y());
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x() + dx, y = p.y() + dy;
            if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x]) continue;
            if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) continue;
            seen[y * w + x] = 1;
            todo.push_back({x, y});
          }
      }
      pieces.push_back(box);
    }
  return pieces;
}

// Where the picture shows the circle drawn in the draw colour: the centre
// of the tallest piece of that colour (the origin mark and the axis
// letters are small).  Only its top, bottom and left side are taken: the
// end mark of the circle's start sits on its right side.
std::optional<QPointF> circle_centre_as_drawn(const QImage& image, QRgb draw_colour) {
  std::optional<PixelBox> circle;
  for (const PixelBox& b : pieces_of(image, draw_colour))
    if (!circle || b.bottom - b.top > circle->bottom - circle->top) circle = b;
  if (!circle || circle->bottom - circle->top < 10) return std::nullopt;
  const double radius = (circle->bottom - circle->top) / 2.0;
  return QPointF(circle->left + radius, circle->top + radius);
}

// The pixel colour a working colour of the settings is drawn in (a
// palette number or a colour value, red in the low byte).
QRgb shown(int32_t colour) {
  const int32_t c = Utilities::ColorValue(colour);
  return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// The stock as the picture shows it: the widest piece of its colour (the
// stock is filled with it; the axis letters' smoothed edges may hold a
// pixel or two of it too).
PixelBox stock_as_drawn(const QImage& image, QRgb stock_colour) {
  PixelBox stock;
  for (const PixelBox& b : pieces_of(image, stock_colour))
    if (b.width() > stock.width()) stock = b;
  return stock;
}

class UnitsShownWindowTest : public testing_support::ProgramsShown<mouse_test::MouseWindowTest> {
 protected:

  void answer_no_if_changed() {
    if (frmMain::drawing_changed()) ui().answers.push_back(MsgResult::No);  // "Drawing not saved! Save now?"
  }
  // Options > Drawing Title Block with the other units, Accept.
  void change_units(bool to_mm) {
    when_modal<dlgTitleBlock>([to_mm](dlgTitleBlock* d) {
      (to_mm ? d->optMM : d->optInch)->click();
      d->cmdAccept->click();
    });
    tool("miDrawingTitleBlock");
  }
  void load_setup(const std::string& name) {
    answer_no_if_changed();
    ui().file_answers.push_back(prog_ + name);
    tool("miLoadSetup");
  }
  void open(const std::string& name) {
    answer_no_if_changed();
    ui().file_answers.push_back(prog_ + "CNC/" + name);
    tool("miOpen");
    ASSERT_EQ(document::settings().currentfile, name);
  }
  void snap_on() {
    if (!w().abMain().tool("CGrid")->isChecked()) tool("CGrid");
  }

  // The shipped setup in millimetres made the default (metric.msu, named
  // by tesk.def), the shipped inch setup loaded again, and HOLE.CDM: an
  // inch drawing of one circle of radius 0.25 about (0.75, 0.75), drawn
  // with the mouse on the 1/16 in cursor grid and saved.
  void start_with_the_inch_hole_and_a_millimetre_default() {
    start_empty();
    change_units(true);
    ASSERT_EQ(document::settings().unitsofmeasure, "M");
    ui().file_answers.push_back(prog_ + "metric.msu");
    tool("miSaveSetupAs");
    tool("miSaveAsDefault");
    ASSERT_EQ(testing_support::read_file(prog_ + "tesk.def"), "1.0\r\nmetric.msu\r\n");
    load_setup("standard.msu");
    ASSERT_EQ(document::settings().unitsofmeasure, "I");
    snap_on();
    tool("miCircleC+1P");
    click(0.75f, 0.75f, Qt::RightButton);  // the centre, by the marker
    click(1.0f, 0.75f);
    const auto& t = model::tables();
    ASSERT_EQ(t.segcount, 1);
    ASSERT_EQ(t.xc[1], 0.75f);
    ASSERT_EQ(t.yc[1], 0.75f);
    ASSERT_EQ(t.x0[1], 1.0f);
    ui().file_answers.push_back(prog_ + "CNC/HOLE.CDM");
    tool("miSaveAs");
    ASSERT_EQ(document::settings().currentfile, "HOLE.CDM");
    tool("miNew");
    ui().boxes.clear();
  }

  // CAM > Add Machine Cycle, G81 (the setup's first cycle) chosen, and a
  // click with the mouse where the picture shows the circle's centre,
  // on the cursor grid; where the cycle was placed.
  std::optional<QPointF> drill_the_hole_as_drawn() {
    const auto centre = circle_centre_as_drawn(image(), shown(document::settings().drawcolor));
    if (!centre) {
      ADD_FAILURE() << "no circle on the picture";
      return std::nullopt;
    }
    snap_on();
    when_modal<QDialog>([](QDialog* d) {
      auto* list = d->findChild<QListWidget*>("List1");
      ASSERT_NE(list, nullptr);
      list->setCurrentRow(0);
      d->findChild<QPushButton*>("cmdAccept")->click();
    });
    tool("miAddMachineCycle");
    const QPoint at = centre->toPoint();
    press_px(at);
    move_px(at);
    release_px(at);
    settle();
    const auto& t = model::tables();
    if (t.pathcount < 1 || t.pstype[t.pathcount] != 81) {
      ADD_FAILURE() << "no G81 placed";
      return std::nullopt;
    }
    return QPointF(t.psx0[t.pathcount], t.psy0[t.pathcount]);
  }

  // The stock as the picture shows it, mapped back through the picture's
  // mapping: where a click on its corners lands.  It is the stock in the
  // drawing's units, to within a pixel.
  void expect_stock_shown_in_units() {
    const auto& s = document::settings();
    const PixelBox stock = stock_as_drawn(image(), shown(s.stockcolor));
    ASSERT_FALSE(stock.empty()) << "no stock on the picture";
    const float px = unit();
    EXPECT_NEAR(picture().UserX(stock.left), 0, 1.5 * px);
    EXPECT_NEAR(picture().UserX(stock.right), s.partdimx, 1.5 * px);
    EXPECT_NEAR(picture().UserY(stock.bottom), 0, 1.5 * px);
    EXPECT_NEAR(picture().UserY(stock.top), s.partdimy, 1.5 * px);
  }

  std::string panel_text(int n) { return w().panel(n)->text().toStdString(); }
};

// The inch hole under the millimetre default setup: Options > Revert to
// Saved Defaults, OK, takes it into millimetres and shows it so at once:
// the status bar's depth and cursor in millimetres, the picture refitted
// to the stock in millimetres, and CAM > Add Machine Cycle clicked on the
// circle's centre as the picture shows it drills the hole at 0.75 in =
// 19.05 mm, snapped onto the 1/16 in (1.5875 mm) grid.  The program
// writes it with the setup's G81 depth 0.25 in (Z6.35) and feed 5 in/min
// (127 mm/min, written in tenths: F1270).
TEST_F(UnitsShownWindowTest, RevertToSavedDefaultsShowsTheDrawingItConvertedAndAClickLandsOnIt) {
  ASSERT_NO_FATAL_FAILURE(start_with_the_inch_hole_and_a_millimetre_default());
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  ASSERT_NO_FATAL_FAILURE(open("HOLE.CDM"));
  EXPECT_EQ(panel_text(5), "Z: -0.2500");
  // The cursor read-out on the circle's start, in inches.
  move(1.0f, 0.75f);
  ASSERT_EQ(panel_text(3), "X: 1.0000");

  ui().answers.push_back(MsgResult::OK);  // "Changes will be lost! Load defaults from disk now?"
  tool("miReverttoSavedDefaults");
  const auto& s = document::settings();
  ASSERT_EQ(s.unitsofmeasure, "M");
  ASSERT_FLOAT_EQ(model::tables().xc[1], 19.05f);
  EXPECT_EQ(panel_text(5), "Z: -6.3500");
  EXPECT_EQ(panel_text(3), "X: 25.4000") << "the same point of the part";
  EXPECT_EQ(panel_text(4), "Y: 19.0500");
  ASSERT_NO_FATAL_FAILURE(expect_stock_shown_in_units());
  keep_window_picture("reverted_to_the_millimetre_default");

  const auto hole = drill_the_hole_as_drawn();
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->x(), 19.05f);
  EXPECT_EQ(hole->y(), 19.05f);
  EXPECT_EQ(panel_text(3), "X: 19.0500");
  EXPECT_EQ(panel_text(4), "Y: 19.0500");

  ui().answers.push_back(MsgResult::Yes);  // "Drawing not saved! Save now?"
  const std::string program = program_made([this] { tool("miMakeCNCFile"); });
  const std::vector<std::string> lines = cnc_test::program_lines(program);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "G71"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "G81 X19.05 Y19.05 Z6.35 F1270"), lines.end()) << program;
  EXPECT_TRUE(ui().reports.empty());
}

// The other ways the open drawing changes its units, each from the inch
// hole (or, for File > New, a millimetre drawing under the inch setup):
// the status bar's depth, the stock as drawn and a click on the circle as
// drawn are in the drawing's new units.  Save As Default, which keeps the
// drawing's units, keeps them shown too.
TEST_F(UnitsShownWindowTest, EveryOtherWayTheUnitsChangeShowsTheDrawingInItsNewUnits) {
  ASSERT_NO_FATAL_FAILURE(start_with_the_inch_hole_and_a_millimetre_default());
  struct Road {
    const char* what;
    std::function<void()> run;
    const char* units;
    const char* depth;  // the status bar's Z
    float hole;         // where the hole is drilled, or 0: nothing drawn
  };
  const Road roads[] = {
      {"Options > Load Setup of the millimetre setup", [this] { load_setup("metric.msu"); }, "M", "Z: -6.3500",
       19.05f},
      {"Options > Drawing Title Block, millimetres", [this] { change_units(true); }, "M", "Z: -6.3500", 19.05f},
      {"File > New after the title block's millimetres",
       [this] {
         change_units(true);
         ASSERT_EQ(document::settings().unitsofmeasure, "M");
         answer_no_if_changed();
         tool("miNew");
       },
       "I", "Z: -0.2500", 0},
      {"Options > Save As Default after the title block's millimetres",
       [this] {
         change_units(true);
         tool("miSaveAsDefault");
       },
       "M", "Z: -6.3500", 19.05f},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    ASSERT_NO_FATAL_FAILURE(load_setup("standard.msu"));
    ASSERT_NO_FATAL_FAILURE(open("HOLE.CDM"));
    ASSERT_EQ(document::settings().unitsofmeasure, "I");
    ui().boxes.clear();
    road.run();
    EXPECT_TRUE(ui().reports.empty());
    EXPECT_EQ(document::settings().unitsofmeasure, road.units);
    EXPECT_EQ(panel_text(5), road.depth);
    ASSERT_NO_FATAL_FAILURE(expect_stock_shown_in_units());
    if (road.hole != 0) {
      const auto hole = drill_the_hole_as_drawn();
      ASSERT_TRUE(hole);
      EXPECT_EQ(hole->x(), road.hole);
      EXPECT_EQ(hole->y(), road.hole);
    }
  }
}

}  // namespace
