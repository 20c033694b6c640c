#include "model/duplicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "model/records.h"
#include "model/tables.h"
#include "support/ui.h"

namespace {

using model::DuplicateRule;

bool same_point(float ax, float ay, float bx, float by) { return ax == bx && ay == by; }

bool duplicates(int i, int j, DuplicateRule rule) {
  const auto& t = model::tables();
  if (t.sgtype[i] != t.sgtype[j] || t.xc[i] != t.xc[j] || t.yc[i] != t.yc[j]) return false;
  if (same_point(t.x0[i], t.y0[i], t.x0[j], t.y0[j]) && same_point(t.x1[i], t.y1[i], t.x1[j], t.y1[j])) return true;
  if (rule == DuplicateRule::Removal && t.sgtype[i] != model::SEG_LINE) return false;
  return same_point(t.x0[i], t.y0[i], t.x1[j], t.y1[j]) && same_point(t.x1[i], t.y1[i], t.x0[j], t.y0[j]);
}

// The values a row is compared by, in an order where duplicates are equal:
// type, centre, then the two ends (the smaller first where the rule takes
// them in either order).  -0 is written as 0, since the two compare equal.
struct Key {
  int32_t type;
  std::array<float, 6> v;
  bool operator<(const Key& o) const { return type != o.type ? type < o.type : v < o.v; }
  bool operator==(const Key& o) const { return type == o.type && v == o.v; }
};

// False for a row holding a value that equals nothing (not a number).
bool key_of(int i, DuplicateRule rule, Key& k) {
  const auto& t = model::tables();
  const float f[6] = {t.xc[i], t.yc[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i]};
  for (float x : f)
    if (std::isnan(x)) return false;
  const auto z = [](float x) { return x + 0.0f; };
  std::array<float, 2> a{z(f[2]), z(f[3])}, b{z(f[4]), z(f[5])};
  if ((rule == DuplicateRule::Counting || t.sgtype[i] == model::SEG_LINE) && b < a) std::swap(a, b);
  k = Key{t.sgtype[i], {z(f[0]), z(f[1]), a[0], a[1], b[0], b[1]}};
  return true;
}

// The rows 1..segcount that have a key, ordered by key and, among equal
// keys, by row; f(rows, first, last) is called for every run of equal keys.
template <class F>
void for_each_run(DuplicateRule rule, F&& f) {
  const auto& t = model::tables();
  std::vector<std::pair<Key, int>> rows;
  rows.reserve(static_cast<size_t>(std::max<int>(t.segcount, 0)));
  for (int i = 1; i <= t.segcount; ++i) {
    Key k;
    if (key_of(i, rule, k)) rows.emplace_back(k, i);
  }
  std::sort(rows.begin(), rows.end());
  for (size_t a = 0; a < rows.size();) {
    size_t b = a + 1;
    while (b < rows.size() && rows[b].first == rows[a].first) ++b;
    f(rows, a, b);
    a = b;
  }
}

size_t rows_plus_one() { return static_cast<size_t>(std::max<int>(model::tables().segcount, 0)) + 1; }

}  // namespace

namespace model {

int64_t duplicate_pairs(DuplicateRule rule) {
  int64_t pairs = 0;
  for_each_run(rule, [&](const auto&, size_t a, size_t b) {
    const auto k = static_cast<int64_t>(b - a);
    pairs += k * (k - 1) / 2;
  });
  return pairs;
}

std::vector<bool> later_duplicates(DuplicateRule rule) {
  std::vector<bool> doomed(rows_plus_one(), false);
  for_each_run(rule, [&](const auto& rows, size_t a, size_t b) {
    for (size_t k = a + 1; k < b; ++k) doomed[static_cast<size_t>(rows[k].second)] = true;
  });
  return doomed;
}

namespace duplicates_reference {

int64_t duplicate_pairs(DuplicateRule rule) {
  const int n = model::tables().segcount;
  int64_t pairs = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = n; j >= i + 1; --j)
      if (duplicates(i, j, rule)) ++pairs;
  return pairs;
}

std::vector<bool> later_duplicates(DuplicateRule rule) {
  std::vector<bool> doomed(rows_plus_one(), false);
  // The live rows as the removal loop sees them, by their original numbers.
  std::vector<int> live(rows_plus_one());
  std::iota(live.begin(), live.end(), 0);
  const int n = model::tables().segcount;
  for (int i = 1; i <= n; ++i) {
    for (int j = static_cast<int>(live.size()) - 1; j >= i + 1; --j) {
      if (!duplicates(live[static_cast<size_t>(i)], live[static_cast<size_t>(j)], rule)) continue;
      doomed[static_cast<size_t>(live[static_cast<size_t>(j)])] = true;
      live.erase(live.begin() + j);
    }
  }
  return doomed;
}

}  // namespace duplicates_reference

}  // namespace model

namespace Utilities {

int FindDuplicateEntities(int16_t Silent) {
  const std::vector<bool> doomed = model::later_duplicates(model::DuplicateRule::Removal);
  if (std::find(doomed.begin(), doomed.end(), true) == doomed.end()) return 0;
  if (Silent == 0 &&
      support::msg_box("There are duplicate drawing entities.  Would you like to delete all duplicates?",
                       support::MsgButtons::YesNo, support::MsgIcon::Question,
                       "Duplicate Entities") != support::MsgResult::Yes)
    return 0;
  return Tesk37_A::delete_segs(doomed);
}

}  // namespace Utilities
