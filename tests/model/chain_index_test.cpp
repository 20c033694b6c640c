// The chain searches inside a ChainSearchScope answer from an index of end
// points; these tests hold those answers against the searches' rules, written
// out here as plain scans, over random drawings full of coincident and
// nearly coincident end points, while rows are inserted, deleted, exchanged,
// moved and appended behind the record operations' backs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "geom_rows.h"
#include "model/aperture.h"
#include "model/chains.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"

namespace {

using Tesk37_B::points_coincide;

struct Answer {
  int16_t idx;
  float ox, oy;
  bool operator==(const Answer& o) const {
    // The other end point is compared bit for bit (it is copied, never computed).
    return idx == o.idx && std::memcmp(&ox, &o.ox, sizeof ox) == 0 && std::memcmp(&oy, &o.oy, sizeof oy) == 0;
  }
};
std::ostream& operator<<(std::ostream& os, const Answer& a) { return os << a.idx << " (" << a.ox << ", " << a.oy << ")"; }

constexpr float kUntouched = -12345.0f;

// The rules: rows 1..segcount in order, the first row accepted with an end
// at the point wins, its start tested before its end.
template <class Take>
Answer rule_scan(float x, float y, Take take) {
  const auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) {
    if (!take(i)) continue;
    if (points_coincide(x, y, t.x0[i], t.y0[i])) return {static_cast<int16_t>(i), t.x1[i], t.y1[i]};
    if (points_coincide(x, y, t.x1[i], t.y1[i])) return {static_cast<int16_t>(i), t.x0[i], t.y0[i]};
  }
  return {0, kUntouched, kUntouched};
}

Answer rule_connected(int32_t skip, float x, float y) {
  const auto& t = model::tables();
  Answer a = rule_scan(x, y, [&](int i) { return i != skip && t.sgattr[i] > 30000; });
  if (a.idx == 0) a = rule_scan(x, y, [&](int i) { return i != skip; });
  return a;
}

Answer rule_tagged(int16_t skip, float x, float y, int16_t tag) {
  const auto& t = model::tables();
  return rule_scan(x, y, [&](int i) { return i != skip && t.sgattr[i] == tag; });
}

int16_t rule_by_ends(float x0, float y0, float x1, float y1) {
  const auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) {
    if ((points_coincide(t.x0[i], t.y0[i], x0, y0) && points_coincide(t.x1[i], t.y1[i], x1, y1)) ||
        (points_coincide(t.x0[i], t.y0[i], x1, y1) && points_coincide(t.x1[i], t.y1[i], x0, y0)))
      return static_cast<int16_t>(i);
  }
  return 0;
}

Answer connected(int32_t skip, float x, float y) {
  Answer a{-1, kUntouched, kUntouched};
  Tesk37_A::find_connected_seg(skip, x, y, a.idx, a.ox, a.oy);
  return a;
}

Answer tagged(int16_t skip, float x, float y, int16_t tag) {
  Answer a{-1, kUntouched, kUntouched};
  Tesk37_A::find_connected_tagged(skip, x, y, a.idx, a.ox, a.oy, tag);
  return a;
}

constexpr int16_t kAttrs[] = {8, 1, 30008, 30108, 29108, 30000, 30001};

// Random drawings whose end points crowd round a few base points: exactly on
// them, one aperture off, a float step inside or outside that, half and one
// and a half apertures off, and now and then an end point that is not finite.
class Drawings {
 public:
  explicit Drawings(uint32_t seed) : rng_(seed) {}

  void start(int rows, int bases, float spread) {
    bases_.clear();
    for (int k = 0; k < bases; ++k) bases_.push_back({coordinate(spread), coordinate(spread)});
    auto& t = model::tables();
    t.segcount = 0;
    for (int i = 0; i < rows; ++i) append_directly();
  }

  float coordinate(float spread) {
    switch (pick(8)) {
      case 0: return 0.0f;
      case 1: return -0.0f;
      case 2: return std::round(uniform(-spread, spread));  // on whole units, where grid cells border
      default: return uniform(-spread, spread);
    }
  }

  // A point near base point k (or a fresh one).
  void point(float& x, float& y) {
    const auto& b = bases_[pick(static_cast<int>(bases_.size()))];
    x = near(b.first);
    y = near(b.second);
    if (pick(60) == 0) (pick(2) ? x : y) = pick(2) ? std::numeric_limits<float>::quiet_NaN()
                                                    : std::numeric_limits<float>::infinity();
  }

  float near(float v) {
    const float ap = model::aperture();
    const float sign = pick(2) ? 1.0f : -1.0f;
    switch (pick(9)) {
      case 0:
      case 1:
      case 2: return v;
      case 3: return v + sign * ap;
      case 4: return std::nextafter(v + sign * ap, 0.0f);
      case 5: return std::nextafter(v + sign * ap, sign * std::numeric_limits<float>::infinity());
      case 6: return v + sign * ap / 2;
      case 7: return v + sign * ap * 1.5f;
      default: return std::nextafter(v, sign * std::numeric_limits<float>::infinity());
    }
  }

  void fields(float& x0, float& y0, float& x1, float& y1, int16_t& attr) {
    point(x0, y0);
    point(x1, y1);
    if (pick(20) == 0) x1 = x0, y1 = y0;  // closed
    attr = kAttrs[pick(std::size(kAttrs))];
  }

  // Writes a row past the count and raises the count, as some readers do.
  void append_directly() {
    float x0, y0, x1, y1;
    int16_t attr;
    fields(x0, y0, x1, y1, attr);
    geom_test::seg(model::SEG_LINE, x0, y0, x1, y1, 0, 0, attr);
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

 private:
  std::mt19937 rng_;
  std::vector<std::pair<float, float>> bases_;
};

// Every search at many points round the base points, against the rules.
void expect_rule_answers(Drawings& d, const std::string& when) {
  const auto& t = model::tables();
  for (int q = 0; q < 150; ++q) {
    float x, y, x1, y1;
    d.point(x, y);
    d.point(x1, y1);
    if (q % 3 == 0 && t.segcount > 0) {  // exactly at a row's end
      const int r = 1 + d.pick(t.segcount);
      x = d.pick(2) ? t.x0[r] : t.x1[r];
      y = d.pick(2) ? t.y0[r] : t.y1[r];
      x1 = t.x0[r], y1 = t.y0[r];
    }
    const int skips[] = {0, -1, 1 + d.pick(t.segcount + 2)};
    const int32_t skip = skips[d.pick(3)];
    const int16_t tag = kAttrs[d.pick(std::size(kAttrs))];
    std::ostringstream at;
    at << when << " at (" << x << ", " << y << ") skip " << skip << " aperture " << model::aperture();
    ASSERT_EQ(connected(skip, x, y), rule_connected(skip, x, y)) << at.str();
    ASSERT_EQ(tagged(static_cast<int16_t>(skip), x, y, tag), rule_tagged(static_cast<int16_t>(skip), x, y, tag))
        << at.str() << " tag " << tag;
    ASSERT_EQ(Tesk37_A::find_seg_by_ends(x, y, x1, y1), rule_by_ends(x, y, x1, y1)) << at.str();
  }
}

struct Case {
  float aperture;
  int rows, bases;
  float spread;
};

}  // namespace

TEST(ChainIndex, AnswersAsTheRulesThroughEveryKindOfTableChange) {
  const Case cases[] = {
      {0.0001f, 300, 40, 50},      // the usual tolerance, a few rows per point
      {0.0001f, 300, 4, 50},       // many rows at each point
      {0.0001f, 200, 30, 2e6f},    // far out: the floats lie further apart than the tolerance
      {0.0f, 200, 20, 10},         // exact coincidence only
      {0.25f, 200, 20, 3},         // a wide tolerance: neighbouring base points merge
      {1e-30f, 150, 10, 1},        // a tolerance far below the grid's finest cell
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    for (int run = 0; run < 6; ++run, ++seed) {
      model::set_aperture(c.aperture);
      Drawings d(seed);
      d.start(c.rows, c.bases, c.spread);
      SCOPED_TRACE("seed " + std::to_string(seed));
      expect_rule_answers(d, "outside a scope");  // the scan

      model::ChainSearchScope scope;
      expect_rule_answers(d, "fresh index");
      auto& t = model::tables();
      for (int step = 0; step < 12; ++step) {
        float x0, y0, x1, y1;
        int16_t attr;
        d.fields(x0, y0, x1, y1, attr);
        const int r = 1 + d.pick(t.segcount);
        std::string what;
        switch (step % 9) {
          case 0:
            what = "insert_seg";
            (void)Tesk37_A::insert_seg(1 + d.pick(t.segcount + 1), model::SEG_LINE, attr, x0, y0, x1, y1, 0, 0);
            break;
          case 1: what = "delete_seg", Tesk37_A::delete_seg(r); break;
          case 2: what = "swap_segs", Tesk37_A::swap_segs(r, 1 + d.pick(t.segcount)); break;
          case 3: what = "set_seg", Tesk37_A::set_seg(r, model::SEG_LINE, attr, x0, y0, x1, y1, 0, 0); break;
          case 4:
            what = "rows appended directly";
            for (int k = d.pick(4); k >= 0; --k) d.append_directly();
            break;
          case 5: what = "count lowered directly", t.segcount = static_cast<int16_t>(t.segcount - d.pick(4)); break;
          case 6:
            what = "attributes written directly";
            for (int k = 0; k < 20; ++k) t.sgattr[1 + d.pick(t.segcount)] = kAttrs[d.pick(std::size(kAttrs))];
            break;
          case 7:
            what = "end point moved and announced";
            t.x1[r] = x1, t.y1[r] = y1;
            model::drawing_rows_changed();
            break;
          default:
            what = "aperture changed";
            model::set_aperture(c.aperture * 2);
            break;
        }
        expect_rule_answers(d, "after " + what);
        model::set_aperture(c.aperture);
      }
    }
  }
}

TEST(ChainIndex, ANewScopeNeverReusesAnIndexOfAnEarlierOne) {
  geom_test::line(0, 0, 1, 0);
  geom_test::line(5, 5, 6, 5);
  {
    model::ChainSearchScope scope;
    EXPECT_EQ(connected(0, 1, 0), (Answer{1, 0, 0}));
  }
  // Moved between two walks without a word to the index.
  auto& t = model::tables();
  t.x0[2] = 1, t.y0[2] = 0;
  model::ChainSearchScope scope;
  EXPECT_EQ(connected(1, 1, 0), (Answer{2, 6, 5}));
  {
    model::ChainSearchScope inner;  // nested: the same index, still good
    EXPECT_EQ(connected(2, 1, 0), (Answer{1, 0, 0}));
  }
  EXPECT_EQ(connected(0, 6, 5), (Answer{2, 1, 0}));
}
