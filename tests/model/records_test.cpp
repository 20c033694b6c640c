/*
 * Checks the row operations on the drawing and path tables, which keep each field in a column
 * array of its own. A test fills rows 1..count with recognisable samples, calls an operation, then
 * compares whole rows, the count and drawingsaved, which starts at -1 and is set to 0 by the row
 * edits. The tables are shared module data, so loops that need a fresh start reset them before
 * each fill. A full table refuses with a return value and a message box, while an insert position
 * outside the table throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/test_support.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/table_rows.h"
#include "support/module_data.h"

using namespace table_rows;
using model::tables;

namespace {
size_t seg_size() { return tables().x0.size(); }
size_t path_size() { return tables().psx0.size(); }

// Every column of a table has the same size.
void expect_columns_sized(size_t segs, size_t paths) {
  auto& t = tables();
  for (size_t n : {t.sgtype.size(), t.sgattr.size(), t.x0.size(), t.y0.size(), t.x1.size(), t.y1.size(),
                   t.xc.size(), t.yc.size()})
    EXPECT_EQ(n, segs);
  // psgroupname is left out because it is indexed by path group, not by row, and grows by a rule
  // of its own.
  for (size_t n : {t.pstype.size(), t.psattr.size(), t.psx0.size(), t.psy0.size(), t.psx1.size(), t.psy1.size(),
                   t.psxc.size(), t.psyc.size(), t.psz.size(), t.psfeed.size(), t.psvisible.size()})
    EXPECT_EQ(n, paths);
}
}  // namespace

// ---- growth ----

TEST(Growth, DrawingFirstGrowthAlwaysRedimensions) {
  // Sequence of requests and the array size after each (rows 0..size-1).
  struct Step { int n; size_t size; };
  // The steps share one table, so their order matters. A request n that needs growth re-dimensions
  // to rows 0..n+20: 1 gives 21 + 1 = 22 elements, and 22 gives 42 + 1 = 43.
  const Step steps[] = {
      {0, 11},   // "make sure the arrays exist": nothing to do, and no growth yet
      {1, 22},   // the first append re-dimensions to rows 0..21 although 0..10 exist
      {2, 22}, {21, 22},  // appends up to row 21 write in place
      {22, 43},  // then n + 20
      {5, 43},   // never shrinks
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.n);
    EXPECT_TRUE(Tesk37_A::grow_seg_arrays(s.n));
    expect_columns_sized(s.size, 11);
  }
  EXPECT_TRUE(tables().seg_grown_once);
}

// Unlike the drawing, this table has no forced first growth. It grows to rows 0..n+100: request 11
// gives 111 + 1 = 112 elements, and 112, the first past row 111, gives 213.
TEST(Growth, PathGrowsByHundredPastItsBound) {
  struct Step { int n; size_t size; };
  const Step steps[] = {
      {0, 11}, {10, 11},  // the start-up rows 0..10 serve without growth
      {11, 112},          // an append with pathcount 10 grows to rows 0..111
      {111, 112},         // appends up to row 111 write in place
      {112, 213},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.n);
    EXPECT_TRUE(Tesk37_A::grow_path_arrays(s.n));
    expect_columns_sized(11, s.size);
  }
  EXPECT_EQ(tables().psgroupname.size(), 11u);  // not touched
}

// Growing must carry the old rows over in all columns, hence the comparison of whole rows. The
// path table goes from rows 0..10 to 0..150 here.
TEST(Growth, KeepsContents) {
  fill_segs(10);
  fill_paths(10);
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(50));
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(50));
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(seg(k), sample_seg(k));
    EXPECT_EQ(path(k), sample_path(k));
  }
}

// The limit is the 16-bit count: up to row 32767 the tables grow, one row
// more is refused with a message and changes nothing.
TEST(Growth, LimitIsTheCount) {
  auto& ui = testing_support::ui();
  // 32760 + 20 would be 32780, so the last row is held at 32767, making 32768 elements. The path
  // arrays are not cut that way: their last row becomes 32767 + 100 = 32867, though pathcount
  // still may not pass 32767.
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(32760));
  EXPECT_EQ(seg_size(), 32768u);  // the growth bound stops at the count limit
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(32767));
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(32767));
  EXPECT_EQ(path_size(), 32868u);
  EXPECT_TRUE(ui.boxes.empty());

  // 32768 is the first value a 16-bit count cannot hold. Each refusal adds one box in call order,
  // so boxes[0] is the drawing's and boxes[1] the tool path's.
  EXPECT_FALSE(Tesk37_A::grow_seg_arrays(32768));
  EXPECT_FALSE(Tesk37_A::grow_path_arrays(32768));
  EXPECT_FALSE(Tesk37_A::grow_seg_arrays(40000));
  expect_columns_sized(32768, 32868);
  ASSERT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(ui.boxes[0].title, "Drawing Full");
  EXPECT_EQ(ui.boxes[0].text, "The drawing cannot hold more than 32767 entities. Nothing was added.");
  EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(ui.boxes[1].title, "Tool Path Full");
  EXPECT_EQ(ui.boxes[1].text, "The tool path cannot hold more than 32767 path elements. Nothing was added.");
}

// A first growth far up still stops at the limit, and a drawing grown in
// steps of 21 rows can still reach exactly 32767 rows.
TEST(Growth, DrawingReachesTheLimitWhateverTheHistory) {
  // Steps of 21 ask each time for the row just past the last one: 1 gives rows 0..21, 22 gives
  // 0..42. The last step is 32761, where n + 20 passes the limit and the bound stops at 32767, so
  // the request after the loop is served in place.
  for (int n = 1; n <= 32767; n += 21) ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n));
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(32767));
  EXPECT_EQ(seg_size(), 32768u);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// Appends and inserts at a full table are refused: no row, count, flag or
// group bookkeeping changes.
TEST(Growth, FullTablesRefuseAppendAndInsert) {
  auto& t = tables();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(32767));
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(32767));
  t.segcount = 32767;
  t.pathcount = 32767;
  put_seg(32767, sample_seg(3));
  put_path(32767, sample_path(3));
  // The groups differ so that a change shows: an insert that went through would set lastpathgroup
  // to 5, and the append with attribute 150 would set it to 1.
  t.newpathgroup = 5;
  t.lastpathgroup = 2;
  const size_t segs = seg_size(), paths = path_size();

  // Position 1 would shift the rows up and 32768 is the append place; both need a row 32768, which
  // the count cannot reach.
  EXPECT_EQ(Tesk37_A::insert_seg(1, 1, 8, 0, 0, 1, 1, 0, 0), Tesk37_A::kTableFull);
  EXPECT_EQ(Tesk37_A::insert_seg(32768, 1, 8, 0, 0, 1, 1, 0, 0), Tesk37_A::kTableFull);
  EXPECT_FALSE(Tesk37_B::add_path_seg(1, 0, 0, 1, 1, 0, 0, -1, 10, 150));
  EXPECT_FALSE(Tesk37_A::insert_path_seg(1, 1, 0, 0, 1, 1, 0, 0, -1, 10, 3));

  EXPECT_EQ(t.segcount, 32767);
  EXPECT_EQ(t.pathcount, 32767);
  EXPECT_EQ(seg(32767), sample_seg(3));
  EXPECT_EQ(path(32767), sample_path(3));
  EXPECT_EQ(t.drawingsaved, -1);
  EXPECT_EQ(t.lastpathgroup, 2);
  expect_columns_sized(segs, paths);
  EXPECT_EQ(testing_support::ui().boxes.size(), 4u);
}

// ---- drawing rows ----

TEST(InsertSeg, PositionsAndShifts) {
  struct Case { int at; int count; };
  for (Case c : {Case{1, 0}, Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{4, 3}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.at << " of " << c.count);
    // Each case needs its own start, as drawingsaved would otherwise already be 0 from the case
    // before.
    support::reset_all_module_data();
    fill_segs(c.count);
    const Seg fresh{2, 30008, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Tesk37_A::insert_seg(c.at, fresh.type, fresh.attr, fresh.x0, fresh.y0, fresh.x1, fresh.y1, fresh.xc,
                                   fresh.yc),
              Tesk37_A::kInserted);
    EXPECT_EQ(tables().segcount, c.count + 1);
    EXPECT_EQ(tables().drawingsaved, 0);
    for (int k = 1; k < c.at; ++k) EXPECT_EQ(seg(k), sample_seg(k)) << "row " << k;
    EXPECT_EQ(seg(c.at), fresh);
    // Rows from the insert position on move up by one: at 2 of 3, old rows 2 and 3 become 3 and 4.
    // For an append, at is count + 1 and this loop does not run.
    for (int k = c.at; k <= c.count; ++k) EXPECT_EQ(seg(k + 1), sample_seg(k)) << "row " << k + 1;
  }
}

TEST(InsertSeg, DegenerateEntityChangesNothing) {
  fill_segs(2);
  EXPECT_EQ(Tesk37_A::insert_seg(1, 1, 8, 1, 1, 1, 1, 0, 0), Tesk37_A::kDegenerate);
  EXPECT_EQ(tables().segcount, 2);
  EXPECT_EQ(tables().drawingsaved, -1);
  EXPECT_EQ(seg(1), sample_seg(1));
  // A circle has start = end: refused the same way (its callers append it).
  EXPECT_EQ(Tesk37_A::insert_seg(3, 5, 8, 4, 0, 4, 0, 0, 0), Tesk37_A::kDegenerate);
  EXPECT_EQ(tables().segcount, 2);
}

// Valid positions are 1..segcount + 1. With three rows, 4 would append, so 5 is the first that
// would leave a gap. The throw must leave the count and the flag alone.
TEST(InsertSeg, PositionOutsideTheTableIsAFault) {
  fill_segs(3);
  for (int at : {0, -1, 5}) {
    SCOPED_TRACE(at);
    EXPECT_THROW(Tesk37_A::insert_seg(at, 1, 8, 0, 0, 1, 1, 0, 0), std::out_of_range);
    EXPECT_EQ(tables().segcount, 3);
    EXPECT_EQ(tables().drawingsaved, -1);
  }
}

// The rows behind the deleted one move down a place, and the deleted row itself goes to the old
// last place, outside the count: 1, 2, 3, 4 becomes 1, 3, 4 and then 2.
TEST(DeleteSeg, RowTravelsToTheEnd) {
  fill_segs(4);
  Tesk37_A::delete_seg(2);
  EXPECT_EQ(tables().segcount, 3);
  EXPECT_EQ(seg(1), sample_seg(1));
  EXPECT_EQ(seg(2), sample_seg(3));
  EXPECT_EQ(seg(3), sample_seg(4));
  EXPECT_EQ(seg(4), sample_seg(2));  // stale: the deleted row
  EXPECT_EQ(tables().drawingsaved, 0);
}

TEST(DeleteSeg, Ends) {
  struct Case { int i; int count_after; Seg last_live; };
  for (Case c : {Case{1, 3, sample_seg(4)}, Case{4, 3, sample_seg(3)}}) {
    SCOPED_TRACE(c.i);
    support::reset_all_module_data();
    fill_segs(4);
    Tesk37_A::delete_seg(c.i);
    EXPECT_EQ(tables().segcount, c.count_after);
    EXPECT_EQ(seg(3), c.last_live);
    EXPECT_EQ(seg(4), sample_seg(c.i));
  }
}

// A bad row number does not throw here, unlike a bad insert position. Row 4 exists in the arrays
// but lies past the count of three, so it is out of range too.
TEST(DeleteSeg, OutOfRangeOnlyClearsTheFlag) {
  for (int i : {0, -3, 4, 100}) {
    SCOPED_TRACE(i);
    support::reset_all_module_data();
    fill_segs(3);
    Tesk37_A::delete_seg(i);
    EXPECT_EQ(tables().segcount, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(seg(k), sample_seg(k));
    EXPECT_EQ(tables().drawingsaved, 0);
  }
}

// Many rows at once, in one pass: the rows that stay keep their order, as
// deleting the doomed ones one at a time leaves them.  The flag marks of
// rows past the count (or past the table) are ignored.
TEST(DeleteRows, ManyInOnePass) {
  // The marks may be longer or shorter than the table. With marks on 2, 7 and 8, just row 2 is
  // live, so one row goes; with four marks, rows 4 to 6 have none and stay.
  struct Case {
    const char* what;
    std::vector<bool> doomed;  // by row, index 0 unused
    std::vector<int> left;     // the sample rows left, in order
  } cases[] = {
      {"scattered", {false, false, true, true, false, true, false}, {1, 4, 6}},
      {"the first and the last", {false, true, false, false, false, false, true}, {2, 3, 4, 5}},
      {"every other", {false, true, false, true, false, true, false}, {2, 4, 6}},
      {"all", {false, true, true, true, true, true, true}, {}},
      {"none", {false, false, false, false, false, false, false}, {1, 2, 3, 4, 5, 6}},
      {"marks past the table", {false, false, true, false, false, false, false, true, true}, {1, 3, 4, 5, 6}},
      {"fewer marks than rows", {false, true, false, true}, {2, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int deleted = 6 - static_cast<int>(c.left.size());
    support::reset_all_module_data();
    fill_segs(6);
    EXPECT_EQ(Tesk37_A::delete_segs(c.doomed), deleted);
    std::vector<Seg> segs, expected_segs;
    for (int i = 1; i <= tables().segcount; ++i) segs.push_back(seg(i));
    for (int k : c.left) expected_segs.push_back(sample_seg(k));
    EXPECT_EQ(segs, expected_segs);
    // With nothing deleted the flag stays -1, whereas delete_seg clears it even for a row number
    // out of range.
    EXPECT_EQ(tables().drawingsaved, deleted > 0 ? 0 : -1);

    support::reset_all_module_data();
    fill_paths(6);
    EXPECT_EQ(Tesk37_A::delete_path_segs(c.doomed), deleted);
    std::vector<Path> paths, expected_paths;
    for (int i = 1; i <= tables().pathcount; ++i) paths.push_back(path(i));
    for (int k : c.left) expected_paths.push_back(sample_path(k));
    EXPECT_EQ(paths, expected_paths);
    EXPECT_EQ(tables().drawingsaved, deleted > 0 ? 0 : -1);
  }
}

TEST(SwapSegs, ExchangesWholeRows) {
  fill_segs(3);
  Tesk37_A::swap_segs(1, 3);
  EXPECT_EQ(seg(1), sample_seg(3));
  EXPECT_EQ(seg(3), sample_seg(1));
  EXPECT_EQ(seg(2), sample_seg(2));
  EXPECT_EQ(tables().drawingsaved, 0);
  Tesk37_A::swap_segs(2, 2);
  EXPECT_EQ(seg(2), sample_seg(2));
  // Row 10000 is outside the arrays. The throw has to come before row 1 is written, or that row
  // would be left half exchanged.
  EXPECT_THROW(Tesk37_A::swap_segs(1, 10000), std::out_of_range);
  EXPECT_EQ(seg(1), sample_seg(3));
}

TEST(SwapVar, ExchangesValuesOfAnyType) {
  float a = 1.5f, b = -2.0f;
  Tesk37_A::swap_var(a, b);
  EXPECT_EQ(a, -2.0f);
  EXPECT_EQ(b, 1.5f);
  int16_t i = 3, j = 7;
  Tesk37_A::swap_var(i, j);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(j, 3);
}

// ---- path rows ----

// The inserted row always joins newpathgroup; only the tool part of attr counts.
TEST(InsertPathSeg, AttributeTakesNewPathGroup) {
  // psattr is the new group times 100 plus attr modulo 100. For 30307 with group 4 that is 400 + 7
  // = 407; for 250 with group 299 it is 29900 + 50 = 29950.
  struct Case { int32_t attr; int16_t newgroup; int32_t psattr; };
  const Case cases[] = {
      {100, 4, 400},    // group 1 of attr dropped, tool index 0
      {30307, 4, 407},  // selection and group dropped
      {99, 4, 499},     // below 100: the whole attr is the tool part
      {7, 1, 107},
      {250, 299, 29950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    support::reset_all_module_data();
    tables().newpathgroup = c.newgroup;
    ASSERT_TRUE(Tesk37_A::insert_path_seg(1, 2, 1, 2, 3, 4, 5, 6, -0.5f, 12, c.attr));
    EXPECT_EQ(path(1), (Path{2, c.psattr, 1, 2, 3, 4, 5, 6, -0.5f, 12, -1}));
    EXPECT_EQ(tables().pathcount, 1);
    EXPECT_EQ(tables().lastpathgroup, c.newgroup);
    EXPECT_EQ(tables().drawingsaved, 0);
  }
}

// The new row gets 9 * 100 + 5 = 905, while the shifted rows keep the groups they had. Position 4
// is the append place.
TEST(InsertPathSeg, ShiftsWholeRowsUp) {
  for (int at : {1, 2, 3, 4}) {
    SCOPED_TRACE(at);
    support::reset_all_module_data();
    fill_paths(3);
    tables().newpathgroup = 9;
    ASSERT_TRUE(Tesk37_A::insert_path_seg(at, 1, 7, 7, 8, 8, 0, 0, -1, 20, 5));
    EXPECT_EQ(tables().pathcount, 4);
    for (int k = 1; k < at; ++k) EXPECT_EQ(path(k), sample_path(k));
    EXPECT_EQ(path(at), (Path{1, 905, 7, 7, 8, 8, 0, 0, -1, 20, -1}));
    for (int k = at; k <= 3; ++k) EXPECT_EQ(path(k + 1), sample_path(k));  // psvisible travels too
  }
}

// With two rows the valid positions are 1 to 3. The arrays do have a row 4, so the check must go
// by pathcount and not by the array size.
TEST(InsertPathSeg, PositionOutsideTheTableIsAFault) {
  fill_paths(2);
  for (int at : {0, 4}) {
    SCOPED_TRACE(at);
    EXPECT_THROW((void)Tesk37_A::insert_path_seg(at, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0), std::out_of_range);
    EXPECT_EQ(tables().pathcount, 2);
    EXPECT_EQ(tables().drawingsaved, -1);
  }
}

// An append takes lastpathgroup from attr itself: without the 30000 of a selected row, the rest is
// divided by 100. So 32712 gives 2712 / 100 = 27, and 5 gives group 0.
TEST(AddPathSeg, KeepsTheAttributeAsGiven) {
  struct Case { int32_t attr; int16_t lastgroup; };
  for (Case c : {Case{30150, 1}, Case{150, 1}, Case{2907, 29}, Case{5, 0}, Case{32712, 27}}) {
    SCOPED_TRACE(c.attr);
    support::reset_all_module_data();
    fill_paths(2);
    tables().newpathgroup = 8;  // not used by an append
    ASSERT_TRUE(Tesk37_B::add_path_seg(3, 1, 2, 3, 4, 5, 6, -2, 15, c.attr));
    EXPECT_EQ(tables().pathcount, 3);
    EXPECT_EQ(path(3), (Path{3, c.attr, 1, 2, 3, 4, 5, 6, -2, 15, -1}));
    EXPECT_EQ(path(2), sample_path(2));
    EXPECT_EQ(tables().lastpathgroup, c.lastgroup);
    EXPECT_EQ(tables().drawingsaved, 0);
  }
}

// Ten live rows use up the start-up rows, so the next one has to grow the arrays to row 11 + 100 =
// 111 before it is written.
TEST(AddPathSeg, GrowsPastTheStartUpRows) {
  fill_paths(10);
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 1, 0, 0, 0, 0, 101));
  EXPECT_EQ(path_size(), 112u);
  EXPECT_EQ(tables().pathcount, 11);
  EXPECT_EQ(tables().psattr[11], 101);
}

// Rows are copied down over the deleted one, so unlike in delete_seg its values are lost and the
// last row is there twice. Readers must stop at pathcount.
TEST(DeletePathSeg, CopiesDownAndLeavesACopyOfTheLastRow) {
  fill_paths(4);
  Tesk37_A::delete_path_seg(2);
  EXPECT_EQ(tables().pathcount, 3);
  EXPECT_EQ(path(1), sample_path(1));
  EXPECT_EQ(path(2), sample_path(3));
  EXPECT_EQ(path(3), sample_path(4));
  EXPECT_EQ(path(4), sample_path(4));  // stale copy
  EXPECT_EQ(tables().drawingsaved, 0);
}

TEST(DeletePathSeg, OutOfRangeOnlyClearsTheFlag) {
  for (int i : {0, -1, 4}) {
    SCOPED_TRACE(i);
    support::reset_all_module_data();
    fill_paths(3);
    Tesk37_A::delete_path_seg(i);
    EXPECT_EQ(tables().pathcount, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(path(k), sample_path(k));
    EXPECT_EQ(tables().drawingsaved, 0);
  }
}

// The target row is overwritten whole and no row is added, so the count stays. The start-up arrays
// end at row 10, which makes 11 the first target out of bounds.
TEST(CopyPathSeg, CopiesAllElevenFields) {
  fill_paths(3);
  Tesk37_A::copy_path_seg(1, 3);
  EXPECT_EQ(path(3), sample_path(1));
  EXPECT_EQ(path(1), sample_path(1));
  EXPECT_EQ(tables().pathcount, 3);
  EXPECT_EQ(tables().drawingsaved, 0);
  EXPECT_THROW(Tesk37_A::copy_path_seg(1, 11), std::out_of_range);
  EXPECT_THROW(Tesk37_A::copy_path_seg(-1, 1), std::out_of_range);
}

// ---- group names and clearing ----

TEST(PathTable, ClearAllPathsEmptiesNamesAndKeepsTheFlag) {
  fill_paths(3);
  // Group 14 lies past the start-up names 0..10, so the names grow, and the loop below covers the
  // added ones as well.
  model::set_path_group_name(2, "Outline");
  model::set_path_group_name(14, "Holes");
  tables().psgroupname[0] = "index 0 stays";
  // Set to 0 because a fresh table has -1: a clear that reset the flag would show.
  tables().drawingsaved = 0;
  model::clear_path_table();
  EXPECT_EQ(tables().pathcount, 0);
  for (size_t g = 1; g < tables().psgroupname.size(); ++g) EXPECT_EQ(tables().psgroupname[g], "") << g;
  EXPECT_EQ(tables().psgroupname[0], "index 0 stays");
  EXPECT_EQ(tables().drawingsaved, 0);
}

// A group without a name shows as "Group" and its number, even when the number is past the end of
// the names, as 400 is. Naming group 40 grows the names to index 50, which is 51 elements. Index 0
// exists but cannot be named.
TEST(PathTable, GroupNames) {
  EXPECT_EQ(model::path_group_display_name(3), "Group 3");
  model::set_path_group_name(3, "Pocket");
  EXPECT_EQ(model::path_group_display_name(3), "Pocket");
  EXPECT_EQ(tables().psgroupname.size(), 11u);
  // Reaching the upper bound (10) grows the names to group + 10.
  model::set_path_group_name(10, "Ten");
  EXPECT_EQ(tables().psgroupname.size(), 21u);
  model::set_path_group_name(40, "Forty");
  EXPECT_EQ(tables().psgroupname.size(), 51u);
  EXPECT_EQ(model::path_group_display_name(3), "Pocket");
  EXPECT_EQ(model::path_group_display_name(40), "Forty");
  EXPECT_EQ(model::path_group_display_name(400), "Group 400");
  EXPECT_THROW(model::set_path_group_name(0, "x"), std::out_of_range);
}
