/*
 * Holds the pick commands as one constant table and finds rows in it by code, by key and by edit
 * target. The code lookup is a binary search, so the rows have to stay in ascending code order,
 * whereas the key lookup and the tool list walk the table from its start. A second, smaller table
 * adds one-target tools whose pick row, if they have one, names no tool. The lookups hand out rows
 * and never call the functions in them, and callers may keep the pointers while the program runs.
 */
#include "editing/pick_commands.h"

#include <algorithm>

#include "editing/pick_steps.h"
#include "editing/state.h"

namespace editing {
namespace {

// Move Profile says what will move.
std::string move_profile_prompt() {
  // The count is taken on each call, so the prompt follows the selection, which a fixed text could
  // not do: with 3 entities selected the first text comes back, with 0 the second. The Move
  // Profile row names this function in prompt_of, a plain function pointer, and leaves prompt
  // null.
  return Utilities::CountSelectedEntities() > 0
             ? "Click at new position to move.  Only selected drawing segments will be moved."
             : "Click at new position to move.  All drawing and path segments will be moved.";
}

// Short names for the target column, declared ahead of both tables because both use them. A row
// that sets no target keeps EditTarget::Both. The rows use designated initializers, which C++
// accepts only in the order PickCommand declares its fields: .key may follow .guarded but not
// precede it, and moving a field in the struct means moving it in the rows.
constexpr EditTarget kDrawing = EditTarget::Drawing;
constexpr EditTarget kPaths = EditTarget::Paths;

// One row per pick command, by code.  To add a command: a code of its own
// in PendingActionCode, a row here, its step in pending.cpp (declared in
// pick_steps.h), when a tool starts it the tool's place in the menu layout,
// and its prompt in the tests' prompt table (docs/architecture.md, "Adding
// a command").
const std::vector<PickCommand> kRows = {
    {.code = paDelete, .start = Start::Own, .procedure = "frmMain.mnuEditDelete_Click", .tool = "miDelete",
     .prompt = "Click near item to delete.", .on_click = steps::delete_item, .stays = true},
    {.code = paFlipArc, .start = Start::Table, .procedure = "frmMain.mnuEditFlipArc_Click", .tool = "miFlipArc",
     .prompt = "Click near arc to flip.", .on_click = [] { steps::turn_arc(true); }, .draw_mode = dmNone,
     .records_last = true, .key = 'F', .repeats = true, .target = kDrawing},
    {.code = paChangeRadius, .start = Start::Table, .procedure = "frmMain.mnuChangeRad_Click",
     .tool = "miChangeRadius", .prompt = "Click near arc to change radius.", .on_click = steps::change_radius,
     .records_last = true, .repeats = true, .target = kDrawing},
    {.code = paEntityInfo, .start = Start::Table, .procedure = "frmMain.mnuEditEntityInfo_Click",
     .tool = "miEntityInfo", .prompt = "Click near item to display data.", .on_click = steps::entity_info,
     .draw_mode = dmNone, .records_last = true, .key = 9, .repeats = true, .target = kDrawing},
    {.code = paMoveProfile, .start = Start::Table, .procedure = "frmMain.mnuEditMoveProf_Click",
     .tool = "miMoveProfile", .prompt_of = move_profile_prompt, .on_click = steps::move_profile,
     .draw_mode = dmNone, .records_last = true, .key = 'M', .repeats = true, .target = kDrawing},
    // Copy arms the pick only when nothing is selected.
    {.code = paCopy, .start = Start::Own, .procedure = "frmMain.mnuEditCopy_Click", .tool = "miCopy",
     .prompt = "Click on segment to copy.", .on_click = steps::copy_entity, .key = 'C'},
    {.code = paBreakSegment, .start = Start::Table, .procedure = "frmMain.mnuEditBreakSeg_Click",
     .tool = "miBreakSegment", .prompt = "Click on segment to break", .on_click = steps::break_entity,
     .draw_mode = dmNone, .records_last = true, .key = 'B', .repeats = true, .target = kDrawing},
    // The end point is dragged: the mouse handlers move it.
    {.code = paMoveEndpoint, .start = Start::Table, .procedure = "frmMain.mnuEditMoveEnd_Click",
     .tool = "miMoveEndpoints", .prompt = "Click near end point to move, then drag the endpoint.",
     .draw_mode = dmNone, .records_last = true, .guarded = true, .key = 'V', .repeats = true},
    {.code = paNewPosition, .prompt = "Click at new position."},
    {.code = paStartPosition, .prompt = "Click at new start position."},
    {.code = paReverseArc, .start = Start::Table, .procedure = "frmMain.mnuEditRevArc_Click", .tool = "miRevArcDir",
     .prompt = "Click near arc to reverse.", .on_click = [] { steps::turn_arc(false); }, .draw_mode = dmNone,
     .records_last = true, .key = 'D', .repeats = true, .target = kDrawing},
    {.code = paTrimEntity, .start = Start::Table, .procedure = "frmMain.mnuEditTrimEntity_Click",
     .tool = "miTrimEntity", .prompt = "Click on end point to trim.", .on_click = steps::trim_first,
     .records_last = true, .key = 'T', .repeats = true},
    {.code = paTrimWith, .start = Start::Step, .procedure = "frmMain.mnuEditTrimEntity_Click",
     .prompt = "Click on trimming entity.", .on_click = steps::trim_second},
    {.code = paJoinEndpoints, .start = Start::Table, .procedure = "frmMain.mnuEditJoinEnd_Click",
     .tool = "miJoinEndpoints", .prompt = "Click on 1st end-point to join.", .on_click = steps::join_first_end,
     .draw_mode = dmNone, .records_last = true, .guarded = true, .key = 'J', .repeats = true},
    {.code = paJoinSecond, .start = Start::Step, .procedure = "frmMain.mnuEditJoinEnd_Click",
     .prompt = "Click on 2nd end-point to join.", .on_click = steps::join_second},
    // Place Finish Path ("miPlaceFinishPath") arms the same clicks; the
    // repeat keys choose between the two by PlacingFinishPath.
    {.code = paPlacePath, .start = Start::Own, .procedure = "frmMain.mnuCAMPlace1PathSeg_Click",
     .tool = "miPlaceOnePathSegment", .prompt = "Click near start point.", .on_click = steps::path_start},
    {.code = paPathDirection, .start = Start::Step, .procedure = "frmMain.mnuCAMPlace1PathSeg_Click",
     .prompt = "Click to indicate direction.", .on_click = steps::path_direction},
    {.code = paPathFinishRef, .start = Start::Step, .procedure = "frmMain.mnuCAMPlace1PathSeg_Click",
     .prompt = "Click to indicate finish reference.", .on_click = steps::path_finish},
    // A drag selects by a window (the mouse handlers); a click one item.
    {.code = paSelect, .start = Start::Table, .procedure = "frmMain.mnuDrawSelect_Click", .tool = "miSelect",
     .prompt = "Click on entity or drag to select.  Hold <Shift> for exclusive mode.",
     .on_click = [] { steps::select_item(true); }, .draw_mode = dmSelect, .records_last = true, .stays = true},
    {.code = paUnselect, .start = Start::Table, .procedure = "frmMain.mnuDrawUnselect_Click", .tool = "miUnselect",
     .prompt = "Click on entity or drag to unselect.", .on_click = [] { steps::select_item(false); },
     .draw_mode = dmSelect, .stays = true},
    {.code = paPocketPick, .prompt = "Click to select entity for pocket."},
    {.code = paIslandPick, .prompt = "Click to select entity for island."},
    // Zoom Window, Pan, text placement and Measure are drags the mouse
    // handlers finish.
    {.code = paZoomWindow, .start = Start::Own, .procedure = "frmMain.mnuViewZoomWindow_Click",
     .tool = "miZoomWindow", .prompt = "Select zoom window with mouse."},
    {.code = paPan, .start = Start::Own, .procedure = "frmMain.mnuViewPan_Click", .tool = "miPan",
     .prompt = "Click spot to Pan to with mouse.", .stays = true},
    // Armed by the text tool window's placement.
    {.code = paPlaceText, .start = Start::Own, .prompt = "Click spot to place text."},
    {.code = paSelectContiguous, .start = Start::Table, .procedure = "frmMain.mnuDrawSelectContiguous",
     .tool = "miSelectContiguous", .prompt = "Click on entity to select contiguous entities",
     .on_click = [] { steps::select_contiguous(paSelectContiguous); }, .draw_mode = dmSelect,
     .records_last = true, .passes_on = true, .repeats = true, .stays = true},
    {.code = paUnselectContiguous, .start = Start::Table, .procedure = "frmMain.mnuDrawUnselectContiguous",
     .tool = "miUnselectContiguous", .prompt = "Click on entity to unselect contiguous entities.",
     .on_click = [] { steps::select_contiguous(paUnselectContiguous); }, .draw_mode = dmSelect,
     .records_last = true, .passes_on = true, .stays = true},
    // Armed after the cycle dialog; the repeat keys place the chosen cycle again.
    {.code = paPlaceCycle, .start = Start::Own, .procedure = "frmMain.CAMAddMachCycleDeferred",
     .tool = "miAddMachineCycle", .prompt = "Click spot to place machine cycle.", .on_click = steps::place_cycle},
    {.code = paRemoveVertex, .start = Start::Table, .procedure = "frmMain.mnuDeleteVertex_Click",
     .tool = "miDeleteVertex", .prompt = "Click near vertex to remove.", .on_click = steps::remove_vertex,
     .draw_mode = dmNone, .records_last = true, .guarded = true, .repeats = true},
    {.code = paSetOrigin, .start = Start::Own, .procedure = "frmMain.SetOrigin", .tool = "miSetOrigin",
     .prompt = "Click on new origin.", .on_click = steps::set_origin, .repeats = true, .target = kDrawing},
    {.code = paMeasure, .start = Start::Own, .procedure = "frmMain.measure_distance", .tool = "miMeasureDist",
     .prompt = "Click on start-point and drag to end-point.  ", .repeats = true},
    // Codes of the repeat keys only (never pending): the dialogs ask again.
    {.code = paScaleDrawing, .procedure = "frmMain.scaledrawing", .repeats = true},
    {.code = paEnterPosition, .procedure = "frmMain.collect_Set_New_pos", .repeats = true},
    // Armed by Rough Cut Pocket in the parallel spiral style.
    {.code = paRoughCutPick, .start = Start::Own, .procedure = "frmMain.mnuCAMRoughCutPocket_Click",
     .tool = "miRoughCutPocket", .prompt = "Click near starting Path Segment.  ", .on_click = steps::rough_cut_pick},
    // Armed when there are several path groups to choose from.
    {.code = paGougeGroup, .start = Start::Own, .procedure = "frmMain.GougeAvoidanceTool",
     .tool = "miGougeAvoidance", .prompt = "Click near the desired Path Group.  ", .on_click = steps::gouge_group},
    {.code = paReversePath, .start = Start::Own, .procedure = "frmMain.mnuRevPathDir_Click", .tool = "miRevPath",
     .prompt = "Click near Path Segment to reverse.  ", .on_click = steps::reverse_path, .repeats = true,
     .target = kPaths},
    {.code = paJoinArc, .start = Start::Table, .procedure = "frmMain.mnuEditJoinEndPtsArc", .tool = "miJoinEndPtsArc",
     .prompt = "Click on 1st end-point to join.", .on_click = steps::join_first_end, .draw_mode = dmNone,
     .records_last = true, .guarded = true, .repeats = true},
    {.code = paJoinArcSecond, .start = Start::Step, .procedure = "frmMain.mnuEditJoinEndPtsArc",
     .prompt = "Click on 2nd end-point to join.", .on_click = steps::join_arc_second_end},
    {.code = paJoinArcThird, .start = Start::Step, .procedure = "frmMain.mnuEditJoinEndPtsArc",
     .prompt = "Click on 3rd point of the joining arc.", .on_click = steps::join_arc_third},
    {.code = paAddFillet, .start = Start::Table, .procedure = "frmMain.mnuAddFillet_Click", .tool = "miAddFillet",
     .prompt = "Click near first line to fillet.", .on_click = steps::fillet_first_line, .records_last = true,
     .repeats = true, .target = kDrawing},
    {.code = paFilletSecond, .start = Start::Step, .procedure = "frmMain.mnuAddFillet_Click",
     .prompt = "Click near second line to fillet.", .on_click = steps::fillet_second_line, .repeats = true},
};

// Tools of other commands that work on one edit target only.
const struct {
  // Scale Drawing and Enter Position do have pick rows, but those rows set neither tool nor
  // target, so their tools are listed here. Giving such a row the same tool and target as well
  // would make edit_target_tools return the name twice, since it joins the two tables without
  // looking for duplicates.
  const char* tool;
  EditTarget target;
} kOneTargetTools[] = {
    {"miEnterPosition", kDrawing}, {"miScaleDrawing", kDrawing}, {"miMirror", kDrawing},
    {"miRotate", kDrawing},        {"miVisible", kPaths},        {"miInvisible", kPaths},
};

}  // namespace

// Returns the table itself, not a copy, so the addresses of its rows stay the same. The table is
// built during static initialization; a static object in another source file cannot count on it
// being filled yet, so its first use belongs after that phase.
const std::vector<PickCommand>& pick_commands() { return kRows; }

// Binary search by code. It depends on the ascending order of kRows, which is kept by hand: a row
// inserted out of order can be missed, or can hide its neighbours, although it is in the table.
// Gaps between codes do no harm.
const PickCommand* pick_command(int32_t code) {
  // Gives the first row whose code is not less than the one asked for, which is not yet a match.
  // The comparison takes a row on the left and a bare number on the right.
  const auto it = std::lower_bound(kRows.begin(), kRows.end(), code,
                                   [](const PickCommand& c, int32_t v) { return c.code < v; });
  // The end test comes first because a code above the last row's gives end(), which must not be
  // dereferenced. The equality test then rejects a code that falls in a gap or before the first
  // row: code 20 stops at the Place Path row and returns its address, while a negative next step
  // stops at the first row and gives nullptr.
  return it != kRows.end() && it->code == code ? &*it : nullptr;
}

// Linear search, as the table is ordered by code and not by key; a key given to two rows would
// find only the one with the lower code. The match is exact: 'M' (77) finds Move Profile, while
// 'm' (109) finds nothing. Entity Info's key is the value 9, not the digit character '9', which is
// 57.
const PickCommand* pick_command_of_key(int key) {
  // Zero marks a row without a key. Without this test a key of 0 would match the first such row,
  // which is Delete at the head of the table.
  if (key == 0) return nullptr;
  for (const PickCommand& c : kRows)
    if (c.key == key) return &c;
  return nullptr;
}

// Collects from the pick rows first, in code order, then from kOneTargetTools. Paths gives
// miRevPath, miVisible and miInvisible; Drawing gives eight pick tools, from miFlipArc to
// miAddFillet, and then four from the second table. The target is compared for equality, so tools
// marked Both appear in neither list.
std::vector<std::string> edit_target_tools(EditTarget target) {
  std::vector<std::string> tools;
  // Rows without a tool, such as the later steps of a command, are skipped. The test reads the
  // first character, so tool may be empty, as it is by default, but never null.
  for (const PickCommand& c : kRows)
    if (c.target == target && *c.tool) tools.emplace_back(c.tool);
  for (const auto& t : kOneTargetTools)
    if (t.target == target) tools.emplace_back(t.tool);
  return tools;
}

}  // namespace editing
