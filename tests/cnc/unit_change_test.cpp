// The shipped sample plate, its paths placed in inches, changed to
// millimetres as the title block changes it: the program written after the
// change cuts the same part, every length and feed 25.4 times the inch
// program's, and a path placed after the change keeps the tool's size.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "cnc_fixture.h"
#include "common/sample_plate.h"
#include "common/screen_scale.h"
#include "same_part.h"
#include "document/units.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using cnc_test::expect_same_part;
using cnc_test::program_lines;

bool has_line(const std::string& text, const std::string& line) {
  for (const auto& l : program_lines(text))
    if (l == line) return true;
  return false;
}

TEST(UnitChange, TheProgramWrittenAfterAChangeToMillimetresCutsTheSamePart) {
  const std::string dir = testing_support::home() + "/sample/";
  ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&shown](const std::string& path) { shown.push_back(path); };
  frmMain::mnuCAMMakeCNCFile_Click();
  const std::string inch = testing_support::read_file(dir + "PLATE.CNC");
  ASSERT_EQ(inch, cnc_test::golden("sample_plate.cnc"));

  // As Options > Drawing Title Block changes the units: the dialog converts
  // the stock, the command the drawing.
  auto& s = document::settings();
  s.partdimx *= 25.4f, s.partdimy *= 25.4f, s.partdimz *= 25.4f;
  s.unitsofmeasure = "M";
  s.unitfactor = document::units_factor("I", "M");
  ASSERT_TRUE(frmMain::convert());
  frmMain::set_num_formats();
  frmMain::mnuCAMMakeCNCFile_Click();
  ASSERT_EQ(shown.size(), 2u);
  // The converted drawing is not the one on disk, as after any edit.
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Drawing not saved! Save now?");
  const std::string mm = testing_support::read_file(dir + "PLATE.CNC");

  expect_same_part(inch, mm);
  // Lines worked by hand from the inch program: the stock 4 x 3 x 0.25,
  // the tools of 1/4, 1/8 and 0.201 across, the start height 1, the path
  // start (0, -0.125), the plunge rate 4 (F40), the finishing feed 8 (F80)
  // and roughing feed 10 (F100), the corner arc of radius 0.125 at (4, 0),
  // the drill cycle at (0.5, 0.5) with its feed 5 (F50).
  for (const char* line : {
           ";*  {Fixture}:  CLAMPS   {Units}:  MM  ",
           ";*  {SLENGTH}: 101.6  {SWIDTH}: 76.2  {SHEIGHT}: 6.35",
           ";*  Setup==>  {X Start}: 0.0   {Y Start}: 0.0   {Z Start}: 25.4",
           ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 6.35",
           ";*  {Tool}:  #2, 1/8 end mill 2 flute, Diameter = 3.175",
           ";*  {Tool}:  #5, #7 drill (0.201), Diameter = 5.1054",
           "G71",
           "G00 Z25.4",
           "G00 X0.0 Y-3.175",
           "G01 Z-3.175 F1016",
           "G01 X101.6 F2032",
           "G03 X104.775 Y0.0 J3.175",
           "G01 Z-6.35 F1016",
           "G01 X101.6 F2540",
           "G81 X12.7 Y12.7 Z6.35 F1270",
       })
    EXPECT_TRUE(has_line(mm, line)) << line << "\n" << mm;

  // A profile placed now with the 1/4 end mill lies 6.35 / 2 from the
  // drawing: below the plate's bottom edge (row 1, 0 to 101.6 along Y 0).
  model::tools().selectedtool = 0;  // chosen in the tool chest
  testing_support::show_pixels_per_unit(4);  // the plate's 101.6 across on 406 pixels
  auto& t = model::tables();
  ASSERT_EQ(t.x1[1], 101.6f);
  s.finishpasses = 1;
  s.gougeavoidance = 0;
  s.connectpocketingpaths = 0;
  s.leadinpath = 0, s.leadinarc = 0;
  const int before = t.pathcount;
  ASSERT_EQ(frmMain::place_profile_passes(1, 0, 0, 50, 0, 0, toolpath::click_in_current_view(50, -10)),
            toolpath::PlacementEnd::Done);
  ASSERT_GT(t.pathcount, before);
  const int row = before + 1;
  EXPECT_EQ(t.psx0[row], 0.0f);
  EXPECT_EQ(t.psy0[row], -3.175f);
  EXPECT_EQ(t.psx1[row], 101.6f);
  EXPECT_EQ(t.psy1[row], -3.175f);
}

}  // namespace
