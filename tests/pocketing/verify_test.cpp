// Verify/Accept Pocket and Island: closed outlines are marked verified,
// open ones and stray entities are reported, and the pocket's size is kept.
#include <gtest/gtest.h>

#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/verify.h"

namespace {

using pocket_test::PocketTest;

// Each test draws entities, runs a verify command and then reads back the row attributes, the kept
// pocket size and the message boxes. The expected rows follow drawing order, so adding a line
// before others shifts the numbers.
class Verify : public PocketTest {
 protected:
  // Rows count from 1, so the copy skips element 0 and takes segcount values; an empty drawing
  // gives an empty list.
  static std::vector<int16_t> attrs() {
    const auto& t = model::tables();
    return {t.sgattr.begin() + 1, t.sgattr.begin() + 1 + t.segcount};
  }
  // The count check lets the test run on, so at(0) throws when no box was shown instead of reading
  // past the end. The result refers into the ui's own list: read it before the boxes are cleared.
  static const support::MessageBoxRequest& only_box() {
    EXPECT_EQ(testing_support::ui().boxes.size(), 1u);
    return testing_support::ui().boxes.at(0);
  }
};

TEST_F(Verify, ARectangleOfFourLinesIsAcceptedAndItsSizeKept) {
  rect(0, 0, 4, 2);
  // A pending action is set beforehand so that the 0 checked at the end shows the command dropped
  // it.
  editing::AppState().pendingaction(editing::paDelete);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  EXPECT_EQ(attrs(), std::vector<int16_t>(4, model::kVerifiedSelected));
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(pocketing::fields().PocketXDim, 4);
  EXPECT_EQ(pocketing::fields().PocketYDim, 2);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
}

// The walk has to take the rows as 1, 3, 2, 4, following 2 and 4 from end to start. The corners
// miss by 0.00005 in Y at (4, 0) and by 0.00008 in X at (0, 0).
TEST_F(Verify, EntitiesInMixedDirectionsAndCornersWithinTheApertureAreAccepted) {
  geom_test::line(0, 0, 4, 0.00005f, 30008);
  geom_test::line(0, 2, 4, 2, 30008);      // against the walk
  geom_test::line(4, 0, 4, 2, 30008);
  geom_test::line(0.00008f, 0, 0, 2, 30008);  // against the walk, a hair off the corner
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  EXPECT_EQ(attrs(), std::vector<int16_t>(4, model::kVerifiedSelected));
}

TEST_F(Verify, AGapIsReportedWhereTheWalkStopped) {
  geom_test::line(0, 0, 4, 0, 30008);
  geom_test::line(4, 0, 4, 2, 30008);
  geom_test::line(4, 2, 0, 2, 30008);
  // The last line ends 0.0123456 above the start at (0, 0), and the message gives that end rounded
  // to 0.01235.
  geom_test::line(0, 2, 0, 0.0123456f, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  const auto& box = only_box();
  EXPECT_EQ(box.text, "Pocket or Island profile discontinuous at:  X = 0   Y = 0.01235");
  EXPECT_EQ(box.buttons, support::MsgButtons::OK);
  // A failed walk leaves the rows selected with the attribute they had.
  EXPECT_EQ(attrs(), std::vector<int16_t>(4, 30008));
  EXPECT_EQ(pocketing::fields().PocketXDim, 4) << "the size is kept also when verification fails";
}

TEST_F(Verify, StraySelectedEntitiesAreListedAndNothingIsAccepted) {
  rect(0, 0, 4, 2);
  // The rectangle holds rows 1 to 4, so the strays are listed as segments 5 and 6.
  geom_test::line(5, 5, 6, 6.5f, 30008);
  geom_test::line(-1, -1, -2, -1, 30009);  // selected, pen 9
  frmMain::mnuCAMVerifyAcceptIsland_Click();
  EXPECT_EQ(only_box().text,
            "Some segments selected are not part of pocket/island profile !\r\n\r\n"
            "Segment #5:  (X, Y) = (5, 5) - (6, 6.5)\r\n"
            "Segment #6:  (X, Y) = (-1, -1) - (-2, -1)\r\n");
  // The closed rectangle isn't accepted either: one stray holds back the whole selection, and row
  // 6 keeps its own pen.
  EXPECT_EQ(attrs(), (std::vector<int16_t>{30008, 30008, 30008, 30008, 30008, 30009}));
}

TEST_F(Verify, SingleEntities) {
  // A full circle is an outline of its own; a single line is not, and is
  // not reported either.  The size is taken in both cases.
  geom_test::seg(model::SEG_CW_ARC, 2, 0, 2, 0, 2, 1, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  EXPECT_EQ(attrs(), std::vector<int16_t>{model::kVerifiedSelected});
  EXPECT_EQ(pocketing::fields().PocketXDim, 2);
  EXPECT_EQ(pocketing::fields().PocketYDim, 2);

  // The accepted circle is still in the table but no longer counts: the new size is 3 x 1 from
  // this line alone, where both together would be 6 high.
  geom_test::line(0, 5, 3, 6, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  EXPECT_EQ(model::tables().sgattr[2], 30008);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(pocketing::fields().PocketXDim, 3);
  EXPECT_EQ(pocketing::fields().PocketYDim, 1);
}

TEST_F(Verify, AnIslandAfterThePocketKeepsThePocketsSize) {
  rect(0, 0, 4, 2);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  rect(1, 0.5f, 2, 1.5f);
  frmMain::mnuCAMVerifyAcceptIsland_Click();
  EXPECT_EQ(attrs(), std::vector<int16_t>(8, model::kVerifiedSelected));
  // The island measures 1 x 1, so a 4 here shows that its command left the pocket's size alone.
  EXPECT_EQ(pocketing::fields().PocketXDim, 4);
  EXPECT_EQ(Utilities::FirstVerifiedSelected(), 1);
}

TEST_F(Verify, EveryArcsBulgeCountsInThePocketsSize) {
  // A 2 x 1 slot with round ends: the lines first, then two half circles
  // that bulge 0.5 past the lines' ends.
  geom_test::line(0, 0, 2, 0, 30008);
  geom_test::seg(model::SEG_CCW_ARC, 2, 0, 2, 1, 2, 0.5f, 30008);
  geom_test::line(2, 1, 0, 1, 30008);
  geom_test::seg(model::SEG_CCW_ARC, 0, 1, 0, 0, 0, 0.5f, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  EXPECT_EQ(attrs(), std::vector<int16_t>(4, model::kVerifiedSelected));
  // The arcs have radius 0.5 about (2, 0.5) and (0, 0.5), so X runs from -0.5 to 2.5, which is 3;
  // from the end points alone it would be 2.
  EXPECT_FLOAT_EQ(pocketing::fields().PocketXDim, 3);
  EXPECT_FLOAT_EQ(pocketing::fields().PocketYDim, 1);
}

TEST_F(Verify, DuplicatesAreOfferedForDeletionFirst) {
  for (auto answer : {support::MsgResult::No, support::MsgResult::Yes}) {
    // Both answers start from an empty table and an empty box list, so row counts and box
    // positions belong to this round only.
    model::tables().segcount = 0;
    testing_support::ui().boxes.clear();
    rect(0, 0, 4, 2);
    geom_test::line(4, 0, 0, 0, 30008);  // the bottom again, ends exchanged
    // The answer is queued before the command because the question comes up while it runs.
    testing_support::ui().answers.push_back(answer);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    const auto& box = testing_support::ui().boxes.at(0);
    EXPECT_EQ(box.title, "Duplicate Entities");
    EXPECT_EQ(box.text, "There are duplicate drawing entities.  Would you like to delete all duplicates?");
    if (answer == support::MsgResult::Yes) {
      // The same command goes on to verify after deleting, so the four rows left are accepted
      // without a second click.
      EXPECT_EQ(model::tables().segcount, 4);
      EXPECT_EQ(attrs(), std::vector<int16_t>(4, model::kVerifiedSelected));
    } else {
      // Kept: the walk runs on through it past the start and the outline
      // reads as open.
      EXPECT_EQ(model::tables().segcount, 5);
      ASSERT_EQ(testing_support::ui().boxes.size(), 2u);
      EXPECT_EQ(testing_support::ui().boxes[1].text, "Pocket or Island profile discontinuous at:  X = 0   Y = 0");
      EXPECT_EQ(attrs(), std::vector<int16_t>(5, 30008));
    }
  }
}

TEST_F(Verify, ParkedOutlinesAreSelectedAgain) {
  rect(0, 0, 1, 1, model::kVerified);
  geom_test::line(5, 5, 6, 6, 29105);  // not an outline's code
  Utilities::ReselectVerifiedEntities();
  EXPECT_EQ(attrs(), (std::vector<int16_t>{30108, 30108, 30108, 30108, 29105}));
  EXPECT_EQ(Utilities::FirstVerifiedSelected(), 1);
  // With row 1 parked again the search passes over it and gives row 2: parked rows don't count as
  // selected.
  model::tables().sgattr[1] = model::kVerified;
  EXPECT_EQ(Utilities::FirstVerifiedSelected(), 2);
}

}  // namespace
