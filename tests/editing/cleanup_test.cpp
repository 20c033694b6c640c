// Drawing clean-up: what counts as a zero-length line and as a duplicate,
// what the removal takes and keeps, the question of the pocket check, and
// the sorted searches against the pairwise comparison of every pair.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editing/cleanup.h"
#include "model/duplicates.h"
#include "editing/editing_fixture.h"

using editing_test::PickTest;
using table_rows::Seg;

namespace {

// Each test fills the segment table through put, runs the clean-up on it, and reads the surviving
// rows back through rows for a whole-vector comparison.
class CleanupTest : public PickTest {
 protected:
  // Setting segcount to 0 first makes the drawing replace whatever rows the previous case left. A
  // Seg literal lists type and attribute before the coordinates, while geom_test::seg takes the
  // attribute last.
  static void put(const std::vector<Seg>& rows) {
    model::tables().segcount = 0;
    for (const Seg& s : rows) geom_test::seg(s.type, s.x0, s.y0, s.x1, s.y1, s.xc, s.yc, s.attr);
  }
  // Table rows are numbered from 1, so the loop includes segcount itself; an empty table gives an
  // empty vector.
  static std::vector<Seg> rows() {
    std::vector<Seg> r;
    for (int i = 1; i <= model::tables().segcount; ++i) r.push_back(table_rows::seg(i));
    return r;
  }
};

}  // namespace

TEST_F(CleanupTest, CountsAndRemovalOfDuplicates) {
  const Seg line{1, 8, 0, 0, 1, 1, 0, 0};
  const Seg reversed{1, 8, 1, 1, 0, 0, 0, 0};
  const Seg arc{3, 8, 1, 0, 0, 1, 0, 0}, complement{3, 8, 0, 1, 1, 0, 0, 0};
  const Seg rect{6, 8, 0, 0, 2, 1, 0, 0}, rect_swapped{6, 8, 2, 1, 0, 0, 0, 0};
  const Seg circle{5, 8, 1, 0, 1, 0, 0, 0};
  const Seg selected{1, 30008, 0, 0, 1, 1, 0, 0};
  // The pair count and the number of rows removed are separate expectations: three identical
  // circles make 3 pairs but lose 2 rows, and complementary arcs make 1 pair but lose none.
  struct Case {
    const char* what;
    std::vector<Seg> drawing;
    int64_t pairs;
    std::vector<Seg> kept;
  };
  const Case cases[] = {
      {"two identical lines: the later goes", {line, {1, 10, 0, 0, 1, 1, 0, 0}}, 1, {line}},
      {"a line and its reverse", {reversed, line}, 1, {reversed}},
      {"complementary arcs: counted, kept", {arc, complement}, 1, {arc, complement}},
      {"a rectangle by swapped corners: counted, kept", {rect, rect_swapped}, 1, {rect, rect_swapped}},
      {"three identical circles: three pairs, one kept", {circle, line, circle, circle}, 3, {circle, line}},
      {"differing only by selection", {selected, line}, 1, {selected}},
      {"another centre is another entity", {arc, {3, 8, 1, 0, 0, 1, 0, 0.5f}}, 0, {arc, {3, 8, 1, 0, 0, 1, 0, 0.5f}}},
      {"-0 equals 0", {line, {1, 8, -0.0f, 0, 1, 1, 0, -0.0f}}, 1, {line}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.drawing);
    EXPECT_EQ(frmCleanupDrawing::CountDuplicatePairs(), c.pairs);
    // The reference reads the same table, so both counts have to be taken before the removal below
    // changes it.
    EXPECT_EQ(model::duplicates_reference::duplicate_pairs(model::DuplicateRule::Counting), c.pairs);
    // Start from -1 so that the change to 0 after a removal can be seen.
    model::tables().drawingsaved = -1;
    // With -1 the duplicates go without a question, and the result is the number of rows removed:
    // for the circles, 4 rows less 2 kept gives 2.
    EXPECT_EQ(Utilities::FindDuplicateEntities(-1), static_cast<int>(c.drawing.size() - c.kept.size()));
    EXPECT_EQ(rows(), c.kept);
    if (c.kept.size() < c.drawing.size()) {
      EXPECT_EQ(model::tables().drawingsaved, 0);
    }
  }
  EXPECT_TRUE(testing_support::ui().boxes.empty()) << "silent";
  // The removals above leave no undo step behind.
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(CleanupTest, ZeroLengthLinesAreExactlyTheLinesOfOnePoint) {
  put({{1, 8, 1, 1, 1, 1, 0, 0},
       {1, 8, 0, 0, 0.00005f, 0, 0, 0},  // shorter than the aperture, not of zero length
       {5, 8, 2, 2, 2, 2, 1, 2},          // a circle starts and ends on one point
       {1, 8, 3, 3, 3, 3, 0, 0},
       {1, 8, 4, 4, 5, 5, 0, 0}});
  // Only the first and fourth rows count, being type 1 with equal end points; the circle is
  // excluded by its type.
  EXPECT_EQ(frmCleanupDrawing::CountZeroLengthLines(), 2);
  model::tables().drawingsaved = -1;
  EXPECT_EQ(frmCleanupDrawing::DeleteZeroLengthLines(), 2);
  EXPECT_EQ(rows(), (std::vector<Seg>{{1, 8, 0, 0, 0.00005f, 0, 0, 0}, {5, 8, 2, 2, 2, 2, 1, 2}, {1, 8, 4, 4, 5, 5, 0, 0}}));
  EXPECT_EQ(model::tables().drawingsaved, 0);
}

TEST_F(CleanupTest, TheWindowCountsAtLoadAndRemovesTheTickedKinds) {
  put({{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 2, 2, 2, 2, 0, 0}});
  frmCleanupDrawing::Values v;
  frmCleanupDrawing::Load(v);
  EXPECT_EQ(v.lblTotalDupSegs, "1");
  EXPECT_EQ(v.lblTotalZeroLengthSegs, "1");
  EXPECT_TRUE(v.chkDuplicateSegs && v.duplicates_enabled && v.chkZeroLengthSegs && v.zero_enabled);
  // Load ticked both kinds; with this one cleared, the line at (2,2) must survive while the second
  // of the equal lines goes.
  v.chkZeroLengthSegs = false;
  frmCleanupDrawing::Cleanup(v);
  EXPECT_EQ(rows(), (std::vector<Seg>{{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 2, 2, 2, 2, 0, 0}}));

  put({{1, 8, 0, 0, 1, 0, 0, 0}});
  // The same v is loaded again, so Load must overwrite the ticks and enabled flags left from the
  // first drawing.
  frmCleanupDrawing::Load(v);
  EXPECT_EQ(v.lblTotalDupSegs, "0");
  EXPECT_EQ(v.lblTotalZeroLengthSegs, "0");
  EXPECT_FALSE(v.chkDuplicateSegs || v.duplicates_enabled || v.chkZeroLengthSegs || v.zero_enabled);
}

TEST_F(CleanupTest, ThePocketCheckAsksFirstAndNoKeepsTheDrawing) {
  const std::vector<Seg> drawing{{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 1, 0, 0, 0, 0, 0}};
  put(drawing);
  // The answer is queued before the call that asks for it.
  testing_support::ui().answers.push_back(support::MsgResult::No);
  EXPECT_EQ(Utilities::FindDuplicateEntities(0), 0);
  EXPECT_EQ(rows(), drawing);
  auto& boxes = testing_support::ui().boxes;
  // ASSERT stops the test here if no box was shown, since boxes[0] would then be out of range.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "There are duplicate drawing entities.  Would you like to delete all duplicates?");
  EXPECT_EQ(boxes[0].title, "Duplicate Entities");
  EXPECT_EQ(boxes[0].buttons, support::MsgButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Question);
  testing_support::ui().answers.push_back(support::MsgResult::Yes);
  EXPECT_EQ(Utilities::FindDuplicateEntities(0), 1);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(Utilities::FindDuplicateEntities(0), 0);
  // boxes is a reference, so it also sees the second question; the last call found a single row
  // and added no third.
  EXPECT_EQ(boxes.size(), 2u) << "no question without duplicates";
}

// Drawings dense with coincidences (few coordinates, both orientations,
// every type, signed zeros): the sorted searches count and remove exactly
// what comparing every pair does, and the rows left keep their order.
TEST_F(CleanupTest, TheSortedSearchesAgreeWithComparingEveryPair) {
  // The fixed seed repeats the same drawings on each run with a given standard library.
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> coord(-2, 2), pick(0, 5);
  const int types[] = {1, 2, 3, 5, 6, 0};
  int removed = 0;
  for (int round = 0; round < 30; ++round) {
    std::vector<Seg> drawing;
    // Sizes run from 50 rows in round 0 to 1210 in round 29.
    const int n = 50 + 40 * round;
    for (int k = 0; k < n; ++k) {
      // Coordinates are halves from -1 to 1. A first draw of 0 becomes -0 one time in six;
      // otherwise coord is drawn afresh.
      const auto f = [&] { return coord(rng) == 0 && pick(rng) == 0 ? -0.0f : static_cast<float>(coord(rng)) / 2; };
      // Centre values are zero in at least four draws of six, so that rows often agree in them
      // too.
      drawing.push_back({types[pick(rng)], static_cast<int16_t>(8 + pick(rng)), f(), f(), f(), f(),
                         pick(rng) < 4 ? 0.0f : f(), pick(rng) < 4 ? 0.0f : f()});
    }
    put(drawing);
    SCOPED_TRACE(round);
    EXPECT_EQ(frmCleanupDrawing::CountDuplicatePairs(), model::duplicates_reference::duplicate_pairs(model::DuplicateRule::Counting));
    // Taken before the removal, while the table still holds the full drawing.
    const std::vector<bool> doomed = model::duplicates_reference::later_duplicates(model::DuplicateRule::Removal);
    std::vector<Seg> expected;
    // doomed is indexed by table row from 1, drawing from 0, so row i is drawing[i - 1].
    for (int i = 1; i <= n; ++i)
      if (!doomed[static_cast<size_t>(i)]) expected.push_back(drawing[static_cast<size_t>(i - 1)]);
    removed += Utilities::FindDuplicateEntities(-1);
    EXPECT_EQ(rows(), expected);
  }
  // Guards against agreement that proves nothing because hardly any rows were removed.
  EXPECT_GT(removed, 500) << "the drawings held duplicates";
}
