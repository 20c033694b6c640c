#pragma once
// Record operations on the drawing and path tables: growth, insert,
// delete, copy and exchange of whole rows, and the rounding of the drawing.
//
// Limits: neither table holds more than kMaxRows (32767) live rows, the
// counts being 16-bit in every file and dialog.  A growth, append or insert
// past that limit is refused: the user gets a message box ("Drawing Full" /
// "Tool Path Full"), the operation reports the refusal to its caller and
// nothing changes.  Callers that append rows themselves must stop when
// grow_seg_arrays / grow_path_arrays return false.  A command that appends
// many rows asks for the room of all of them before it changes anything
// (room_for_segs, room_for_paths), so a full table never leaves it half
// done; one that learns its row count only by making the rows keeps a
// document::TableCheckpoint and takes everything back when refused.
//
// Row numbers outside the table (outside the grown arrays, or an insert
// position outside 1..count + 1) are programming faults: they throw
// std::out_of_range before anything changes, so the caller's error handler
// reports them.
//
// None of these records undo; the callers do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/tables.h"

namespace Tesk37_A {

// Makes rows 0..n addressable in all drawing arrays.  Before the first growth
// since start-up the capacity counts as 0, so the first call with n >= 1
// always re-dimensions; a growth makes the arrays hold rows 0..n + 20
// (at most 0..kMaxRows).  Returns false, after telling the user, when n
// passes kMaxRows; n <= capacity changes nothing.
[[nodiscard]] bool grow_seg_arrays(int n);
// The same for the eleven path arrays, growing to rows 0..n + 100.
// psgroupname is not touched.
[[nodiscard]] bool grow_path_arrays(int n);
// Room for `more` drawing rows after the live ones: the arrays grown to
// hold them all, or, when they would pass kMaxRows, the user told as
// grow_seg_arrays tells and false returned with nothing changed.
[[nodiscard]] bool room_for_segs(std::size_t more);
// The same for `more` path rows, told as grow_path_arrays tells.
[[nodiscard]] bool room_for_paths(std::size_t more);
// How many growths of either table the limit has refused since start-up.
// A command whose row count is known only once it has run (a profile
// placement with its passes, leads and links) compares it before and
// after to learn whether any of its steps was cut short.
uint64_t full_refusals();

// Writes all eight fields of drawing row i, which the arrays must hold; the
// count and the saved flag are the caller's.
void set_seg(int i, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc);

// Status of insert_seg.
constexpr int16_t kInserted = 0;
constexpr int16_t kDegenerate = -13;  // start equals end exactly: nothing inserted
constexpr int16_t kTableFull = -14;   // refused at the limit (the user was told)

// Inserts a drawing row at `at` (1..segcount + 1), moving rows at..segcount
// up by one; clears drawingsaved.  Returns kInserted, kDegenerate or kTableFull.
int16_t insert_seg(int at, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc,
                   float yc);
// Deletes drawing row i: rows i + 1..segcount move down one, keeping their
// order, and the deleted row ends up just past the new count.  An i outside
// 1..segcount changes no row.  Clears drawingsaved in every case.
void delete_seg(int i);
// Deletes every drawing row i (1..segcount) with doomed[i] true in one pass,
// as delete_seg would one after the other: the other rows keep their order.
// Returns the number deleted; clears drawingsaved when it is above 0.
int delete_segs(const std::vector<bool>& doomed);
// Exchanges all eight fields of drawing rows i and j; clears drawingsaved.
void swap_segs(int i, int j);

// Exchanges two values.
template <class T>
void swap_var(T& a, T& b) {
  std::swap(a, b);
}

// Inserts a path row at `at` (1..pathcount + 1), moving rows at..pathcount
// up by one.  The row always joins group newpathgroup: psattr =
// newpathgroup * 100 + the tool part of attr (attr Mod 100 when attr >= 100,
// else attr); psvisible -1; lastpathgroup := newpathgroup; clears
// drawingsaved.  Returns false when refused at the limit.
[[nodiscard]] bool insert_path_seg(int at, int16_t type, float x0, float y0, float x1, float y1, float xc,
                                   float yc, float z, float feed, int32_t attr);
// Deletes path row i: rows i + 1..pathcount are copied down one, a copy of
// the former last row stays just past the new count.  An i outside
// 1..pathcount changes no row.  Clears drawingsaved in every case.
void delete_path_seg(int i);
// Deletes every path row i (1..pathcount) with doomed[i] true in one pass,
// as delete_path_seg would one after the other: the other rows keep their
// order.  Returns the number deleted; clears drawingsaved when it is above 0.
int delete_path_segs(const std::vector<bool>& doomed);
// Copies all eleven fields of path row src onto row dst; clears drawingsaved.
void copy_path_seg(int src, int dst);

}  // namespace Tesk37_A

namespace Tesk37_B {
// Appends a path row with psattr = attr exactly as given and psvisible -1;
// lastpathgroup := the group of attr; clears drawingsaved.  Returns false
// when refused at the limit.
[[nodiscard]] bool add_path_seg(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc,
                                float z, float feed, int32_t attr);
}  // namespace Tesk37_B

namespace frmMain {
// Rounds every coordinate of every live drawing row to 5 decimals
// (Tesk37_X::RoundTo: halves go up, also for negative values).
void roundall();
}  // namespace frmMain

namespace model {

// Clear All Paths on the table: pathcount 0 and every group name from
// index 1 up emptied; the saved flag is left alone.
void clear_path_table();

// The name a path group is shown with: its name, or "Group " and the number
// when the name is empty (or the group has no slot).
std::string path_group_display_name(int group);
// Names a path group (group >= 1); when the number reaches the upper bound of
// psgroupname, the names grow to hold group + 10, keeping the others.
void set_path_group_name(int group, const std::string& name);

}  // namespace model
