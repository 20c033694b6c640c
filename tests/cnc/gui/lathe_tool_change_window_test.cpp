// Make CNC Lathe File on TWOTOOLS (a plate profiled with tool 1, radius
// 0.125, then drilled with tool 2, radius 0.0625) through the real main
// window, chosen from the CAM menu with the mouse: the program starts at
// tool 1's rapid level, changes tools only where both stand clear of the
// stock, and its replay on the bar finds no rapid through metal.
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "cnc/cnc_fixture.h"
#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "pocketing/lathe_program.h"
#include "shell/frm_main.h"

namespace {

namespace lp = lathe_program;

class LatheToolChangeWindow : public testing_support::MainWindowFixture {
 protected:
  void before_window() override {
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  std::vector<std::string> shown_;
};

TEST_F(LatheToolChangeWindow, MakeCncLatheFileChangesToolsWhereBothAreClearOfTheStock) {
  const std::string dir = prog_ + "CNC/";
  for (const char* name : {"TWOTOOLS.CDM", "TWOTOOLS.TPM"})
    testing_support::write_file(dir + name, testing_support::read_file(testing_support::fixture(std::string("cnc/fixtures/") + name)));
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + dir + "TWOTOOLS.CDM\""));

  auto* menu = qobject_cast<QMenu*>(w().abMain().band("miCAM"));
  ASSERT_NE(menu, nullptr);
  QAction* make = tool("miMakeCNCLatheFile");
  ASSERT_TRUE(make->isEnabled());
  menu->popup(w().mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(make).center());
  QApplication::processEvents();

  EXPECT_TRUE(testing_support::ui().boxes.empty());  // saved as opened: no question
  ASSERT_EQ(shown_, std::vector<std::string>{dir + "TWOTOOLS.CNC"});
  const std::string text = testing_support::read_file(shown_[0]);
  const auto lines = cnc_test::program_lines(text);
  // Tool 1 moves at rapid at 2 + 0.125 + 0.05, tool 2 at 2 + 0.0625 + 0.025
  // (the shipped setup's step-over, 40 % of the diameter, halved).
  EXPECT_THAT(lines, ::testing::Contains(";*  Setup==>  {X Start}: 2.175   {Z Start}: 0.0"));
  // Before each change the tool goes out to 2.175, the higher level.
  const auto before = [&](const std::string& change) {
    const auto at = std::find(lines.begin(), lines.end(), change);
    EXPECT_NE(at, lines.end()) << change;
    return at < lines.begin() + 5 ? std::string() : *(at - 4);
  };
  EXPECT_EQ(before("M06 T2"), "G01 X2.175");
  EXPECT_EQ(before("M05"), "G00 X2.175");  // the reset to tool 1

  const lp::Region stock = lp::bar(0, 4, 2);
  lp::Region part = stock;
  // The hole, and the band the way in to the profile takes down the
  // plate's end (the program goes in at the feed where a path starts).
  for (const auto& [z, bottom, r] : {std::tuple{2.0, 1.0, 0.0625}, std::tuple{0.0, -0.125, 0.125}}) {
    const lp::Line way{lp::Pt(z, bottom), lp::Pt(z, 3)};
    lp::Region rest;
    boost::geometry::difference(part, lp::swept(way, r), rest);
    part = rest;
  }
  const auto v = lp::replay(text, stock, part, {{1, 0.125}, {2, 0.0625}}, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
}

}  // namespace
