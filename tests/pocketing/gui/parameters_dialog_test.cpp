// "Pocketing & Profiling Parameters" opened from the CAM menu of the real
// main window, offscreen: what it shows and corrects on opening, the
// step-over pair, the enable rules, Accept and Cancel, and numbers refused.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "pocket_window.h"
#include "pocketing/gui/dlgPocketingPrm.h"

namespace {

using namespace pocket_window;

class ParametersDialog : public PocketWindow {
 protected:
  void SetUp() override {
    PocketWindow::SetUp();
    auto& s = document::settings();
    s.startdepth = 0, s.finaldepth = 0.25f, s.zcutperpass = 0.1f, s.minimumzfinish = 0.01f;
    s.minimumroughingclearance = 0.01f, s.roughingfeedrate = 10, s.finishingfeedrate = 8, s.zplungerate = 5;
    s.aperture = 0.0001f, s.cuttingmode = 1, s.pocketingstyle = 1, s.lathestylepocketing = 0;
    s.cutwidthtype = 1, s.toolspacing = 40, s.toolspacingdistance = 0.1f, s.pocketdistancefromcenter = 0.2f;
    s.leadinpath = -1, s.leadinarc = 0, s.leadinlength = 0.25f, s.leadinangle = 45;
    s.autoplacefinishpath = 0, s.gougeavoidance = -1, s.connectpocketingpaths = 0;
    s.partmaterial = "  6061-T6 ";
    s.systemparamschanged = 0;
    auto& tools = model::tools();
    tools.selectedtool = 0;
    tools.toolradius[0] = 0.125f;
    tools.feedratetext[0] = " 12 ipm ";
  }

  template <class W>
  static W* child(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void type_into(QDialog& d, const char* box, const char* text) {
    auto* e = child<QLineEdit>(d, box);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  static void click(QDialog& d, const char* name) {
    auto* w = child<QAbstractButton>(d, name);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  }
  static QString text(QDialog& d, const char* box) { return child<QLineEdit>(d, box)->text(); }
};

TEST_F(ParametersDialog, OpensWithTheSettingsAndItsCorrectionsSurviveCancel) {
  auto& s = document::settings();
  s.cuttingmode = 0, s.pocketingstyle = 0, s.cutwidthtype = 0;
  s.leadinlength = 0, s.leadinangle = 0, s.zplungerate = 0;
  when_shown("dlgPocketingPrm", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Pocketing & Profiling Parameters");
    EXPECT_TRUE(child<QRadioButton>(d, "optCutMode1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "optPocketingStyle1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "OptCutWidth1")->isChecked());
    EXPECT_EQ(text(d, "txtfinaldepth"), "0.25");
    EXPECT_EQ(text(d, "txtToolSpacingPercent"), "40");
    EXPECT_EQ(text(d, "txtToolSpacingDistance"), "0.1");  // from the percentage and the tool
    EXPECT_EQ(text(d, "txtZPlungeRate"), "1");
    EXPECT_EQ(text(d, "txtLeadInLength"), "0.1");
    EXPECT_EQ(text(d, "txtLeadInAngle"), "30");
    EXPECT_EQ(text(d, "txtTolerance"), "0.0001");
    EXPECT_TRUE(child<QCheckBox>(d, "chkLeadIn")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "optLines")->isChecked());
    EXPECT_EQ(child<QLabel>(d, "lblRecommendedFeedRate")->text(), "Recommended : 12 ipm");
    EXPECT_EQ(child<QLabel>(d, "lblUsingTool")->text(), "using Tool # 1");
    EXPECT_EQ(child<QLabel>(d, "lblMaterial")->text(), "6061-T6");
    EXPECT_FALSE(child<QLineEdit>(d, "txtDistFrCenter")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(d, "cmdAccept")->isDefault());
    testing_support::keep_picture(&d, "parameters");
    type_into(d, "txtfinaldepth", "0.5");
    click(d, "cmdCancel");
    EXPECT_FALSE(d.isVisible());
  });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_TRUE(seen_);
  // The corrections stay; nothing typed was stored.
  EXPECT_EQ(s.cuttingmode, 1);
  EXPECT_EQ(s.pocketingstyle, 1);
  EXPECT_EQ(s.cutwidthtype, 1);
  EXPECT_FLOAT_EQ(s.finaldepth, 0.25f);
  EXPECT_FLOAT_EQ(s.leadinlength, 0);
  EXPECT_EQ(s.systemparamschanged, 0);

  // Accept now stores the texts shown: 0.1 and 30 for the leads.
  when_shown("dlgPocketingPrm", [&](QDialog& d) { click(d, "cmdAccept"); });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_FLOAT_EQ(s.leadinlength, 0.1f);
  EXPECT_EQ(s.leadinangle, 30);
  EXPECT_FLOAT_EQ(s.zplungerate, 1);
  EXPECT_NE(s.systemparamschanged, 0);
}

TEST_F(ParametersDialog, StepOverPercentAndDistanceFollowEachOther) {
  auto& s = document::settings();
  when_shown("dlgPocketingPrm", [&](QDialog& d) {
    EXPECT_TRUE(child<QLineEdit>(d, "txtToolSpacingPercent")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(d, "txtToolSpacingDistance")->isEnabled());
    type_into(d, "txtToolSpacingPercent", "50");
    EXPECT_EQ(text(d, "txtToolSpacingDistance"), "0.125");
    click(d, "OptCutWidth2");
    EXPECT_FALSE(child<QLineEdit>(d, "txtToolSpacingPercent")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(d, "txtToolSpacingDistance")->isEnabled());
    type_into(d, "txtToolSpacingDistance", "0.1");
    EXPECT_EQ(text(d, "txtToolSpacingPercent"), "40");
    click(d, "cmdAccept");
  });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_EQ(s.cutwidthtype, 2);
  EXPECT_FLOAT_EQ(s.toolspacingdistance, 0.1f);
  EXPECT_FLOAT_EQ(s.toolspacing, 40);
}

TEST_F(ParametersDialog, TheStyleAndLatheSwitchesEnableWhatApplies) {
  auto& s = document::settings();
  when_shown("dlgPocketingPrm", [&](QDialog& d) {
    auto* lathe = child<QCheckBox>(d, "chkLathePocketing");
    auto* lead = child<QCheckBox>(d, "chkLeadIn");
    // Only the spiral has a start distance; only the horizontal style a
    // lathe style, cleared by any other.
    click(d, "optPocketingStyle3");
    EXPECT_TRUE(child<QLineEdit>(d, "txtDistFrCenter")->isEnabled());
    EXPECT_TRUE(child<QLabel>(d, "lblDistFrCenter")->isEnabled());
    click(d, "optPocketingStyle1");
    EXPECT_FALSE(child<QLineEdit>(d, "txtDistFrCenter")->isEnabled());
    click(d, "chkLathePocketing");
    ASSERT_TRUE(lathe->isChecked());
    // Lathe style: one pass at depth 0, no leads, no other style.
    EXPECT_FALSE(lead->isChecked());
    for (const char* off : {"optPocketingStyle2", "optPocketingStyle3", "chkPlaceFinishPath", "chkLeadIn", "optLines",
                            "optArcs", "txtzcutperpass", "txtminzfinish", "txtLeadInLength", "txtLeadInAngle"})
      EXPECT_FALSE(child<QWidget>(d, off)->isEnabled()) << off;
    EXPECT_FALSE(child<QGroupBox>(d, "fraFeedRates")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(d, "fraLeadIn")->isEnabled());
    EXPECT_FALSE(child<QLabel>(d, "lblZ")->isEnabled());
    EXPECT_FALSE(child<QLabel>(d, "lblDepthPerPass")->isEnabled());
    click(d, "chkLathePocketing");
    EXPECT_FALSE(lathe->isChecked());
    for (const char* on : {"optPocketingStyle2", "optPocketingStyle3", "chkLeadIn", "txtzcutperpass", "fraFeedRates"})
      EXPECT_TRUE(child<QWidget>(d, on)->isEnabled()) << on;
    EXPECT_FALSE(lead->isChecked());  // not given back
    click(d, "chkLathePocketing");
    click(d, "cmdAccept");
  });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_NE(s.lathestylepocketing, 0);
  EXPECT_EQ(s.leadinpath, 0);
  EXPECT_EQ(s.leadinarc, 0);

  // Reopened: the lathe style as stored; "Vertical Only" clears and
  // disables it, "Horizontal Only" enables it again, unchecked.
  when_shown("dlgPocketingPrm", [&](QDialog& d) {
    auto* lathe = child<QCheckBox>(d, "chkLathePocketing");
    EXPECT_TRUE(lathe->isChecked());
    EXPECT_FALSE(child<QRadioButton>(d, "optPocketingStyle2")->isEnabled());
    click(d, "chkLathePocketing");
    click(d, "optPocketingStyle2");
    EXPECT_FALSE(lathe->isChecked());
    EXPECT_FALSE(lathe->isEnabled());
    click(d, "optPocketingStyle1");
    EXPECT_TRUE(lathe->isEnabled());
    EXPECT_FALSE(lathe->isChecked());
    // Leads on: Lines is chosen with them.
    click(d, "chkLeadIn");
    EXPECT_TRUE(child<QRadioButton>(d, "optLines")->isChecked());
    click(d, "optArcs");
    click(d, "cmdAccept");
  });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_EQ(s.lathestylepocketing, 0);
  EXPECT_EQ(s.pocketingstyle, 1);
  EXPECT_EQ(s.leadinpath, 0);
  EXPECT_NE(s.leadinarc, 0);
}

// Values that mean nothing for their field are refused, naming it: a feed,
// a plunge rate or an aperture of 0 or less, an X & Y clearance below 0.
// Nothing is stored, and the dialog stays open on the box.  Depths stay
// free (negative by the program's convention), and so does a clearance of 0.
// Every length and feed is written into the setup, whose reader holds it to
// the range a drawing holds: one beyond it is refused the same way; the
// percentage is held by the step-over distance it gives with the tool in
// use (1/4 across), which a setup read works out again.  The ends of the
// range are taken.
TEST_F(ParametersDialog, MeaninglessValuesAreRefusedNamingTheField) {
  struct Case {
    const char* box;
    const char* typed;
    const char* message;  // nullptr: taken
  };
  const Case cases[] = {
      {"txtroughfeedrate", "-10", "Rough Cut Feed Rate must be above 0: \"-10\" was not stored."},
      {"txtroughfeedrate", "0", "Rough Cut Feed Rate must be above 0: \"0\" was not stored."},
      {"txtfinishfeedrate", "0", "Finishing Cut Feed Rate must be above 0: \"0\" was not stored."},
      {"txtZPlungeRate", "-10", "Z-Axis Plunge Rate must be above 0: \"-10\" was not stored."},
      {"txtZPlungeRate", "0", "Z-Axis Plunge Rate must be above 0: \"0\" was not stored."},
      {"txtTolerance", "-10", "Aperture (tolerance) must be above 0: \"-10\" was not stored."},
      {"txtTolerance", "0", "Aperture (tolerance) must be above 0: \"0\" was not stored."},
      {"txtminroughclear", "-0.05", "Rough Cut Clearance X & Y must not be negative: \"-0.05\" was not stored."},
      {"txtminroughclear", "0", nullptr},
      {"txtfinaldepth", "-0.5", nullptr},
      {"txtstartdepth", "-0.1", nullptr},
      {"txtstartdepth", "2000000",
       "Start Depth is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored."},
      {"txtfinaldepth", "-2000000",
       "Final Depth is outside the range a drawing holds (-1000000 to 1000000): \"-2000000\" was not stored."},
      {"txtzcutperpass", "1000000.5",
       "Depth Per Pass is outside the range a drawing holds (-1000000 to 1000000): \"1000000.5\" was not stored."},
      {"txtminroughclear", "2000000",
       "Rough Cut Clearance X & Y is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not "
       "stored."},
      {"txtminzfinish", "-2000000",
       "Rough Cut Clearance Z is outside the range a drawing holds (-1000000 to 1000000): \"-2000000\" was not "
       "stored."},
      {"txtroughfeedrate", "2000000",
       "Rough Cut Feed Rate is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not "
       "stored."},
      {"txtfinishfeedrate", "2000000",
       "Finishing Cut Feed Rate is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not "
       "stored."},
      {"txtZPlungeRate", "2000000",
       "Z-Axis Plunge Rate is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored."},
      {"txtTolerance", "2000000",
       "Aperture (tolerance) is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not "
       "stored."},
      {"txtLeadInLength", "-2000000",
       "Entry/Exit Length is outside the range a drawing holds (-1000000 to 1000000): \"-2000000\" was not stored."},
      // 1E+09 % of 0.25 is 2500000.
      {"txtToolSpacingPercent", "1e9",
       "Step Over Percentage gives a step-over distance of 2500000 with the tool in use, outside the range a "
       "drawing holds (-1000000 to 1000000): \"1e9\" was not stored."},
      {"txtstartdepth", "-1000000", nullptr},
      {"txtroughfeedrate", "1000000", nullptr},
      {"txtToolSpacingPercent", "4e8", nullptr},  // 1000000 apart
  };
  auto& s = document::settings();
  auto& boxes = testing_support::ui().boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    s.startdepth = 0, s.finaldepth = 0.25f, s.minimumroughingclearance = 0.01f;
    s.roughingfeedrate = 10, s.toolspacing = 40, s.toolspacingdistance = 0.1f;
    s.systemparamschanged = 0;
    boxes.clear();
    bool open_after = false;
    std::string focused;
    when_shown("dlgPocketingPrm", [&](QDialog& d) {
      type_into(d, c.box, c.typed);
      click(d, "cmdAccept");
      open_after = d.isVisible();
      if (d.focusWidget()) focused = d.focusWidget()->objectName().toStdString();
      if (open_after) click(d, "cmdCancel");
    });
    choose("miCAM", "miPocketingSpecs");
    if (!c.message) {
      EXPECT_FALSE(open_after);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(s.systemparamschanged, -1);
      continue;
    }
    EXPECT_TRUE(open_after);
    EXPECT_EQ(focused, c.box) << "the box to mend has the focus";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].title, "Pocketing & Profiling Parameters");
    EXPECT_EQ(s.roughingfeedrate, 10);
    EXPECT_EQ(s.finishingfeedrate, 8);
    EXPECT_EQ(s.zplungerate, 5);
    EXPECT_EQ(s.aperture, 0.0001f);
    EXPECT_EQ(s.minimumroughingclearance, 0.01f);
    EXPECT_EQ(s.systemparamschanged, 0);
  }
}

TEST_F(ParametersDialog, NumbersThatAreNoneOrWouldNeverFinishAreRefused) {
  auto& s = document::settings();
  auto& boxes = testing_support::ui().boxes;
  when_shown("dlgPocketingPrm", [&](QDialog& d) {
    // "abc" in the Depth Per Pass would read 0: the passes would never
    // reach the final depth.
    type_into(d, "txtzcutperpass", "abc");
    type_into(d, "txtfinaldepth", "0.5");
    click(d, "cmdAccept");
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Pocketing & Profiling Parameters");
    EXPECT_EQ(boxes[0].text, "Depth Per Pass must be a number: \"abc\" was not stored.");
    EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, "txtzcutperpass"));  // to be mended there
    EXPECT_EQ(child<QLineEdit>(d, "txtzcutperpass")->selectedText(), "abc");
    type_into(d, "txtzcutperpass", "0");
    click(d, "cmdAccept");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Depth Per Pass must not be 0: the roughing would never advance.  \"0\" was not stored.");
    // A step-over of 0 likewise; a final depth that is no number too.
    type_into(d, "txtzcutperpass", "0.05");
    type_into(d, "txtToolSpacingPercent", "0");
    click(d, "cmdAccept");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text,
              "Step Over Percentage must be above 0: the roughing would never advance.  \"0\" was not stored.");
    type_into(d, "txtToolSpacingPercent", "45");
    type_into(d, "txtfinaldepth", "abc");
    click(d, "cmdAccept");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].text, "Final Depth must be a number: \"abc\" was not stored.");
    EXPECT_TRUE(d.isVisible());
    click(d, "cmdCancel");
  });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_FLOAT_EQ(s.zcutperpass, 0.1f);
  EXPECT_FLOAT_EQ(s.finaldepth, 0.25f);
  EXPECT_FLOAT_EQ(s.toolspacing, 40);
  EXPECT_EQ(s.systemparamschanged, 0);

  // With the lathe style the Depth Per Pass is not used: whatever it holds
  // is not refused, and kept only when it is a number.
  when_shown("dlgPocketingPrm", [&](QDialog& d) {
    click(d, "chkLathePocketing");
    child<QLineEdit>(d, "txtzcutperpass")->setText("abc");
    type_into(d, "txtfinaldepth", "0.3 in");  // the leading number counts
    click(d, "cmdAccept");
  });
  choose("miCAM", "miPocketingSpecs");
  EXPECT_EQ(boxes.size(), 4u);
  EXPECT_FLOAT_EQ(s.zcutperpass, 0.1f);
  EXPECT_FLOAT_EQ(s.finaldepth, 0.3f);
  EXPECT_NE(s.lathestylepocketing, 0);
}

TEST_F(ParametersDialog, WithoutAToolInUseTheWindowStaysClosed) {
  model::tools().selectedtool = -1;
  when_shown("dlgPocketingPrm", [](QDialog&) {});
  choose("miCAM", "miPocketingSpecs");
  EXPECT_FALSE(seen_);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Pocketing & Profiling Parameters");
}

}  // namespace
