#pragma once
// The document as a command leaves it, for tests of commands that must
// change nothing when they refuse: the live rows of both tables with their
// counts, group bookkeeping and saved flag, and the undo history with its
// redo side.  Also fills the path table with one group quickly (the
// drawing: table_rows::fill_segs).
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "document/undo.h"
#include "model/table_rows.h"
#include "model/records.h"
#include "model/tables.h"

namespace testing_support {

struct TableState {
  using Seg = table_rows::Seg;
  using Path = table_rows::Path;
  std::vector<Seg> segs;
  std::vector<Path> paths;
  std::vector<std::string> group_names;
  int16_t newpathgroup = 0, lastpathgroup = 0, currentpathgroup = 0, drawingsaved = 0;
  std::vector<clsSegment> undo;  // records 0..UndoTop - 1
  int32_t undo_pos = 0;

  static TableState now() {
    const auto& t = model::tables();
    TableState s;
    for (int i = 1; i <= t.segcount; ++i) s.segs.push_back(table_rows::seg(i));
    for (int i = 1; i <= t.pathcount; ++i) s.paths.push_back(table_rows::path(i));
    s.group_names = t.psgroupname;
    while (!s.group_names.empty() && s.group_names.back().empty()) s.group_names.pop_back();
    s.newpathgroup = t.newpathgroup, s.lastpathgroup = t.lastpathgroup;
    s.currentpathgroup = t.currentpathgroup, s.drawingsaved = t.drawingsaved;
    const auto& h = Utilities::undo_history();
    s.undo.assign(h.UndoBuffer.begin(), h.UndoBuffer.begin() + h.UndoTop);
    s.undo_pos = h.UndoPos;
    return s;
  }
  bool operator==(const TableState&) const = default;
};

// Only the sizes: a difference in the rows themselves shows as inequality.
inline void PrintTo(const TableState& s, std::ostream* os) {
  *os << s.segs.size() << " entities, " << s.paths.size() << " path elements, undo " << s.undo_pos << " of "
      << s.undo.size() << ", saved flag " << s.drawingsaved;
}

// Makes the path table hold n short lines, all of group 1 (tool index 0),
// so that a placement still finds a new group number.
inline void fill_one_group(int n) {
  auto& t = model::tables();
  (void)Tesk37_A::grow_path_arrays(n);
  for (int i = 1; i <= n; ++i) {
    t.pstype[i] = model::PATH_LINE;
    t.psattr[i] = 100;
    t.psx0[i] = t.psx1[i] = float(i);
    t.psy0[i] = -1, t.psy1[i] = -2;
    t.psz[i] = -0.1f, t.psfeed[i] = 10, t.psvisible[i] = -1;
  }
  t.pathcount = static_cast<int16_t>(n);
  t.lastpathgroup = t.newpathgroup = 1;
}

// An undo history with both sides: two actions recorded, the second
// taken back (its records wait on the redo side).
inline void history_with_redo_side() {
  clsSegment rec;
  rec.SetSegment(1, 2, 3, 4, 0, 0, 1, 8, "A", true);
  Utilities::PushUndo(rec);
  rec.SetSegment(5, 6, 7, 8, 0, 0, 1, 8, "A", true);
  Utilities::PushUndo(rec);
  (void)Utilities::PopUndo();
}

// The drawing filled to `rows` and the undo history given both sides: the
// state a command at the row limit starts from, to compare after it.
inline TableState drawing_with(int rows) {
  table_rows::fill_segs(rows);
  history_with_redo_side();
  return TableState::now();
}

// The command was refused whole: nothing changed and the user was told
// once, with the message of the table that is full.
inline void expect_refused(const TableState& before, bool paths = false) {
  EXPECT_EQ(TableState::now(), before);
  const auto& boxes = ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, paths ? "Tool Path Full" : "Drawing Full");
  EXPECT_EQ(boxes[0].text, paths ? "The tool path cannot hold more than 32767 path elements. Nothing was added."
                                 : "The drawing cannot hold more than 32767 entities. Nothing was added.");
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
}

}  // namespace testing_support
