// The "Grid Setup" dialog, opened from Options > Grid/Snap Selections of
// the real main window: what it shows, what Accept hands back, the spacings
// it refuses, and the ways of closing it that change nothing.
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "display/state.h"
#include "document/settings.h"
#include "editing/gui/dlgSetGrids.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/state.h"
#include "support/shell_hooks.h"

namespace {

using editing_gui_test::keep_picture;
using editing_gui_test::tick;
using editing_gui_test::type_into;
using editing_gui_test::when_dialog_opens;

class GridSetup : public editing_gui_test::EditingWindow {
 protected:
  void SetUp() override {
    EditingWindow::SetUp();
    auto& s = document::settings();
    s.visualgrid = 0.5f;
    s.cursorgrid = 0.25f;
    s.visualgridf = 1;
    s.cursorgridf = 0;
    s.osnapenabled = -1;
    s.osnapfeatures = {0, -1, 0, -1, 0, 0, 0};
    s.osnapactive = s.osnapfeatures;
    // The start's staged redraw ends on its timer, one stage a tick: let it
    // end first, so that what a test sees redrawn is the dialog's doing.
    ASSERT_TRUE(QTest::qWaitFor([] { return display::main_fields().TaskQueueState == display::TQ_IDLE; }, 10000));
    redrawn();
  }

  // Opens the dialog from its menu item and runs act on it.
  void open(std::function<void(dlgSetGrids*)> act) {
    when_dialog_opens([act = std::move(act)](QDialog* d) {
      auto* dialog = qobject_cast<dlgSetGrids*>(d);
      ASSERT_NE(dialog, nullptr);
      act(dialog);
    });
    click("miGrid/SnapSelections");
  }

  struct Values {
    float visualgrid, cursorgrid;
    int16_t visualgridf, cursorgridf, osnapenabled;
    std::array<int16_t, 7> osnapfeatures;
    bool operator==(const Values&) const = default;
  };
  static Values values() {
    const auto& s = document::settings();
    return {s.visualgrid, s.cursorgrid, s.visualgridf, s.cursorgridf, s.osnapenabled, s.osnapfeatures};
  }
};

std::string text(const QLineEdit* box) { return box->text().toStdString(); }



TEST_F(GridSetup, ShowsTheSettingsAndAcceptHandsBackWhatWasTyped) {
  open([](dlgSetGrids* d) {
    keep_picture(d, "grid_setup");
    EXPECT_EQ(d->windowTitle(), "Grid Setup");
    EXPECT_EQ(text(d->txtvgrid), "0.5");
    EXPECT_EQ(text(d->txtcgrid), "0.25");
    EXPECT_TRUE(d->chkvgrid->isChecked());
    EXPECT_FALSE(d->chkcgrid->isChecked());
    EXPECT_TRUE(d->chkOSnap->isChecked());
    EXPECT_TRUE(d->fraOSnapFeatures->isEnabled());
    const char* captions[] = {"", "Endpoints", "Center", "Midpoint", "Quadrant Points", "Perpendicular (Closest)"};
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(d->chkOSnapFeatures[k]->text().toStdString(), captions[k]);
      EXPECT_EQ(d->chkOSnapFeatures[k]->isChecked(), k == 1 || k == 3) << k;
      EXPECT_TRUE(d->chkOSnapFeatures[k]->isEnabled()) << k;
    }
    EXPECT_EQ(d->chkvgrid->text(), "Visual Grid Enabled");
    EXPECT_EQ(d->chkcgrid->text(), "Cursor Grid Enabled");
    EXPECT_EQ(d->chkOSnap->text(), "Object Snap Enabled");
    EXPECT_EQ(d->cmdAccept->text(), "&Accept");
    EXPECT_EQ(d->cmdCancel->text(), "&Cancel");
    EXPECT_TRUE(d->cmdAccept->isDefault());

    // A spacing typed and accepted without leaving its box is taken; the
    // leading number of a text counts.
    d->txtcgrid->setText("0.125 in");
    tick(d->chkcgrid);
    tick(d->chkOSnapFeatures[5]);
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  const Values expected{0.5f, 0.125f, 1, 1, -1, {0, -1, 0, -1, 0, -1, 0}};
  EXPECT_EQ(values(), expected);
  EXPECT_TRUE(tool("VGrid")->isChecked());
  EXPECT_TRUE(tool("CGrid")->isChecked());
  EXPECT_TRUE(tool("OSnap")->isChecked());
  EXPECT_FALSE(redrawn()) << "a change of the cursor grid alone redraws nothing";
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// A spacing shows as read; a text that is none, or a number that is no
// spacing, stays as typed for the user to mend (shown as "0" it would look
// taken, and Accept's refusal would quote the "0").
TEST_F(GridSetup, LeavingASpacingBoxShowsTheNumberReadOrKeepsTheText) {
  open([](dlgSetGrids* d) {
    type_into(d->txtvgrid, "abc");
    d->txtcgrid->setFocus();
    EXPECT_EQ(text(d->txtvgrid), "abc");
    type_into(d->txtvgrid, "1e-50");
    d->txtcgrid->setFocus();
    EXPECT_EQ(text(d->txtvgrid), "1e-50");
    type_into(d->txtvgrid, "-2.50");
    d->txtcgrid->setFocus();
    EXPECT_EQ(text(d->txtvgrid), "-2.50");
    type_into(d->txtcgrid, "3.5e-1xyz");
    d->chkvgrid->setFocus();
    EXPECT_EQ(text(d->txtcgrid), "0.35");
    d->reject();
  });
  EXPECT_EQ(document::settings().visualgrid, 0.5f) << "only Accept hands values back";
}

// A grid of no spacing can be neither drawn nor snapped to: Accept refuses
// it, names the box by its label, says why and leaves the dialog open on
// the box to mend.
TEST_F(GridSetup, RefusesASpacingThatIsNotANumberAboveZeroNamingItsBox) {
  struct Bad {
    bool visual;
    const char* typed;
    const char* said;
  };
  const Bad bad[] = {
      {true, "abc", "Visual Grid must be a number: \"abc\" was not stored."},
      {true, "0", "Visual Grid must be above 0: \"0\" was not stored."},
      {true, "-2", "Visual Grid must be above 0: \"-2\" was not stored."},
      {false, "", "Cursor Grid must be a number: \"\" was not stored."},
      {false, "-0.001", "Cursor Grid must be above 0: \"-0.001\" was not stored."},
      {false, "1e400",
       "Cursor Grid is outside the range a drawing holds (-1000000 to 1000000): \"1e400\" was not stored."},
      // No setup would read back a grid beyond what a drawing holds.
      {true, "2000000",
       "Visual Grid is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored."},
      {false, "1000000.5",
       "Cursor Grid is outside the range a drawing holds (-1000000 to 1000000): \"1000000.5\" was not stored."},
      // Read as a single it is 0: told as typed.
      {true, "1e-50", "Visual Grid is too small: \"1e-50\" was not stored."},
  };
  auto& s = document::settings();
  for (const auto& b : bad) {
    testing_support::ui().boxes.clear();
    s.visualgrid = 0.5f;
    s.cursorgrid = 0.25f;
    open([&b](dlgSetGrids* d) {
      QLineEdit* box = b.visual ? d->txtvgrid : d->txtcgrid;
      type_into(box, b.typed);
      QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
      EXPECT_TRUE(d->isVisible()) << b.typed;
      EXPECT_EQ(d->accepted(), 0) << b.typed;
      ASSERT_EQ(testing_support::ui().boxes.size(), 1u) << b.typed;
      const auto& message = testing_support::ui().boxes[0];
      EXPECT_EQ(message.text, b.said);
      EXPECT_EQ(message.title, "Grid Setup");
      EXPECT_EQ(message.icon, support::MsgIcon::Exclamation);
      EXPECT_TRUE(box->hasFocus()) << b.typed;
      EXPECT_EQ(text(box), b.typed) << "the text stays as typed";
      EXPECT_EQ(box->selectedText(), box->text()) << b.typed;
      // Mended, it is taken.
      box->setText("2");
      QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
      EXPECT_FALSE(d->isVisible()) << b.typed;
    });
    EXPECT_EQ(b.visual ? s.visualgrid : s.cursorgrid, 2.0f) << b.typed;
    // Asked before the next opening, which may redraw again.
    EXPECT_EQ(redrawn(), b.visual) << b.typed << ": only the visual grid is drawn";
  }

  // Both boxes wrong: the first is named, then, once mended, the second.
  testing_support::ui().boxes.clear();
  open([](dlgSetGrids* d) {
    keep_picture(d, "grid_setup_refused");
    type_into(d->txtvgrid, "0");
    type_into(d->txtcgrid, "none");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
    type_into(d->txtvgrid, "1");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
    EXPECT_TRUE(d->txtcgrid->hasFocus());
    d->reject();
  });
  std::vector<std::string> said;
  for (const auto& box : testing_support::ui().boxes) said.push_back(box.text);
  EXPECT_EQ(said, (std::vector<std::string>{"Visual Grid must be above 0: \"0\" was not stored.",
                                            "Cursor Grid must be a number: \"none\" was not stored."}));
}

TEST_F(GridSetup, SwitchingObjectSnapOffGreysTheKindsAndKeepsThem) {
  open([](dlgSetGrids* d) {
    tick(d->chkOSnap);

    EXPECT_FALSE(d->fraOSnapFeatures->isEnabled());
    for (int k = 1; k <= 5; ++k) {
      EXPECT_FALSE(d->chkOSnapFeatures[k]->isEnabled()) << k;
      EXPECT_EQ(d->chkOSnapFeatures[k]->isChecked(), k == 1 || k == 3) << k;
    }
    keep_picture(d, "grid_setup_snap_off");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  const auto& s = document::settings();
  EXPECT_EQ(s.osnapenabled, 0);
  EXPECT_EQ(s.osnapfeatures, (std::array<int16_t, 7>{0, -1, 0, -1, 0, 0, 0}));
  EXPECT_EQ(s.osnapactive, (std::array<int16_t, 7>{})) << "no kind in force with object snap off";
  EXPECT_FALSE(tool("OSnap")->isChecked());
  EXPECT_TRUE(redrawn());

  // On again: exactly the configured kinds are in force.
  open([](dlgSetGrids* d) {
    EXPECT_FALSE(d->fraOSnapFeatures->isEnabled());
    tick(d->chkOSnap);
    EXPECT_TRUE(d->chkOSnapFeatures[3]->isEnabled());
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  EXPECT_EQ(s.osnapactive, s.osnapfeatures);
  EXPECT_TRUE(tool("OSnap")->isChecked());
}

// Accepted once, the dialog forgets it at the next opening: Cancel, Esc and
// the close box all leave every setting as it was.
TEST_F(GridSetup, CancelEscAndTheCloseBoxChangeNothing) {
  open([](dlgSetGrids* d) {
    d->txtvgrid->setText("1");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  redrawn();
  const Values kept = values();
  auto change_everything = [](dlgSetGrids* d) {
    d->txtvgrid->setText("7");
    d->txtcgrid->setText("9");
    tick(d->chkvgrid);
    tick(d->chkcgrid);
    for (int k = 1; k <= 5; ++k) tick(d->chkOSnapFeatures[k]);
    tick(d->chkOSnap);
  };
  open([&](dlgSetGrids* d) {
    change_everything(d);
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  EXPECT_EQ(values(), kept) << "Cancel";
  open([&](dlgSetGrids* d) {
    change_everything(d);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(values(), kept) << "Esc";
  open([&](dlgSetGrids* d) {
    change_everything(d);
    d->close();
  });
  EXPECT_EQ(values(), kept) << "close box";
  EXPECT_FALSE(redrawn());
  EXPECT_TRUE(tool("VGrid")->isChecked());
}

}  // namespace
