// Lead-in and lead-out, the lead gouge test and the shortening of a lead
// line, on paths worked out by hand (tool radius 0.125, length 1, 45 degrees).
#include <gtest/gtest.h>

#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/records.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "toolpath/leads.h"
#include "toolpath/profile.h"
#include "toolpath/profile_fixture.h"

using profile_test::Elem;
using profile_test::ProfileTest;

namespace {

class LeadsTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    auto& s = document::settings();
    s.leadinpath = -1;
    s.leadinlength = 1;
    s.leadinangle = 45;
  }
  // The open line path (0, 0) -> (10, 0), placed below the drawn line
  // y = 0.125: the drawing lies on the path's left.
  static void open_line_path() {
    line(0, 0.125f, 10, 0.125f);
    click(5, -1);
    Tesk37_A::place_profile_path(1, 0, 0.125f, 5, 0.125f, -0.1f, 10, 1, 0, 0, 0, clicked());
  }
};

constexpr float kH = 0.7071068f;  // leadinlength x cos 45

}  // namespace

TEST_F(LeadsTest, OpenPathLines) {
  open_line_path();
  EXPECT_EQ(model::tables().pathcount, 3);
  expect_elements({
      {1, -kH, -kH, 0, 0},
      {1, 0, 0, 10, 0},
      {1, 10, 0, 10 + kH, -kH},
  });
  // The moves belong to the path's group and its undo action.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(model::tables().psattr[r], 100);
  EXPECT_EQ(Utilities::UndoCount(), 3);
}

TEST_F(LeadsTest, OpenPathArcs) {
  document::settings().leadinarc = -1;
  open_line_path();
  // Centres: the chord's middle moved leadinlength x cos 22.5 = 0.9238795
  // along the chord's right normal (-45 degrees in, -135 degrees out).
  const float reach = 0.9238795f * kH;  // 0.6532815 on each axis
  expect_elements({
      {2, -kH, -kH, 0, 0, -kH / 2 + reach, -kH / 2 - reach},
      {1, 0, 0, 10, 0},
      {2, 10, 0, 10 + kH, -kH, 10 + kH / 2 - reach, -kH / 2 - reach},
  });
}

TEST_F(LeadsTest, ClosedContourStartingWithALineIsSplitAtItsMiddle) {
  rectangle();
  click(2, -1);
  Tesk37_A::place_profile_path(1, 0, 0, 2, 0, -0.1f, 10, 1, 0, 0, 0, clicked());
  EXPECT_EQ(model::tables().pathcount, 11);
  expect_elements({
      {1, 2 - kH, -0.125f - kH, 2, -0.125f},  // lead-in to the middle M = (2, -0.125)
      {1, 2, -0.125f, 4, -0.125f},            // second half of the first line
      {3, 4, -0.125f, 4.125f, 0, 4, 0},
      {1, 4.125f, 0, 4.125f, 2},
      {3, 4.125f, 2, 4, 2.125f, 4, 2},
      {1, 4, 2.125f, 0, 2.125f},
      {3, 0, 2.125f, -0.125f, 2, 0, 2},
      {1, -0.125f, 2, -0.125f, 0},
      {3, -0.125f, 0, 0, -0.125f, 0, 0},
      {1, 0, -0.125f, 2, -0.125f},            // first half, at the end
      {1, 2, -0.125f, 2 + kH, -0.125f - kH},  // lead-out, mirrored
  });
}

TEST_F(LeadsTest, ClosedContourStartingWithAnArcIsNotSplit) {
  arc(3, 1, 0, 1, 0, 0, 0);
  click(2, 0);
  Tesk37_A::place_profile_path(1, 1, 0, 0.9848078f, 0.1736482f, -0.1f, 10, 1, 0, 0, 0, clicked());
  // Travel at (1.125, 0) is 90 degrees; the circle lies on the left.
  expect_elements({
      {1, 1.125f + kH, -kH, 1.125f, 0},
      {3, 1.125f, 0, 1.125f, 0, 0, 0},
      {1, 1.125f, 0, 1.125f + kH, kH},
  });
  EXPECT_EQ(model::tables().pathcount, 3);
}

TEST_F(LeadsTest, NoLeadsWithoutTheirSettingsOrWhenThePathLiesOnTheEntities) {
  struct Case {
    int16_t path, arc, angle;
    float length, click_y;
  };
  const Case cases[] = {
      {0, 0, 45, 1, -1},   // neither lines nor arcs
      {-1, 0, 0, 1, -1},   // no angle
      {-1, 0, 45, 0, -1},  // no length
      {-1, 0, 45, 1, 0.125f},  // click on the line: no offset side
  };
  for (const Case& c : cases) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.leadinpath = c.path, s.leadinarc = c.arc, s.leadinangle = c.angle, s.leadinlength = c.length;
    line(0, 0.125f, 10, 0.125f);
    click(5, c.click_y);
    Tesk37_A::place_profile_path(1, 0, 0.125f, 5, 0.125f, -0.1f, 10, 1, 0, 0, 0, clicked());
    EXPECT_EQ(model::tables().pathcount, 1);
  }
}

// The inside of the rectangle with leads of length 3, as they are added
// before they are fitted: both moves reach the top side, 1.75 / cos 45 =
// 2.4748737 from the middle of the bottom side.
TEST_F(LeadsTest, GougeDistanceToTheNearestCrossing) {
  document::settings().leadinlength = 3;
  rectangle();
  click(2, 0.5f);
  toolpath::ProfiledChain chain;
  Tesk37_A::place_profile_path(1, 0, 0, 2, 0, -0.1f, 10, 1, 0, 0, 0, clicked(), false, &chain, false, true);
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 4);
  ASSERT_TRUE(chain.leads_due);
  ASSERT_TRUE(toolpath::add_leads(chain, {1, 4}, -0.1f, 10));
  ASSERT_EQ(t.pathcount, 7);
  expect_elements({{1, 2 - 3 * kH, 0.125f + 3 * kH, 2, 0.125f}}, 1);
  expect_elements({{1, 2, 0.125f, 2 + 3 * kH, 0.125f + 3 * kH}}, 7);
  float d = -1;
  EXPECT_TRUE(Utilities::LeadGougeDistance(1, 7, d));
  EXPECT_FLOAT_EQ(d, 2.47487f);

  // Nothing between the two rows: no gouge.
  d = -1;
  EXPECT_FALSE(Utilities::LeadGougeDistance(1, 2, d));
  EXPECT_EQ(d, 0);
}

// Leads that would come nearer to the profiled entities than the tool's
// radius are cut back from their free ends to where they keep it, or left
// out; worked by hand, inside the contours (tool radius 0.125):
// - the 4 x 2 rectangle, line leads 3 long: each runs at 45 degrees from
//   the middle of the bottom side's offset (2, 0.125) up to the top
//   side's, y = 1.875, at (0.25, 1.875) and (3.75, 1.875): 2.4748737 long;
// - the same with arc leads: the lead-in's chord runs from (-0.1213203,
//   2.2463203) to (2, 0.125), its centre 3 cos 22.5 = 2.7716386 off the
//   chord's middle at 45 degrees, (2.8991843, 3.1455046), radius
//   3.1515045, counter-clockwise (from -163.4 to -106.6 degrees about
//   it).  Back from (2, 0.125) it first reaches the left side's
//   offset x = 0.125, at y = 3.1455046 - sqrt(3.1515045^2 - 2.7741843^2)
//   = 1.6502180; the lead-out is its mirror image about x = 2;
// - a square whose bottom side is a flat arc about (1, 10) from (0, 0) to
//   (2, 0), line leads 1 long: the pass starts where the arc's offset
//   (radius 10.0498756 - 0.125) meets the left side's, (0.125, 0.1137706);
//   the travel there is -5.0578951 degrees, so the lead-in would come from
//   up and to the left, nearer to the left side at once: it is left out.
//   The lead-out leaves at 39.9421049 degrees, to (0.8916936, 0.7557839),
//   clear of every side: it stays.
TEST_F(LeadsTest, LeadsThatWouldCutIntoThePartAreShortenedOrLeftOut) {
  using toolpath::LeadFit;
  const float y = 1.6502180f, cx = 2.8991843f, cy = 3.1455046f;
  struct Case {
    const char* what;
    bool arcs, flat_arc;
    float length;
    std::vector<Elem> first, last;  // the path's first and last rows
    int rows;
    LeadFit in, out;
    float in_length, out_length;
  };
  const Case cases[] = {
      {"line leads in the rectangle", false, false, 3, {{1, 0.25f, 1.875f, 2, 0.125f}},
       {{1, 2, 0.125f, 3.75f, 1.875f}}, 7, LeadFit::Shortened, LeadFit::Shortened, 2.4748737f, 2.4748737f},
      {"arc leads in the rectangle", true, false, 3, {{3, 0.125f, y, 2, 0.125f, cx, cy}},
       {{3, 2, 0.125f, 3.875f, y, 4 - cx, cy}}, 7, LeadFit::Shortened, LeadFit::Shortened, 2.4170054f,
       2.4170054f},
      {"line leads beside a corner", false, true, 1, {{3, 0.125f, 0.1137706f, 1.875f, 0.1137706f, 1, 10}},
       {{1, 0.125f, 0.1137706f, 0.8916936f, 0.7557839f}}, 5, LeadFit::LeftOut, LeadFit::Whole, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.leadinlength = c.length;
    s.leadinarc = c.arcs ? -1 : 0;
    if (c.flat_arc) {
      arc(3, 0, 0, 2, 0, 1, 10);
      line(2, 0, 2, 2);
      line(2, 2, 0, 2);
      line(0, 2, 0, 0);
      click(1, 1);
    } else {
      rectangle();
      click(2, 0.5f);
    }
    toolpath::ProfiledChain chain;
    Tesk37_A::place_profile_path(1, 0, 0, 2, 0, -0.1f, 10, 1, 0, 0, 0, clicked(), false, &chain);
    const auto& t = model::tables();
    ASSERT_EQ(t.pathcount, c.rows);
    expect_elements(c.first, 1);
    expect_elements(c.last, c.rows);
    EXPECT_EQ(chain.fitted.in, c.in);
    EXPECT_EQ(chain.fitted.out, c.out);
    EXPECT_NEAR(chain.fitted.in_length, c.in_length, 1e-5);
    EXPECT_NEAR(chain.fitted.out_length, c.out_length, 1e-5);
    // The fitting is part of the pass's undo action.
    frmMain::Undo_Last_Change();
    EXPECT_EQ(t.pathcount, 0);
    EXPECT_EQ(Utilities::UndoCount(), 0);
  }
}

TEST_F(LeadsTest, ShortLeadsThatOnlyTouchThePathAreNoGouge) {
  rectangle();
  click(2, -1);
  Tesk37_A::place_profile_path(1, 0, 0, 2, 0, -0.1f, 10, 1, 0, 0, 0, clicked());
  float d = -1;
  EXPECT_FALSE(Utilities::LeadGougeDistance(1, 11, d));
  EXPECT_EQ(d, 0);
}

TEST(TrimPathLine, ShortensOnlyLinesLongerThanTheLength) {
  struct Case {
    int16_t type;
    float length;
    int16_t end;
    float x0, x1;  // the line afterwards, along y = 0
  };
  const Case cases[] = {
      {1, 2, 1, 3, 5}, {1, 2, 2, 0, 2}, {1, 5, 1, 0, 5}, {1, 6, 2, 0, 5},
      {1, 0, 1, 0, 5}, {1, 2, 3, 0, 5}, {2, 2, 1, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.length << " " << c.end);
    support::reset_all_module_data();
    geom_test::path(c.type, 0, 0, 5, 0, 2.5f, -1);
    Utilities::TrimPathLine(1, c.length, c.end);
    const auto& t = model::tables();
    EXPECT_EQ(t.psx0[1], c.x0);
    EXPECT_EQ(t.psx1[1], c.x1);
    EXPECT_EQ(t.psy0[1], 0);
    EXPECT_EQ(t.psy1[1], 0);
    // A change joins the undo action in progress: the old line, then the new.
    const bool changed = c.x0 != 0 || c.x1 != 5;
    ASSERT_EQ(Utilities::UndoCount(), changed ? 2 : 0);
    if (changed) {
      EXPECT_EQ(std::get<std::string>(Utilities::UndoField(0, "AddOrDelete")), "D");
      EXPECT_EQ(std::get<float>(Utilities::UndoField(0, "x1")), 5);
      EXPECT_EQ(std::get<bool>(Utilities::UndoField(0, "StartOfSegment")), false);
      EXPECT_EQ(std::get<std::string>(Utilities::UndoField(1, "AddOrDelete")), "A");
      EXPECT_EQ(std::get<bool>(Utilities::UndoField(1, "StartOfSegment")), false);
    }
  }
}
