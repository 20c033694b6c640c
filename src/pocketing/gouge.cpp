#include "pocketing/gouge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "document/undo.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/tables.h"
#include "pocketing/contours.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_queries.h"

namespace {

using model::tables;

int sgn(double v) { return (v > 0) - (v < 0); }

// The elements of one check: drawing rows or path rows.
class Chain {
 public:
  // `ranges`: drawing-row ranges after the chain that must follow its
  // deletions (lobes split off it).
  explicit Chain(bool path, std::vector<std::pair<int, int>>* ranges = nullptr) : path_(path), ranges_(ranges) {}

  bool path() const { return path_; }
  float sx(int i) const { return path_ ? tables().psx0[i] : tables().x0[i]; }
  float sy(int i) const { return path_ ? tables().psy0[i] : tables().y0[i]; }
  float ex(int i) const { return path_ ? tables().psx1[i] : tables().x1[i]; }
  float ey(int i) const { return path_ ? tables().psy1[i] : tables().y1[i]; }
  int type(int i) const { return path_ ? tables().pstype[i] : tables().sgtype[i]; }
  float xc(int i) const { return path_ ? tables().psxc[i] : tables().xc[i]; }
  float yc(int i) const { return path_ ? tables().psyc[i] : tables().yc[i]; }

  pocketing::Piece piece(int i) const {
    const int t = type(i) == 2 || type(i) == 3 ? type(i) : 1;
    return {t, sx(i), sy(i), ex(i), ey(i), xc(i), yc(i)};
  }

  int16_t intersect(int i, int j, float& x1, float& y1, float& x2, float& y2) const {
    return path_ ? Tesk37_B::intersect_path_segs(static_cast<int16_t>(i), static_cast<int16_t>(j), x1, y1, x2, y2)
                 : Tesk37_B::intersect_segs(i, j, x1, y1, x2, y2);
  }

  // Deletes element k; a path element is recorded for undo within the action
  // that placed it, so that undoing the placement takes back exactly what
  // is in the table.
  void remove(int k) {
    if (path_) {
      Utilities::RecordPathUndo(k, "D", false);
      Tesk37_A::delete_path_seg(k);
    } else {
      Tesk37_A::delete_seg(k);
      if (ranges_)
        for (auto& r : *ranges_)
          if (r.first > k) --r.first, --r.second;
    }
  }
  void set_start(int k, float x, float y) { move_end(k, x, y, true); }
  void set_end(int k, float x, float y) { move_end(k, x, y, false); }

  // A box holding element i (an arc by its whole circle), widened a little
  // beyond the margin the segment crossings allow at the ends.
  void box(int i, float b[4]) const {
    constexpr float kMargin = 0.002f;
    if (type(i) == 2 || type(i) == 3) {
      const float r = Tesk37_B::dist(sx(i), sy(i), xc(i), yc(i));
      b[0] = xc(i) - r, b[1] = yc(i) - r, b[2] = xc(i) + r, b[3] = yc(i) + r;
    } else {
      b[0] = std::min(sx(i), ex(i)), b[1] = std::min(sy(i), ey(i));
      b[2] = std::max(sx(i), ex(i)), b[3] = std::max(sy(i), ey(i));
    }
    b[0] -= kMargin, b[1] -= kMargin, b[2] += kMargin, b[3] += kMargin;
  }

 private:
  void move_end(int k, float x, float y, bool start) {
    auto& t = tables();
    if (path_) {
      Utilities::RecordPathUndo(k, "D", false);
      (start ? t.psx0 : t.psx1)[k] = x;
      (start ? t.psy0 : t.psy1)[k] = y;
      Utilities::RecordPathUndo(k, "A", false);
      t.drawingsaved = 0;
    } else {
      (start ? t.x0 : t.x1)[k] = x;
      (start ? t.y0 : t.y1)[k] = y;
    }
  }

  bool path_;
  std::vector<std::pair<int, int>>* ranges_;
};

// Signed area enclosed by the pieces taken in order as one loop.
double loop_area(const std::vector<pocketing::Piece>& pieces) {
  double a = 0;
  for (const auto& p : pieces) {
    a += (p.x0 * p.y1 - p.x1 * p.y0) / 2;
    if (p.type != 1) {
      const double r = pocketing::arc_radius(p), th = pocketing::arc_sweep(p);
      a += r * r / 2 * (th - std::sin(th));
    }
  }
  return a;
}

bool touches_an_end(const Chain& c, int i, int j, float px, float py) {
  for (int k : {i, j})
    if (Tesk37_B::points_coincide(px, py, c.sx(k), c.sy(k)) || Tesk37_B::points_coincide(px, py, c.ex(k), c.ey(k)))
      return true;
  return false;
}

// What to do with a loop of a closed chain at the crossing of i and j: the
// crossing splits the chain into the stretch between them (inner) and the
// stretch round the chain's start (outer).  A loop that runs round the other
// way than the chain is the gouge; where both run the same way (two lobes of
// a pocket joined by a neck narrower than the tool) both are kept when
// `split` allows.
enum class Cut { Inner, Outer, Split };

Cut choose_cut(const Chain& c, int first, int last, int i, int j, float px, float py, bool split) {
  std::vector<pocketing::Piece> inner, outer;
  pocketing::Piece pi = c.piece(i), pj = c.piece(j);
  pocketing::Piece tail_i = pi, head_j = pj, head_i = pi, tail_j = pj;
  tail_i.x0 = px, tail_i.y0 = py;  // i from the crossing on
  head_j.x1 = px, head_j.y1 = py;  // j up to the crossing
  head_i.x1 = px, head_i.y1 = py;
  tail_j.x0 = px, tail_j.y0 = py;
  inner.push_back(tail_i);
  for (int k = i + 1; k < j; ++k) inner.push_back(c.piece(k));
  inner.push_back(head_j);
  outer.push_back(tail_j);
  for (int k = j + 1; k <= last; ++k) outer.push_back(c.piece(k));
  for (int k = first; k < i; ++k) outer.push_back(c.piece(k));
  outer.push_back(head_i);
  const double ai = loop_area(inner), ao = loop_area(outer);
  const int whole = sgn(ai + ao);
  if (sgn(ai) != whole) return Cut::Inner;
  if (sgn(ao) != whole) return Cut::Outer;
  return split ? Cut::Split : Cut::Inner;
}

// One check over elements first..last.  Returns the last element of the
// chain afterwards; `lobes` receives the rows of lobes split off as chains
// of their own (drawing rows appended after the chain).
class Check {
 public:
  Check(Chain& c, int first, bool closed_chain) : c_(c), first_(first), closed_(closed_chain) {}

  template <class Last>
  int run(Last last_of, std::vector<std::pair<int, int>>* lobes) {
    int last = last_of(0);
    for (;;) {
      last = last_of(last);
      if (!scan(last, lobes)) return last;
      if (stopped_) return last;
    }
  }

 private:
  // One scan; true when a loop was cut out (the caller scans again).
  bool scan(int& last, std::vector<std::pair<int, int>>* lobes) {
    std::vector<std::array<float, 4>> boxes(std::max(0, last - first_ + 1));
    for (int k = first_; k <= last; ++k) c_.box(k, boxes[k - first_].data());
    for (int i = first_; i <= last - 1; ++i) {
      const auto& bi = boxes[i - first_];
      for (int j = i + 2; j <= last; ++j) {
        const auto& bj = boxes[j - first_];
        if (bi[0] > bj[2] || bj[0] > bi[2] || bi[1] > bj[3] || bj[1] > bi[3]) continue;
        float px = 0, py = 0;
        if (!crossing(i, j, last, px, py)) continue;
        if (removed_ == pocketing::kMaxGougeLoops) {
          support::msg_box("Gouge Avoidance has completed " + std::to_string(pocketing::kMaxGougeLoops) +
                               " iterations without completing!  Please check the tool path output.",
                           support::MsgButtons::OK, support::MsgIcon::Critical, "Gouge Detection");
          stopped_ = true;
          return true;
        }
        ++removed_;
        const Cut cut = closed_ ? choose_cut(c_, first_, last, i, j, px, py, lobes != nullptr) : Cut::Inner;
        cut_out(cut, i, j, last, px, py, lobes);
        return true;
      }
    }
    return false;
  }

  // Where i and j cross, other than at an end of either or at the chain's
  // closing point.
  bool crossing(int i, int j, int last, float& px, float& py) const {
    float x[2] = {0, 0}, y[2] = {0, 0};
    const int16_t n = c_.intersect(i, j, x[0], y[0], x[1], y[1]);
    if (n < 1 || n > 3) return false;
    // Of two real crossings the one nearer to i's start, unless it is where
    // i or j ends (two arcs meeting at their ends may cross again).
    bool found = false;
    float best = 0;
    for (int k = 0; k < 2; ++k) {
      if (!(n & (1 << k)) || touches_an_end(c_, i, j, x[k], y[k])) continue;
      const float d = Tesk37_B::dist(x[k], y[k], c_.sx(i), c_.sy(i));
      if (found && !(d < best)) continue;
      found = true, best = d, px = x[k], py = y[k];
    }
    if (!found) return false;
    if (c_.path())
      return !(j == last && i == first_ && Utilities::WithinTol(px, py, c_.ex(j), c_.ey(j), 0.001f) &&
               Utilities::WithinTol(px, py, c_.sx(first_), c_.sy(first_), 0.001f));
    return !(Utilities::WithinTol(px, py, c_.ex(j), c_.ey(j), 0.001f) &&
             Utilities::WithinTol(px, py, c_.sx(i), c_.sy(i), 0.001f));
  }

  void cut_out(Cut cut, int i, int j, int& last, float px, float py, std::vector<std::pair<int, int>>* lobes) {
    auto& t = tables();
    if (cut == Cut::Outer) {
      // Only the stretch between i and j is the contour.
      for (int k = last; k > j; --k) c_.remove(k);
      for (int k = i - 1; k >= first_; --k) c_.remove(k);
      const int ni = first_, nj = first_ + (j - i);
      c_.set_start(ni, px, py);
      c_.set_end(nj, px, py);
      last = nj;
      return;
    }
    if (cut == Cut::Split) {
      // The stretch between i and j becomes a contour of its own after the
      // table's last row: i from the crossing on, the rows between, j up to
      // the crossing.
      const int lobe_first = t.segcount + 1;
      for (int k = i; k <= j; ++k) {
        if (!Tesk37_A::grow_seg_arrays(t.segcount + 1)) return;
        Tesk37_A::set_seg(t.segcount + 1, t.sgtype[k], t.sgattr[k], t.x0[k], t.y0[k], t.x1[k], t.y1[k], t.xc[k],
                          t.yc[k]);
        ++t.segcount;
      }
      t.x0[lobe_first] = px, t.y0[lobe_first] = py;
      t.x1[t.segcount] = px, t.y1[t.segcount] = py;
      lobes->emplace_back(lobe_first, t.segcount);
    }
    for (int k = j - 1; k >= i + 1; --k) c_.remove(k);
    c_.set_end(i, px, py);
    c_.set_start(i + 1, px, py);
    last -= j - i - 1;
  }

  Chain& c_;
  int first_;
  bool closed_;
  int removed_ = 0;
  bool stopped_ = false;
};

}  // namespace

namespace pocketing {

std::vector<std::pair<int, int>> gouge_check_contour(int first, int last) {
  // Every contour: the one given, then the lobes split off it, appended
  // after it in the table.
  std::vector<std::pair<int, int>> ranges{{first, last}};
  for (size_t n = 0; n < ranges.size(); ++n) {
    Chain c(false, &ranges);
    Check check(c, ranges[n].first, true);
    const int end = ranges[n].second;
    const int l = check.run([end](int now) { return now == 0 ? end : now; }, &ranges);
    ranges[n].second = l;
  }
  return ranges;
}

int gouge_check_rows(int first, int last) {
  Chain c(false);
  Check check(c, first, true);
  return check.run([last](int now) { return now == 0 ? last : now; }, nullptr);
}

}  // namespace pocketing

namespace Tesk37_A {

void gouge_check(int16_t N, const std::string& Kind) {
  auto& t = tables();
  if (vb::LCase(Kind).find("segs") != std::string::npos) {
    pocketing::gouge_check_rows(N, t.segcount);
    return;
  }
  if (N < 1 || N > t.pathcount) return;
  Chain c(true);
  const int last = Utilities::LastSegmentOfPath(N);
  const bool closed = Tesk37_B::points_coincide(c.ex(last), c.ey(last), c.sx(N), c.sy(N));
  Check check(c, N, closed);
  check.run([N](int) { return Utilities::LastSegmentOfPath(N); }, nullptr);
}

}  // namespace Tesk37_A
