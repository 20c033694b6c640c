#pragma once
// The CAM commands that start, undo and clear profile placement.  Place One
// Path Segment, Place Finish Path and Reverse Path only set the pending
// action whose clicks the drawing's mouse handlers complete; Quick Place
// places at once on the selected entities; Undo Last Place and Clear All
// Paths change the path table directly; a machine cycle chosen for the
// next click waits for it here too.  Each command reports its own
// failures, except Quick Place, whose failures go to the dispatcher.
#include <functional>

namespace frmMain {

// Place One Path Segment ("miPlaceOnePathSegment"): the next clicks place
// a path on one entity only.  Rounds the drawing to 5 decimals, pending
// action 20 (also the command to repeat), no draw mode.
void mnuCAMPlace1PathSeg_Click();

// Place Finish Path ("miPlaceFinishPath"): the same for a whole contour
// with leads and finishing passes; first shows the finishing-path options
// through `options_dialog` (modal; it stores the settings itself), and
// starts the clicks whether it was accepted or cancelled.
void mnuCAMPlaceFinishPath_Click(const std::function<void()>& options_dialog);

// Undo Last Place ("miUndoLastPlace"): deletes the group of the element
// added last (the last path with its deeper passes), recorded for undo as
// one action.  When that group is already gone (a second Undo Last Place)
// and new paths go to the end of the table, deletes the trailing run of
// rows of equal attribute instead.  Shows the tool paths and redraws.
void mnuCAMUndoLastPlace_Click();

// Clear All Paths ("miClearAllPaths"): empties the path table and the group
// names, marks the drawing changed and redraws.  Not recorded for undo.
void mnuClearAllPaths_Click();

// Reverse Path ("miRevPath"): the next click picks the path element to
// reverse (pending action 42); with no paths the pending action is cleared.
void mnuRevPathDir_Click();

// Quick Place ("miQuickPlace"): one path on every chain of selected pen-8
// entities that has none yet, on the entities themselves, as one new group,
// at every depth level (toolpath::depth_levels) with the level's feed.
// Nothing selected and unpathed: nothing is added.  A depth per pass of 0
// that could never reach the final depth is refused before anything is
// placed.  Paths the path table cannot hold all of are not placed at all:
// the user is told once ("Tool Path Full") and the path table, its groups
// and the undo history stay as they were.  Shows the tool paths and redraws.
void quick_place_paths();

}  // namespace frmMain

namespace MachineCycles {
// The deferred command after its dialog closed with `chosen`: remembers it
// (frmMain CycleIndex) and, for a cycle, waits for the click (pending
// action 33, selection cursor).  LastCommand becomes 33 either way.
void defer_cycle(int chosen);
}  // namespace MachineCycles
