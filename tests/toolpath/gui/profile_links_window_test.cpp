// The open corner of CORNER.CDM profiled through the real main window, as
// the machinist did it: the drawing opened, Place Finish Path from its
// tool with the options as shipped ("Connect Pocket Paths" ticked), its
// three clicks with the mouse, Make CNC File.  Between the two levels the
// program lifts, crosses above the part and plunges; it used to cut
// straight across the corner (G01 X0.5 Y0.375 at the first level's depth).
// The open L of SHORTL.CDM profiled inside its corner the same way: its
// 0.1 arm, shorter than the tool's radius, is left out.  The block of
// UBAY.CDM profiled outside in three passes: the outermost, wider than
// half its slot, goes round the slot's mouth.  The slot of LEADSLOT.CDM
// profiled inside with leads: the leads, which ran into its far wall, are
// cut back to where the tool touches it, and the user is told.  The
// millimetre drawing MMFOLD.CDM profiled outside in three passes is
// written: the program's arcs end on their circles (the outermost pass's
// fillet arcs lay up to 0.003 mm off them, and Make CNC File refused the
// program in a box titled "Exception").  NOTCH.CDM, a bracket with a notch
// exactly as wide as the 1/4 in tool, profiled outside: the tool runs up
// the notch to its bottom (the gouge check once cut that run out and left
// the notch uncut).
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "pocketing/mill_program.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/mouse_fixture.h"
#include "model/tables.h"

namespace {

namespace fs = std::filesystem;

class ProfileLinksWindowTest : public mouse_test::MouseWindowTest {
 protected:
  void SetUp() override {
    MouseWindowTest::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  std::vector<std::string> shown_;

  // The fixture `name` opened from the command line, as a machinist starts
  // the program on a drawing, with its `entities` entities.
  void open_fixture(const std::string& name, int entities) {
    fs::create_directories(prog_ + "CNC");
    fs::copy_file(testing_support::fixture("pocketing/fixtures/" + name), prog_ + "CNC/" + name);
    ASSERT_TRUE(frmMain::Form_Initialize("\"" + prog_ + "CNC/" + name + "\""));
    settle();
    ASSERT_EQ(model::tables().segcount, entities);
  }

  // Make CNC File from the toolbar (the drawing not saved first): the
  // program it wrote and showed.
  std::string make_program() {
    ui().answers.push_back(support::MsgResult::No);
    tool("miMakeCNCFile");
    EXPECT_EQ(shown_.size(), 1u);
    return shown_.empty() ? std::string() : testing_support::read_file(shown_[0]);
  }

  // Pocketing/Profiling Specs from its tool, `edit` typing into it, then
  // Accept: the tolerance it showed.
  std::string pocketing_specs(const std::function<void(QDialog*)>& edit = nullptr) {
    std::string tolerance;
    editing_gui_test::when_dialog_opens([&](QDialog* d) {
      tolerance = d->findChild<QLineEdit*>("txtTolerance")->text().toStdString();
      if (edit) edit(d);
      QTest::mouseClick(d->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
    });
    tool("miPocketingSpecs");
    return tolerance;
  }

  // The part the drawing's entities bound (one closed outline), its arcs
  // flattened.
  static pocket_oracle::Region drawn_part() {
    std::vector<int> rows(static_cast<size_t>(model::tables().segcount));
    std::iota(rows.begin(), rows.end(), 1);
    return pocket_oracle::Region{pocket_oracle::polygon_of(pocket_oracle::outline_of_rows(rows))};
  }

  // SHORTL.CDM opened, and its inside profile placed with Place Finish Path
  // (its options as shipped, OK) and three clicks: from the end of the 0.15
  // arm along it, inside the corner.  Returns whether Gouge Avoidance was
  // ticked.
  bool place_shortl() {
    open_fixture("SHORTL.CDM", 2);
    bool gouges = false;
    editing_gui_test::when_dialog_opens([&](QDialog* d) {
      gouges = d->findChild<QCheckBox*>("chkGougeAvoidance")->isChecked();
      QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    tool("miPlaceFinishPath");
    click(0, 0.15f);
    click(0, 0.1f);
    click(0.3f, 0.1f);
    EXPECT_EQ(prompt(), "");
    return gouges;
  }
};

TEST_F(ProfileLinksWindowTest, TheOpenCornerIsLeftAboveThePartBetweenLevels) {
  open_fixture("CORNER.CDM", 2);
  const auto& t = model::tables();

  bool links = false, gouges = false;
  editing_gui_test::when_dialog_opens([&](QDialog* d) {
    links = d->findChild<QCheckBox*>("chkConnectPocketPaths")->isChecked();
    gouges = d->findChild<QCheckBox*>("chkGougeAvoidance")->isChecked();
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  tool("miPlaceFinishPath");
  EXPECT_TRUE(links);
  EXPECT_TRUE(gouges);
  EXPECT_EQ(prompt(), "Click near start point.");
  click(0.5f, 0.5f);
  EXPECT_EQ(prompt(), "Click to indicate direction.");
  click(1.5f, 0.5f);
  EXPECT_EQ(prompt(), "Click to indicate finish reference.");
  click(1.5f, 0.25f);
  EXPECT_EQ(prompt(), "");
  // The drawing's two levels of the path below and right of the lines
  // (along the first, round the corner, up the second), and no link.
  ASSERT_EQ(t.pathcount, 6);
  keep_window_picture("corner_profiled");

  const std::string program = make_program();
  // Worked by hand: the first level ends 0.125 right of the second line's
  // end, the second starts 0.125 below the first line's start; the start
  // height 0.1 and the depths -0.1 and -0.2 are the drawing's, the plunge
  // feed 4 the shipped setup's, the roughing feed 12 the drawing's.
  EXPECT_NE(program.find("G03 X3.125 Y0.5 J0.125\r\n"
                         "G01 Y2.5\r\n"
                         "G00 Z0.1\r\n"
                         "G00 X0.5 Y0.375\r\n"
                         "G01 Z-0.2 F40\r\n"
                         "G01 X3.0 F120\r\n"),
            std::string::npos)
      << program;
  EXPECT_EQ(program.find("G01 X0.5 Y0.375"), std::string::npos) << program;
}

// The tool centre runs down x 0.125 and stops 0.125 from the short arm's
// far end, at y = sqrt(0.125^2 - 0.025^2) = 0.12247; it used to go round the
// outside of the corner (G02 X0.0 Y0.125 I-0.125) and along the short arm
// with its centre on it (G01 X0.1).
TEST_F(ProfileLinksWindowTest, TheShortArmOfAnInsideCornerIsLeftOut) {
  EXPECT_TRUE(place_shortl());
  const auto& t = model::tables();
  // Each level one line down x 0.125, and the link back up between them.
  ASSERT_EQ(t.pathcount, 3);
  keep_window_picture("short_arm_left_out");

  const std::string program = make_program();
  EXPECT_NE(program.find("G00 X0.125 Y0.15\r\n"
                         "G01 Z-0.1 F40\r\n"
                         "G01 Y0.12247 F80\r\n"
                         "G01 Y0.15\r\n"
                         "G01 Z-0.2 F40\r\n"
                         "G01 Y0.12247 F120\r\n"
                         "G00 Z0.1\r\n"),
            std::string::npos)
      << program;
  EXPECT_EQ(program.find("G02"), std::string::npos) << program;
}

// What the manual says one Edit > Undo takes back after a placement, from
// the toolbar of the real window: one depth level, the deepest first (with
// the link the placement made back up between the levels); CAM > Undo
// Last Place takes back the whole path, and one Edit > Undo brings it back.
TEST_F(ProfileLinksWindowTest, EditUndoTakesBackOneLevelAndUndoLastPlaceTheWholePath) {
  place_shortl();
  const auto& t = model::tables();
  // Level 1 at -0.1, the link back up, level 2 at -0.2.
  ASSERT_EQ(t.pathcount, 3);
  tool("miUndo");
  ASSERT_EQ(t.pathcount, 1);
  EXPECT_EQ(t.psz[1], -0.1f);
  tool("miUndo");
  EXPECT_EQ(t.pathcount, 0);
  tool("miRedo");
  tool("miRedo");
  ASSERT_EQ(t.pathcount, 3);
  tool("miUndoLastPlace");
  EXPECT_EQ(t.pathcount, 0);
  tool("miUndo");
  EXPECT_EQ(t.pathcount, 3);
}

// UBAY.CDM, Place Finish Path with three passes (the step over typed as the
// distance 0.1, the rough cut clearance 0.01), from the slot's top side
// towards its mouth, the side click in the slot.  The outermost pass
// (offset 0.235, the slot 0.3 wide) leaves the slot out: each of its
// levels goes from x = 3 + sqrt(0.235^2 - 0.15^2) = 3.1809 on the slot's
// middle round the block and back there; it used to run down the slot
// with the tool centre on its sides (G01 X1.0).  The two inner passes go
// down the slot and back.
TEST_F(ProfileLinksWindowTest, AClosedPassWiderThanASlotGoesRoundItsMouth) {
  open_fixture("UBAY.CDM", 8);
  const auto& t = model::tables();
  bool gouges = false;
  editing_gui_test::when_dialog_opens([&](QDialog* d) {
    gouges = d->findChild<QCheckBox*>("chkGougeAvoidance")->isChecked();
    editing_gui_test::type_into(d->findChild<QLineEdit*>("txtNumPasses"), "3");
    editing_gui_test::type_into(d->findChild<QLineEdit*>("txtminroughclear"), "0.01");
    QTest::mouseClick(d->findChild<QRadioButton*>("OptCutWidth2"), Qt::LeftButton);
    editing_gui_test::type_into(d->findChild<QLineEdit*>("txtToolSpacingDistance"), "0.1");
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  tool("miPlaceFinishPath");
  EXPECT_TRUE(gouges);
  click(1, 1.15f);
  click(2, 1.15f);
  click(2, 1);
  EXPECT_EQ(prompt(), "");
  // Two levels of 11 rows for the outer pass, two of 14 for each inner one,
  // and a link down into the slot before each inner pass.
  ASSERT_EQ(t.pathcount, 80);
  tool("miZoomExtents");
  keep_window_picture("slot_mouth_left_out");

  const std::string program = make_program();
  EXPECT_NE(program.find("G00 X3.1809 Y1.0\r\n"
                         "G01 Z-0.1 F40\r\n"
                         "G03 X3.235 Y1.15 I-0.1809 J0.15 F80\r\n"
                         "G01 Y2.0\r\n"
                         "G03 X3.0 Y2.235 I-0.235\r\n"),
            std::string::npos)
      << program;
  EXPECT_NE(program.find("G03 X3.1809 Y1.0 I-0.235\r\n"
                         "G01 Z-0.2 F40\r\n"),
            std::string::npos)
      << program;
  EXPECT_EQ(program.find("G01 X1.0"), std::string::npos) << program;
}

// LEADSLOT.CDM (a 4 x 0.4 rectangle), Lead In/Out Paths ticked in
// Pocketing/Profiling Specs (lines 0.25 long at 45 degrees), Place Finish
// Path with its options as shipped (Gouge Avoidance and "Connect Pocket
// Paths" ticked) and three clicks: from (0, 0) along the bottom, inside.
// The drawing's two levels ask "Gouge Detected" first (answered No); then
// the leads, which ran from (1.8232, 0.3018) into the top wall, are cut
// back to the top's offset y = 0.275: from (1.85, 0.275) to the middle of
// the bottom's offset (2, 0.125) and on to (2.15, 0.275), 0.15 sqrt 2 =
// 0.21213 long, and the user is told so.  Each level runs the whole loop.
TEST_F(ProfileLinksWindowTest, LeadsThatWouldCutIntoTheSlotAreShortenedAndTheUserIsTold) {
  open_fixture("LEADSLOT.CDM", 4);
  const auto& t = model::tables();
  editing_gui_test::when_dialog_opens([](QDialog* d) {
    auto* leads = d->findChild<QCheckBox*>("chkLeadIn");
    if (!leads->isChecked()) QTest::mouseClick(leads, Qt::LeftButton, {}, QPoint(8, leads->height() / 2));
    auto* lines = d->findChild<QRadioButton*>("optLines");
    QTest::mouseClick(lines, Qt::LeftButton, {}, QPoint(8, lines->height() / 2));
    editing_gui_test::type_into(d->findChild<QLineEdit*>("txtLeadInLength"), "0.25");
    editing_gui_test::type_into(d->findChild<QLineEdit*>("txtLeadInAngle"), "45");
    QTest::mouseClick(d->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
  });
  tool("miPocketingSpecs");
  const auto& s = document::settings();
  ASSERT_NE(s.leadinpath, 0);
  ASSERT_EQ(s.leadinarc, 0);

  bool gouges = false;
  editing_gui_test::when_dialog_opens([&](QDialog* d) {
    gouges = d->findChild<QCheckBox*>("chkGougeAvoidance")->isChecked();
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  tool("miPlaceFinishPath");
  EXPECT_TRUE(gouges);
  ui().boxes.clear();
  ui().answers.push_back(support::MsgResult::No);
  click(0, 0);
  click(2, 0);
  click(2, 0.2f);
  EXPECT_EQ(prompt(), "");
  ASSERT_EQ(ui().boxes.size(), 2u);
  EXPECT_EQ(ui().boxes[0].title, "Gouge Detected");
  EXPECT_EQ(ui().boxes[1].title, "Place Finish Path");
  EXPECT_EQ(ui().boxes[1].text,
            "Leads that would have cut into the part were shortened to where the tool keeps clear of the profiled "
            "segments, or left out where no part of them next to the path does (Entry/Exit Length 0.25000):"
            "\r\n\r\nThe pass 0.12500 from the segments: lead-in shortened to 0.21213, lead-out shortened to "
            "0.21213.");
  // Two levels of the loop between its leads, linked along the top's
  // offset.
  ASSERT_EQ(t.pathcount, 2 * 7 + 1);
  tool("miZoomExtents");
  keep_window_picture("slot_leads_shortened");

  const std::string program = make_program();
  EXPECT_NE(program.find("G00 X1.85 Y0.275\r\n"
                         "G01 Z-0.1 F40\r\n"
                         "G01 X2.0 Y0.125 F80\r\n"
                         "G01 X3.875\r\n"
                         "G01 Y0.275\r\n"
                         "G01 X0.125\r\n"
                         "G01 Y0.125\r\n"
                         "G01 X2.0\r\n"
                         "G01 X2.15 Y0.275\r\n"
                         "G01 X1.85\r\n"
                         "G01 Z-0.2 F40\r\n"
                         "G01 X2.0 Y0.125 F120\r\n"),
            std::string::npos)
      << program;
}

// MMFOLD.CDM (a millimetre drawing: a closed outline of 13 lines and arcs
// with small fillets), with the shipped setup (the 1/4 in tool, 3.175 mm
// here; its tolerance 0.001 in, 0.0254 mm here, as the pocketing
// parameters show): the depth set to one level 2.54 deep in the
// pocketing parameters, Place Finish Path with three passes (the drawing's
// rough cut clearance 0.254 and step over 2.54), Gouge Avoidance on as
// shipped, no leads, the clicks of the fixtures' README (outside), then
// Make CNC File.  The program is written and shown, in millimetres, and
// replayed on the part it cuts nothing of it.
TEST_F(ProfileLinksWindowTest, AMillimetreProfileWithSmallFilletsIsWritten) {
  open_fixture("MMFOLD.CDM", 13);
  const auto& t = model::tables();
  EXPECT_EQ(pocketing_specs([](QDialog* d) {
              editing_gui_test::type_into(d->findChild<QLineEdit*>("txtfinaldepth"), "2.54");
            }),
            "0.0254");
  bool gouges = false, leads = true;
  editing_gui_test::when_dialog_opens([&](QDialog* d) {
    gouges = d->findChild<QCheckBox*>("chkGougeAvoidance")->isChecked();
    editing_gui_test::type_into(d->findChild<QLineEdit*>("txtNumPasses"), "3");
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  tool("miPlaceFinishPath");
  EXPECT_TRUE(gouges);
  leads = document::settings().leadinpath != 0 || document::settings().leadinarc != 0;
  EXPECT_FALSE(leads);
  click(-15.2596f, -14.7546f);
  click(3.281f, -9.8124f);
  click(3.9353f, -12.2667f);
  EXPECT_EQ(prompt(), "");
  ASSERT_GT(t.pathcount, 40);
  // One level: every row at -2.54.
  for (int i = 1; i <= t.pathcount; ++i) EXPECT_EQ(t.psz[i], -2.54f) << i;
  tool("miZoomExtents");
  keep_window_picture("mmfold_profiled");

  ui().boxes.clear();
  const std::string program = make_program();
  for (const auto& b : ui().boxes) EXPECT_EQ(b.text, "Drawing not saved! Save now?") << b.title;
  EXPECT_NE(program.find("\r\nG71\r\n"), std::string::npos) << program;
  const auto v = mill_program::replay(program, lathe_program::rect(-60, -60, 60, 60), drawn_part(), 3.175, 0, 0.0254);
  EXPECT_TRUE(v.faults.empty()) << mill_program::listed(v.faults) << program;
}

// NOTCH.CDM (a bracket whose outline has a notch 0.25 wide, its walls
// tilted 2.16 degrees, a fillet of 0.03 at one corner of its mouth), with
// the shipped setup (the 1/4 in tool; the tolerance 0.001, as the
// pocketing parameters show), Place Finish Path with its options as
// shipped (one pass, Gouge Avoidance ticked, no leads) and three clicks:
// the start of entity 1, a point on it, and outside above it.  Each of the
// drawing's two levels runs up the notch to the tool centre's point
// touching its bottom on its middle, (-0.03508, -0.69577) (worked by hand
// in tests/pocketing/profile_replay_test.cpp), and down again; the program
// written from it, replayed on the stock, cuts nothing of the part.
TEST_F(ProfileLinksWindowTest, TheToolRunsUpANotchAsWideAsItselfToItsBottom) {
  open_fixture("NOTCH.CDM", 14);
  const auto& t = model::tables();
  EXPECT_EQ(pocketing_specs(), "0.001");
  bool gouges = false;
  std::string passes;
  editing_gui_test::when_dialog_opens([&](QDialog* d) {
    gouges = d->findChild<QCheckBox*>("chkGougeAvoidance")->isChecked();
    passes = d->findChild<QLineEdit*>("txtNumPasses")->text().toStdString();
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  tool("miPlaceFinishPath");
  EXPECT_TRUE(gouges);
  EXPECT_EQ(passes, "1");
  EXPECT_EQ(document::settings().leadinpath, 0);
  EXPECT_EQ(document::settings().leadinarc, 0);
  ui().boxes.clear();
  click(0.64299f, 0.32395f);
  click(-0.1435f, 0.25641f);
  click(-0.152056f, 0.356043f);
  EXPECT_EQ(prompt(), "");
  EXPECT_TRUE(ui().boxes.empty());
  // Two levels of the closed pass, 18 rows each.
  ASSERT_EQ(t.pathcount, 2 * 18);
  tool("miZoomExtents");
  keep_window_picture("notch_entered");

  const std::string program = make_program();
  size_t bottom = program.find("G01 X-0.03508 Y-0.69577");
  EXPECT_NE(bottom, std::string::npos) << program;
  EXPECT_NE(program.find("G01 X-0.03508 Y-0.69577", bottom + 1), std::string::npos) << program;
  const auto v = mill_program::replay(program, lathe_program::rect(-2, -2, 2, 1), drawn_part(), 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << mill_program::listed(v.faults) << program;
}

}  // namespace
