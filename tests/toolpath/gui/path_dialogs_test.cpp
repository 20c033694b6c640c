// The cycle dialog, the path order map and the path segment editor, driven
// offscreen through their widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/pictures.h"
#include "common/test_support.h"
#include "display/state.h"
#include "document/settings.h"
#include "editing/gui/path_commands.h"
#include "editing/state.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "shell/frm_main.h"
#include "toolpath/gui/dlgEditPath.h"
#include "toolpath/gui/dlgSelectCycle.h"
#include "toolpath/gui/frmPathMap.h"
#include "toolpath/path_rows_fixture.h"

using table_rows::Path;
using table_rows::path;
using path_rows::put_paths;
using path_rows::table;
using testing_support::ui;

namespace {

template <class T>
T* child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}
std::string text_of(QWidget& w, const char* name) {
  if (auto* e = w.findChild<QLineEdit*>(name)) return e->text().toStdString();
  return child<QLabel>(w, name)->text().toStdString();
}
void click(QWidget& w, const char* name) { child<QAbstractButton>(w, name)->click(); }
void type_into(QWidget& w, const char* name, const char* text) {
  QLineEdit* e = child<QLineEdit>(w, name);
  e->selectAll();
  QTest::keyClicks(e, text);
}
// Runs `act` once the modal window of the next exec() is up.
void when_shown(std::function<void()> act) { QTimer::singleShot(0, std::move(act)); }

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = document::settings();
    s.numformat = "##0.00000";
    s.aperture = 0.0001f;
    s.cyclecount = 3;
    s.cycletext = {"G81 Drill", "G83 Peck", "G82 Spot"};
    s.cyclefinaldepth = {-0.5f, -1, -0.1f};
    s.cycleincrdepth = {0.1f, 0.25f, 0};
    s.cycledwell = {0, 0, 1.5f};
    s.cyclefeedrate = {10, 12.5f, 5};
    model::tools().toolname[0] = "Drill";
    model::tools().selectedtool = 0;
  }
};

// ---- cycle dialog ----------------------------------------------------------

TEST_F(DialogTest, CycleDialogShowsAndEditsCycles) {
  dlgSelectCycle w;
  w.Prepare(3);
  EXPECT_EQ(w.windowTitle().toStdString(), "Cycle Select & Definition");
  QListWidget* list = child<QListWidget>(w, "List1");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(text_of(w, "txtcyclefinaldepth"), "-0.50000");
  // A lathe cycle line carries no depth: the window says so.
  EXPECT_EQ(text_of(w, "lblLatheNote"),
            "In a lathe program the cycle ends at the point where it is placed; Final Depth and Incr Depth "
            "are used by mill programs only.");
  EXPECT_FALSE(child<QLineEdit>(w, "txtcycleincrdepth")->isEnabled());
  EXPECT_FALSE(child<QLineEdit>(w, "txtcycledwell")->isEnabled());
  list->setCurrentRow(2);
  EXPECT_EQ(text_of(w, "txtcycledwell"), " 1.5");
  EXPECT_TRUE(child<QLineEdit>(w, "txtcycledwell")->isEnabled());

  w.show();
  testing_support::keep_picture(&w, "cycle_dialog");
  type_into(w, "txtcycledwell", "2.5");
  QTest::keyClick(child<QLineEdit>(w, "txtcycledwell"), Qt::Key_Return);  // the field is done with
  EXPECT_EQ(text_of(w, "txtcycledwell"), " 2.5");
  click(w, "cmdCancel");
  EXPECT_EQ(MachineCycles::cycle_dialog().Result(), -1);
  EXPECT_EQ(document::settings().cycledwell[2], 2.5f);  // kept after Cancel
  EXPECT_FALSE(w.isVisible());
}

TEST_F(DialogTest, CycleDialogOkReturnsTheCycleAndTheCloseBoxCancels) {
  dlgSelectCycle& w = dlgSelectCycle::instance();
  when_shown([&] {
    child<QListWidget>(w, "List1")->setCurrentRow(1);
    type_into(w, "txtcyclefeedrate", "14");  // still in the field when OK is pressed
    click(w, "cmdAccept");
  });
  EXPECT_EQ(w.Run(3), 1);
  EXPECT_EQ(document::settings().cyclefeedrate[1], 14);

  // Reopened on the cycle used last; closed by its close box: nothing placed.
  when_shown([&] {
    EXPECT_EQ(child<QListWidget>(w, "List1")->currentRow(), 1);
    w.close();
  });
  EXPECT_EQ(w.Run(3), -1);

  // The commands: nothing placed or pending after the close box.
  when_shown([&] { w.close(); });
  frmMain::CAMAddMachCycleDeferred();
  EXPECT_EQ(editing::main_fields().CycleIndex, -1);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  when_shown([&] { w.close(); });
  frmMain::mnuCAMAddMachCycle_Click();
  EXPECT_EQ(model::tables().pathcount, 0);

  when_shown([&] { click(w, "cmdAccept"); });
  EXPECT_TRUE(frmMain::run_procedure("frmMain.CAMAddMachCycleDeferred"));  // the tool "miAddMachineCycle"
  EXPECT_EQ(editing::main_fields().CycleIndex, 1);
  EXPECT_EQ(editing::AppState().pendingaction(), 33);

  display::markers().markerx = 2;
  display::markers().markery = 3;
  when_shown([&] { click(w, "cmdAccept"); });
  frmMain::mnuCAMAddMachCycle_Click();
  ASSERT_EQ(model::tables().pathcount, 1);
  EXPECT_EQ(path(1), (Path{83, 100, 2, 3, 2, 3, 0.25f, 0, -1, 14, -1}));
  EXPECT_EQ(editing::main_fields().LastCommand, 33);
}

// A feed typed as no number would drill at whatever feed the control
// holds: OK is refused naming the field, nothing is placed until it is mended.
TEST_F(DialogTest, CycleDialogOkRefusesAFieldThatIsNoNumber) {
  dlgSelectCycle& w = dlgSelectCycle::instance();
  display::markers().markerx = 1;
  display::markers().markery = 1;
  bool still_open = false;
  when_shown([&] {
    // Pressed with the mouse: the field is left (and refused) as the focus
    // moves to OK, before OK's click.
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    child<QLineEdit>(w, "txtcyclefeedrate")->setFocus(Qt::TabFocusReason);
    type_into(w, "txtcyclefeedrate", "abc");
    QTest::mouseClick(child<QPushButton>(w, "cmdAccept"), Qt::LeftButton);
    still_open = w.isVisible();
    EXPECT_EQ(text_of(w, "txtcyclefeedrate"), " 10");  // what stays stored
    type_into(w, "txtcyclefeedrate", "9 ipm");
    click(w, "cmdAccept");
  });
  frmMain::mnuCAMAddMachCycle_Click();
  EXPECT_TRUE(still_open);
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "Feed Rate must be a number: \"abc\" was not stored.");
  EXPECT_EQ(ui().boxes[0].title, "Cycle Select & Definition");
  ASSERT_EQ(model::tables().pathcount, 1);
  EXPECT_EQ(path(1).feed, 9);
}

TEST_F(DialogTest, CycleDialogPlacesAtSelectedCircles) {
  auto& t = model::tables();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(2));
  for (int i = 1; i <= 2; ++i) {
    t.sgtype[i] = 5, t.sgattr[i] = 30008;
    t.x0[i] = t.x1[i] = static_cast<float>(i + 1), t.y0[i] = t.y1[i] = 0;
    t.xc[i] = static_cast<float>(i), t.yc[i] = 0;
  }
  t.segcount = 2;
  dlgSelectCycle w;
  w.Prepare(3);
  child<QCheckBox>(w, "chkSelectedCircles")->setChecked(true);
  click(w, "cmdAccept");
  EXPECT_EQ(MachineCycles::cycle_dialog().Result(), -1);
  EXPECT_FALSE(child<QCheckBox>(w, "chkSelectedCircles")->isChecked());
  ASSERT_EQ(t.pathcount, 2);
  EXPECT_EQ(path(1), (Path{81, 100, 1, 0, 1, 0, 0.1f, 0, -0.5f, 10, -1}));
  EXPECT_EQ(path(2), (Path{81, 100, 2, 0, 2, 0, 0.1f, 0, -0.5f, 10, -1}));
}

// ---- path order map --------------------------------------------------------

const std::vector<Path> kAbc = {
    {1, 100, 0, 0, 1, 0, 0, 0, -0.1f, 10, -1}, {1, 100, 1, 0, 1, 1, 0, 0, -0.1f, 10, -1},
    {2, 201, 5, 5, 6, 6, 5, 6, -0.2f, 12.7f, 0}, {81, 302, 9, 9, 9, 9, 0.1f, 0, -0.5f, 5, -1}};

TEST_F(DialogTest, OrderMapMovesGroupsAndApplies) {
  put_paths(kAbc);
  frmPathMap w;
  w.Prepare();
  EXPECT_EQ(w.windowTitle().toStdString(), "Path Segments");
  QListWidget* list = child<QListWidget>(w, "lstPathSegments");
  ASSERT_EQ(list->count(), 7);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Path Group #1:  Group 1");
  EXPECT_EQ(list->item(6)->text().toStdString(), "   Machine Cylcle 4");
  EXPECT_EQ(text_of(w, "lblPathOrSeg"), "Path Group");
  list->setCurrentRow(4);
  EXPECT_EQ(text_of(w, "lblSegmentName"), "CW Arc Segment 3");
  EXPECT_EQ(text_of(w, "lblCenter"), "(5, 6)");
  EXPECT_EQ(text_of(w, "lblFeedRate"), "12.7");
  click(w, "cmdPromote");  // the only segment of its group
  EXPECT_EQ(ui().boxes.back().text, "You cannot promote the first segment of a Path Group.");
  list->setCurrentRow(3);  // header of group 2
  click(w, "cmdPromote");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Path Group #2:  Group 2");
  EXPECT_EQ(table(), kAbc);  // only the working copy moved
  click(w, "cmdApply");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(table(), (std::vector<Path>{kAbc[2], kAbc[0], kAbc[1], kAbc[3]}));
}

TEST_F(DialogTest, OrderMapExitAndTheCloseBoxDiscard) {
  put_paths(kAbc);
  for (bool close_box : {false, true}) {
    frmPathMap w;
    when_shown([&] {
      child<QListWidget>(w, "lstPathSegments")->setCurrentRow(0);
      click(w, "cmdDemote");
      close_box ? (void)w.close() : click(w, "cmdExit");
    });
    w.Run();
    EXPECT_EQ(table(), kAbc);
  }
}

// ---- path segment editor --------------------------------------------------

TEST_F(DialogTest, EditorBrowsesWithoutChangingAndStoresWhatIsTyped) {
  put_paths(kAbc);
  dlgEditPath w;
  w.Prepare();
  EXPECT_EQ(w.windowTitle().toStdString(), "View/Edit Path Segments");
  EXPECT_EQ(text_of(w, "txtps"), "1");
  EXPECT_EQ(text_of(w, "lblTotalSegments"), "Total Segments : 4");
  EXPECT_EQ(text_of(w, "lblCurrGroup"), "3");
  EXPECT_TRUE(child<QRadioButton>(w, "optApplyToSegment")->isChecked());
  EXPECT_TRUE(child<QRadioButton>(w, "chkInsertAtEnd")->isChecked());
  EXPECT_FALSE(child<QPushButton>(w, "cmdPrev")->isEnabled());
  w.show();
  for (int k = 0; k < 3; ++k) click(w, "cmdNext");
  EXPECT_EQ(child<QComboBox>(w, "lstType")->currentText().toStdString(), "8 - Machine Cycle");
  EXPECT_EQ(text_of(w, "lblCycleCode"), "Cycle Code : G81");
  EXPECT_FALSE(child<QLineEdit>(w, "txtIncrDepth")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isEnabled());
  click(w, "cmdPrev");
  EXPECT_EQ(text_of(w, "txtpsfeed"), "13");
  EXPECT_TRUE(child<QLineEdit>(w, "txtpsxc")->isEnabled());
  for (int k = 0; k < 3; ++k) click(w, "cmdPrev");
  click(w, "optApplyToAll");
  EXPECT_EQ(child<QCheckBox>(w, "chkVisible")->checkState(), Qt::PartiallyChecked);
  click(w, "cmdNext");
  click(w, "optApplyToSegment");
  click(w, "cmdRefresh");
  EXPECT_EQ(table(), kAbc);
  EXPECT_TRUE(ui().boxes.empty());

  // Typed into the row-number field: row 3; a new feed; Accept stores it.
  type_into(w, "txtps", "3");
  EXPECT_EQ(text_of(w, "txtpsz"), "-0.20000");
  type_into(w, "txtpsfeed", "15.5");
  click(w, "cmdAccept");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(path(3).feed, 15.5f);
  EXPECT_EQ(path(3).z, -0.2f);
}

TEST_F(DialogTest, EditorCloseBoxStoresNothingAndTheLastGroupClosesIt) {
  put_paths(kAbc);
  dlgEditPath& w = dlgEditPath::instance();
  when_shown([&] {
    type_into(w, "txtpsfeed", "99");
    w.close();
  });
  frmMain::mnuCAMEditPathCycle_Click();
  EXPECT_EQ(table(), kAbc);
  EXPECT_EQ(display::main_fields().DrawingPathsFlag, 0);

  put_paths({kAbc[0]});
  ui().answers = {support::MsgResult::OK};
  when_shown([&] { click(w, "cmdDeletePathGroup"); });
  frmMain::mnuCAMEditPathCycle_Click();  // returns once the window closed
  EXPECT_EQ(model::tables().pathcount, 0);

  ui().boxes.clear();
  EXPECT_TRUE(frmMain::run_procedure("frmMain.mnuCAMEditPathCycle_Click"));  // the tool "miEditPath/Cycle"
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "No Path Segments To Edit");
}

// ---- values a drawing cannot hold ------------------------------------------

// What the range tests type, and the text of a refusal.
const char* const kTyped[] = {"1e39", "-1e39", "3.4e38", "1e30", "1000001", "1000000"};
bool at_the_edge(const std::string& typed) { return typed == "1000000"; }
std::string beyond_message(const std::string& field, const std::string& typed) {
  return field + " is outside the range a drawing holds (-1000000 to 1000000): \"" + typed + "\" was not stored.";
}

// Every value field of the path segment editor, in each scope that stores
// it: a value beyond the range is refused naming the field, the field shows
// the row's value again, the window stays open and the path table is as it
// was; 1000000, the edge, is stored.  The coordinate fields are left with
// Return, as a user tabbing on does, before Accept.
TEST_F(DialogTest, EditorRefusesValuesADrawingCannotHold) {
  const std::vector<Path> rows = {
      {2, 100, 1, 0, 0, 1, 0, 0, -0.1f, 10, -1},          // a CW arc about the origin, group 1
      {83, 200, 5, 5, 5, 5, 0.125f, 0, -0.75f, 4, -1},    // a peck cycle: Incr Depth
      {82, 300, 6, 6, 6, 6, 0, 1.5f, -0.2f, 5, -1},       // a spot cycle: Dwell
  };
  struct Field {
    const char* box;
    const char* name;
    int row;
    const char* scope;
    std::function<void(std::vector<Path>&, float)> stored;  // what the edge value does to the rows
  };
  const Field fields[] = {
      {"txtpsx0", "Start Point X", 1, "optApplyToSegment", [](auto& r, float v) { r[0].x0 = v; }},
      {"txtpsy0", "Start Point Y", 1, "optApplyToSegment", [](auto& r, float v) { r[0].y0 = v; }},
      {"txtpsx1", "End Point X", 1, "optApplyToSegment", [](auto& r, float v) { r[0].x1 = v; }},
      {"txtpsy1", "End Point Y", 1, "optApplyToSegment", [](auto& r, float v) { r[0].y1 = v; }},
      {"txtpsxc", "Center Point X", 1, "optApplyToSegment", [](auto& r, float v) { r[0].xc = v; }},
      {"txtpsyc", "Center Point Y", 1, "optApplyToSegment", [](auto& r, float v) { r[0].yc = v; }},
      {"txtIncrDepth", "Incr Depth", 2, "optApplyToSegment", [](auto& r, float v) { r[1].xc = v; }},
      {"txtDwell", "Dwell", 3, "optApplyToSegment", [](auto& r, float v) { r[2].yc = v; }},
      {"txtpsz", "Z Depth", 2, "optApplyToSegment", [](auto& r, float v) { r[1].z = v; }},
      {"txtpsfeed", "Feed Rate", 3, "optApplyToSegment", [](auto& r, float v) { r[2].feed = v; }},
      {"txtpsz", "Z Depth", 1, "optApplyToGroup", [](auto& r, float v) { r[0].z = v; }},
      {"txtpsfeed", "Feed Rate", 2, "optApplyToGroup", [](auto& r, float v) { r[1].feed = v; }},
      {"txtpsz", "Z Depth", 1, "optApplyToAll",
       [](auto& r, float v) {
         for (Path& p : r) p.z = v;
       }},
      {"txtpsfeed", "Feed Rate", 3, "optApplyToAll",
       [](auto& r, float v) {
         for (Path& p : r) p.feed = v;
       }},
  };
  for (const Field& f : fields) {
    for (const std::string typed : kTyped) {
      SCOPED_TRACE(std::string(f.box) + " " + f.scope + " " + typed);
      put_paths(rows);
      ui().boxes.clear();
      // The arc's end moved off its circle is asked about, all segments are
      // asked about: yes, for the edge value to be stored.
      ui().answers = {support::MsgResult::Yes};
      dlgEditPath w;
      w.Prepare();
      w.show();
      type_into(w, "txtps", std::to_string(f.row).c_str());
      click(w, f.scope);
      QLineEdit* box = child<QLineEdit>(w, f.box);
      ASSERT_TRUE(box->isEnabled());
      const std::string shown = box->text().toStdString();
      type_into(w, f.box, typed.c_str());
      QTest::keyClick(box, Qt::Key_Return);
      click(w, "cmdAccept");
      if (at_the_edge(typed)) {
        std::vector<Path> expected = rows;
        f.stored(expected, 1e6f);
        EXPECT_EQ(table(), expected);
        EXPECT_FALSE(w.isVisible());
        for (const auto& b : ui().boxes) EXPECT_EQ(b.buttons, support::MsgButtons::YesNo) << b.text;
        continue;
      }
      ASSERT_EQ(ui().boxes.size(), 1u) << "nothing asked before the refusal";
      EXPECT_EQ(ui().boxes[0].text, beyond_message(f.name, typed));
      EXPECT_EQ(ui().boxes[0].title, "View/Edit Path Segments");
      EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
      EXPECT_EQ(table(), rows);
      EXPECT_EQ(box->text().toStdString(), shown);
      EXPECT_TRUE(w.isVisible());
    }
  }
}

// Every value field of the cycle dialog, opened by Add Machine Cycle: a
// value beyond the range is refused naming the field, OK places nothing and
// the dialog stays open on the stored value; the cycle definitions and the
// path table are as they were.  1000000, the edge, is stored and placed.
TEST_F(DialogTest, CycleDialogRefusesValuesADrawingCannotHold) {
  struct Field {
    const char* box;
    const char* name;
    int cycle;          // one that uses the field
    const char* shown;  // its stored value, shown again after a refusal
    Path placed;        // the edge value placed at the marker (2, 3), group 5
  };
  const Field fields[] = {
      {"txtcyclefinaldepth", "Final Depth", 0, "-0.50000", {81, 500, 2, 3, 2, 3, 0.1f, 0, 1e6f, 10, -1}},
      {"txtcycleincrdepth", "Incr Depth", 1, "0.25000", {83, 500, 2, 3, 2, 3, 1e6f, 0, -1, 12.5f, -1}},
      {"txtcycledwell", "Dwell", 2, " 1.5", {82, 500, 2, 3, 2, 3, 0, 1e6f, -0.1f, 5, -1}},
      {"txtcyclefeedrate", "Feed Rate", 0, " 10", {81, 500, 2, 3, 2, 3, 0.1f, 0, -0.5f, 1e6f, -1}},
  };
  const std::vector<Path> earlier = {{1, 400, 0, 0, 1, 0, 0, 0, -0.1f, 10, -1}};
  dlgSelectCycle& w = dlgSelectCycle::instance();
  const auto& s = document::settings();
  for (const Field& f : fields) {
    for (const std::string typed : kTyped) {
      SCOPED_TRACE(std::string(f.box) + " " + typed);
      SetUp();
      put_paths(earlier);
      display::markers().markerx = 2, display::markers().markery = 3;
      ui().boxes.clear();
      const std::vector<std::vector<float>> before = {s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell,
                                                      s.cyclefeedrate};
      bool still_open = false;
      std::string shown_after;
      when_shown([&] {
        child<QListWidget>(w, "List1")->setCurrentRow(f.cycle);
        QLineEdit* box = child<QLineEdit>(w, f.box);
        EXPECT_TRUE(box->isEnabled());
        type_into(w, f.box, typed.c_str());
        click(w, "cmdAccept");
        still_open = w.isVisible();
        shown_after = box->text().toStdString();
        if (still_open) click(w, "cmdCancel");
      });
      frmMain::mnuCAMAddMachCycle_Click();
      if (at_the_edge(typed)) {
        EXPECT_FALSE(still_open);
        EXPECT_TRUE(ui().boxes.empty());
        EXPECT_EQ(table(), (std::vector<Path>{earlier[0], f.placed}));
        continue;
      }
      EXPECT_TRUE(still_open);
      ASSERT_EQ(ui().boxes.size(), 1u);
      EXPECT_EQ(ui().boxes[0].text, beyond_message(f.name, typed));
      EXPECT_EQ(ui().boxes[0].title, "Cycle Select & Definition");
      EXPECT_EQ(shown_after, f.shown);
      EXPECT_EQ((std::vector<std::vector<float>>{s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell, s.cyclefeedrate}),
                before);
      EXPECT_EQ(table(), earlier);
    }
  }
}

}  // namespace
