#pragma once
// Room in the path table for one roughing.  A roughing places its first
// depth level, copies it to every deeper level and may link the gaps; once
// the first level is placed, what the whole needs is known, and a roughing
// the table cannot hold is taken back before anything of it is kept, so
// that no half roughing (some levels, or a level cut short) reaches a
// program.
#include <cstddef>

namespace pocketing {

class GapLinks;

// The rows the table holds after the whole roughing when the rows from
// `first` to the last are its first level: `levels` copies of them and,
// with `links`, a link at every gap of each copy that `links` joins and
// one between each two copies when it joins the last row's end to the
// first row's start (the copies lie over each other, so each gap is joined
// or not in all of them alike).  Above 32767, 32768.
//
// With `more`, the first level has that many rows still to come after the
// last one; their links, and the one between the copies, are not counted:
// what the whole will need at least.
int rows_needed(int first, size_t levels, const GapLinks* links, size_t more = 0);

// True when that fits the table.  Otherwise the running roughing is taken
// back whole (the table, its group numbers, the saved flag and the undo
// history as they were, the redo side included) and then the user is told
// the table's limit ("Tool Path Full").
bool levels_fit(int first, size_t levels, const GapLinks* links, size_t more = 0);

}  // namespace pocketing
