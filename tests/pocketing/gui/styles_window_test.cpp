// Each pocketing style chosen in "Pocketing & Profiling Parameters" from the
// CAM menu of the real main window, the pocket roughed with Rough Cut Pocket
// (the parallel spiral by a click on the pocket's outline) and the program
// made: its cutting moves keep the tool radius and the clearance from the
// walls and the island.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "pocket_window.h"
#include "pocketing/lathe_program.h"

namespace {

using namespace pocket_window;

class StylesWindow : public PocketWindow {
 protected:
  // Opens the drawing of the given outlines (each a closed polygon, all
  // pen 8), with the setup of a small shop's inch roughing.
  void open_drawing(const std::vector<std::vector<std::pair<float, float>>>& outlines) {
    auto& t = model::tables();
    for (const auto& pts : outlines)
      for (size_t k = 0; k < pts.size(); ++k) {
        const auto& a = pts[k];
        const auto& b = pts[(k + 1) % pts.size()];
        geom_test::line(a.first, a.second, b.first, b.second);
      }
    const std::string path = prog_ + "CNC/STYLES.CDM";
    testing_support::write_file(path, document::drawing_file_text());
    t.segcount = 0;
    ASSERT_TRUE(frmMain::Form_Initialize("\"" + path + "\""));
    auto& s = document::settings();
    s.startdepth = 0, s.finaldepth = 0.25f, s.zcutperpass = 0.1f, s.minimumzfinish = 0.01f;
    s.minimumroughingclearance = 0.01f, s.cuttingmode = 1, s.cutwidthtype = 1, s.toolspacing = 40;
    s.gougeavoidance = -1, s.connectpocketingpaths = -1, s.roughingfeedrate = 10, s.finishingfeedrate = 8;
    s.zplungerate = 5, s.pocketdistancefromcenter = 0, s.autoplacefinishpath = 0;
    model::tools().selectedtool = 0;
    ASSERT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);
  }

  // The pocketing style chosen in the dialog (and the lathe style), accepted.
  void choose_style(const char* option, bool lathe = false) {
    when_shown("dlgPocketingPrm", [&](QDialog& d) {
      auto* o = d.findChild<QRadioButton*>(option);
      ASSERT_NE(o, nullptr);
      QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
      auto* l = d.findChild<QCheckBox*>("chkLathePocketing");
      if (l->isChecked() != lathe) QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(8, l->height() / 2));
      auto* accept = d.findChild<QPushButton*>("cmdAccept");
      QTest::mouseClick(accept, Qt::LeftButton);
    });
    choose("miCAM", "miPocketingSpecs");
    ASSERT_TRUE(seen_);
  }

  // The 4 x 2 pocket round the 1 x 0.5 island, verified from the menu.
  void pocket_with_island() {
    open_drawing({{{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {{1.5f, 0.75f}, {2.5f, 0.75f}, {2.5f, 1.25f}, {1.5f, 1.25f}}});
    select_outline_at(2, 0.02f);
    choose("miCAM", "miVerify/AcceptPocket");
    select_outline_at(2, 0.77f);
    choose("miCAM", "miVerify/AcceptIsland");
    for (int i = 1; i <= 8; ++i) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected) << i;
  }

  // The mill program made from the CAM menu: every cutting move keeps
  // `keep` from the walls and the island, inside the pocket.
  void check_mill_program(double keep) {
    testing_support::ui().answers.push_back(support::MsgResult::No);  // "Drawing not saved! Save now?"
    choose("miCAM", "miMakeCNCFile");
    ASSERT_EQ(shown_.size(), 1u);
    const std::vector<Move> moves = cutting_moves(testing_support::read_file(shown_[0]));
    ASSERT_GT(moves.size(), 20u);
    const Poly pocket = box(0, 0, 4, 2), island = box(1.5, 0.75, 2.5, 1.25);
    bg::model::linestring<Pt> wall(pocket.outer().begin(), pocket.outer().end());
    for (const Move& m : moves) {
      const Seg cut(Pt(m.x0, m.y0), Pt(m.x1, m.y1));
      EXPECT_TRUE(bg::within(Pt((m.x0 + m.x1) / 2, (m.y0 + m.y1) / 2), pocket));
      EXPECT_GE(bg::distance(cut, wall), keep) << m.x0 << "," << m.y0 << " " << m.x1 << "," << m.y1;
      EXPECT_GE(bg::distance(cut, island), keep) << m.x0 << "," << m.y0 << " " << m.x1 << "," << m.y1;
    }
  }
};

TEST_F(StylesWindow, VerticalRoughingFromTheMenusAndItsProgram) {
  pocket_with_island();
  choose_style("optPocketingStyle2");
  EXPECT_EQ(document::settings().pocketingstyle, 2);
  choose("miCAM", "miRoughCutPocket");
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  const auto& t = model::tables();
  ASSERT_GT(t.pathcount, 3 * 50);
  int along_y = 0;
  for (int i = 1; i <= t.pathcount; ++i) along_y += t.psx0[i] == t.psx1[i];
  EXPECT_GT(along_y, 3 * 50);
  look("vertical");
  check_mill_program(0.125 + 0.01 - 2e-4);
}

TEST_F(StylesWindow, SpiralRoughingByAClickOnThePocketAndItsProgram) {
  pocket_with_island();
  choose_style("optPocketingStyle3");
  document::settings().autoplacefinishpath = -1;
  choose("miCAM", "miRoughCutPocket");
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
  EXPECT_EQ(model::tables().pathcount, 0);
  // The click on the pocket's bottom edge.
  editing::main_fields().cursorx = 3;
  editing::main_fields().cursory = 0.02f;
  frmMain::hand_off_click(display::ScreenProxy());
  // The contours from 0.6 in from the wall out pass the island; those
  // nearer the middle cannot, and what they would have cut is told: the
  // rectangle 0.725 in from the wall (2.55 x 0.55) less the island grown by
  // 0.135 there (0.69842), 0.70408 of the 5.49064 the tool centre may reach
  // (3.73 x 1.73 less the grown island, 0.96226): 12.8 %.
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u) << boxes.front().text;
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(boxes[0].text,
            "The parallel spiral leaves 13 % of the pocket that the tool can reach uncut: a contour that cannot pass "
            "an island keeping the tool radius and the roughing clearance (0.135) from it is left out.  The paths "
            "placed stay; the Horizontal or Vertical style roughs round islands.");
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  const auto& t = model::tables();
  ASSERT_GT(t.pathcount, 12);
  EXPECT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);
  EXPECT_EQ(document::settings().cuttingmode, 1);
  look("spiral");
  // The finishing contour runs at the tool radius from the walls.
  check_mill_program(0.125 - 2e-4);
}

TEST_F(StylesWindow, LatheStyleRoughingFromTheMenusAndItsPrograms) {
  // The stock above a turned step: 1..3 down to Y 0.5, 0..1 down to Y 0.9,
  // up to the stock's radius 1.2.
  open_drawing({{{1, 0.5f}, {3, 0.5f}, {3, 1.2f}, {0, 1.2f}, {0, 0.9f}, {1, 0.9f}}});
  document::settings().partdimy = 1.2f;
  select_outline_at(2, 0.52f);
  choose("miCAM", "miVerify/AcceptPocket");
  choose_style("optPocketingStyle1", true);
  EXPECT_NE(document::settings().lathestylepocketing, 0);
  choose("miCAM", "miRoughCutPocket");
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  const auto& t = model::tables();
  ASSERT_GT(t.pathcount, 10);

  // The lathe program: every move within the level the tool moves at over
  // the stock (its edge half a step-over off the stock's outside: 1.2 +
  // 0.125 + 0.05), never to the axis; replayed on the stock, no rapid meets
  // metal and no cut comes nearer the step than the clearance (0.01).
  testing_support::ui().answers.push_back(support::MsgResult::No);
  choose("miCAM", "miMakeCNCLatheFile");
  ASSERT_EQ(shown_.size(), 1u);
  const std::string lathe = testing_support::read_file(shown_[0]);
  std::istringstream in(lathe);
  for (std::string line; std::getline(in, line);) {
    const auto x = line.find(" X");
    if (x != std::string::npos && line[0] == 'G') {
      const double radius = std::atof(line.c_str() + x + 2);
      EXPECT_GT(radius, 0.5) << line;
      EXPECT_LE(radius, 1.375 + 1e-6) << line;
    }
  }
  const auto stock = lathe_program::bar(-1, 4, 1.2);
  lathe_program::Poly step;
  for (const lathe_program::Pt& q : {lathe_program::Pt(1, 0.5), lathe_program::Pt(3, 0.5), lathe_program::Pt(3, 1.2),
                                     lathe_program::Pt(0, 1.2), lathe_program::Pt(0, 0.9), lathe_program::Pt(1, 0.9),
                                     lathe_program::Pt(1, 0.5)})
    step.outer().push_back(q);
  boost::geometry::correct(step);
  lathe_program::Region part;
  boost::geometry::difference(stock, step, part);
  const auto v = lathe_program::replay(lathe, stock, part, 0.125, 0.01);
  EXPECT_TRUE(v.faults.empty()) << lathe_program::listed(v.faults) << lathe;
  EXPECT_GT(v.rapids, 3);
  EXPECT_GT(v.feeds, 5);

  // A mill program of the same rows never goes down to Z-99.
  testing_support::ui().answers.push_back(support::MsgResult::No);
  choose("miCAM", "miMakeCNCFile");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(testing_support::read_file(shown_[1]).find("Z-99"), std::string::npos);
}

}  // namespace
