/*
 * Edits the rows of two tables, the drawing and the tool path, each kept as parallel columns in
 * which one index names one record. Live rows run from 1 to segcount or pathcount; row 0 exists in
 * the arrays but is not counted. Adding a row first asks the matching grow function for room, then
 * writes the columns and raises the count, so a refusal leaves the table as it was. Shifts, swaps
 * and deletions go through the column visitors, which keep the fields of a record together.
 */
#include "model/records.h"

#include <algorithm>
#include <stdexcept>

#include "model/attributes.h"
#include "model/chains.h"
#include "support/ui.h"

namespace {

using model::Tables;

// Calls f on every column of the drawing table.
template <class F>
void for_each_seg_column(Tables& t, F&& f) {
  // A column left out of this list would keep its old size and order while the others grow or
  // shift, mixing the fields of different rows.
  f(t.x0), f(t.y0), f(t.x1), f(t.y1), f(t.xc), f(t.yc), f(t.sgtype), f(t.sgattr);
}

// Calls f on every column of the path table (psvisible included).
template <class F>
void for_each_path_column(Tables& t, F&& f) {
  f(t.pstype), f(t.psattr), f(t.psx0), f(t.psy0), f(t.psx1), f(t.psy1), f(t.psxc), f(t.psyc), f(t.psz),
      f(t.psfeed), f(t.psvisible);
}

// Upper bound of the arrays (the highest addressable row).
int seg_bound(const Tables& t) { return static_cast<int>(t.x0.size()) - 1; }
// Measured on one column only, so it holds for the table as long as all columns are resized
// together.
int path_bound(const Tables& t) { return static_cast<int>(t.psx0.size()) - 1; }

void require_row(int row, int first, int last, const char* what) {
  if (row < first || row > last)
    throw std::out_of_range(std::string(what) + ": row " + std::to_string(row) + " is outside the table");
}

// Only ever counts up, so a caller can compare full_refusals() before and after a batch to learn
// whether something was refused.
uint64_t refusals = 0;

bool refuse_full(const char* title, const std::string& text) {
  ++refusals;
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation, title);
  return false;
}

}  // namespace

namespace Tesk37_A {

// Makes row n addressable without changing segcount. Until seg_grown_once is set the capacity
// counts as 0, so the first request sizes the arrays itself: n = 1 gives bound 21, and the next
// growth comes at n = 22, to bound 42.
bool grow_seg_arrays(int n) {
  Tables& t = model::tables();
  if (n > model::kMaxRows)
    return refuse_full("Drawing Full", "The drawing cannot hold more than 32767 entities. Nothing was added.");
  int capacity = t.seg_grown_once ? seg_bound(t) : 0;
  if (n > capacity) {
    // Never beyond the count limit, so the drawing always holds exactly up to
    // kMaxRows rows whatever the earlier growths were.
    int bound = std::min(n + 20, model::kMaxRows);
    for_each_seg_column(t, [bound](auto& column) { column.resize(bound + 1); });
    t.seg_grown_once = true;
  }
  return true;
}

// The spare 100 rows may reach past kMaxRows; the limit is kept by the test on n, not by the array
// size.
bool grow_path_arrays(int n) {
  Tables& t = model::tables();
  if (n > model::kMaxRows)
    return refuse_full("Tool Path Full",
                       "The tool path cannot hold more than 32767 path elements. Nothing was added.");
  if (n > path_bound(t)) {
    for_each_path_column(t, [n](auto& column) { column.resize(n + 100 + 1); });
  }
  return true;
}

namespace {
// Grows a table of `count` live rows for `more`, any number past the limit
// asking for one row beyond it (refused as such).
bool room_for(int count, std::size_t more, bool (*grow)(int)) {
  // The sum is capped before it is narrowed to int; cast first, a very large request could turn
  // into a small or negative one and be granted.
  const std::size_t n = static_cast<std::size_t>(count) + more;
  return grow(static_cast<int>(std::min<std::size_t>(n, model::kMaxRows + 1)));
}
}  // namespace

// After a true result, that many rows can be added without a refusal halfway through the batch.
bool room_for_segs(std::size_t more) { return room_for(model::tables().segcount, more, grow_seg_arrays); }
bool room_for_paths(std::size_t more) { return room_for(model::tables().pathcount, more, grow_path_arrays); }

uint64_t full_refusals() { return refusals; }

// Overwrites a row that must already be addressable: no range check, and segcount and drawingsaved
// are left to the caller.
void set_seg(int i, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc) {
  Tables& t = model::tables();
  t.sgtype[i] = type;
  t.sgattr[i] = attr;
  t.x0[i] = x0, t.y0[i] = y0, t.x1[i] = x1, t.y1[i] = y1, t.xc[i] = xc, t.yc[i] = yc;
  model::drawing_rows_changed();
}

int16_t insert_seg(int at, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc,
                   float yc) {
  // Tested before the row number and for every type, so an arc whose start equals its end is
  // refused too.
  if (x0 == x1 && y0 == y1) return kDegenerate;
  Tables& t = model::tables();
  require_row(at, 1, t.segcount + 1, "insert_seg");
  if (!grow_seg_arrays(t.segcount + 1)) return kTableFull;
  // Copied from the end because the ranges overlap: with segcount 5 and at 3, row 5 moves to 6,
  // then 4 to 5, then 3 to 4. Appending at segcount + 1 moves nothing.
  for_each_seg_column(t, [&](auto& c) { std::copy_backward(c.begin() + at, c.begin() + t.segcount + 1, c.begin() + t.segcount + 2); });
  set_seg(at, type, attr, x0, y0, x1, y1, xc, yc);
  ++t.segcount;
  t.drawingsaved = 0;
  return kInserted;
}

// Rows after i move down by one, so indexes held to them go stale. A row number out of range
// deletes nothing but still clears drawingsaved.
void delete_seg(int i) {
  Tables& t = model::tables();
  if (i >= 1 && i <= t.segcount) {
    // Successive exchanges carry the deleted row to the end.
    for_each_seg_column(t, [&](auto& c) { std::rotate(c.begin() + i, c.begin() + i + 1, c.begin() + t.segcount + 1); });
    --t.segcount;
    model::drawing_rows_changed();
  }
  t.drawingsaved = 0;
}

// doomed is indexed by row number, element 0 being ignored; rows past its end are kept, and an
// empty vector deletes nothing.
int delete_segs(const std::vector<bool>& doomed) {
  Tables& t = model::tables();
  const int n = std::min<int>(t.segcount, static_cast<int>(doomed.size()) - 1);
  int kept = 0;
  for (int i = 1; i <= t.segcount; ++i) {
    if (i <= n && doomed[static_cast<size_t>(i)]) continue;
    ++kept;
    // kept never exceeds i, so no unread row is overwritten. With rows 2 and 4 of 5 doomed, 3
    // moves to 2 and 5 to 3.
    if (kept != i) for_each_seg_column(t, [&](auto& c) { c[kept] = c[i]; });
  }
  const int deleted = t.segcount - kept;
  if (deleted > 0) {
    t.segcount = static_cast<int16_t>(kept);
    model::drawing_rows_changed();
    t.drawingsaved = 0;
  }
  return deleted;
}

void swap_segs(int i, int j) {
  Tables& t = model::tables();
  // Checked against the array bound, not segcount, so row 0 and spare rows may take part.
  require_row(i, 0, seg_bound(t), "swap_segs");
  require_row(j, 0, seg_bound(t), "swap_segs");
  for_each_seg_column(t, [&](auto& c) { swap_var(c[i], c[j]); });
  model::drawing_rows_changed();
  t.drawingsaved = 0;
}

bool insert_path_seg(int at, int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, float z,
                     float feed, int32_t attr) {
  Tables& t = model::tables();
  require_row(at, 1, t.pathcount + 1, "insert_path_seg");
  if (!grow_path_arrays(t.pathcount + 1)) return false;
  for_each_path_column(t, [&](auto& c) { std::copy_backward(c.begin() + at, c.begin() + t.pathcount + 1, c.begin() + t.pathcount + 2); });
  // Keeps the last two digits of a combined value, 1234 giving 34; the group comes from
  // newpathgroup, not from attr.
  int32_t tool_part = attr >= 100 ? attr % 100 : attr;
  t.pstype[at] = type;
  t.psx0[at] = x0, t.psy0[at] = y0, t.psx1[at] = x1, t.psy1[at] = y1;
  t.psxc[at] = xc, t.psyc[at] = yc, t.psz[at] = z, t.psfeed[at] = feed;
  t.psattr[at] = model::make_path_attr(t.newpathgroup, tool_part);
  t.psvisible[at] = -1;
  t.lastpathgroup = t.newpathgroup;
  ++t.pathcount;
  t.drawingsaved = 0;
  return true;
}

void delete_path_seg(int i) {
  Tables& t = model::tables();
  if (i >= 1 && i <= t.pathcount) {
    // A forward copy suits this overlap, since each target lies below its source.
    for_each_path_column(t, [&](auto& c) { std::copy(c.begin() + i + 1, c.begin() + t.pathcount + 1, c.begin() + i); });
    --t.pathcount;
  }
  t.drawingsaved = 0;
}

int delete_path_segs(const std::vector<bool>& doomed) {
  Tables& t = model::tables();
  const int n = std::min<int>(t.pathcount, static_cast<int>(doomed.size()) - 1);
  int kept = 0;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (i <= n && doomed[static_cast<size_t>(i)]) continue;
    ++kept;
    if (kept != i) for_each_path_column(t, [&](auto& c) { c[kept] = c[i]; });
  }
  const int deleted = t.pathcount - kept;
  if (deleted > 0) {
    t.pathcount = static_cast<int16_t>(kept);
    t.drawingsaved = 0;
  }
  return deleted;
}

void copy_path_seg(int src, int dst) {
  Tables& t = model::tables();
  // Both rows are checked before any column is written; pathcount stays as it is even when dst is
  // a spare row.
  require_row(src, 0, path_bound(t), "copy_path_seg");
  require_row(dst, 0, path_bound(t), "copy_path_seg");
  for_each_path_column(t, [&](auto& c) { c[dst] = c[src]; });
  t.drawingsaved = 0;
}

}  // namespace Tesk37_A

namespace Tesk37_B {

// Appends with attr stored unchanged and lastpathgroup taken from it, where insert_path_seg builds
// the attribute from newpathgroup.
bool add_path_seg(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, float z, float feed,
                  int32_t attr) {
  Tables& t = model::tables();
  // Held as int so that a full table yields a number the grow function can refuse before the cast
  // to 16 bits.
  int row = t.pathcount + 1;
  if (!Tesk37_A::grow_path_arrays(row)) return false;
  t.pstype[row] = type;
  t.psx0[row] = x0, t.psy0[row] = y0, t.psx1[row] = x1, t.psy1[row] = y1;
  t.psxc[row] = xc, t.psyc[row] = yc, t.psz[row] = z, t.psfeed[row] = feed;
  t.psattr[row] = attr;
  t.psvisible[row] = -1;
  t.lastpathgroup = static_cast<int16_t>(model::path_group(attr));
  t.pathcount = static_cast<int16_t>(row);
  t.drawingsaved = 0;
  return true;
}

}  // namespace Tesk37_B

namespace model {

// The columns keep their size and old values; only the count makes them dead. Name slot 0 is left
// alone.
void clear_path_table() {
  Tables& t = tables();
  t.pathcount = 0;
  std::fill(t.psgroupname.begin() + 1, t.psgroupname.end(), std::string());
}

std::string path_group_display_name(int group) {
  const Tables& t = tables();
  if (group >= 0 && group < static_cast<int>(t.psgroupname.size()) && !t.psgroupname[group].empty())
    return t.psgroupname[group];
  return "Group " + std::to_string(group);
}

void set_path_group_name(int group, const std::string& name) {
  Tables& t = tables();
  if (group < 1) throw std::out_of_range("set_path_group_name: group " + std::to_string(group));
  // Grows one slot early, so a slot above the named group remains: with 11 slots, group 10 already
  // resizes to 21.
  if (group >= static_cast<int>(t.psgroupname.size()) - 1) t.psgroupname.resize(group + 10 + 1);
  t.psgroupname[group] = name;
}

}  // namespace model
