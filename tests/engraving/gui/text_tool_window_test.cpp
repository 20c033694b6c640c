// The text tool through the real main window, offscreen: "miText" opens it
// docked with its defaults and the installed fonts; a word typed there is
// hovered over the drawing with the mouse, changed with the wheel, placed
// where its preview showed it, and taken back by one Undo.  The drawing's
// own mouse handlers carry every click, so clicks right after the band
// opened are blocked as after any band: the clock is stopped at 100 s when
// the band opens and moved on past the block before the clicks that count.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/main_window_fixture.h"
#include "common/display_server.h"
#include "common/test_support.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "document/settings.h"
#include "editing/state.h"
#include "engraving/gui/frm_text.h"
#include "engraving/gui/install.h"
#include "engraving/gui/screen_layer.h"
#include "engraving/placement_screen.h"
#include "model/tables.h"
#include "platform/fonts.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/clock.h"
#include "support/shell_hooks.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

class TextToolWindow : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    support::set_fixed_timer(kOpened);
    MainWindowFixture::SetUp();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    testing_support::await_window_manager(&w());
    w().activateWindow();
    settle();
  }

  display::PictureWidget& picture() { return *w().picDrawing(); }
  // Events run until the staged redraw and the text engine are idle and the
  // picture takes the mouse again (a redraw blocks it for a moment).
  void settle() {
    for (int i = 0; i < 200; ++i) {
      QTest::qWait(5);
      auto* t = engraving::text_tool_window();
      if (frmMain::TaskQueueState() == 0 && (!t || t->tool().TextCanvas().state() == 0) && picture().isEnabled())
        break;
    }
    QApplication::processEvents();
  }
  engraving::frmText& open_text_tool() {
    w().abMain().tool("miText")->trigger();
    settle();
    auto* t = engraving::text_tool_window();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // The clock past the click block of the band's opening.
  static void after_block() { support::set_fixed_timer(kOpened + 1); }
  static constexpr float kOpened = 100;

  engraving::ScreenLayer* layer() { return picture().findChild<engraving::ScreenLayer*>(); }

  // Pixels that differ between two images of the picture.
  static Pixels changed(const QImage& a, const QImage& b) {
    Pixels out;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) out.insert({x, y});
    return out;
  }
  static bool near(const Pixels& set, int x, int y, int d) {
    for (int j = y - d; j <= y + d; ++j)
      for (int i = x - d; i <= x + d; ++i)
        if (set.count({i, j})) return true;
    return false;
  }
};

TEST_F(TextToolWindow, OpensDockedWithItsDefaultsAndTheInstalledFonts) {
  QAction* text = w().abMain().tool("miText");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isEnabled());
  engraving::frmText& t = open_text_tool();
  auto* band = qobject_cast<QDockWidget*>(w().abMain().band("barText"));
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->isVisible());
  EXPECT_EQ(band->widget(), &t);
  EXPECT_EQ(t.cboStyle->currentText().toStdString(), "Regular");
  EXPECT_EQ(t.cboFontSize->currentText().toStdString(), "36");
  EXPECT_EQ(t.cboOrientation->currentText().toStdString(), "0");
  EXPECT_EQ(t.cboResolution->currentText().toStdString(), "0.020");
  EXPECT_EQ(t.cboCurvature->currentText().toStdString(), "Straight");
  EXPECT_EQ(t.txtTrackingDelta->text().toStdString(), "0");
  EXPECT_FALSE(t.chkMirrorX->isChecked());
  EXPECT_EQ(t.cboFontSize->count(), 10);
  EXPECT_EQ(t.cboOrientation->count(), 12);
  EXPECT_GE(t.cboFont->findText("DejaVu Sans"), 0);
  EXPECT_GE(t.cboFont->findText("DejaVu Serif Bold"), 0);
  // The first family in its regular upright face, as the style box says.
  EXPECT_EQ(t.cboFont->currentText().toStdString(), platform::regular_face_of(t.cboFont->itemText(0).toStdString()));
  EXPECT_EQ(t.tool().TextCanvas().session(), 0) << "nothing rendered yet";
  // The text box has the keyboard: the main window's keys are off.
  EXPECT_EQ(QApplication::focusWidget(), t.txtText);
  EXPECT_EQ(editing::main_fields().KeyboardCaptured, -1);
  EXPECT_EQ(t.cboFontSize->toolTip().toStdString(), "Font size in points");
  keep_window_picture("text_tool");

  // Narrower than one frame the frames stack; wider they stand side by side.
  t.resize(t.fraText[0]->width() - 10, t.height());
  EXPECT_EQ(t.fraText[1]->pos(), QPoint(0, t.fraText[0]->height()));
  t.resize(t.fraText[0]->width() * 2 + 10, t.height());
  EXPECT_EQ(t.fraText[1]->pos(), QPoint(t.fraText[0]->width(), 0));
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

TEST_F(TextToolWindow, AWordIsPlacedWhereItsPreviewShowedAndUndoneInOneStep) {
  document::settings().endmarkers = 0;  // only the lines themselves are drawn
  engraving::frmText& t = open_text_tool();
  QTest::keyClicks(t.txtText, "Ferrowen");
  QTest::mouseClick(t.cmdPlaceText, Qt::LeftButton);
  settle();
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paPlaceText);
  EXPECT_EQ(w().panel(2)->text().toStdString(), "Click spot to place text.");
  ASSERT_GT(t.tool().TextCanvas().line_count(), 50);

  const QImage before = picture().image().copy();
  const QPoint spot(150, 300);
  // Within 0.3 s of the band's opening the click is no click: the press is
  // the first after the opening and the release comes too soon.
  support::set_fixed_timer(kOpened + 0.2f);
  QTest::mouseClick(&picture(), Qt::LeftButton, {}, QPoint(40, 40));
  settle();
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paPlaceText);

  after_block();
  testing_support::move_pointer_to(&picture(), spot);
  QApplication::processEvents();
  ASSERT_NE(layer(), nullptr);
  EXPECT_TRUE(layer()->isVisible());
  EXPECT_EQ(t.tool().PlacementState, 2);
  const Pixels preview = changed(before, layer()->screen_image());
  ASSERT_GT(preview.size(), 200u);
  EXPECT_EQ(changed(before, picture().image()).size(), 0u) << "the preview is on the screen only";
  keep_window_picture("text_hover");

  QTest::mouseClick(&picture(), Qt::LeftButton, {}, spot);
  settle();
  const auto& rows = model::tables();
  ASSERT_EQ(rows.segcount, t.tool().TextCanvas().line_count());
  EXPECT_FALSE(layer()->isVisible());
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  const Pixels lines = changed(before, picture().image());
  ASSERT_GT(lines.size(), 200u);
  keep_window_picture("text_placed");

  // Where the lines landed the preview was: every drawn pixel has an
  // inverted one next to it and every inverted pixel not of the frame (base
  // line and box) has a drawn one next to it.
  for (const auto& [x, y] : lines) EXPECT_TRUE(near(preview, x, y, 1)) << x << "," << y;
  const engraving::frmCanvas& e = t.tool().TextCanvas();
  const double sx = e.Glyph->PixelScaleX, sy = e.Glyph->PixelScaleY;
  const int base_y = spot.y(), top_y = static_cast<int>(std::lround(spot.y() + sy * e.text_height()));
  const int left_x = spot.x(), right_x = static_cast<int>(std::lround(spot.x() + sx * e.LinearWidth));
  size_t off_frame = 0;
  for (const auto& [x, y] : preview) {
    const bool frame = std::abs(y - base_y) <= 1 || std::abs(y - top_y) <= 1 || std::abs(x - left_x) <= 1 ||
                       std::abs(x - right_x) <= 1;
    if (frame) continue;
    ++off_frame;
    EXPECT_TRUE(near(lines, x, y, 1)) << x << "," << y;
  }
  EXPECT_GT(off_frame, preview.size() / 2);

  // One Undo takes the whole word back.
  QAction* undo = w().abMain().tool("miUndo");
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  settle();
  EXPECT_EQ(rows.segcount, 0);
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

TEST_F(TextToolWindow, TheWheelChangesTheSettingsAndARightClickEndsThePlacement) {
  engraving::frmText& t = open_text_tool();
  QTest::keyClicks(t.txtText, "R");
  QTest::mouseClick(t.cmdPlaceText, Qt::LeftButton);
  settle();
  testing_support::move_pointer_to(&picture(), QPoint(300, 300));
  auto wheel = [&](int delta, Qt::KeyboardModifiers mods, double at) {
    support::set_fixed_timer(kOpened + static_cast<float>(at));
    QWheelEvent e(QPointF(300, 300), picture().mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture(), &e);
    settle();
  };
  wheel(120, Qt::ControlModifier, 10);
  EXPECT_EQ(t.cboOrientation->currentText().toStdString(), "5");
  wheel(120, Qt::ControlModifier, 10.01);  // within 0.05 s: dropped
  EXPECT_EQ(t.cboOrientation->currentText().toStdString(), "5");
  wheel(-120, Qt::ShiftModifier, 11);
  EXPECT_EQ(t.cboCurvature->currentText().toStdString(), "10");
  wheel(120, Qt::ShiftModifier | Qt::ControlModifier, 12);
  EXPECT_EQ(t.cboFontSize->currentText().toStdString(), "37");
  wheel(120, Qt::NoModifier, 13);
  EXPECT_EQ(t.txtTrackingDelta->text().toStdString(), "1");
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paPlaceText);
  EXPECT_TRUE(layer()->isVisible());

  // The first right click after the band opened is eaten, as any first
  // click; the next one ends the placement.
  QTest::mouseClick(&picture(), Qt::RightButton, {}, QPoint(300, 300));
  settle();
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paPlaceText);
  EXPECT_TRUE(layer()->isVisible());
  QTest::mouseClick(&picture(), Qt::RightButton, {}, QPoint(300, 300));
  settle();
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(t.tool().PlacementState, 0);
  EXPECT_FALSE(layer()->isVisible()) << "the drawing shows again";
  EXPECT_EQ(model::tables().segcount, 0);
  // Outside placement the wheel does nothing here.
  wheel(120, Qt::ControlModifier, 20);
  EXPECT_EQ(t.cboOrientation->currentText().toStdString(), "5");
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

}  // namespace

namespace {

// A size or a tracking typed into the window that no engraving could take
// (the pen would run past its range) is refused when the field is left,
// with a message naming the field; the rendering is not started.
TEST_F(TextToolWindow, ASizeOrTrackingOutOfRangeIsRefusedWhenTheFieldIsLeft) {
  engraving::frmText& t = open_text_tool();
  QTest::keyClicks(t.txtText, "Ab");
  t.cboStyle->setFocus(Qt::TabFocusReason);
  settle();
  auto& ui = testing_support::ui();
  struct Case {
    QWidget* field;
    QLineEdit* edit;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {t.cboFontSize, t.cboFontSize->lineEdit(), "1e11", "The font size must be at most 10000 points."},
      {t.txtTrackingDelta, t.txtTrackingDelta, "1e7", "The extra tracking must be from -10000 to 10000 points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.boxes.clear();
    const int32_t session = t.tool().TextCanvas().session();
    c.field->setFocus(Qt::TabFocusReason);
    c.edit->selectAll();
    QTest::keyClicks(c.edit, c.typed);
    t.cboStyle->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(t.tool().TextCanvas().session(), session) << "nothing rendered";
    // Mended, it renders again.
    c.field->setFocus(Qt::TabFocusReason);
    c.edit->selectAll();
    QTest::keyClicks(c.edit, c.field == t.cboFontSize ? "24" : "2");
    t.cboStyle->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_GT(t.tool().TextCanvas().session(), session);
  }
  EXPECT_TRUE(ui.reports.empty());
}

}  // namespace
