// The property window docked in the real main window: selected entities
// listed by type, values typed into the grid's edit field and written into
// the drawing, refused text told once with the entity's value shown again,
// the main window's keys resting only while the field owns the keyboard,
// and the save question after an edit.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "document/drawing_file.h"
#include "document/file_state.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/frm_properties.h"
#include "editing/gui/input_dialogs.h"
#include "editing/gui/transform_windows.h"
#include "editing/gui/prop_list_control.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "pocketing/mill_program.h"

namespace {

using editing::AppState;
using Rows = std::vector<std::pair<std::string, std::string>>;

class PropertyWindow : public editing_gui_test::EditingWindow {
 protected:
  void SetUp() override {
    EditingWindow::SetUp();
    w().show();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    props_ = frmProperties::find(&w());
    ASSERT_NE(props_, nullptr);
  }

  PropListControl& grid() { return *props_->PropList1; }
  PropList& list() { return grid().list(); }
  QLineEdit* field() { return static_cast<QLineEdit*>(grid().txtField); }

  // Select tool, a click on the entity, and the property window brought up
  // to date as the mouse-up handler does it.
  void select_at(float x, float y) {
    click("miSelect");
    click_at(x, y);
    AppState().UpdatePropertyWindow();
  }
  std::vector<std::string> entries() {
    std::vector<std::string> v;
    for (int i = 0; i < grid().cboObject->count(); ++i) v.push_back(grid().cboObject->itemText(i).toStdString());
    return v;
  }
  Rows rows() {
    Rows v;
    for (const auto& r : list().PropListItems())
      if (r->Visible()) v.emplace_back(r->Name(), prop_value_text(r->Value()));
    return v;
  }
  // A click in the value column of the row shown with that name.
  void click_row(const std::string& name) {
    for (const auto& r : list().PropListItems()) {
      if (r->Name() != name || !r->Visible()) continue;
      const int tpp = 1440 / grid().tabBox->logicalDpiY();
      const QPoint at(grid().tabBox->width() * 3 / 4 - 10, (r->Top() + r->Height() / 2) / tpp);
      QTest::mouseClick(grid().tabBox, Qt::LeftButton, {}, at);
      return;
    }
    FAIL() << "no row " << name;
  }
  // Types into the edit field over the row and commits with Enter.
  void type_value(const std::string& name, const char* text) {
    click_row(name);
    ASSERT_TRUE(field()->isVisible()) << name;
    QTest::mouseClick(field(), Qt::LeftButton, {}, QPoint(3, field()->height() / 2));
    field()->selectAll();
    QTest::keyClick(field(), Qt::Key_Delete);
    QTest::keyClicks(field(), text);
    QTest::keyClick(field(), Qt::Key_Return);
  }
  static int16_t captured() { return editing::main_fields().KeyboardCaptured; }

  // Rows read back as numbers, against values worked out by hand.
  using Values = std::vector<std::pair<std::string, double>>;
  static Values arc(double x0, double y0, double x1, double y1, double xc, double yc, double r, double a0, double a1) {
    return Values{{"Start X", x0}, {"Start Y", y0}, {"End X", x1},          {"End Y", y1},        {"Center X", xc},
                  {"Center Y", yc}, {"Radius", r},  {"Starting Angle", a0}, {"Ending Angle", a1}};
  }
  // Lengths to 1e-4; angles (degrees) to 0.001 of a degree, round the turn.
  void expect_values(const Values& want) {
    const Rows got = rows();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].first, want[i].first);
      const double d = std::stod(got[i].second) - want[i].second;
      if (want[i].first.find("Angle") != std::string::npos || want[i].first == "Bearing")
        EXPECT_NEAR(std::remainder(d, 360.0), 0, 1e-3) << want[i].first << " " << got[i].second;
      else
        EXPECT_NEAR(d, 0, 1e-4) << want[i].first << " " << got[i].second;
    }
  }

  frmProperties* props_ = nullptr;
};

TEST_F(PropertyWindow, DockedInItsBand) {
  auto* band = qobject_cast<QDockWidget*>(w().abMain().band("barProperties"));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->widget(), props_);
  EXPECT_EQ(band->windowTitle(), "Properties");
  EXPECT_TRUE(props_->isVisible());
  EXPECT_FALSE(grid().TabStrip->isVisible()) << "one view, without tabs";
  EXPECT_TRUE(grid().cboObject->isVisible());
  EXPECT_TRUE(grid().lblDescription->isVisible());
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(rows().empty());
}

TEST_F(PropertyWindow, SelectingEntitiesListsTheirRowsByType) {
  geom_test::line(0, 0, 3, 4);
  geom_test::seg(model::SEG_CCW_ARC, 6, 0, 4, 2, 4, 0);
  geom_test::seg(model::SEG_CW_ARC, 10, 0, 10, 0, 9, 0);  // closed: a circle
  geom_test::seg(model::SEG_RECT, 12, 0, 14, 2);

  select_at(1.5f, 2);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Entity 1-Line"}));
  EXPECT_EQ(rows(), (Rows{{"Start X", "0"},
                          {"Start Y", "0"},
                          {"End X", "3"},
                          {"End Y", "4"},
                          {"Bearing", "53.1301"},
                          {"Length", "5"}}));

  click("miSelectAll");
  EXPECT_EQ(entries(), (std::vector<std::string>{"Entity 1-Line", "Entity 2-CCW Arc", "Entity 3-Circle",
                                                 "Entity 4-Rect"}));
  EXPECT_EQ(rows().size(), 6u) << "the first entity's rows";

  // The user picks the others in the combo.
  auto choose = [&](int i) {
    grid().cboObject->setCurrentIndex(i);
    emit grid().cboObject->activated(i);
  };
  choose(1);
  EXPECT_EQ(rows(), (Rows{{"Start X", "6"},
                          {"Start Y", "0"},
                          {"End X", "4"},
                          {"End Y", "2"},
                          {"Center X", "4"},
                          {"Center Y", "0"},
                          {"Radius", "2"},
                          {"Starting Angle", "0"},
                          {"Ending Angle", "90."}}));
  choose(2);
  EXPECT_EQ(rows(), (Rows{{"Start X", "10"},
                          {"Start Y", "0"},
                          {"End X", "10"},
                          {"End Y", "0"},
                          {"Center X", "9"},
                          {"Center Y", "0"},
                          {"Radius", "1"}}));
  choose(3);
  EXPECT_EQ(rows().size(), 4u) << "a rectangle lists its corners";

  // A select click on an entity chooses its entry.
  support::shell().select_property_entity(2);
  EXPECT_EQ(grid().cboObject->currentText(), "Entity 2-CCW Arc");

  click("miUnselectAll");
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(rows().empty());
}

TEST_F(PropertyWindow, BearingsAsTheGridShowsThem) {
  const struct {
    float x1, y1;
    const char* bearing;
  } lines[] = {{0, 2, "90."}, {0, -2, "270."}, {2, -2, "-45."}, {-2, 0, "180."}, {2, 0, "0"}};
  for (const auto& l : lines) geom_test::line(0, 0, l.x1, l.y1);
  click("miSelectAll");
  for (int i = 0; i < 5; ++i) {
    grid().cboObject->setCurrentIndex(i);
    emit grid().cboObject->activated(i);
    EXPECT_EQ(rows()[4], (std::pair<std::string, std::string>{"Bearing", lines[i].bearing})) << i;
  }
}

TEST_F(PropertyWindow, TypedValuesChangeTheDrawingAndRedrawIt) {
  auto& t = model::tables();
  const int32_t line = geom_test::line(0, 0, 3, 4);
  select_at(1.5f, 2);
  redrawn();

  type_value("Length", "10");
  EXPECT_NEAR(t.x1[line], 6, 1e-5);
  EXPECT_NEAR(t.y1[line], 8, 1e-5);
  EXPECT_TRUE(redrawn());
  EXPECT_FALSE(field()->isVisible());
  EXPECT_EQ(captured(), 0) << "an accepted edit hands the keyboard back";
  const Rows after = rows();
  EXPECT_EQ(after[2].second.substr(0, 3), "6") << "End X shows the new end";
  EXPECT_EQ(after[5], (std::pair<std::string, std::string>{"Length", "10"}));
  EXPECT_EQ(grid().lblName->text(), "Length") << "the selection stays on the row";

  type_value("Start X", " -1.5");
  EXPECT_EQ(t.x0[line], -1.5f);
  type_value("Start Y", "2e-1");
  EXPECT_EQ(t.y0[line], 0.2f);
  EXPECT_EQ(rows()[1], (std::pair<std::string, std::string>{"Start Y", "0.2"}));

  // An arc's radius: both ends onto the new radius about the same centre.
  const int32_t arc = geom_test::seg(model::SEG_CCW_ARC, 26, 20, 20, 26, 20, 20);
  click("miUnselectAll");
  select_at(20 + 6 * 0.70710678f, 20 + 6 * 0.70710678f);
  ASSERT_EQ(entries(), (std::vector<std::string>{"Entity 2-CCW Arc"}));
  redrawn();
  type_value("Radius", "2.5");
  EXPECT_NEAR(t.x0[arc], 22.5, 1e-5);
  EXPECT_NEAR(t.y1[arc], 22.5, 1e-5);
  EXPECT_EQ(std::pair(t.xc[arc], t.yc[arc]), std::pair(20.0f, 20.0f));
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(rows()[6], (std::pair<std::string, std::string>{"Radius", "2.5"}));
}

// Text that is no number is refused; the field stays open on the row, with
// the focus, showing the value the entity holds (the message quotes what
// was typed), its whole text selected for the next try.
TEST_F(PropertyWindow, TextThatIsNoNumberLeavesTheFieldOpenOnTheEntitysValue) {
  auto& t = model::tables();
  const int32_t line = geom_test::line(0, 0, 3, 4);
  select_at(1.5f, 2);
  const int beeps = testing_support::ui().beeps;
  type_value("End X", "3,5");
  EXPECT_TRUE(field()->isVisible());
  EXPECT_TRUE(field()->hasFocus());
  EXPECT_EQ(field()->text(), "3");
  EXPECT_EQ(field()->selectedText(), "3");
  EXPECT_EQ(t.x1[line], 3.0f);
  EXPECT_EQ(t.drawingsaved, -1);
  EXPECT_EQ(testing_support::ui().beeps, beeps + 1);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u) << "a word, not only a beep";
  EXPECT_EQ(testing_support::ui().boxes[0].text, "End X must be a number: \"3,5\" was not stored.");
  EXPECT_EQ(captured(), -1) << "the field still owns the keyboard";

  // Mended, it goes in.
  QTest::keyClicks(field(), "3.5");
  QTest::keyClick(field(), Qt::Key_Enter);
  EXPECT_EQ(t.x1[line], 3.5f);
  EXPECT_FALSE(field()->isVisible());
}

// Every refusal says why, once, naming the row and quoting what was typed,
// whether the value was committed with Enter or by leaving the field (told
// once the focus has settled); nothing is written, and the field shows the
// value the entity holds again.
TEST_F(PropertyWindow, ARefusedValueIsToldNamingTheRow) {
  auto& t = model::tables();
  const int32_t line = geom_test::line(0, 0, 3, 4);
  const int32_t arc = geom_test::seg(model::SEG_CCW_ARC, 26, 20, 20, 26, 20, 20);
  struct Case {
    float x, y;  // where the entity is picked
    const char* row;
    const char* typed;
    const char* message;
    const char* shown;  // the row's value, shown again
  };
  const float ax = 20 + 6 * 0.70710678f, ay = 20 + 6 * 0.70710678f;
  const Case cases[] = {
      {1.5f, 2, "Start X", "abc", "Start X must be a number: \"abc\" was not stored.", "0"},
      {1.5f, 2, "End Y", "12abc", "End Y must be a number: \"12abc\" was not stored.", "4"},
      {1.5f, 2, "End X", "1e39",
       "End X is outside the range a drawing holds (-1000000 to 1000000): \"1e39\" was not stored.", "3"},
      {1.5f, 2, "Start Y", "-1e39",
       "Start Y is outside the range a drawing holds (-1000000 to 1000000): \"-1e39\" was not stored.", "0"},
      {1.5f, 2, "Start X", "1e30",
       "Start X is outside the range a drawing holds (-1000000 to 1000000): \"1e30\" was not stored.", "0"},
      {1.5f, 2, "Length", "1e30",
       "Length is outside the range a drawing holds (-1000000 to 1000000): \"1e30\" was not stored.", "5"},
      // Values inside the range whose result is not: the arc's ends would
      // move 999979 with its centre (to X 1000005), or lie 999990 from it
      // (at X 1000010).
      {ax, ay, "Center X", "999999",
       "Center X \"999999\" would put entity 2 outside the range a drawing holds (-1000000 to 1000000): nothing was "
       "changed.",
       "20"},
      {ax, ay, "Radius", "999990",
       "Radius \"999990\" would put entity 2 outside the range a drawing holds (-1000000 to 1000000): nothing was "
       "changed.",
       "6"},
      {1.5f, 2, "Length", "-2", "Length must be above 0: \"-2\" was not stored.", "5"},
      {1.5f, 2, "Length", "0", "Length must be above 0: \"0\" was not stored.", "5"},
      {ax, ay, "Radius", "-1", "Radius must be above 0: \"-1\" was not stored.", "6"},
      {ax, ay, "Radius", "0", "Radius must be above 0: \"0\" was not stored.", "6"},
      // The arc's end (20, 26) put on its centre (20, 20).
      {ax, ay, "End Y", "20",
       "End Y \"20\" would put the end of entity 2 on its centre, leaving it no radius: nothing was changed.", "26"},
  };
  const auto before = std::vector<float>{t.x0[line], t.y0[line], t.x1[line], t.y1[line],
                                         t.x0[arc],  t.y1[arc],  t.xc[arc],  t.yc[arc]};
  auto& ui = testing_support::ui();
  for (const bool by_leaving : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.row) + " " + c.typed + (by_leaving ? " left" : " entered"));
      click("miUnselectAll");
      select_at(c.x, c.y);
      ui.boxes.clear();
      if (by_leaving) {
        click_row(c.row);
        QTest::mouseClick(field(), Qt::LeftButton, {}, QPoint(3, field()->height() / 2));
        field()->selectAll();
        QTest::keyClicks(field(), c.typed);
        grid().cboObject->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(ui.boxes.empty()) << "not from inside the focus change";
        QApplication::processEvents();
      } else {
        type_value(c.row, c.typed);
      }
      // Whatever the focus does once the message is gone, it is told once.
      QApplication::processEvents();
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, c.message);
      EXPECT_EQ(ui.boxes[0].title, "Properties");
      EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
      EXPECT_TRUE(field()->isVisible());
      EXPECT_EQ(field()->text().toStdString(), c.shown);
      const Rows listed = rows();
      const auto row = std::find_if(listed.begin(), listed.end(), [&](const auto& r) { return r.first == c.row; });
      ASSERT_NE(row, listed.end());
      EXPECT_EQ(row->second, c.shown) << "the row lists the entity as it is";
      // Leaving the field now, as it shows the value, writes nothing and
      // tells nothing more.
      grid().cboObject->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      EXPECT_EQ(ui.boxes.size(), 1u) << "told once";
    }
  }
  EXPECT_EQ((std::vector<float>{t.x0[line], t.y0[line], t.x1[line], t.y1[line], t.x0[arc], t.y1[arc], t.xc[arc],
                                t.yc[arc]}),
            before);
}

// The main window's shortcut keys rest only while the field shows with the
// focus in the grid; clicking elsewhere gives them back at once.
TEST_F(PropertyWindow, ShortcutKeysRestOnlyWhileTheFieldOwnsTheKeyboard) {
  geom_test::line(0, 0, 3, 4);
  select_at(1.5f, 2);
  AppState().pendingaction(0);
  AppState().DrawMode(0);

  click_row("End Y");
  ASSERT_TRUE(field()->isVisible());
  EXPECT_EQ(captured(), -1);
  QTest::keyClick(&w(), Qt::Key_B);
  EXPECT_EQ(AppState().pendingaction(), 0) << "B is not Break while the field owns the keyboard";

  // The user clicks on the drawing: the field stays, the keys come back.
  frmMain::tmrEventEnable_Timer();  // the picture takes the mouse again
  QTest::mouseClick(w().picDrawing(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(QApplication::focusWidget(), w().picDrawing());
  EXPECT_NE(QApplication::focusWidget(), field());
  EXPECT_EQ(captured(), 0);
  QTest::keyClick(w().picDrawing(), Qt::Key_B);
  EXPECT_EQ(AppState().pendingaction(), 9);
  AppState().pendingaction(0);

  // Back in the field the keyboard is the field's again; a refill of the
  // window hides the field and lets the keyboard go.
  QTest::mouseClick(field(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(captured(), -1);
  click("miUnselectAll");
  EXPECT_FALSE(field()->isVisible());
  EXPECT_EQ(captured(), 0);
}

TEST_F(PropertyWindow, AnEditedDrawingAsksToBeSavedAtExit) {
  geom_test::line(0, 0, 3, 4);
  model::tables().drawingsaved = -1;
  model::tables().savedsegcount = 1;
  select_at(1.5f, 2);
  type_value("Bearing", "30");
  ASSERT_EQ(model::tables().drawingsaved, 0);

  testing_support::ui().answers.push_back(support::MsgResult::Cancel);
  EXPECT_FALSE(w().close());
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Drawing not saved! Save now?");
  EXPECT_TRUE(w().isVisible());
}

// Mended: the window kept what it read when the selection was listed, so
// after Move Profile it still showed entity 1 at (0, 0)-(4, 0).  Each
// command below, run through the main window, leaves the window showing
// the values the selected arc holds now, its name following the mirrored
// arc's new direction.  Values are worked out by hand; the text is read
// back as a number, the rotation leaving single-precision dust.
TEST_F(PropertyWindow, FollowsTheCommandsThatChangeItsEntities) {
  geom_test::line(0, 0, 4, 0);
  geom_test::seg(model::SEG_CCW_ARC, 11, 0, 10, 1, 10, 0);
  display::markers().markerx = 0, display::markers().markery = 0;
  select_at(10.70710678f, 0.70710678f);
  ASSERT_EQ(entries(), (std::vector<std::string>{"Entity 2-CCW Arc"}));
  expect_values(arc(11, 0, 10, 1, 10, 0, 1, 0, 90));

  const auto mirror = [&] {
    editing_gui_test::when_dialog_opens([](QDialog* dialog) {
      auto* d = qobject_cast<frmMirrorWindow*>(dialog);
      ASSERT_NE(d, nullptr);
      editing_gui_test::type_into(d->txtMirrorX, "0");
      editing_gui_test::type_into(d->txtMirrorY, "0");
      QTest::mouseClick(d->cmdOK, Qt::LeftButton);  // vertically, moved, the selection
      QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    click("miMirror");
  };
  const auto rotate = [&] {
    editing_gui_test::when_dialog_opens([](QDialog* dialog) {
      auto* d = qobject_cast<frmRotateWindow*>(dialog);
      ASSERT_NE(d, nullptr);
      editing_gui_test::type_into(d->txtRotateX, "0");
      editing_gui_test::type_into(d->txtRotateY, "0");
      editing_gui_test::type_into(d->txtDegrees, "90");
      QTest::mouseClick(d->cmdOK, Qt::LeftButton);  // counter-clockwise, moved
      QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    click("miRotate");
  };
  const auto scale = [&] {
    editing_gui_test::when_dialog_opens([](QDialog* dialog) {
      auto* d = qobject_cast<dlgInputReal*>(dialog);
      ASSERT_NE(d, nullptr);
      editing_gui_test::type_into(d->txtvalue, "2");
      QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
    });
    click("miScaleDrawing");
  };
  const struct Step {
    const char* what;
    std::function<void()> run;
    const char* name;  // the entry's name afterwards
    Values values;
  } steps[] = {
      // Move Profile moves the selection only; Mirror too; Scale Drawing and
      // Rotate here the whole drawing.
      {"Move Profile by (1, 2)", [&] { click("miMoveProfile"); click_at(1, 2); }, "Entity 2-CCW Arc",
       arc(12, 2, 11, 3, 11, 2, 1, 0, 90)},
      {"Undo", [&] { click("miUndo"); }, "Entity 2-CCW Arc", arc(11, 0, 10, 1, 10, 0, 1, 0, 90)},
      {"Redo", [&] { click("miRedo"); }, "Entity 2-CCW Arc", arc(12, 2, 11, 3, 11, 2, 1, 0, 90)},
      {"Scale Drawing by 2", scale, "Entity 2-CCW Arc", arc(24, 4, 22, 6, 22, 4, 2, 0, 90)},
      // Mirrored, the arc runs the other way round.
      {"Mirror about y = 0", mirror, "Entity 2-CW Arc", arc(24, -4, 22, -6, 22, -4, 2, 0, 270)},
      {"Rotate 90 degrees about (0, 0)", rotate, "Entity 2-CW Arc", arc(4, 24, 6, 22, 4, 22, 2, 90, 0)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(entries(), (std::vector<std::string>{step.name}));
    EXPECT_EQ(list().LineSegmentDescription(), step.name);
    expect_values(step.values);
  }
  keep_window_picture("property_window_followed");
}

// Every entity listed is read again, not only the one shown, and the entry
// chosen stays chosen.
TEST_F(PropertyWindow, FollowsTheEntitiesItDoesNotShowToo) {
  geom_test::line(0, 0, 4, 0);
  geom_test::seg(model::SEG_CCW_ARC, 11, 0, 10, 1, 10, 0);
  click("miSelectAll");
  grid().cboObject->setCurrentIndex(1);
  emit grid().cboObject->activated(1);
  editing_gui_test::when_dialog_opens([](QDialog* dialog) {
    auto* d = qobject_cast<dlgInputReal*>(dialog);
    ASSERT_NE(d, nullptr);
    editing_gui_test::type_into(d->txtvalue, "0.5");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  click("miScaleDrawing");
  EXPECT_EQ(grid().cboObject->currentIndex(), 1);
  expect_values(arc(5.5, 0, 5, 0.5, 5, 0, 0.5, 0, 90));
  grid().cboObject->setCurrentIndex(0);
  emit grid().cboObject->activated(0);
  expect_values({{"Start X", 0}, {"Start Y", 0}, {"End X", 2}, {"End Y", 0}, {"Bearing", 0}, {"Length", 2}});
}

// A redraw that changes no entity leaves the window as it is: the row
// being typed into keeps its field and the text typed so far.
TEST_F(PropertyWindow, ARedrawThatMovesNothingLeavesTheOpenFieldAlone) {
  geom_test::line(0, 0, 3, 4);
  select_at(1.5f, 2);
  click_row("End X");
  ASSERT_TRUE(field()->isVisible());
  field()->setText("7.5");
  const Rows before = rows();
  click("miZoomIn");
  frmMain::redrawscreen(nullptr, true, true, true);
  EXPECT_TRUE(field()->isVisible());
  EXPECT_EQ(field()->text(), "7.5");
  EXPECT_EQ(grid().lblName->text(), "End X");
  EXPECT_EQ(rows(), before);
  QTest::keyClick(field(), Qt::Key_Return);
  EXPECT_EQ(model::tables().x1[1], 7.5f);
}

// A drawing of the sample plate's corner arc, counter-clockwise, and the
// same arc 10 to the right drawn clockwise, opened through File > Open;
// Quick Place on a selected arc and Make CNC File write its program.
class ArcEdits : public PropertyWindow {
 protected:
  void SetUp() override {
    PropertyWindow::SetUp();
    auto& t = model::tables();
    geom_test::seg(model::SEG_CCW_ARC, 4, 2.5f, 3.5f, 3, 3.5f, 2.5f);
    geom_test::seg(model::SEG_CW_ARC, 13.5f, 3, 14, 2.5f, 13.5f, 2.5f);
    std::filesystem::create_directories(dir());
    testing_support::write_file(dir() + "ARCS.CDM", document::drawing_file_text());
    t.segcount = 0;
    redrawn();
  }
  std::string dir() { return prog_ + "CNC/"; }
  // File > Open, the changes to the drawing shown let go (No to the save
  // question, when asked).
  void open(const std::string& name) {
    auto& ui = testing_support::ui();
    ui.file_answers.push_back(dir() + name);
    ui.answers.push_back(support::MsgResult::No);
    click("miOpen");
    ui.answers.clear();
    ASSERT_EQ(document::file_state().currentfile, name);
    ASSERT_EQ(model::tables().drawingsaved, -1) << "opened afresh";
  }
  // Quick Place on the selection, then Make CNC File with the changed
  // drawing written as it stands (No to the save question).
  std::string place_and_write(const std::string& stem) {
    auto& ui = testing_support::ui();
    click("miQuickPlace");
    EXPECT_GT(model::tables().pathcount, 0);
    ui.boxes.clear();
    ui.answers.push_back(support::MsgResult::No);
    click("miMakeCNCFile");
    EXPECT_EQ(ui.boxes.size(), 1u);
    if (!ui.boxes.empty()) {
      EXPECT_EQ(ui.boxes[0].text, "Drawing not saved! Save now?");
    }
    return testing_support::read_file(dir() + stem + ".CNC");
  }
  // The program replayed: every arc move starts and ends on one circle
  // about its centre (the reader faults any other) and runs round entity
  // n as it is now, in its direction, from its start to its end, every
  // point of it at its radius from its centre.
  static void expect_cuts(const std::string& program, int32_t n) {
    const auto& t = model::tables();
    const auto reading = mill_program::read(program);
    for (const auto& f : reading.faults) ADD_FAILURE() << f;
    const double r = std::hypot(t.x0[n] - t.xc[n], t.y0[n] - t.yc[n]);
    const std::string g = t.sgtype[n] == model::SEG_CW_ARC ? "G02" : "G03";
    int arcs = 0;
    for (const auto& m : reading.moves) {
      if (m.text.rfind("G02", 0) != 0 && m.text.rfind("G03", 0) != 0) continue;
      ++arcs;
      EXPECT_EQ(m.text.substr(0, 3), g) << m.text;
      EXPECT_NEAR(m.path.front().x(), t.x0[n], 1e-4) << m.text;
      EXPECT_NEAR(m.path.front().y(), t.y0[n], 1e-4) << m.text;
      EXPECT_NEAR(m.path.back().x(), t.x1[n], 1e-4) << m.text;
      EXPECT_NEAR(m.path.back().y(), t.y1[n], 1e-4) << m.text;
      for (const auto& p : m.path) EXPECT_NEAR(std::hypot(p.x() - t.xc[n], p.y() - t.yc[n]), r, 1e-4) << m.text;
    }
    EXPECT_GE(arcs, 1);
  }
};

// Every row of an arc, typed into the window, leaves both ends on one
// circle about the centre, and the program written from it cuts that arc.
// The end typed stays as typed; the other follows the new radius along its
// own direction.  Values worked out by hand.
TEST_F(ArcEdits, EveryArcRowLeavesBothEndsOnOneCircleAndTheProgramCutsIt) {
  auto& t = model::tables();
  struct Case {
    int32_t arc;  // 1 counter-clockwise, 2 clockwise
    const char* row;
    const char* typed;
    float x0, y0, x1, y1, xc, yc;  // the arc afterwards
  };
  const Case cases[] = {
      // counter-clockwise from (4, 2.5) at 0 degrees to (3.5, 3) at 90 about (3.5, 2.5)
      {1, "Start X", "4.25", 4.25f, 2.5f, 3.5f, 3.25f, 3.5f, 2.5f},
      {1, "Start Y", "3.7", 4, 3.7f, 3.5f, 3.8f, 3.5f, 2.5f},
      {1, "End X", "4.7", 4.8f, 2.5f, 4.7f, 3, 3.5f, 2.5f},
      {1, "End Y", "3.5", 4.5f, 2.5f, 3.5f, 3.5f, 3.5f, 2.5f},
      {1, "Starting Angle", "45", 3.8535534f, 2.8535534f, 3.5f, 3, 3.5f, 2.5f},
      {1, "Ending Angle", "180", 4, 2.5f, 3, 2.5f, 3.5f, 2.5f},
      {1, "Radius", "0.75", 4.25f, 2.5f, 3.5f, 3.25f, 3.5f, 2.5f},
      {1, "Center Y", "3", 4, 3, 3.5f, 3.5f, 3.5f, 3},
      // clockwise from (13.5, 3) at 90 degrees to (14, 2.5) at 0 about (13.5, 2.5)
      {2, "Start X", "14.7", 14.7f, 3, 14.8f, 2.5f, 13.5f, 2.5f},
      {2, "Start Y", "3.5", 13.5f, 3.5f, 14.5f, 2.5f, 13.5f, 2.5f},
      {2, "End X", "14.25", 13.5f, 3.25f, 14.25f, 2.5f, 13.5f, 2.5f},
      {2, "End Y", "3.7", 13.5f, 3.8f, 14, 3.7f, 13.5f, 2.5f},
      {2, "Starting Angle", "180", 13, 2.5f, 14, 2.5f, 13.5f, 2.5f},
      {2, "Ending Angle", "-45", 13.5f, 3, 13.8535534f, 2.1464466f, 13.5f, 2.5f},
      {2, "Radius", "0.75", 13.5f, 3.25f, 14.25f, 2.5f, 13.5f, 2.5f},
      {2, "Center X", "13", 13, 3, 13.5f, 2.5f, 13, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arc == 1 ? "CCW " : "CW ") + c.row + " " + c.typed);
    ASSERT_NO_FATAL_FAILURE(open("ARCS.CDM"));
    const float dx = c.arc == 1 ? 0 : 10;
    select_at(dx + 3.8535534f, 2.8535534f);
    ASSERT_EQ(entries(), (std::vector<std::string>{c.arc == 1 ? "Entity 1-CCW Arc" : "Entity 2-CW Arc"}));
    type_value(c.row, c.typed);
    EXPECT_FALSE(field()->isVisible()) << "taken";
    const int32_t n = c.arc;
    EXPECT_NEAR(t.x0[n], c.x0, 1e-5);
    EXPECT_NEAR(t.y0[n], c.y0, 1e-5);
    EXPECT_NEAR(t.x1[n], c.x1, 1e-5);
    EXPECT_NEAR(t.y1[n], c.y1, 1e-5);
    EXPECT_EQ(std::pair(t.xc[n], t.yc[n]), std::pair(c.xc, c.yc));
    EXPECT_NEAR(std::hypot(t.x0[n] - c.xc, t.y0[n] - c.yc), std::hypot(t.x1[n] - c.xc, t.y1[n] - c.yc), 1e-5);
    // The window lists the arc as it now is.
    const Rows shown = rows();
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_NEAR(std::stod(shown[2].second), t.x1[n], 1e-5);
    EXPECT_NEAR(std::stod(shown[3].second), t.y1[n], 1e-5);
    EXPECT_NEAR(std::stod(shown[6].second), std::hypot(c.x0 - c.xc, c.y0 - c.yc), 1e-5) << "Radius";

    expect_cuts(place_and_write("ARCS"), n);
  }
}

// An arc read from a hand-edited drawing with its start 1 and its end 0.75
// from its centre, and the path row of its hand-edited path file likewise:
// the drawing opens (so it can be mended), Make CNC File names the segment
// and keeps the program written before, a path placed on the arc is named
// too, and once the arc is mended in the window its program is written.
TEST_F(ArcEdits, AnArcWithEndsAtDifferentRadiiIsNamedBeforeAnyProgramIsWrittenAndCanBeMended) {
  auto& t = model::tables();
  auto& ui = testing_support::ui();
  std::string drawing = testing_support::read_file(platform::data_dir() + "samples/PLATE.CDM");
  std::string paths = testing_support::read_file(platform::data_dir() + "samples/PLATE.TPM");
  const auto swap = [](std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  swap(drawing, "3,8,4,2.5,3.5,3,3.5,2.5", "3,8,4.5,2.5,3.5,3.25,3.5,2.5");
  swap(paths, "3,100,4.125,2.5,3.5,3.125,3.5,2.5,-0.125,8", "3,100,4.5,2.5,3.5,3.25,3.5,2.5,-0.125,8");
  testing_support::write_file(dir() + "PLATE.CDM", drawing);
  testing_support::write_file(dir() + "PLATE.TPM", paths);
  const std::string old_program = "%\r\n; the program written before\r\n%\r\n";
  testing_support::write_file(dir() + "PLATE.CNC", old_program);

  ui.boxes.clear();
  ASSERT_NO_FATAL_FAILURE(open("PLATE.CDM"));
  EXPECT_TRUE(ui.boxes.empty()) << "opened without a word: " << ui.boxes.front().text;
  ASSERT_EQ(t.pathcount, 28);
  const std::string rule = ": a control cuts an arc only between two points of one circle.";
  const auto make_cnc = [&](const std::string& named) {
    ui.boxes.clear();
    ui.answers.push_back(support::MsgResult::No);  // if asked to save
    click("miMakeCNCFile");
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().title, "Make CNC File");
    EXPECT_EQ(ui.boxes.back().text, named);
    EXPECT_EQ(testing_support::read_file(dir() + "PLATE.CNC"), old_program);
  };
  make_cnc("Path segment 4: The arc's start lies 1 from its centre and its end 0.75" + rule);

  // A path placed on the entity itself carries its two radii.
  click("miClearAllPaths");
  select_at(3.5f + 0.8f * 0.70710678f, 2.5f + 0.8f * 0.70710678f);
  ASSERT_EQ(entries(), (std::vector<std::string>{"Entity 3-CCW Arc"}));
  click("miQuickPlace");
  make_cnc("Path segment 1: The arc's start lies 1 from its centre and its end 0.75" + rule);

  // Typing the start the window shows puts the end on its circle.
  click("miClearAllPaths");
  type_value("Start X", "4.5");
  EXPECT_NEAR(t.x1[3], 3.5f, 1e-6);
  EXPECT_NEAR(t.y1[3], 3.5f, 1e-6);
  const std::string program = place_and_write("PLATE");
  EXPECT_NE(program, old_program);
  expect_cuts(program, 3);
}

TEST_F(PropertyWindow, LookedAt) {
  geom_test::line(0, 0, 3, 4);
  geom_test::seg(model::SEG_CCW_ARC, 6, 0, 4, 2, 4, 0);
  click("miSelectAll");
  click_row("End Y");
  editing_gui_test::keep_picture(&w(), "property_window");
  editing_gui_test::keep_picture(props_, "property_grid");
  EXPECT_GT(grid().tabBox->height(), 100);
}

}  // namespace
