#pragma once
// Room in the path table for one roughing.  A roughing places its first
// depth level, copies it to every deeper level and may link the gaps; once
// the first level is placed, what the whole needs is known, and a roughing
// the table cannot hold is taken back before anything of it is kept, so
// that no half roughing (some levels, or a level cut short) reaches a
// program.
#include <cstddef>

namespace pocketing {

// The rows the table holds after the whole roughing when the rows from
// `first` to the last are its first level: `levels` copies of them and,
// with `linked`, a link at every gap of each copy and between the copies
// (at most what linking adds).  Above 32767, 32768.
int rows_needed(int first, size_t levels, bool linked);

// True when that fits the table.  Otherwise the running roughing is taken
// back whole (the table, its group number and the undo history as they
// were, the redo side included) and the user is told the table's limit
// ("Tool Path Full").
bool levels_fit(int first, size_t levels, bool linked);

}  // namespace pocketing
