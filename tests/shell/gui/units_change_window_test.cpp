// Options > Drawing Title Block in the real main window, inch to mm on the
// shipped sample plate with its paths: the paths go with the drawing, the
// program written afterwards is a millimetre program of the same part, and
// Place One Path Segment then offsets by the 1/4 end mill's radius in
// millimetres.
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "common/placing.h"
#include "display/targets.h"
#include "document/settings.h"
#include "document/title_block.h"
#include "editing/pending.h"
#include "model/tables.h"
#include "shell/dlg_title_block.h"
#include "common/programs_shown.h"
#include "shell/gui/shell_fixture.h"

namespace {

class UnitsChangeWindowTest : public testing_support::ProgramsShown<shell_test::ShellFixture> {
 protected:
  std::string program() {
    return program_made([this] { use_tool("miMakeCNCFile"); });
  }
  static bool has_line(const std::string& text, const std::string& line) {
    return text.find("\r\n" + line + "\r\n") != std::string::npos;
  }
};

TEST_F(UnitsChangeWindowTest, InchToMillimetreTakesThePathsAndTheToolsAlong) {
  start_on_sample_plate();
  auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 28);
  // The plate's first path element: (0, -0.125) to (4, -0.125) at -0.125,
  // feed 8.
  ASSERT_EQ(t.psy0[1], -0.125f);
  const std::string inch = program();
  EXPECT_TRUE(has_line(inch, "G70"));
  EXPECT_TRUE(has_line(inch, "G01 X4.0 F80"));

  shell_test::when_modal<dlgTitleBlock>([](dlgTitleBlock* d) {
    d->optMM->click();
    d->cmdAccept->click();
  });
  use_tool("miDrawingTitleBlock");
  const auto& s = document::settings();
  ASSERT_EQ(s.unitsofmeasure, "M");
  EXPECT_EQ(t.x1[1], 101.6f);  // the plate's bottom edge, 4 in
  EXPECT_EQ(t.psx1[1], 101.6f);
  EXPECT_EQ(t.psy0[1], -3.175f);
  EXPECT_EQ(t.psz[1], -3.175f);
  EXPECT_EQ(t.psfeed[1], 203.2f);
  // Nothing to take back: Undo would write inches into the millimetre
  // drawing.
  EXPECT_FALSE(tool("miUndo")->isEnabled());
  EXPECT_FALSE(tool("miRedo")->isEnabled());

  const std::string mm = program();
  EXPECT_TRUE(has_line(mm, "G71"));
  EXPECT_TRUE(has_line(mm, "G00 X0.0 Y-3.175"));
  EXPECT_TRUE(has_line(mm, "G01 X101.6 F2032"));
  EXPECT_TRUE(has_line(mm, ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 6.35"));

  // A new path along the plate's bottom edge, below it, with the 1/4 end
  // mill (as the tool chest chooses it).
  model::tools().selectedtool = 0;
  auto& m = document::settings();
  m.finishpasses = 1;
  const int before = t.pathcount;
  testing_support::place_one_by_three_clicks(
      [this] { use_tool("miPlaceOnePathSegment"); },
      [](float x, float y) {
        editing::main_fields().cursorx = x;
        editing::main_fields().cursory = y;
        frmMain::hand_off_click(display::ScreenProxy());
      },
      [this] { return panel(2); }, {1, 1}, {50, 1}, {50, -25});
  ASSERT_GT(t.pathcount, before);
  EXPECT_EQ(t.psy0[before + 1], -3.175f);
  EXPECT_EQ(t.psy1[before + 1], -3.175f);
  EXPECT_EQ(t.psx1[before + 1], 101.6f);
}

// A drawing reaching 40,000 in (1,016,000 mm) cannot be millimetres: the
// user is told, and the units, the stock and the drawing stay as they were.
TEST_F(UnitsChangeWindowTest, AChangeThatWouldLeaveTheDrawingsRangeIsRefused) {
  start_on_sample_plate();
  auto& t = model::tables();
  t.x1[1] = 40000;
  const auto& s = document::settings();
  const document::TitleBlock before = s;
  shell_test::when_modal<dlgTitleBlock>([](dlgTitleBlock* d) {
    d->optMM->click();
    d->txtDrawingTitle->setText("Renamed");
    d->cmdAccept->click();
  });
  use_tool("miDrawingTitleBlock");
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].title, "Drawing Title Block");
  EXPECT_EQ(ui().boxes[0].text,
            "Changing the units would put a coordinate, depth or distance outside the range a drawing holds "
            "(-1000000 to 1000000): nothing was changed.");
  EXPECT_TRUE(static_cast<const document::TitleBlock&>(s) == before);
  EXPECT_EQ(s.numformat, "##0.00000");
  EXPECT_EQ(t.x1[1], 40000.0f);
  EXPECT_EQ(t.psy0[1], -0.125f);
  EXPECT_EQ(s.finaldepth, 0.25f);  // as the plate holds it
}

}  // namespace
