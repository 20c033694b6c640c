// Set origin and measure (what they arm), scale drawing (factor rules,
// selected entities, refusals, undo) and position entry (typed point,
// Cancel, single coordinates).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/undo.h"
#include "document/units.h"
#include "editing/editing_fixture.h"
#include "editing/origin_scale.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using table_rows::Path;
using table_rows::Seg;

namespace {

// Fixture that adds number formats to the common pick setup. They are set before each test body
// because the position test compares panel texts such as "X: 3.0000" character by character.
class OriginScaleTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    frmMain::set_num_formats();
  }
};

}  // namespace

TEST_F(OriginScaleTest, SetOriginArmsTheClickAndLeavesDrawing) {
  editing::AppState().DrawMode(editing::dmLine);
  // The command only arms the pending action. No coordinate changes until a click completes it,
  // which is why this test checks state and prompt but no tables.
  frmMain::SetOrigin();
  EXPECT_EQ(pending(), editing::paSetOrigin);
  EXPECT_EQ(editing::AppState().DrawMode(), editing::dmNone);
  EXPECT_EQ(editing::main_fields().LastCommand, editing::paSetOrigin);
  EXPECT_EQ(shell_.prompt(), "Click on new origin.");
}

TEST_F(OriginScaleTest, MeasureKeepsTheDrawMode) {
  editing::AppState().DrawMode(editing::dmLine);
  frmMain::measure_distance();
  EXPECT_EQ(pending(), editing::paMeasure);
  // Here the mode must survive, in contrast to SetOrigin, which resets it to dmNone.
  EXPECT_EQ(editing::AppState().DrawMode(), editing::dmLine);
  EXPECT_EQ(editing::main_fields().LastCommand, editing::paMeasure);
  EXPECT_EQ(shell_.prompt(), "Click on start-point and drag to end-point.  ");
}

// Factor 2 about the origin: every coordinate doubles, far from the origin
// too; the paths stay; one Undo takes it back.
TEST_F(OriginScaleTest, ScaleDoublesEveryEntityButNoPath) {
  geom_test::line(1, 2, 3, 4);
  geom_test::seg(3, 100, 0, 0, 100, 0, 0);
  geom_test::path(1, 1, 2, 3, 4, 0, 0, 101);
  const Tables before = snapshot();
  // Answers are queued before the command runs, because the scripted dialog replies at once. The
  // fields are accepted, the factor, and the selected-only flag, where 0 means the whole drawing.
  dialogs_.real_answers.push_back({true, 2, 0});
  frmMain::scaledrawing();
  ASSERT_EQ(dialogs_.real_shown.size(), 1u);
  EXPECT_EQ(dialogs_.real_shown[0].caption, "Scale Drawing Multiplier");
  EXPECT_EQ(dialogs_.real_shown[0].value, 1);
  EXPECT_FALSE(dialogs_.real_shown[0].selection_enabled);  // nothing selected
  const Tables after = snapshot();
  // The centre fields are scaled along with the ends, while type and attribute stay as they were.
  // The arc goes from radius 100 to 200 about the same centre.
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 2, 4, 6, 8, 0, 0}, {3, 8, 200, 0, 0, 200, 0, 0}}));
  EXPECT_EQ(after.paths, before.paths);
  EXPECT_EQ(editing::main_fields().LastCommand, editing::paScaleDrawing);
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_TRUE(shell_.tool_enabled("miUndo"));
  expect_undo_redo(before, after);
}

TEST_F(OriginScaleTest, ScaleSelectedEntitiesOnly) {
  // Attribute 30008 is pen 8 plus the 30000 that marks a selected entity. The -1 in the answer
  // restricts scaling to such rows, and the row stays selected afterwards.
  geom_test::line(1, 1, 2, 1, 30008);
  geom_test::line(1, 2, 2, 2);
  dialogs_.real_answers.push_back({true, 3, -1});
  frmMain::scaledrawing();
  EXPECT_TRUE(dialogs_.real_shown[0].selection_enabled);
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 30008, 3, 3, 6, 3, 0, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{1, 8, 1, 2, 2, 2, 0, 0}));
}

// Factor 1 and Cancel change nothing and record nothing; 0 and below are
// refused with a message, never a drawing collapsed onto the origin.
TEST_F(OriginScaleTest, FactorsThatChangeNothingOrAreRefused) {
  geom_test::line(1, 2, 3, 4);
  const Tables before = snapshot();
  // Each pair holds an answer and whether it must be refused with a message. The cancelled answer
  // carries 5, so using its value despite the Cancel would show up in the tables.
  const std::pair<editing::ScriptedInputDialogs::RealAnswer, bool> cases[] = {
      {{true, 1, 0}, false}, {{false, 5, 0}, false}, {{true, 0, 0}, true}, {{true, -2, 0}, true}};
  for (const auto& [answer, refused] : cases) {
    SCOPED_TRACE(answer.value);
    // The recorded boxes accumulate, so they are cleared to make the count below belong to this
    // case alone.
    testing_support::ui().boxes.clear();
    dialogs_.real_answers.push_back(answer);
    frmMain::scaledrawing();
    EXPECT_EQ(snapshot(), before);
    // Even a record that restores identical tables would count as a failure, since the user would
    // then have an Undo step that does nothing.
    EXPECT_EQ(Utilities::UndoCount(), 0);
    ASSERT_EQ(testing_support::ui().boxes.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_EQ(testing_support::ui().boxes[0].title, "Scale Drawing");
    }
  }
}

TEST_F(OriginScaleTest, TypedPositionBecomesTheCursorAndTheNextClick) {
  std::vector<std::pair<float, float>> warped;
  // The hook records each requested pointer move, so the test can check both the target and that
  // there was exactly one.
  editing::pointer_hooks().msetpos = [&warped](float x, float y) { warped.emplace_back(x, y); };
  dialogs_.position_answers.push_back({true, 3, 4.5f});
  frmMain::collect_Set_New_pos();
  auto& f = editing::main_fields();
  EXPECT_EQ(f.cursorx, 3);
  EXPECT_EQ(f.cursory, 4.5f);
  EXPECT_EQ(warped, (std::vector<std::pair<float, float>>{{3, 4.5f}}));
  EXPECT_EQ(shell_.status_panel(3), "X: 3.0000");
  EXPECT_EQ(shell_.status_panel(4), "Y: 4.5000");
  // Both flags are needed besides the cursor fields: together they mark the position as typed, so
  // the next click can use it exactly.
  EXPECT_EQ(editing::pick_fields().KeyboardPositioned, -1);
  EXPECT_EQ(editing::position_cursor().UseExactPosition, -1);
  EXPECT_EQ(f.LastCommand, editing::paEnterPosition);

  // Cancel: the dialog opened on the position typed last, and that is used.
  f.cursorx = 9;
  dialogs_.position_answers.push_back({false, 3, 4.5f});
  frmMain::collect_Set_New_pos();
  ASSERT_EQ(dialogs_.position_shown.size(), 2u);
  EXPECT_EQ(dialogs_.position_shown[1].x, 3);
  EXPECT_EQ(dialogs_.position_shown[1].y, 4.5f);
  EXPECT_EQ(f.cursorx, 3);

  // One coordinate given: the other stays the cursor's.
  f.cursorx = 7, f.cursory = 8;
  // No dialog answer is queued for these calls. The given coordinate is used directly, and the
  // empty one falls back to the current cursor value, 7 here.
  frmMain::collect_Set_New_pos(std::nullopt, 2.0f);
  EXPECT_EQ(f.cursorx, 7);
  EXPECT_EQ(f.cursory, 2);
  frmMain::collect_Set_New_pos(1.0f, std::nullopt);
  EXPECT_EQ(f.cursorx, 1);
  // The 2 comes from the previous call, so single coordinates build on each other.
  EXPECT_EQ(f.cursory, 2);
}
