#pragma once
// Room in the path table for one roughing.  A roughing places its first
// depth level, copies it to every deeper level and may link the gaps; a
// roughing the table cannot hold whole is taken back before the user sees
// any of it, so that no half roughing (some levels, or a level cut short)
// ever reaches a program.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/undo.h"

namespace pocketing {

class PathTableRoom {
 public:
  // Notes the path table, its group numbers and the undo history as they
  // are before the roughing places anything.
  PathTableRoom();

  // The rows the whole roughing needs when the rows placed since the note
  // are its first level: `levels` copies of them and, with `linked`, a link
  // at every gap of each copy and between the copies.
  int needed(size_t levels, bool linked) const;
  // True when that fits the table.  Otherwise everything placed since the
  // note is taken back (the table, its group numbers and the undo history
  // as they were, the redo side included) and the user is told the
  // table's limit ("Tool Path Full").
  bool fits(size_t levels, bool linked);
  // Takes back everything placed since the note, saying nothing.
  void take_back();

 private:
  int pathcount_;
  int16_t newpathgroup_, lastpathgroup_, currentpathgroup_, drawingsaved_;
  int32_t undo_pos_, undo_top_;
  int16_t undo_available_;
  std::vector<clsSegment> redo_;
  bool undo_enabled_, redo_enabled_;
};

}  // namespace pocketing
