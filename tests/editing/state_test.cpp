// The editing state: setter side effects, prompts, snap kinds, selection,
// the repeat keys, and the status-bar texts built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "editing/prompt_table.h"
#include "display/targets.h"
#include "platform/recording_picture.h"
#include "document/settings.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace {

using editing::AppState;

// Appends one straight-line entity per attribute. Entities are numbered from 1, so the arrays are
// sized segcount + 1 and slot 0 stays unused. In an empty table {8, 30008} makes entity 1 with
// attribute 8 and entity 2 with 30008. Just the type and attribute columns grow; a test that reads
// coordinates has to size those itself.
void add_entities(const std::vector<int16_t>& attrs) {
  auto& t = model::tables();
  for (int16_t a : attrs) {
    ++t.segcount;
    t.sgtype.resize(t.segcount + 1);
    t.sgattr.resize(t.segcount + 1);
    t.sgtype[t.segcount] = model::SEG_LINE;
    t.sgattr[t.segcount] = a;
  }
}

// Each code is checked three ways: the value read back, the text the setter pushed to the shell,
// and the text pending_prompt builds when asked. The last two come by different routes and have to
// agree for every code in the table.
TEST(EditingState, EveryPendingCodeShowsItsPromptInTheStatusBar) {
  for (const auto& c : editing_test::kPrompts) {
    AppState().pendingaction(c.code);
    EXPECT_EQ(AppState().pendingaction(), c.code);
    EXPECT_EQ(support::shell().prompt(), c.prompt) << "code " << c.code;
    EXPECT_EQ(Tesk37_A::pending_prompt(), c.prompt) << "code " << c.code;
  }
  // A code without a row of its own still gets a text, the number after "# ". The space belongs to
  // the text the setter pushes; the one pending_prompt gives for negative codes further down has
  // none.
  const int32_t free = editing_test::next_free_code();
  AppState().pendingaction(free);
  EXPECT_EQ(support::shell().prompt(), "Pending Function # " + std::to_string(free));
  // Every fixed prompt of the table is written out above by hand.
  for (const editing::PickCommand& row : editing::pick_commands()) {
    // Rows with a null or empty prompt have nothing to show, so they need no line in kPrompts. Any
    // other row added to the command table fails here until its prompt is written into kPrompts
    // too.
    if (!row.prompt || !*row.prompt) continue;
    EXPECT_TRUE(std::any_of(std::begin(editing_test::kPrompts), std::end(editing_test::kPrompts),
                            [&](const auto& c) { return c.code == row.code; }))
        << "code " << row.code << " (\"" << row.prompt << "\") has no line in kPrompts";
  }
}

TEST(EditingState, NegativeCodeShowsNoPromptUntilTurnedIntoItsStep) {
  // Steps of multi-click commands: the step leaves the negative code of the
  // next one; the mouse-up handler then stores its absolute value.
  const editing_test::PromptCase steps[] = {{-17, "Click on trimming entity."},       {-19, "Click on 2nd end-point to join."},
                              {-21, "Click to indicate direction."},    {-22, "Click to indicate finish reference."},
                              {-44, "Click on 2nd end-point to join."}, {-45, "Click on 3rd point of the joining arc."},
                              {-47, "Click near second line to fillet."}};
  for (const auto& s : steps) {
    AppState().pendingaction(s.code);
    EXPECT_EQ(support::shell().prompt(), "") << s.code;
    // The two routes part for a negative code: the setter empties the shell's prompt, while
    // pending_prompt falls back to the numbered text, such as "Pending Function #-17".
    EXPECT_EQ(Tesk37_A::pending_prompt(), "Pending Function #" + std::to_string(s.code));
    // Does what the mouse-up handler does between two clicks: -17 becomes 17, and that assignment
    // brings up the prompt of the next step.
    AppState().pendingaction(-AppState().pendingaction());
    EXPECT_EQ(support::shell().prompt(), s.prompt) << s.code;
  }
  AppState().pendingaction(0);
  EXPECT_EQ(support::shell().prompt(), "");
}

TEST(EditingState, MoveProfilePromptFollowsTheSelectionEachTime) {
  add_entities({8, 30008});
  // Entity 2, with attribute 30008, counts as selected, which is enough for the wording about
  // selected segments.
  AppState().pendingaction(7);
  EXPECT_EQ(support::shell().prompt(),
            "Click at new position to move.  Only selected drawing segments will be moved.");
  model::tables().sgattr[2] = 30108;  // selected and verified: not counted
  // No new assignment is made after the attribute changed, so the other wording shows that
  // pending_prompt looks at the tables on each call and keeps no text from before.
  EXPECT_EQ(Tesk37_A::pending_prompt(),
            "Click at new position to move.  All drawing and path segments will be moved.");
}

// Two arrays work together here: osnapfeatures holds the lasting choice of snap kinds, osnapactive
// the kinds in force now. A first argument of 0 to UpdateOSnapFeature touches the active array
// alone, and every assignment of pendingaction sets that array back.
TEST(EditingState, EveryPendingAssignmentRevertsOneShotSnapsAndRefreshes) {
  auto& s = document::settings();
  s.osnapenabled = -1;
  s.osnapfeatures = {0, -1, 0, 0, 0, -1, 0};
  AppState().UpdateOSnapFeature(0, editing::osQuadrant);  // one-shot before the command
  AppState().UpdateOSnapFeature(0, editing::osCenter);
  EXPECT_EQ(s.osnapactive[2], -1);
  AppState().pendingaction(20);
  EXPECT_EQ(s.osnapactive, s.osnapfeatures) << "a one-shot chosen before the command is lost";

  AppState().UpdateOSnapFeature(0, editing::osMidpoint);  // chosen after it: lasts for the click
  EXPECT_EQ(s.osnapactive[3], -1);
  support::shell().set_prompt("something else");
  AppState().pendingaction(20);  // the same value again
  // Assigning 20 over 20 must still do all the side effects. A setter that returned early on an
  // equal value would leave the midpoint snap on and the foreign prompt standing.
  EXPECT_EQ(s.osnapactive[3], 0);
  EXPECT_EQ(support::shell().prompt(), "Click near start point.");

  s.osnapenabled = 0;
  AppState().pendingaction(0);
  // With snap switched off the revert clears all seven active kinds, although kinds 1 and 5 are
  // still set in osnapfeatures.
  EXPECT_EQ(s.osnapactive, (std::array<int16_t, 7>{}));
}

// A first argument of -1 toggles the lasting choice and copies the result to the active array,
// whether or not snapping is enabled. The revert then clears the active entry and leaves the
// lasting one, so the kind is back in force once snapping is enabled and reverted again.
TEST(EditingState, ToggledSnapKindIsActiveWhileSnapIsOffUntilTheNextRevert) {
  auto& s = document::settings();
  s.osnapenabled = 0;
  AppState().UpdateOSnapFeature(-1, editing::osEndpoint);
  EXPECT_EQ(s.osnapfeatures[1], -1);
  EXPECT_EQ(s.osnapactive[1], -1);
  AppState().UpdateOSnapFeature(-1, editing::osEndpoint);
  EXPECT_EQ(s.osnapfeatures[1], 0);
  EXPECT_EQ(s.osnapactive[1], 0);
  AppState().UpdateOSnapFeature(-1, editing::osPerpendicular);
  AppState().RevertOSnapFeatures();
  EXPECT_EQ(s.osnapactive[5], 0);
  EXPECT_EQ(s.osnapfeatures[5], -1);

  // The valid kinds are 0 to 6, so these are the nearest values outside on either side. Both must
  // raise the subscript error and not reach past the array.
  for (int32_t bad : {-1, 7}) {
    try {
      AppState().UpdateOSnapFeature(0, bad);
      ADD_FAILURE() << "index " << bad;
    } catch (const support::VbError& e) {
      EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
    }
  }
}

TEST(EditingState, DrawModeCancelsPendingActionOnlyForDrawingModes) {
  auto& shell = support::shell();
  AppState().pendingaction(24);
  AppState().DrawMode(-1);
  EXPECT_EQ(AppState().pendingaction(), 24);
  EXPECT_TRUE(shell.tool_checked("miSelect"));
  EXPECT_FALSE(shell.tool_checked("miUnselect"));

  // In mode -1 the pending code decides which of the two tools is pressed: 25 and 32 press the
  // unselect tool, 24 above pressed the select tool. The code therefore has to be assigned before
  // DrawMode is called.
  for (int32_t unselecting : {25, 32}) {
    AppState().pendingaction(unselecting);
    AppState().DrawMode(-1);
    EXPECT_TRUE(shell.tool_checked("miUnselect"));
    EXPECT_FALSE(shell.tool_checked("miSelect"));
  }

  // Pressed by hand, so that its release below can only come from the DrawMode call. Mode 0 also
  // sets a pending code of its own, 32, instead of clearing it to 0.
  shell.set_tool_checked("miPan", true);
  AppState().DrawMode(0);
  EXPECT_EQ(AppState().pendingaction(), 32);
  EXPECT_FALSE(shell.tool_checked("miPan"));

  const struct {
    int32_t mode;
    const char* tool;
  } modes[] = {{1, "miLine"},       {2, "miArc3P"},     {3, "miArcC+2P"},   {5, "miCircle3P"},
               {6, "miRectangle"}, {7, "miCircleC+1P"}};
  for (const auto& m : modes) {
    // Set again on each pass, because the previous mode has already cleared it to 0 and the
    // cancellation could not be seen otherwise.
    AppState().pendingaction(24);
    AppState().DrawMode(m.mode);
    EXPECT_EQ(AppState().DrawMode(), m.mode);
    EXPECT_EQ(AppState().pendingaction(), 0);
    EXPECT_EQ(shell.prompt(), "");
    // Going over all the tools for each mode shows that the one pressed by the previous mode is
    // released as the new one goes down.
    for (const auto& other : modes) EXPECT_EQ(shell.tool_checked(other.tool), other.mode == m.mode) << other.tool;
  }

  AppState().DrawMode(4);  // unused value: nothing pressed, pending cancelled
  for (const auto& other : modes) EXPECT_FALSE(shell.tool_checked(other.tool));
  EXPECT_FALSE(shell.tool_checked("miSelect"));
}

TEST(EditingState, SelectionKeepsOrderRefusesDuplicatesAndListsLiveSelectedEntities) {
  auto& st = AppState();
  // With no entities in the tables nothing gets selected, yet the call still marks the property
  // window for a refresh. UpdatePropertyWindow does the refresh and clears the mark.
  st.SelectAll();
  EXPECT_TRUE(st.Selected().empty());
  EXPECT_TRUE(st.property_refresh_pending());
  st.UpdatePropertyWindow();
  EXPECT_FALSE(st.property_refresh_pending());

  add_entities({30008, 30000, 30108, 8, 29100});
  st.UnselectAll();
  // The second 3 is dropped and the first keeps its place. Number 9 has no entity behind it but is
  // taken all the same: SelectEntity does not look at the tables, and the filtering is left to
  // UpdatePropertyWindow.
  for (int32_t n : {3, 1, 2, 3, 4, 5, 9}) st.SelectEntity(n);
  EXPECT_EQ(st.Selected(), (std::vector<int32_t>{3, 1, 2, 4, 5, 9}));
  st.UnselectEntity(4);
  st.UnselectEntity(42);  // not there: ignored
  EXPECT_EQ(st.Selected(), (std::vector<int32_t>{3, 1, 2, 5, 9}));

  st.UpdatePropertyWindow();
  // 30000 (pen 0) is not above 30000; 29100 is not selected; 9 is past segcount.
  EXPECT_EQ(support::shell().properties(), (std::vector<int>{3, 1}));
  EXPECT_EQ(st.Selected().size(), 5u) << "left-out items stay selected";

  // Empties the shell's list by hand. If the next call refreshed in spite of the clear flag, {3,
  // 1} would come back.
  support::shell().show_properties({});
  st.UpdatePropertyWindow();  // flag clear: nothing happens
  EXPECT_TRUE(support::shell().properties().empty());
  st.SetUpdatePropertyFlag();
  st.UpdatePropertyWindow();
  EXPECT_EQ(support::shell().properties(), (std::vector<int>{3, 1}));

  // Replaces the selection instead of adding to it: the numbers run from 1 to segcount in order, 9
  // is gone and the unselected 4 is back.
  st.SelectAll();
  EXPECT_EQ(st.Selected(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

// The selection answers membership at once instead of searching its list;
// whatever mix of selecting, unselecting and selecting again, it lists the
// same numbers in the same order as the plain list of the design (append
// when new, remove where found).  Numbers beyond any table and below zero
// included.
TEST(EditingState, SelectionListsWhatThePlainListWould) {
  auto& st = AppState();
  st.UnselectAll();
  std::vector<int32_t> plain;
  // The fixed seed repeats the same steps on every run with a given standard library, so a step
  // number in a failure message can be reached again.
  std::mt19937 rng(5);
  // With 300 numbers over 20000 steps each comes up about 65 times, so selecting a number already
  // there and unselecting one that is missing both happen often.
  std::uniform_int_distribution<int> op(0, 9), small(1, 300);
  const int32_t odd[] = {0, -1, -70000, 2000000, INT32_MAX, INT32_MIN};
  for (int i = 0; i < 20000; ++i) {
    // Every fiftieth step takes an odd value, in turn: step 0 gives 0, step 50 gives -1, step 300
    // gives 0 again.
    const int32_t n = i % 50 == 0 ? odd[(i / 50) % 6] : small(rng);
    // Of the ten equally likely values 0 to 5 select, 6 to 8 unselect, and 9 clears everything,
    // but only on a multiple of 500. That makes about four clears among 40 such steps, so the list
    // has time to grow in between.
    const int what = op(rng);
    if (what < 6) {
      st.SelectEntity(n);
      if (std::find(plain.begin(), plain.end(), n) == plain.end()) plain.push_back(n);
    } else if (what < 9) {
      st.UnselectEntity(n);
      const auto it = std::find(plain.begin(), plain.end(), n);
      if (it != plain.end()) plain.erase(it);
    } else if (i % 500 == 0) {
      st.UnselectAll();
      plain.clear();
    }
    EXPECT_EQ(st.IsSelected(n), std::find(plain.begin(), plain.end(), n) != plain.end()) << i;
    // Membership is checked at every step, the full order only now and then, since that comparison
    // walks the whole list.
    if (i % 97 == 0) {
      ASSERT_EQ(st.Selected(), plain) << "after step " << i;
    }
  }
  EXPECT_EQ(st.Selected(), plain);
  // A copy of the state lists the same and goes its own way.
  editing::CState copy = st;
  // Emptying the copy must leave the original as it was; a membership index shared between the two
  // would show up here.
  copy.UnselectAll();
  EXPECT_EQ(st.Selected(), plain);
  EXPECT_TRUE(copy.Selected().empty());
  st.UnselectAll();
}

// repeat_last_command passes the name of the procedure to the callback and does not run it, so the
// test collects names. An empty name in the table means the callback must not be called at all.
// Codes 46 and 47, the two steps of a fillet, both start the command from its beginning.
TEST(EditingState, RepeatKeysRunTheLastCommandAgain) {
  const struct {
    int16_t code;
    const char* proc;
  } table[] = {
      {2, "frmMain.mnuEditFlipArc_Click"},      {4, "frmMain.mnuChangeRad_Click"},
      {6, "frmMain.mnuEditEntityInfo_Click"},   {7, "frmMain.mnuEditMoveProf_Click"},
      {9, "frmMain.mnuEditBreakSeg_Click"},     {10, "frmMain.mnuEditMoveEnd_Click"},
      {14, "frmMain.mnuEditRevArc_Click"},      {16, "frmMain.mnuEditTrimEntity_Click"},
      {18, "frmMain.mnuEditJoinEnd_Click"},     {31, "frmMain.mnuDrawSelectContiguous"},
      {34, "frmMain.mnuDeleteVertex_Click"},    {35, "frmMain.SetOrigin"},
      {36, "frmMain.measure_distance"},         {37, "frmMain.scaledrawing"},
      {38, "frmMain.collect_Set_New_pos"},      {42, "frmMain.mnuRevPathDir_Click"},
      {43, "frmMain.mnuEditJoinEndPtsArc"},     {46, "frmMain.mnuAddFillet_Click"},
      {47, "frmMain.mnuAddFillet_Click"},       {0, ""},
      {1, ""},                                  {24, ""},
      {25, ""},                                 {32, ""},
      {29, ""},
  };
  auto& f = editing::main_fields();
  for (const auto& row : table) {
    f.LastCommand = row.code;
    std::vector<std::string> ran;
    frmMain::repeat_last_command([&](const std::string& p) { ran.push_back(p); });
    if (*row.proc)
      EXPECT_EQ(ran, std::vector<std::string>{row.proc}) << row.code;
    else
      EXPECT_TRUE(ran.empty()) << row.code;
  }

  // Code 20 serves two commands, and PlacingFinishPath tells them apart: 0 repeats the plain path
  // placement, -1 the finish path.
  f.LastCommand = 20;
  for (int16_t finish : {0, -1}) {
    f.PlacingFinishPath = finish;
    std::vector<std::string> ran;
    frmMain::repeat_last_command([&](const std::string& p) { ran.push_back(p); });
    EXPECT_EQ(ran, std::vector<std::string>{finish ? "frmMain.mnuCAMPlaceFinishPath_Click"
                                                   : "frmMain.mnuCAMPlace1PathSeg_Click"});
  }
}

// Code 33 is the exception: it sets the pending code and draw mode directly and never goes through
// the callback, which is why the callback here reports a failure.
TEST(EditingState, RepeatedCyclePlacementNeedsAChosenCycle) {
  auto& f = editing::main_fields();
  f.LastCommand = 33;
  auto never = [](const std::string& p) { ADD_FAILURE() << p; };
  f.CycleIndex = -1;  // the cycle dialog was cancelled
  frmMain::repeat_last_command(never);
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_EQ(AppState().DrawMode(), 0);

  // Index 0 is a real choice, the first cycle; a test for non-zero would refuse it.
  f.CycleIndex = 0;
  frmMain::repeat_last_command(never);
  EXPECT_EQ(AppState().pendingaction(), 33);
  EXPECT_EQ(AppState().DrawMode(), -1);
  EXPECT_EQ(support::shell().prompt(), "Click spot to place machine cycle.");
}

// From 1 up the zoom is rounded to a whole number behind a leading space; below 1 its reciprocal
// is rounded instead, so 0.25 gives "1 / 4". Halves go up: 2.5 shows as 3, and 0.4, whose
// reciprocal is 2.5, as "1 / 3".
TEST(StatusBar, ZoomLevelTexts) {
  const struct {
    float zoom;
    const char* text;
  } cases[] = {{4, " 4"}, {0.25f, "1 / 4"}, {1, " 1"}, {2.5f, " 3"}, {0.4f, "1 / 3"}, {1.49f, " 1"}};
  for (const auto& c : cases) EXPECT_EQ(Tesk37_A::zoom_text(c.zoom), c.text) << c.zoom;
}

TEST(StatusBar, RefreshShowsCountsZoomPromptAndCoordinates) {
  auto& s = document::settings();
  s.coordformat = "##0.0000";
  s.finaldepth = 0.25f;
  s.fullviewsize = 10;
  s.viewsize = 0;  // replaced by 1.3 in the setting itself
  add_entities({8, 8, 8});
  model::tables().pathcount = 2;
  auto& f = editing::main_fields();
  f.cursorx = 1.5f;
  f.cursory = -2.25f;

  Tesk37_A::update_status_bar();
  EXPECT_FLOAT_EQ(s.viewsize, 1.3f);
  // The zoom factor is the full view size over the present view size. Here 10 / 1.3 is about 7.69,
  // which the third statistic rounds to " 8".
  EXPECT_FLOAT_EQ(s.zoomfactor, 10 / 1.3f);
  auto& shell = support::shell();
  EXPECT_EQ(shell.statistics(), (std::vector<std::string>{"3", "2", " 8"}));
  EXPECT_EQ(shell.prompt(), "");
  EXPECT_EQ(shell.status_panel(3), "X: 1.5000");
  EXPECT_EQ(shell.status_panel(4), "Y: -2.2500");
  EXPECT_EQ(shell.status_panel(5), "Z: -0.2500");
  // The cursor's Z is derived by the refresh itself, as the final depth with its sign turned: 0.25
  // deep gives -0.25.
  EXPECT_FLOAT_EQ(f.cursorz, -0.25f);

  // The full view size gets the same default when it is not positive, and 1.3 / 5.2 = 0.25 then
  // gives the text below.
  s.fullviewsize = -1;
  s.viewsize = 5.2f;
  Tesk37_A::update_status_bar();
  EXPECT_FLOAT_EQ(s.fullviewsize, 1.3f);
  EXPECT_EQ(shell.statistics()[2], "1 / 4");
}

TEST(StatusBar, TitleShowsTheNameInCapitalsOrUntitled) {
  auto& s = document::settings();
  Tesk37_A::update_title();
  EXPECT_EQ(support::shell().status_panel(1), "Drawing:<Untitled>");
  s.currentfile = "bracket.cdm";
  Tesk37_A::update_title();
  EXPECT_EQ(support::shell().status_panel(1), "Drawing:BRACKET.CDM");
}

TEST(StatusBar, ViewSwitchToolsAreCheckedOnlyForOne) {
  auto& s = document::settings();
  s.parttemplate = 1;
  s.endmarkers = 2;
  // Only the value 1 counts as on. The 2 in the line above is non-zero and must still leave its
  // tool unchecked.
  s.showtoolpaths = 1;
  s.tooloutline = 0;
  frmMain::Update_menu_checks();
  auto& shell = support::shell();
  EXPECT_TRUE(shell.tool_checked("miShowPartTemplate"));
  EXPECT_FALSE(shell.tool_checked("miShowEndMarkers"));
  EXPECT_TRUE(shell.tool_checked("miShowToolPaths"));
  EXPECT_FALSE(shell.tool_checked("miToolRadiusOutline"));
}

}  // namespace

namespace {

TEST(EditingState, SnapPointMarkerIsErasedByTheNextPointAndByEveryPendingAssignment) {
  // The cast is not checked at run time: it holds only while the tests' screen picture is a
  // RecordingPicture. Clearing its list next makes the counts below start from zero.
  auto& pic = static_cast<platform::RecordingPicture&>(display::screen_picture());
  pic.ops.clear();
  auto a = std::make_shared<CFeaturePoint>();
  a->SetPointType(2);
  a->SetX(1);
  a->SetY(2);
  AppState().FeaturePoint(a);
  ASSERT_EQ(pic.ops.size(), 1u);
  const std::string marker_a = pic.ops[0];
  EXPECT_NE(marker_a.find(" m=10"), std::string::npos) << marker_a;

  auto b = std::make_shared<CFeaturePoint>();
  b->SetPointType(2);
  b->SetX(5);
  AppState().FeaturePoint(b);
  // One operation for the first marker, then two for the change: the old marker again, then the
  // new one. The repeat has to match the first drawing exactly, or part of the old marker would
  // stay on the screen.
  ASSERT_EQ(pic.ops.size(), 3u);
  EXPECT_EQ(pic.ops[1], marker_a) << "the old marker drawn again erases it";
  EXPECT_EQ(AppState().FeaturePoint(), b);

  // The assignment drops the point as well as erasing its marker. Were the point kept, the second
  // assignment below would draw it once more and bring the marker back.
  AppState().pendingaction(24);
  EXPECT_EQ(AppState().FeaturePoint(), nullptr);
  ASSERT_EQ(pic.ops.size(), 4u);
  EXPECT_EQ(pic.ops[3], pic.ops[2]);
  AppState().pendingaction(24);  // nothing shown: nothing drawn
  EXPECT_EQ(pic.ops.size(), 4u);
}

}  // namespace
