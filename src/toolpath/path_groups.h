#pragma once
// Path groups: the elements one placement made share a group number in
// their psattr (model/attributes.h reads it).  New paths are inserted before
// or after the user's current group or at the end (pathinsertmode,
// currentpathgroup in model::tables()).
#include <cstdint>

namespace Utilities {

// One above the highest group over all live path rows (hidden rows and
// machine cycles included); 1 for an empty table.  Numbers of deleted groups
// below the highest are not reused.
//
// A number above model::kMaxPathGroup (299) is refused: the user is told in a
// message box titled "Path Groups" and the result is 0.  Every caller that
// takes a new group must stop when it gets 0, so no element is ever written
// with a code that would read as selected.
int16_t NextPathNumber();

// The row at which new path elements go:
//   Mode 1: the first row of Group; pathcount + 1 when no row has it.
//   Mode 2: the row after the first run of Group; pathcount + 1 when the run
//           reaches the end or no row has the group.
//   other (0, 3): pathcount + 1.
// A selected element counts as part of its group.  The row may lie one past
// the last a table can hold (a full table), where the insert is refused.
int32_t FindGroupBoundary(int16_t Mode, int16_t Group);

}  // namespace Utilities
