#include "model/chains.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/aperture.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/module_data.h"

using Tesk37_B::points_coincide;

namespace {

// The end points of rows 1..count sorted into the square cells of a grid,
// the cells hashed into buckets; a bucket lists its rows in ascending order.
// It only proposes candidates: every answer is checked against the table
// with points_coincide, as the scan checks it.
//
// Completeness: two points coincide when the single-precision difference of
// each coordinate is at most the aperture, so their true difference is at
// most aperture * (1 + 2^-23).  A query looks at every cell that meets its
// point widened by `reach` (1.01 apertures) in both axes; the cell of a
// coordinate is monotone in it, so no end point that coincides can lie in a
// cell outside that range.  Where the double arithmetic of the widening
// loses more than the 1 % margin the coordinate is so large that the floats
// around it lie further apart than the aperture: only the query's own value
// can coincide with it, and its own cell is always in range.  End points
// with a coordinate that is not finite never coincide with anything and are
// left out.
class EndIndex {
 public:
  int depth = 0;        // open scopes
  bool stale = true;    // rows may have changed since the build

  // True when the index can answer for the table as it is now (rebuilt
  // first when needed); false when the searches must scan.
  bool ready() {
    if (depth == 0) return false;
    const auto& t = model::tables();
    const float ap = model::aperture();
    if (!(ap >= 0) || !std::isfinite(ap)) return false;  // a tolerance no grid can serve
    if (stale || count_ != t.segcount || ap != aperture_ || !same_storage(t)) build(t, ap);
    return true;
  }

  // Calls visit(first, last) for the rows of every bucket that may hold an
  // end point coinciding with (x, y); false when the query has to scan.
  template <class Visit>
  bool candidates(float x, float y, Visit visit) const {
    // No end point coincides with a point that is not finite.
    if (!std::isfinite(x) || !std::isfinite(y)) return true;
    const int64_t x_lo = cell_of(x - reach_), x_hi = cell_of(x + reach_);
    const int64_t y_lo = cell_of(y - reach_), y_hi = cell_of(y + reach_);
    if (x_hi - x_lo > 3 || y_hi - y_lo > 3) return false;
    for (int64_t cx = x_lo; cx <= x_hi; ++cx) {
      for (int64_t cy = y_lo; cy <= y_hi; ++cy) {
        const uint64_t b = bucket_of(cx, cy);
        visit(rows_.data() + start_[b], rows_.data() + start_[b + 1]);
      }
    }
    return true;
  }

 private:
  int32_t count_ = -1;
  float aperture_ = 0;
  const float* storage_[4] = {};
  double cell_ = 1, reach_ = 0;
  uint64_t mask_ = 0;
  std::vector<int32_t> start_;  // bucket b holds rows_[start_[b] .. start_[b + 1])
  std::vector<int32_t> rows_;
  std::vector<uint32_t> scratch_;

  bool same_storage(const model::Tables& t) const {
    return storage_[0] == t.x0.data() && storage_[1] == t.y0.data() && storage_[2] == t.x1.data() &&
           storage_[3] == t.y1.data();
  }

  int64_t cell_of(double v) const {
    // Clamped so that the conversion is defined for any finite value;
    // clamping keeps the cell monotone.
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    return static_cast<int64_t>(std::clamp(std::floor(v / cell_), -kLimit, kLimit));
  }

  uint64_t bucket_of(int64_t cx, int64_t cy) const {
    uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h & mask_;
  }

  void build(const model::Tables& t, float ap) {
    aperture_ = ap;
    count_ = t.segcount;
    storage_[0] = t.x0.data(), storage_[1] = t.y0.data(), storage_[2] = t.x1.data(), storage_[3] = t.y1.data();
    cell_ = std::max(2.0 * ap, 1e-6);
    reach_ = 1.01 * ap;
    const int n = std::max<int>(count_, 0);
    uint64_t buckets = 16;
    while (buckets < 2 * static_cast<uint64_t>(n)) buckets *= 2;
    mask_ = buckets - 1;

    // Count per bucket, then fill from the highest row down, each bucket
    // from its end, so that every bucket lists its rows in ascending order.
    constexpr uint32_t kNone = UINT32_MAX;
    scratch_.assign(2 * static_cast<size_t>(n) + 2, kNone);
    start_.assign(buckets + 1, 0);
    for (int i = 1; i <= n; ++i) {
      const float ends[2][2] = {{t.x0[i], t.y0[i]}, {t.x1[i], t.y1[i]}};
      for (int e = 0; e < 2; ++e) {
        if (!std::isfinite(ends[e][0]) || !std::isfinite(ends[e][1])) continue;
        const auto b = static_cast<uint32_t>(bucket_of(cell_of(ends[e][0]), cell_of(ends[e][1])));
        scratch_[2 * i + e] = b;
        ++start_[b];
      }
    }
    for (uint64_t b = 1; b < buckets; ++b) start_[b] += start_[b - 1];
    start_[buckets] = start_[buckets - 1];
    rows_.assign(start_[buckets], 0);
    for (int i = n; i >= 1; --i) {
      for (int e = 1; e >= 0; --e) {
        const uint32_t b = scratch_[2 * i + e];
        if (b != kNone) rows_[--start_[b]] = i;
      }
    }
    stale = false;
  }
};

EndIndex& end_index() {
  static EndIndex* p = support::module_instance<EndIndex>();
  return *p;
}

bool has_end_at(const model::Tables& t, int32_t i, float x, float y) {
  return points_coincide(x, y, t.x0[i], t.y0[i]) || points_coincide(x, y, t.x1[i], t.y1[i]);
}

// The lowest row that take() accepts and that has an end point at (x, y);
// 0 when none.
template <class Take>
int32_t first_row_at(float x, float y, Take take) {
  const auto& t = model::tables();
  auto& index = end_index();
  if (index.ready()) {
    int32_t best = 0;
    const bool answered = index.candidates(x, y, [&](const int32_t* row, const int32_t* end) {
      // Rows ascend within a bucket: the first accepted is the bucket's lowest.
      for (; row != end && (best == 0 || *row < best); ++row) {
        if (take(*row) && has_end_at(t, *row, x, y)) {
          best = *row;
          return;
        }
      }
    });
    if (answered) return best;
  }
  for (int32_t i = 1; i <= t.segcount; ++i) {
    if (take(i) && has_end_at(t, i, x, y)) return i;
  }
  return 0;
}

// Every row that take() accepts and that has an end point at (x, y), in
// ascending order.
template <class Take>
std::vector<int32_t> rows_at(float x, float y, Take take) {
  const auto& t = model::tables();
  std::vector<int32_t> rows;
  auto& index = end_index();
  if (index.ready()) {
    const bool answered = index.candidates(x, y, [&](const int32_t* row, const int32_t* end) {
      for (; row != end; ++row)
        if (take(*row) && has_end_at(t, *row, x, y)) rows.push_back(*row);
    });
    if (answered) {
      // A row can sit in two visited buckets (one per end point).
      std::sort(rows.begin(), rows.end());
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
      return rows;
    }
    rows.clear();
  }
  for (int32_t i = 1; i <= t.segcount; ++i)
    if (take(i) && has_end_at(t, i, x, y)) rows.push_back(i);
  return rows;
}

// Row i reached at (x, y): idx := i and (ox, oy) := its other end, the start
// point tested before the end point.
void take_row(int32_t i, float x, float y, int16_t& idx, float& ox, float& oy) {
  const auto& t = model::tables();
  idx = static_cast<int16_t>(i);
  if (points_coincide(x, y, t.x0[i], t.y0[i])) {
    ox = t.x1[i];
    oy = t.y1[i];
  } else {
    ox = t.x0[i];
    oy = t.y0[i];
  }
}

}  // namespace

namespace Tesk37_A {

void find_connected_seg(int32_t skip, float x, float y, int16_t& idx, float& ox, float& oy) {
  const auto& t = model::tables();
  idx = 0;
  int32_t i = first_row_at(x, y, [&](int32_t r) { return r != skip && t.sgattr[r] > 30000; });
  if (i == 0) i = first_row_at(x, y, [&](int32_t r) { return r != skip; });
  if (i != 0) take_row(i, x, y, idx, ox, oy);
}

void find_connected_tagged(int16_t skip, float x, float y, int16_t& idx, float& ox, float& oy, int16_t tag) {
  const auto& t = model::tables();
  idx = 0;
  const int32_t i = first_row_at(x, y, [&](int32_t r) { return r != skip && t.sgattr[r] == tag; });
  if (i != 0) take_row(i, x, y, idx, ox, oy);
}

int16_t find_seg_by_ends(float x0, float y0, float x1, float y1) {
  const auto& t = model::tables();
  // A row joining the two points has an end point at the first.
  return static_cast<int16_t>(
      first_row_at(x0, y0, [&](int32_t i) { return same_ends(t.x0[i], t.y0[i], t.x1[i], t.y1[i], x0, y0, x1, y1); }));
}

bool same_ends(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1) {
  return (points_coincide(ax0, ay0, bx0, by0) && points_coincide(ax1, ay1, bx1, by1)) ||
         (points_coincide(ax0, ay0, bx1, by1) && points_coincide(ax1, ay1, bx0, by0));
}

}  // namespace Tesk37_A

namespace model {

std::vector<int32_t> rows_with_end_at(float x, float y, const std::function<bool(int32_t)>& take) {
  return rows_at(x, y, take);
}

ChainSearchScope::ChainSearchScope() {
  auto& index = end_index();
  if (index.depth++ == 0) index.stale = true;
}

ChainSearchScope::~ChainSearchScope() {
  auto& index = end_index();
  if (index.depth > 0 && --index.depth == 0) index.stale = true;
}

void drawing_rows_changed() { end_index().stale = true; }

}  // namespace model
