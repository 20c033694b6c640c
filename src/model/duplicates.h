#pragma once
// Entities stored twice on top of each other.
#include <cstdint>

namespace Utilities {

// Removes every drawing entity that repeats an earlier one: the same type
// and centre and the same start and end, or, for lines only, the ends
// exchanged (exact comparison; the attribute does not count).  Of each pair
// the higher row goes.  With Silent 0 the first duplicate found brings the
// question "There are duplicate drawing entities.  Would you like to delete
// all duplicates?" (Yes/No, title "Duplicate Entities"); any answer but Yes
// ends the call with nothing removed.  Removals are not recorded for undo.
void FindDuplicateEntities(int16_t Silent);

}  // namespace Utilities
