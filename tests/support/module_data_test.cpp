/*
 * Checks that module data starts afresh for each test and that the scripted interface answers
 * boxes in order.
 */
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "model/tables.h"
#include "support/ui.h"

// Module data written by one test is back at its start-up state in the next.
TEST(ModuleData, FirstTestDirtiesTables) {
  model::tables().segcount = 5;
  model::tools().selectedtool = 7;
  SUCCEED();
}
// Proves the reset only when run after the test above in the same process.
TEST(ModuleData, SecondTestSeesStartUpState) {
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(model::tools().selectedtool, 0);
  EXPECT_EQ(model::tables().x0.size(), 11u);
}

TEST(ScriptedUi, AnswersFromScriptThenFirstButton) {
  auto& ui = testing_support::ui();
  ui.answers = {support::MsgResult::No};
  EXPECT_EQ(support::msg_box("Save?", support::MsgButtons::YesNoCancel), support::MsgResult::No);
  // The script is used up, so YesNoCancel's first button answers.
  EXPECT_EQ(support::msg_box("Again?", support::MsgButtons::YesNoCancel), support::MsgResult::Yes);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Save?");
}
