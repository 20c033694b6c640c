#pragma once
// Questions about the path table and actions on whole path groups or on
// chains of path elements joined end to end: where a group begins and ends,
// deleting a group with undo, selecting the elements joined to a picked one,
// showing or hiding the selected elements, counting the path ends at a
// point, and whether a drawing entity already carries a path on it.
//
// Every routine reads the group of a row as model::path_group does: the
// selection mark and the tool index never change it.
#include <cstdint>

namespace Utilities {

// The lowest row of the group of row Ps; 0 when there is none.
int16_t FirstSegmentOfPath(int16_t Ps);
// The last row of the unbroken run of rows from Ps that share its group;
// pathcount when the run reaches the end of the table or Ps is pathcount or
// more.
int16_t LastSegmentOfPath(int16_t Ps);
// Deletes every row of Group, from the top down, each recorded for undo as
// a deletion; the first row deleted starts the undo action.  A group with no
// rows changes nothing and records nothing.  The caller redraws.
void DeletePathNumber(int16_t Group);
// psvisible := Visible for every selected row; then a full redraw.  Not
// recorded for undo; the saved flag is left alone.
void SetSelectedPathsVisible(int16_t Visible);
// Mode 31 selects, mode 32 unselects, row Ps and every row joined to it by
// a chain of coinciding end points, whatever its type, group, tool or
// visibility (a machine cycle with its position as both ends).  A row
// already in the wanted state stays as it is; any other mode changes
// nothing.  Not recorded for undo; one redraw at the end.
void SelectConnectedPaths(int16_t Mode, int16_t Ps);
// The visible path lines and arcs with an end coinciding with (X, Y), each
// counted once.
int16_t CountPathEndsAtPoint(float X, float Y);
// True when a path row lies on drawing row Seg: the same kind (an arc may
// be traversed the other way), the same ends in either order and the same
// centre, all strictly within the aperture.
bool IsEntityPathed(int16_t Seg);

}  // namespace Utilities
