// The text tool's settings: loading, the font list, the curvature texts and
// references, the normalised fields, and what Update hands the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "editing/state.h"
#include "engraving/engraving_fixture.h"
#include "engraving/text_tool.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/event_queue.h"
#include "support/vb.h"

namespace {

using engraving::TextControl;
using engraving::TextEvent;
using engraving::TextTool;

// A drawing of a line, a counter-clockwise arc of radius 2 and a circle of
// radius 0.75 (rows 1 to 3).
void three_entities() {
  // Rows go after whatever the tables already hold, and the pre-increment makes the first one row
  // 1 in an empty drawing. The tests name entities by these row numbers, as in "Entity 2-CCW Arc",
  // so the order of the three calls below matters.
  auto& t = model::tables();
  auto row = [&](int32_t type, float x0, float y0, float x1, float y1, float xc, float yc) {
    const int n = ++t.segcount;
    t.sgtype[n] = type;
    t.sgattr[n] = 8;
    t.x0[n] = x0, t.y0[n] = y0, t.x1[n] = x1, t.y1[n] = y1, t.xc[n] = xc, t.yc[n] = yc;
  };
  row(1, 0, 0, 1, 0, 0, 0);
  row(3, 2, 0, 0, 2, 0, 0);
  // A closed circle starts and ends at the same point. No radius is passed in, only points: 1.75 -
  // 1 gives 0.75, which a float holds exactly, so the radius checks can be strict.
  row(5, 1.75f, 1, 1.75f, 1, 1, 1);
}

class TextToolTest : public ::testing::Test {
 protected:
  // Each test gets a new tool with its form loaded, so the fields a test doesn't write hold the
  // loaded defaults.
  void SetUp() override { tool.Form_Load(); }
  TextTool tool;
};

TEST_F(TextToolTest, LoadingSelectsTheDefaultsAndRendersNothing) {
  EXPECT_TRUE(tool.IsLoaded());
  EXPECT_EQ(tool.f.cboStyle, 0);
  EXPECT_EQ(engraving::kStyles[0], "Regular");
  EXPECT_EQ(tool.f.cboFontSize, "36");
  EXPECT_EQ(tool.f.cboOrientation, "0");
  EXPECT_EQ(tool.f.cboResolution, "0.020");
  EXPECT_EQ(tool.f.cboCurvature, "Straight");
  EXPECT_EQ(tool.f.txtTrackingDelta, "0");
  EXPECT_FALSE(tool.f.chkMirrorX);
  EXPECT_FALSE(tool.f.chkMirrorY);
  // A session of 0 shows that loading handed nothing to the engine; an accepted setting raises the
  // number.
  EXPECT_EQ(tool.TextCanvas().session(), 0);
  EXPECT_EQ(tool.TextCanvas().state(), 0);
  EXPECT_EQ(testing_support::ui().boxes.size(), 0u);
}

TEST_F(TextToolTest, FontListHoldsTheInstalledScalableFontsByFullName) {
  const auto& fonts = tool.f.cboFont_list;
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "DejaVu Sans"), fonts.end());
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "DejaVu Sans Bold"), fonts.end());
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "DejaVu Serif Italic"), fonts.end());
  for (const auto& name : fonts) {
    const char first = vb::UCase(name.substr(0, 1))[0];
    EXPECT_TRUE(first >= 'A' && first <= 'Z') << name;
  }
  // Both names are upper-cased before comparing, so a lower-case name belongs among the capitals
  // and not after Z.
  EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(),
                             [](const auto& a, const auto& b) { return vb::UCase(a) < vb::UCase(b); }));
  EXPECT_EQ(tool.f.cboFont, 0);
}

TEST_F(TextToolTest, UpdateHandsTheSettingsToTheEngine) {
  tool.f.txtText = "Ab";
  // The font field holds a position in the list, not a name, and that position depends on which
  // fonts are installed, so it is looked up.
  tool.f.cboFont = static_cast<int>(std::find(tool.f.cboFont_list.begin(), tool.f.cboFont_list.end(), "DejaVu Serif") -
                                    tool.f.cboFont_list.begin());
  struct StyleCase {
    int index;
    bool bold, italic;
  };
  for (const StyleCase c : {StyleCase{0, false, false}, StyleCase{1, true, false}, StyleCase{2, false, true},
                            StyleCase{3, true, true}}) {
    tool.f.cboStyle = c.index;
    tool.f.cboOrientation = "90";
    tool.f.txtTrackingDelta = "3";
    // Writing a field raises no event. This single Style click has to pick up the orientation and
    // tracking set above as well as the style.
    tool.event(TextControl::Style, TextEvent::Click);
    // The request is read before the posted events run, because the drawing pass that follows
    // replaces the bounds pass.
    const auto& r = tool.TextCanvas().request();
    EXPECT_TRUE(r.BoundsOnly) << "the bounds pass comes first";
    EXPECT_EQ(r.Bold, c.bold);
    EXPECT_EQ(r.Italic, c.italic);
    EXPECT_EQ(r.text, "Ab");
    EXPECT_EQ(r.FontName, "DejaVu Serif");
    // Degrees become radians with pi cut to seven decimals. 90 gives 1.57079635, and a fuller pi
    // would differ by about 2e-8, far more than this comparison allows.
    EXPECT_DOUBLE_EQ(r.Orientation, 90 * 3.1415927 / 180);
    EXPECT_DOUBLE_EQ(r.FontSize, 36);
    EXPECT_DOUBLE_EQ(r.Resolution, 0.02);
    EXPECT_DOUBLE_EQ(r.TrackingDelta, 3);
    EXPECT_EQ(r.X, 0);
    // The drawing pass is posted to the queue, so no lines can be expected until the queue has
    // run.
    support::run_posted_events();
    EXPECT_FALSE(tool.TextCanvas().request().BoundsOnly) << "then the drawing pass";
    EXPECT_EQ(tool.TextCanvas().state(), 0);
    EXPECT_GT(tool.TextCanvas().line_count(), 0);
  }
}

TEST_F(TextToolTest, ABlankTextClearsAndRendersNothing) {
  tool.f.txtText = "X";
  tool.Update();
  support::run_posted_events();
  ASSERT_GT(tool.TextCanvas().line_count(), 0);
  // Kept to show further down that clearing the text starts no new session.
  const int32_t session = tool.TextCanvas().session();
  // Spaces alone count as blank, the same as no text.
  tool.f.txtText = "   ";
  tool.event(TextControl::Text, TextEvent::Validate);
  support::run_posted_events();
  EXPECT_EQ(tool.TextCanvas().line_count(), 0);
  EXPECT_EQ(tool.TextCanvas().session(), session);
  // After clearing, the lines are absent altogether, not an empty list.
  EXPECT_FALSE(tool.TextCanvas().GetLines(0, 0).has_value());
}

TEST_F(TextToolTest, RadiusFromText) {
  three_entities();
  struct Case {
    const char* text;
    double radius;
  };
  // A reference reads as sign, entity, then signed offset: "+[Entity 2-CCW Arc]+0.25" is 2 + 0.25
  // = 2.25, and a leading minus turns the arc's 2 into -2. A line contributes no radius, so only
  // its offset of 0.5 remains. Empty text gives 1, and so does a reference without its offset.
  // "entity" may be written in lower case.
  for (const Case c : {Case{"-2", -2}, Case{"2.5", 2.5}, Case{"Straight", 0}, Case{"", 1},
                       Case{"+[Entity 2-CCW Arc]+0", 2}, Case{"-[Entity 2-CCW Arc]-0", -2},
                       Case{"+[Entity 2-CCW Arc]+0.25", 2.25}, Case{"+[entity 3-Circle]+0", 0.75},
                       Case{"+[Entity 2-CCW Arc]", 1}, Case{"+[Entity 1-Line]+0.5", 0.5}})
    EXPECT_DOUBLE_EQ(tool.RadiusFromText(c.text), c.radius) << c.text;
  // Anything else names no entity: refused with a message, not taken as 0.
  for (const char* text : {"straight", "+[Entity 9-Line]+0", "+[Entity 99999999-Line]+0", "abc"}) {
    // Lower-case "straight" is not the keyword, although "entity" is accepted in either case.
    // Entities 9 and 99999999 lie past the three rows.
    EXPECT_THROW(tool.RadiusFromText(text), support::VbError) << text;
  }
  EXPECT_EQ(TextTool::TextFromRadius(0), "Straight");
  EXPECT_EQ(TextTool::TextFromRadius(-2.25), "-2.25");
  // Text carries fifteen significant digits, so a third is cut there and reads back slightly
  // changed.
  EXPECT_EQ(TextTool::TextFromRadius(1.0 / 3), "0.333333333333333");
}

TEST_F(TextToolTest, CurvatureListOffersTheSelectedArcsAndCircles) {
  three_entities();
  // Selected out of row order on purpose: the list must show 3 before 2. The line in row 1 is
  // selected too and must add no entry.
  editing::AppState().SelectEntity(1);
  editing::AppState().SelectEntity(3);
  editing::AppState().SelectEntity(2);
  tool.event(TextControl::Curvature, TextEvent::DropDown);
  // Each curved entity gives two entries, one per sign, with a zero offset in the form
  // RadiusFromText reads.
  EXPECT_EQ(tool.f.cboCurvature_list,
            (std::vector<std::string>{"Straight", "+[Entity 3-Circle]+0", "-[Entity 3-Circle]-0",
                                      "+[Entity 2-CCW Arc]+0", "-[Entity 2-CCW Arc]-0"}));
}

TEST_F(TextToolTest, LeavingTheCurvatureAndTrackingFieldsNormalisesThem) {
  three_entities();
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The shown text is what RadiusFromText followed by TextFromRadius would give: the arc reference
  // becomes -2, 0 becomes "Straight", and an emptied field becomes 1.
  for (const Case c : {Case{"-[Entity 2-CCW Arc]-0", "-2"}, Case{"0", "Straight"}, Case{"", "1"}, Case{"2.50", "2.5"}}) {
    tool.f.cboCurvature = c.typed;
    tool.event(TextControl::Curvature, TextEvent::Validate);
    EXPECT_EQ(tool.f.cboCurvature, c.shown) << c.typed;
  }
  // A reference that cannot be read is reported and stays as typed.
  tool.f.cboCurvature = "+[Entity 7-Line]+0";
  tool.event(TextControl::Curvature, TextEvent::Validate);
  EXPECT_EQ(tool.f.cboCurvature, "+[Entity 7-Line]+0");
  // Exactly one box also proves that the four readable texts above raised none.
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Exception");

  // Tracking takes the leading number and drops the rest, so "12abc" becomes 12 and "abc" becomes
  // 0, with no message.
  for (const Case c : {Case{"12abc", "12"}, Case{"abc", "0"}, Case{"-3", "-3"}}) {
    tool.f.txtTrackingDelta = c.typed;
    tool.event(TextControl::Tracking, TextEvent::Validate);
    EXPECT_EQ(tool.f.txtTrackingDelta, c.shown) << c.typed;
  }
}

TEST_F(TextToolTest, ANumberFieldThatIsNotANumberIsReportedAsATypeMismatch) {
  tool.f.txtText = "A";
  tool.f.cboFontSize = "big";
  tool.event(TextControl::FontSize, TextEvent::LostFocus);
  // This failure lands in the reports and names the handler it came from, unlike the range
  // refusals, which show a box.
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("Type mismatch"), std::string::npos);
  EXPECT_NE(testing_support::ui().reports[0].find("frmText.cboFontSize_LostFocus"), std::string::npos);
}

// Sizes, tracking and resolutions out of range mean nothing anyone cuts
// and carry the pen past its whole-number range: refused naming the field,
// nothing handed to the engine, the last rendering kept.  The ends of the
// ranges are taken.
TEST_F(TextToolTest, SettingsOutOfRangeAreRefusedNamingTheField) {
  struct Case {
    TextControl control;
    // A pointer to the field lets one loop type into whichever field the case is about.
    std::string engraving::TextToolFields::*field;
    const char* typed;
    const char* message;  // nullptr: taken
  };
  using F = engraving::TextToolFields;
  // The upper font size is included, so 10000 passes and 10000.5 does not, while 0 is refused.
  // Tracking and resolution include their end values.
  const Case cases[] = {
      {TextControl::FontSize, &F::cboFontSize, "1e11", "The font size must be at most 10000 points."},
      {TextControl::FontSize, &F::cboFontSize, "10000.5", "The font size must be at most 10000 points."},
      {TextControl::FontSize, &F::cboFontSize, "0", "The font size must be greater than 0."},
      {TextControl::FontSize, &F::cboFontSize, "-6", "The font size must be greater than 0."},
      {TextControl::FontSize, &F::cboFontSize, "10000", nullptr},
      {TextControl::Tracking, &F::txtTrackingDelta, "1e7", "The extra tracking must be from -10000 to 10000 points."},
      {TextControl::Tracking, &F::txtTrackingDelta, "-10001", "The extra tracking must be from -10000 to 10000 points."},
      {TextControl::Tracking, &F::txtTrackingDelta, "-10000", nullptr},
      {TextControl::Resolution, &F::cboResolution, "0", "The resolution must be from 0.00001 to 1."},
      {TextControl::Resolution, &F::cboResolution, "0.000001", "The resolution must be from 0.00001 to 1."},
      {TextControl::Resolution, &F::cboResolution, "2", "The resolution must be from 0.00001 to 1."},
      {TextControl::Resolution, &F::cboResolution, "0.00001", nullptr},
      {TextControl::Resolution, &F::cboResolution, "1", nullptr},
  };
  auto& ui = testing_support::ui();
  tool.f.txtText = "A";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // All three fields are put back first; a refused value left by the previous case would
    // otherwise spoil the rendering this case compares with.
    tool.f.cboFontSize = "36";
    tool.f.txtTrackingDelta = "0";
    tool.f.cboResolution = "0.020";
    tool.Update();
    support::run_posted_events();
    const auto rendered = tool.TextCanvas().GetLines(0, 0);
    ASSERT_TRUE(rendered.has_value());
    const int32_t session = tool.TextCanvas().session();
    // Emptied here so that the count below belongs to this case alone.
    ui.boxes.clear();
    tool.f.*c.field = c.typed;
    // Leaving a field raises both events, yet a refused value must produce one box, not two.
    tool.event(c.control, TextEvent::Validate);
    tool.event(c.control, TextEvent::LostFocus);
    support::run_posted_events();
    if (!c.message) {
      EXPECT_TRUE(ui.boxes.empty());
      // A higher session number shows the accepted value reached the engine.
      EXPECT_GT(tool.TextCanvas().session(), session);
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(tool.TextCanvas().session(), session) << "nothing handed to the engine";
    const auto kept = tool.TextCanvas().GetLines(0, 0);
    ASSERT_TRUE(kept.has_value()) << "the last rendering stays";
    EXPECT_EQ(kept->size(), rendered->size());
  }
}

TEST_F(TextToolTest, TheTextFieldOwnsTheKeyboardWhileItHasTheFocus) {
  tool.event(TextControl::Text, TextEvent::GotFocus);
  // Flags follow the Visual Basic convention, where true is -1.
  EXPECT_EQ(editing::main_fields().KeyboardCaptured, -1);
  tool.event(TextControl::Text, TextEvent::LostFocus);
  EXPECT_EQ(editing::main_fields().KeyboardCaptured, 0);
}

}  // namespace
