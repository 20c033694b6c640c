#pragma once
// Entities stored twice on top of each other, as DXF files often bring
// them.  Entities are compared by their exact stored values (no tolerance),
// the attribute aside: the same type, the same centre and the same two end
// points.  For counting, ends in exchanged order make duplicates of any
// type; for removal only of lines (an arc with its ends exchanged is the
// other part of its circle, and a rectangle given by its corners the other
// way round is kept as drawn).  Of each set of duplicates the earliest row
// stays.
//
// The searches sort the rows by their values, so a drawing of tens of
// thousands of entities is handled in milliseconds; the pairwise versions,
// which compare every pair of rows, are the reference the tests and the
// benchmark hold them against.
#include <cstdint>
#include <vector>

namespace Utilities {

// Removes the duplicates by the removal rule, keeping the earliest row of
// each set; the other rows keep their order.  With Silent 0 the user is
// asked first, only when there is a duplicate: "There are duplicate drawing
// entities.  Would you like to delete all duplicates?" (Yes, No, titled
// "Duplicate Entities"); any answer but Yes removes nothing.  Nothing is
// recorded for undo.  Returns the number of rows removed.
int FindDuplicateEntities(int16_t Silent);

}  // namespace Utilities

namespace model {

enum class DuplicateRule { Counting, Removal };

// The number of row pairs that are duplicates by the rule (three identical
// entities make three pairs).
int64_t duplicate_pairs(DuplicateRule rule);
// Every row but the earliest of each set of duplicates by the rule, marked
// in a list indexed by row (1..segcount).
std::vector<bool> later_duplicates(DuplicateRule rule);

namespace duplicates_reference {
// The same by comparing every pair of rows, the removal by the loop that
// deletes the later row of each pair it meets (the table is not changed).
int64_t duplicate_pairs(DuplicateRule rule);
std::vector<bool> later_duplicates(DuplicateRule rule);
}  // namespace duplicates_reference

}  // namespace model
