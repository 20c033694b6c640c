// The pick-command table walked row by row: every row is found by its code,
// every code a command arms prompts for its click, every step belongs to a
// command that arms it, keys and tools name one command each, and arming
// from the menu procedure and from the key lands on the same row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/test_support.h"
#include "editing/edit_commands.h"
#include "editing/keys.h"
#include "editing/pick_commands.h"
#include "editing/prompt_table.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/geom_rows.h"
#include "platform/recording_picture.h"
#include "display/targets.h"
#include "support/shell_hooks.h"

namespace {

using editing::AppState;
using editing::PickCommand;
using editing::Start;

// The codes whose command the drawing's mouse handlers finish with a drag
// (move end point, zoom window, pan, text placement, measure): no click step.
const std::set<int32_t> kDragCodes = {editing::paMoveEndpoint, editing::paZoomWindow, editing::paPan,
                                      editing::paPlaceText, editing::paMeasure};

bool has_prompt(const PickCommand& c) { return c.prompt_of || (c.prompt && *c.prompt); }

TEST(PickCommands, EveryRowIsFoundByItsCodeAndEveryArmedCodePromptsForItsClick) {
  int32_t previous = 0;
  for (const PickCommand& c : editing::pick_commands()) {
    EXPECT_GT(c.code, previous) << "the rows go by code ascending, each code once";
    previous = c.code;
    EXPECT_EQ(editing::pick_command(c.code), &c) << c.code;
    if (c.start == Start::None) continue;
    EXPECT_TRUE(has_prompt(c)) << c.code;
    // The status bar shows it, not the stand-in for a code without a prompt.
    AppState().pendingaction(c.code);
    EXPECT_EQ(support::shell().prompt(), Tesk37_A::pending_prompt()) << c.code;
    EXPECT_EQ(support::shell().prompt().rfind("Pending Function #", 0), std::string::npos) << c.code;
  }
  for (int32_t none : {0, -17, 3, 5, 13, 15, 23, 40, 20000, editing_test::next_free_code()})
    EXPECT_EQ(editing::pick_command(none), nullptr) << none;
}

TEST(PickCommands, StepsToolsKeysAndProceduresEachBelongToOneCommand) {
  // The procedure of each command the table or a procedure of its own arms.
  std::map<std::string, int32_t> armed_by;
  std::set<std::string> tools;
  std::set<int> keys;
  for (const PickCommand& c : editing::pick_commands()) {
    if (c.start == Start::Table || c.start == Start::Own) {
      if (*c.procedure) {
        EXPECT_TRUE(armed_by.emplace(c.procedure, c.code).second) << c.procedure;
      }
      EXPECT_TRUE(c.on_click != nullptr || kDragCodes.count(c.code)) << c.code << " has no step";
    }
    if (c.start == Start::Table) {
      EXPECT_TRUE(*c.procedure && *c.tool) << c.code;
      EXPECT_TRUE(c.on_click != nullptr || kDragCodes.count(c.code)) << c.code;
    }
    if (c.start == Start::Step) {
      // A step follows the click of its command, whose row comes first.
      EXPECT_NE(c.on_click, nullptr) << c.code;
      ASSERT_TRUE(armed_by.count(c.procedure)) << c.code << " steps for " << c.procedure;
      EXPECT_LT(armed_by[c.procedure], c.code);
      EXPECT_EQ(*c.tool, '\0') << "the tool starts the command, not its step " << c.code;
    }
    if (c.repeats) {
      EXPECT_NE(*c.procedure, '\0') << c.code;
    }
    if (*c.tool) {
      EXPECT_TRUE(tools.insert(c.tool).second) << c.tool;
    }
    if (c.key) {
      EXPECT_TRUE(keys.insert(c.key).second) << "key " << int(c.key);
      // The interpreter takes letters in capitals.
      EXPECT_FALSE(c.key >= 'a' && c.key <= 'z') << "key " << c.key;
      EXPECT_EQ(editing::pick_command_of_key(c.key), &c);
    }
  }
  for (int none : {0, int('A'), int('L'), int('S'), 27}) EXPECT_EQ(editing::pick_command_of_key(none), nullptr) << none;
}

class PickArming : public ::testing::Test {
 protected:
  void SetUp() override { display::set_screen_picture(&picture_); }
  void TearDown() override { display::set_screen_picture(nullptr); }
  // The state before each arming: the line mode, LastCommand 77, nothing
  // pending, a line and a path in the tables.
  static void fresh() {
    AppState().pendingaction(0);
    AppState().DrawMode(editing::dmLine);
    editing::main_fields().LastCommand = 77;
  }
  platform::RecordingPicture picture_;
};

// What the row says arming sets, by the menu procedure and by the key.
TEST_F(PickArming, MenuProcedureAndKeyArmWhatTheRowSays) {
  geom_test::line(0, 0, 5, 0);
  geom_test::path(model::PATH_LINE, 0, 1, 5, 1);
  for (const PickCommand& c : editing::pick_commands()) {
    if (c.start != Start::Table) continue;
    fresh();
    ASSERT_TRUE(editing::run_edit_command(c.procedure)) << c.procedure;
    EXPECT_EQ(AppState().pendingaction(), c.code) << c.procedure;
    EXPECT_EQ(AppState().DrawMode(), c.draw_mode.value_or(editing::dmLine)) << c.procedure;
    EXPECT_EQ(editing::main_fields().LastCommand, c.records_last ? c.code : 77) << c.procedure;
    EXPECT_EQ(support::shell().prompt(), Tesk37_A::pending_prompt()) << c.procedure;
  }
  for (const PickCommand& c : editing::pick_commands()) {
    if (!c.key) continue;
    fresh();
    // Lower case as typed, for the letters.
    int16_t typed = static_cast<int16_t>(c.key >= 'A' && c.key <= 'Z' ? c.key - 'A' + 'a' : c.key);
    frmMain::KeyPress(typed, [](const std::string& p) { ADD_FAILURE() << p; });
    EXPECT_EQ(AppState().pendingaction(), c.code) << c.key;
    EXPECT_EQ(AppState().DrawMode(), editing::dmLine) << "a key keeps the draw mode " << c.key;
    EXPECT_EQ(editing::main_fields().LastCommand, c.records_last ? c.code : 77) << c.key;
  }
}

}  // namespace
