// The real main window: the prompts in its status bar, Enter and Insert on
// the drawing, a typed position clicked, the grid and snap switch tools,
// and clicks blocked for a moment after a docked band opened or closed.
#include "editing/gui/mouse_fixture.h"

#include <QCursor>

#include "display/view.h"
#include "editing/origin_scale.h"
#include "editing/prompt_table.h"
#include "model/geom_rows.h"
#include "support/clock.h"

namespace {

using mouse_test::MouseWindowTest;

}  // namespace

TEST_F(MouseWindowTest, EveryPendingCodeShowsItsPromptInTheStatusBar) {
  start_empty();
  for (const auto& c : editing_test::kPrompts) {
    editing::AppState().pendingaction(c.code);
    EXPECT_EQ(prompt(), c.prompt) << "code " << c.code;
  }
  geom_test::line(1, 1, 2, 2, 30008);
  editing::AppState().pendingaction(editing::paMoveProfile);
  EXPECT_EQ(prompt(), "Click at new position to move.  Only selected drawing segments will be moved.");
  model::tables().sgattr[1] = 8;
  editing::AppState().pendingaction(editing::paMoveProfile);
  EXPECT_EQ(prompt(), "Click at new position to move.  All drawing and path segments will be moved.");
  editing::AppState().pendingaction(0);
  EXPECT_EQ(prompt(), "");
}

TEST_F(MouseWindowTest, EnterClicksAndInsertRightClicksAtTheCursor) {
  start_empty();
  tool("miLine");
  frmMain::collect_Set_New_pos(1, 1);
  QTest::keyClick(&picture(), Qt::Key_Insert);  // the chain starts at the cursor
  EXPECT_EQ(display::markers().markerx, 1);
  frmMain::collect_Set_New_pos(2.5f, 1.25f);
  QTest::keyClick(&picture(), Qt::Key_Return);
  settle();
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 1);
  EXPECT_EQ(t.x0[1], 1);
  EXPECT_EQ(t.x1[1], 2.5f);
  EXPECT_EQ(t.y1[1], 1.25f);
  EXPECT_EQ(display::markers().markerx, 2.5f) << "the end of the line is the next start";

  frmMain::collect_Set_New_pos(4, 4);
  QTest::keyClick(&picture(), Qt::Key_Insert, Qt::ShiftModifier);  // with a modifier: nothing
  EXPECT_EQ(display::markers().markerx, 2.5f);
  QTest::keyClick(&picture(), Qt::Key_Enter, Qt::KeypadModifier);
  settle();
  EXPECT_EQ(t.segcount, 2);
  EXPECT_EQ(t.x1[2], 4);

  tool("miDelete");
  QTest::keyClick(&picture(), Qt::Key_Insert);  // cancels the pending action
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(t.segcount, 2);
}

// The drawing keeps the keyboard across the redraw a click makes (the
// redraw disables it for a moment), so Enter goes on clicking there.
TEST_F(MouseWindowTest, TheDrawingKeepsTheKeyboardAcrossAClick) {
  start_empty();
  QApplication::setActiveWindow(&w());
  picture().setFocus();
  ASSERT_TRUE(picture().hasFocus());
  tool("miLine");
  click(2, 2);
  frmMain::redrawscreen();
  EXPECT_FALSE(picture().isEnabled());
  settle();
  EXPECT_TRUE(picture().isEnabled());
  EXPECT_TRUE(picture().hasFocus());
}

// A position typed into the position dialog is where the next click lands
// while the pointer stays where it was put.
TEST_F(MouseWindowTest, AClickAfterAPositionWasTypedLandsOnIt) {
  start_empty();
  tool("miLine");
  click(1, 1, Qt::RightButton);
  frmMain::collect_Set_New_pos(2.123456f, 1.5f);
  QApplication::processEvents();  // the pointer put there reports its move
  const QPoint at = px(2.123456f, 1.5f);
  press_px(at);
  release_px(at);
  settle();
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 1);
  EXPECT_EQ(t.x1[1], 2.123456f);
  EXPECT_EQ(t.y1[1], 1.5f);
}

TEST_F(MouseWindowTest, GridAndSnapSwitchTools) {
  start_empty();
  auto& s = document::settings();
  auto& f = display::main_fields();
  const int16_t v = s.visualgridf, c = s.cursorgridf;
  int redraws = f.screen_redraws;
  tool("VGrid");
  EXPECT_EQ(s.visualgridf, 1 - v);
  EXPECT_EQ(w().abMain().tool("VGrid")->isChecked(), s.visualgridf != 0);
  EXPECT_EQ(f.screen_redraws, redraws + 1);
  tool("CGrid");
  EXPECT_EQ(s.cursorgridf, 1 - c);
  EXPECT_EQ(w().abMain().tool("CGrid")->isChecked(), s.cursorgridf != 0);
  EXPECT_EQ(s.visualgridf, 1 - v);
  EXPECT_EQ(f.screen_redraws, redraws + 2);

  s.osnapfeatures = {0, -1, 0, -1, 0, 0, 0};
  s.osnapenabled = 0;
  editing::AppState().RevertOSnapFeatures();
  editing::AppState().UpdateOSnapFeature(0, editing::osQuadrant);  // a one-shot kind
  redraws = f.screen_redraws;
  tool("OSnap");
  EXPECT_EQ(s.osnapenabled, -1);
  EXPECT_TRUE(w().abMain().tool("OSnap")->isChecked());
  EXPECT_EQ(s.osnapactive, s.osnapfeatures) << "exactly the chosen kinds";
  editing::AppState().UpdateOSnapFeature(0, editing::osQuadrant);
  tool("OSnap");
  EXPECT_EQ(s.osnapenabled, 0);
  EXPECT_FALSE(w().abMain().tool("OSnap")->isChecked());
  EXPECT_EQ(s.osnapactive, (std::array<int16_t, 7>{})) << "one-shot kinds too";
  EXPECT_EQ(f.screen_redraws, redraws) << "object snap redraws nothing";
}

// Clicks on the drawing are ignored for 0.2 s (press) and 0.3 s (release)
// after a docked band opened or closed; after an opening, the next press is
// ignored however late it comes.
TEST_F(MouseWindowTest, ClicksRightAfterADockedBandOpenedOrClosedAreIgnored) {
  start_empty();
  document::settings().cursorgrid = 0.5f;
  document::settings().cursorgridf = 1;
  tool("miLine");
  click(1, 1, Qt::RightButton);
  const auto& t = model::tables();
  auto at = [](float seconds) { support::set_fixed_timer(seconds); };

  at(100);
  w().abMain().set_band_visible("barStatistics", false);  // closed at 100 s
  at(100.25f);
  press(2, 1);
  at(100.28f);
  release(2, 1);
  settle();
  EXPECT_EQ(t.segcount, 0) << "the release too soon";

  at(150);
  w().abMain().set_band_visible("barStatistics", true);
  w().abMain().set_band_visible("barStatistics", false);  // opened and closed at 150 s
  at(150.1f);
  click(2, 1);
  EXPECT_EQ(t.segcount, 0) << "press and release too soon";

  at(200);
  w().abMain().set_band_visible("barStatistics", false);
  w().abMain().set_band_visible("barStatistics", true);  // opened at 200 s
  at(205);
  click(2, 1);
  EXPECT_EQ(t.segcount, 0) << "the first press after the opening";
  click(2, 1);
  ASSERT_EQ(t.segcount, 1);
  EXPECT_EQ(t.x1[1], 2);

  at(300);
  w().abMain().set_band_visible("barStatistics", false);
  w().abMain().set_band_visible("barStatistics", true);
  w().abMain().set_band_visible("barStatistics", false);  // opened and closed again
  at(300.5f);
  click(3, 1);
  EXPECT_EQ(t.segcount, 2);
}
