// Contiguous selection keeps its own stack (and drops frames that have
// nothing left to do, so a chain of any length is walked in a few); what it
// marks, in which order, and the branch points it reports must be those of
// the plain recursion: mark the entity, find the untagged neighbours at its
// start and at its end by looking at every entity, walk the start side
// completely, then the end side.  Held against that recursion on drawings
// full of branches, loops and lone entities.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editing/selection.h"
#include "editing/state.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/vb.h"

namespace {

struct Walk {
  std::vector<int32_t> marked;  // in order, repeats included
  std::string text;
};

void recurse(int seg, std::vector<bool>& tagged, Walk& w) {
  const auto& t = model::tables();
  w.marked.push_back(seg);
  tagged[static_cast<size_t>(seg)] = true;
  int start_next = 0, end_next = 0;
  for (int i = 1; i <= t.segcount; ++i) {
    if (tagged[static_cast<size_t>(i)]) continue;
    auto joins = [&](float x, float y) {
      return Tesk37_B::points_coincide(t.x0[i], t.y0[i], x, y) || Tesk37_B::points_coincide(t.x1[i], t.y1[i], x, y);
    };
    if (joins(t.x0[seg], t.y0[seg])) start_next = start_next == 0 ? i : -1;
    if (joins(t.x1[seg], t.y1[seg])) end_next = end_next == 0 ? i : -1;
  }
  auto point = [](float x, float y) { return "\r\n(" + vb::CStr(x) + "," + vb::CStr(y) + ")"; };
  if (start_next >= 1) recurse(start_next, tagged, w);
  else if (start_next == -1) w.text += point(t.x0[seg], t.y0[seg]);
  if (end_next >= 1) recurse(end_next, tagged, w);
  else if (end_next == -1) w.text += point(t.x1[seg], t.y1[seg]);
}

TEST(ContiguousWalk, MarksAndReportsAsThePlainRecursion) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> coord(0, 4), count(1, 40);
  auto& t = model::tables();
  for (int drawing = 0; drawing < 300; ++drawing) {
    SCOPED_TRACE(drawing);
    const int n = count(rng);
    ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n));
    for (int i = 1; i <= n; ++i) {
      // End points on a 5 x 5 grid: many meet, many branch.
      Tesk37_A::set_seg(i, model::SEG_LINE, 8, static_cast<float>(coord(rng)), static_cast<float>(coord(rng)),
                        static_cast<float>(coord(rng)), static_cast<float>(coord(rng)), 0, 0);
    }
    t.segcount = static_cast<int16_t>(n);
    const int start = std::uniform_int_distribution<int>(1, n)(rng);

    Walk expected;
    std::vector<bool> tagged_expected(static_cast<size_t>(n) + 1, false);
    recurse(start, tagged_expected, expected);

    editing::AppState().UnselectAll();
    std::vector<bool> tagged(static_cast<size_t>(n) + 1, false);
    const std::string text = frmMain::SelectContiguous(true, start, tagged);
    EXPECT_EQ(text, expected.text);
    EXPECT_EQ(tagged, tagged_expected);
    // Each entity enters the selection when it is first marked.
    std::vector<int32_t> order;
    for (int32_t s : expected.marked)
      if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
    EXPECT_EQ(editing::AppState().Selected(), order);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(t.sgattr[i], tagged_expected[static_cast<size_t>(i)] ? 30008 : 8) << i;
  }
}

}  // namespace
