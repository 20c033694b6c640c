// Whether the current drawing may be left, and when the shell's close of
// the main window runs.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/test_support.h"
#include "document/commands.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "model/tables.h"
#include "support/module_data.h"

using namespace document_test;
using support::MsgResult;

namespace {

// Runs safe_EXIT over a table of cases, each on a freshly saved drawing that is changed or not,
// with scripted answers to the save question. It compares the result, the number of times the
// close callback ran and the number of questions asked. Leaving and closing are separate: a
// changed drawing answered No may be left, yet the callback does not run.
TEST(LeaveDrawing, TheCloseRunsOnlyForAnUnchangedDrawingWhenUnloading) {
  struct Case {
    const char* what;
    bool changed;
    bool frmunloading;
    bool with_close;
    std::vector<MsgResult> answers;
    bool leave;
    int closes;
    size_t questions;
  } cases[] = {
      {"unchanged, unloading", false, true, true, {}, true, 1, 0},
      {"unchanged, not unloading", false, false, true, {}, true, 0, 0},
      {"unchanged, unloading, no close given", false, true, false, {}, true, 0, 0},
      {"changed, unloading, No", true, true, true, {MsgResult::No}, true, 0, 1},
      {"changed, unloading, Cancel", true, true, true, {MsgResult::Cancel}, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share the global tables, so without this a line added by one would carry over into the
    // next.
    support::reset_all_module_data();
    saved_part();
    if (c.changed) add_line(7, 7, 8, 8);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.answers = {c.answers.begin(), c.answers.end()};
    int closes = 0;
    const std::function<void()> close = [&] { ++closes; };
    // A null pointer becomes an empty std::function here; calling it would throw, so that case
    // also shows it is left alone.
    EXPECT_EQ(frmMain::safe_EXIT(c.frmunloading, c.with_close ? close : nullptr), c.leave);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(ui.boxes.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(ui.boxes[0].text, "Drawing not saved! Save now?");
    }
  }
}

}  // namespace
