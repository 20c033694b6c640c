#include "document/undo_replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/tools_in_use.h"
#include "document/units.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace document {

namespace {

inline bool coincide(float a, float b, float aperture) { return std::fabs(a - b) <= aperture; }

// Whether two centre coordinates are equal to 4 decimals.
[[gnu::noinline]] bool round_alike(float a, float b) { return Tesk37_X::RoundTo(a, 4) == Tesk37_X::RoundTo(b, 4); }

inline bool entity_match(int32_t type, float x0, float y0, float x1, float y1, float xc, float yc,
                         const clsSegment& rec, float aperture) {
  if (static_cast<float>(type) != rec.SegType) return false;
  if (!coincide(x0, rec.x0, aperture) || !coincide(y0, rec.y0, aperture) || !coincide(x1, rec.x1, aperture) ||
      !coincide(y1, rec.y1, aperture))
    return false;
  if (type == model::SEG_LINE || type == model::SEG_RECT) return true;
  // Equal values round alike: only unequal ones need rounding.
  return (xc == rec.CenterX || round_alike(xc, rec.CenterX)) && (yc == rec.CenterY || round_alike(yc, rec.CenterY));
}

// The whole numbers a record holds as singles, as CLng and CInt give them;
// whole values, by far the usual, need no rounding.
int32_t whole32(float v) {
  if (v >= -2147483648.0f && v < 2147483648.0f) {
    const auto i = static_cast<int32_t>(v);
    if (static_cast<float>(i) == v) return i;
  }
  return vb::CLng(v);
}
int16_t whole16(float v) {
  if (v >= -32768.0f && v <= 32767.0f) {
    const auto i = static_cast<int16_t>(v);
    if (static_cast<float>(i) == v) return i;
  }
  return vb::CInt(v);
}

// Start points by cell, for the rows of one type: the cells of a grid some
// times the aperture wide, found through an open table of slots.  Rows are
// numbered by the caller, each added higher than the one before; each slot
// heads a chain of the rows whose cell and type fall in it, highest first
// (rows of other cells or types in the same slot only add rows for the
// search to reject by their key).  Keyed by type too, because rows of
// different types often share a start point (a line ending where an arc
// starts), and a search need never look at them.
//
// A slot holds the tag of its newest row, the step's base plus the row's
// number, so a slot whose tag is below the base is empty: a step starts
// without clearing the slots an earlier one used, and a search of an
// empty cell (the usual case) reads one word.  A row taken out is only
// flagged; the first search that walks past it unlinks it, so no search
// passes it twice.  A row whose start point is not finite is left out:
// with a finite aperture it coincides with nothing.
class StartCells {
 public:
  // Empties the index for a grid of cells `cell` wide and searches
  // `reach` wide, with room for about `rows` rows before it grows.
  void reset(double cell, double reach, size_t rows) {
    inv_ = 1 / cell;
    reach_ = reach;
    // Near the origin (cell coordinates below 2^40) a point within the
    // reach of another has a cell coordinate within d of the other's: the
    // reach in cells widened by what the products may round (2^-53 of
    // each, below 2^-12 there).  With d below a quarter, a search looks
    // into the point's own cell, and also its neighbours when its
    // coordinate lies within d of a border (more than h_ from the middle
    // of its cell).
    const double d = reach * inv_ + 0x1p-10;
    h_ = 0.5 - d;
    near_ = d < 0.25 ? kNear : 0;
    size_t capacity = 1024;
    while (capacity < 2 * rows) capacity *= 2;
    // The tags of the last step all lie below the new base.
    base_ += end_;
    end_ = 0;
    linked_ = 0;
    if (heads_.size() < capacity || base_ > kTagLimit / 2) {
      heads_.assign(std::max(capacity, heads_.size()), 0);
      base_ = 1;
    }
    if (rows_.size() < rows) rows_.resize(rows);
    mask_ = heads_.size() - 1;
    set_room();
  }

  // Adds row `id`, higher than every id added before, of type `type` (as a
  // record holds it) with its start at (x, y).
  void add(uint32_t id, float x, float y, float type) {
    const double px = static_cast<double>(x) * inv_, py = static_cast<double>(y) * inv_;
    // Near the origin a cell coordinate needs no clamping; a value that is
    // not finite fails the test too.
    if (id == end_ && room_ > 0 && std::fabs(px) < kNear && std::fabs(py) < kNear) {
      --room_;
      end_ = id + 1;
      link(id, key_of(floor_of(px), floor_of(py), type));
    } else {
      add_with_room(id, x, y, type);
    }
  }

  // Takes row `id` out (nothing when it was left out).
  void erase(uint32_t id) { rows_[id].key |= kDead; }

  // The highest row of type `type` whose start point may lie within the
  // reach of (x, y) (in each coordinate) and that `match` takes; -1 when
  // none.
  template <class Match>
  int64_t highest(float x, float y, float type, const Match& match) {
    const double px = static_cast<double>(x) * inv_, py = static_cast<double>(y) * inv_;
    // The usual case; a value that is not finite fails the test.  The
    // fractions are exact but in the last bit, which d covers.
    if (std::fabs(px) < near_ && std::fabs(py) < near_) {
      const int64_t cx = floor_of(px), cy = floor_of(py);
      const double fx = px - static_cast<double>(cx), fy = py - static_cast<double>(cy);
      if (std::fabs(fx - 0.5) <= h_ && std::fabs(fy - 0.5) <= h_) {
        const uint32_t key = key_of(cx, cy, type);
        if (heads_[key & mask_] < base_) return -1;  // an empty slot
        return highest_in(key, -1, match);
      }
      const double d = 0.5 - h_;
      return highest_in(cx - (fx < d), cx + (fx > 1 - d), cy - (fy < d), cy + (fy > 1 - d), type, match);
    }
    return highest_far(x, y, type, match);
  }

 private:
  struct Row {
    uint32_t next;  // the tag of the next lower row of the chain (below the base: none)
    uint32_t key;   // the key of the row's cell and type; kDead: taken out or left out
  };
  static constexpr uint32_t kDead = 0x80000000u;
  static constexpr uint32_t kTagLimit = 0xffffffffu;
  static constexpr double kNear = 0x1p40;
  // Cell coordinates are clamped to this bound, which keeps the order of
  // cells: far points share the outermost cells.  Below 2^50, it also
  // keeps a search's reach (widened by 2^-50 of the coordinate) within
  // three cells a side.
  static constexpr double kBound = 1e15;

  static double clamped(double q) { return std::clamp(q, -kBound, kBound); }
  static int64_t floor_of(double q) {
    const auto i = static_cast<int64_t>(q);
    return i - (static_cast<double>(i) > q);
  }
  // The key of the rows of type `type` with their start in cell (cx, cy).
  // A key only narrows the rows a search compares, so keys may be shared.
  // Neighbouring cells along a row of cells get neighbouring keys, eight
  // apart, so a step that follows the drawing along a row of features
  // reads and writes slots that lie together in memory rather than one
  // far slot per row; rows of cells are spread by an odd multiplier, so
  // two cells share a key only when far apart.  The type takes the low
  // three bits: 1, 2, 3, 5 and 6 (line, arcs, circle, rectangle) each
  // have their own, from the single's exponent and first mantissa bits.
  // Types equal as singles give one key (-0 is taken as 0); a type that
  // is not a number matches no row, whatever its key.  A key keeps clear of
  // the flag bit.
  static uint32_t key_of(int64_t cx, int64_t cy, float type) {
    const float plain = type == 0 ? 0.0f : type;
    uint32_t t = 0;
    std::memcpy(&t, &plain, sizeof t);
    const uint32_t k = static_cast<uint32_t>(cx) * 8u + static_cast<uint32_t>(cy) * 0x9E3779B9u + ((t >> 21) & 7u);
    return k & ~kDead;
  }

  void link(uint32_t id, uint32_t key) {
    Row& r = rows_[id];
    r.key = key;
    uint32_t& head = heads_[key & mask_];
    r.next = head;
    head = base_ + id;
    ++linked_;
  }

  // How many more rows `add` takes as they come without growing anything:
  // ids within rows_ and below the last tag, and chains that keep at least
  // half the slots empty.
  void set_room() {
    const uint64_t ids = std::min<uint64_t>(rows_.size(), kTagLimit - base_);
    const uint64_t links = heads_.size() / 2;
    room_ = std::min(ids > end_ ? ids - end_ : 0, links > linked_ ? links - linked_ : 0);
  }

  [[gnu::noinline]] void add_with_room(uint32_t id, float x, float y, float type) {
    if (id >= rows_.size()) rows_.resize(std::max<size_t>({id + size_t{1}, 2 * rows_.size(), 64}));
    if (id >= kTagLimit - base_) relink(heads_.size(), 1);
    if (linked_ >= heads_.size() / 2) relink(2 * heads_.size(), base_);
    while (end_ < id) rows_[end_++].key = kDead;  // the rows skipped are not in the index
    end_ = id + 1;
    if (std::isfinite(x) && std::isfinite(y))
      link(id, key_of(floor_of(clamped(x * inv_)), floor_of(clamped(y * inv_)), type));
    else
      rows_[id].key = kDead;
    set_room();
  }

  // A search far from the origin, or reaching across cells: the cells
  // between the two ends of the reach, each end widened by what its sum
  // may round away, so no cell a coinciding point lies in is missed.
  template <class Match>
  [[gnu::noinline]] int64_t highest_far(float x, float y, float type, const Match& match) {
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;
    const double rx = reach_ + std::fabs(x) * 0x1p-50, ry = reach_ + std::fabs(y) * 0x1p-50;
    return highest_in(floor_of(clamped((x - rx) * inv_)), floor_of(clamped((x + rx) * inv_)),
                      floor_of(clamped((y - ry) * inv_)), floor_of(clamped((y + ry) * inv_)), type, match);
  }

  template <class Match>
  [[gnu::noinline]] int64_t highest_in(int64_t cx0, int64_t cx1, int64_t cy0, int64_t cy1, float type,
                                       const Match& match) {
    int64_t best = -1;
    for (int64_t cx = cx0; cx <= cx1; ++cx)
      for (int64_t cy = cy0; cy <= cy1; ++cy) best = highest_in(key_of(cx, cy, type), best, match);
    return best;
  }
  // The highest row with `key` above `best` that match takes, or best.
  template <class Match>
  [[gnu::noinline]] int64_t highest_in(uint32_t key, int64_t best, const Match& match) {
    // The chain runs from its highest row down: the first taken is the
    // best of its cell, and rows below the best so far need no look.
    uint32_t* link = &heads_[key & mask_];
    while (*link >= base_ && static_cast<int64_t>(*link - base_) > best) {
      const uint32_t id = *link - base_;
      Row& r = rows_[id];
      if (r.key == key && match(id)) return id;
      if (r.key & kDead)
        *link = r.next;
      else
        link = &r.next;
    }
    return best;
  }

  // The rows linked again, lowest first so every chain again runs from its
  // highest row down, into `slots` slots from tag `base` on.
  void relink(size_t slots, uint32_t base) {
    heads_.assign(slots, 0);
    mask_ = slots - 1;
    base_ = base;
    linked_ = 0;
    for (uint32_t id = 0; id < end_; ++id)
      if (!(rows_[id].key & kDead)) link(id, rows_[id].key);
  }

  double inv_ = 1, reach_ = 0, h_ = 0, near_ = 0;
  std::vector<uint32_t> heads_;  // by slot: the tag of the chain's highest row
  size_t mask_ = 0;
  uint32_t base_ = 1;  // the tag of row 0
  uint32_t end_ = 0;   // one past the highest row added
  size_t linked_ = 0;  // rows in the chains, taken out ones included
  uint64_t room_ = 0;  // rows add takes without growing anything
  std::vector<Row> rows_;
};

constexpr float kNoRadius = std::numeric_limits<float>::quiet_NaN();

// One path row, with the radius its tool had when a row put back was
// recorded (kNoRadius for a row of the table: it calls its tool at the
// size the tool has).
struct PathRow {
  int16_t type;
  int32_t attr;
  float x0, y0, x1, y1, xc, yc, z, feed;
  int16_t visible;
  float recorded;
};

PathRow path_row(const model::Tables& t, int i) {
  return {t.pstype[i], t.psattr[i], t.psx0[i], t.psy0[i],  t.psx1[i],     t.psy1[i],
          t.psxc[i],   t.psyc[i],   t.psz[i],  t.psfeed[i], t.psvisible[i], kNoRadius};
}

void put_path_row(model::Tables& t, int i, const PathRow& p) {
  t.pstype[i] = p.type, t.psattr[i] = p.attr;
  t.psx0[i] = p.x0, t.psy0[i] = p.y0, t.psx1[i] = p.x1, t.psy1[i] = p.y1;
  t.psxc[i] = p.xc, t.psyc[i] = p.yc, t.psz[i] = p.z, t.psfeed[i] = p.feed, t.psvisible[i] = p.visible;
}

// A search that has passed this many table rows, beyond the table's own
// size, builds the index of the table instead: the scans cost at most
// about twice what building it does.
constexpr int64_t kScanAllowance = 64;

// Whether a row is taken out.  Not a character type, so that writing a
// flag does not make the compiler read every other value again.
enum class Flag : uint8_t { live, gone };

// The drawing during a step.  The table stays as it is: a row taken out
// is only flagged, a row put back is kept aside, one array per column as
// in the table.  Rows are named by id: 1..n for the table's rows,
// n + 1 + k for the k-th row put back; ids rise with the row order, so the
// highest id is the highest row.
class DrawingReplay {
 public:
  void reset() {
    t_ = &model::tables();
    aperture_ = model::aperture();
    indexable_ = std::isfinite(aperture_) && aperture_ >= 0;
    n_ = count_ = top_ = t_->segcount;
    first_gone_ = n_ + 1;
    table_gone_ = 0;
    removed_ = false;
    // Row 0 stays live, which stops the walk down to the highest live row.
    gone_.assign(static_cast<size_t>(n_) + 1, Flag::live);
    added_count_ = added_gone_count_ = 0;
    if (added_.capacity() < static_cast<size_t>(n_)) added_.grow(static_cast<size_t>(n_));
    table_indexed_ = false;
    passed_ = 0;
    if (indexable_) {
      // A point coincides within the aperture plus what comparing in single
      // precision may round; the cells are wide enough that a search mostly
      // looks into one.
      reach_ = static_cast<double>(aperture_) * (1 + 0x1p-20);
      cell_ = aperture_ > 0 ? 32.0 * aperture_ : 0.0032;
      added_cells_.reset(cell_, reach_, static_cast<size_t>(n_));
    }
  }

  void remove(const clsSegment& rec) {
    if (!indexable_) return remove_unindexed(rec);
    // The rows put back lie above every table row, so they are searched
    // first.
    if (added_count_ > 0) {
      const int64_t k =
          added_cells_.highest(rec.x0, rec.y0, rec.SegType, [&](uint32_t id) { return matches_added(id, rec); });
      if (k >= 0) return take_added(static_cast<size_t>(k));
    }
    // A step usually takes the rows out from the top: the highest live
    // row, when it matches, is the one.
    if (!table_indexed_ && top_ >= 1 && matches_table_row(top_, rec)) return take_row(top_);
    const int r = find_in_table(rec);
    if (r >= 1) take_row(r);
  }

  bool restore(const clsSegment& rec) {
    // The growth tells the user when the drawing is full.
    if (count_ + 1 > model::kMaxRows && !Tesk37_A::grow_seg_arrays(count_ + 1)) return false;
    const int32_t type = whole32(rec.SegType);
    const int16_t attr = whole16(rec.SegAttr);
    const size_t k = added_count_;
    if (k == added_.capacity()) added_.grow(2 * k);
    added_.type[k] = type, added_.attr[k] = attr, added_.gone[k] = Flag::live;
    added_.x0[k] = rec.x0, added_.y0[k] = rec.y0, added_.x1[k] = rec.x1, added_.y1[k] = rec.y1;
    added_.xc[k] = rec.CenterX, added_.yc[k] = rec.CenterY;
    if (indexable_) added_cells_.add(static_cast<uint32_t>(k), rec.x0, rec.y0, static_cast<float>(type));
    added_count_ = k + 1;
    ++count_;
    return true;
  }

  // The table compacted over the rows taken out, from the lowest, with
  // the rows put back after them in the order they came; each column in
  // one pass.
  void commit() {
    if (!removed_ && added_count_ == 0) return;
    model::Tables& w = model::tables();
    if (!Tesk37_A::grow_seg_arrays(count_)) throw std::logic_error("the drawing has no room for what it held");
    int row = n_;
    if (first_gone_ <= n_) {
      row = first_gone_ - 1;
      // A step over the whole drawing leaves nothing above its lowest
      // removed row: nothing moves down.
      if (table_gone_ < n_ - first_gone_ + 1) {
        kept_.clear();
        for (int r = first_gone_ + 1; r <= n_; ++r)
          if (gone_[static_cast<size_t>(r)] == Flag::live) kept_.push_back(r);
        auto compact = [&](auto& column) {
          auto to = column.begin() + first_gone_;
          for (const int32_t r : kept_) *to++ = column[static_cast<size_t>(r)];
        };
        compact(w.x0), compact(w.y0), compact(w.x1), compact(w.y1), compact(w.xc), compact(w.yc), compact(w.sgtype),
            compact(w.sgattr);
        row += static_cast<int>(kept_.size());
      }
    }
    const auto n = static_cast<ptrdiff_t>(added_count_);
    if (added_gone_count_ == 0) {
      auto append = [&](const auto& from, auto& column) { std::copy_n(from.begin(), n, column.begin() + row + 1); };
      append(added_.x0, w.x0), append(added_.y0, w.y0), append(added_.x1, w.x1), append(added_.y1, w.y1);
      append(added_.xc, w.xc), append(added_.yc, w.yc), append(added_.type, w.sgtype), append(added_.attr, w.sgattr);
      row += static_cast<int>(n);
    } else {
      kept_.clear();
      for (ptrdiff_t k = 0; k < n; ++k)
        if (added_.gone[static_cast<size_t>(k)] == Flag::live) kept_.push_back(static_cast<int32_t>(k));
      auto append = [&](const auto& from, auto& column) {
        auto to = column.begin() + row + 1;
        for (const int32_t k : kept_) *to++ = from[static_cast<size_t>(k)];
      };
      append(added_.x0, w.x0), append(added_.y0, w.y0), append(added_.x1, w.x1), append(added_.y1, w.y1);
      append(added_.xc, w.xc), append(added_.yc, w.yc), append(added_.type, w.sgtype), append(added_.attr, w.sgattr);
      row += static_cast<int>(kept_.size());
    }
    w.segcount = static_cast<int16_t>(row);
    model::drawing_rows_changed();
    if (removed_) w.drawingsaved = 0;
  }

 private:
  // Rows put back, one array per column; the arrays are only grown, and
  // kept from one step to the next.
  struct Rows {
    std::vector<int32_t> type;
    std::vector<int16_t> attr;
    std::vector<Flag> gone;
    std::vector<float> x0, y0, x1, y1, xc, yc;

    size_t capacity() const { return type.size(); }
    void grow(size_t n) {
      n = std::max<size_t>(n, 64);
      type.resize(n), attr.resize(n), gone.resize(n);
      x0.resize(n), y0.resize(n), x1.resize(n), y1.resize(n), xc.resize(n), yc.resize(n);
    }
  };

  bool matches_table_row(int r, const clsSegment& rec) const {
    const model::Tables& w = *t_;
    return entity_match(w.sgtype[r], w.x0[r], w.y0[r], w.x1[r], w.y1[r], w.xc[r], w.yc[r], rec, aperture_);
  }
  bool matches_added(size_t k, const clsSegment& rec) const {
    const Rows& a = added_;
    return entity_match(a.type[k], a.x0[k], a.y0[k], a.x1[k], a.y1[k], a.xc[k], a.yc[k], rec, aperture_);
  }

  void take_added(size_t k) {
    added_.gone[k] = Flag::gone;
    ++added_gone_count_;
    if (indexable_) added_cells_.erase(static_cast<uint32_t>(k));
    --count_;
    removed_ = true;
  }
  void take_row(int r) {
    gone_[static_cast<size_t>(r)] = Flag::gone;
    ++table_gone_;
    first_gone_ = std::min(first_gone_, r);
    if (table_indexed_) table_cells_.erase(static_cast<uint32_t>(r));
    if (r == top_)
      while (gone_[static_cast<size_t>(--top_)] == Flag::gone) {
      }
    --count_;
    removed_ = true;
  }

  // Without an index (an aperture that is not finite, or negative): the
  // rows put back, then the table, each from its highest live row down.
  [[gnu::noinline]] void remove_unindexed(const clsSegment& rec) {
    if (!(aperture_ >= 0)) return;  // a negative or undefined aperture lets no point coincide
    for (size_t k = added_count_; k-- > 0;)
      if (added_.gone[k] == Flag::live && matches_added(k, rec)) return take_added(k);
    for (int r = top_; r >= 1; --r)
      if (gone_[static_cast<size_t>(r)] == Flag::live && matches_table_row(r, rec)) return take_row(r);
  }

  // The highest live table row that matches rec; -1 when none.  From the
  // highest live row down; a search that keeps passing rows indexes the
  // table instead.
  [[gnu::noinline]] int find_in_table(const clsSegment& rec) {
    if (!table_indexed_) {
      for (int r = top_; r >= 1; --r) {
        if (gone_[static_cast<size_t>(r)] == Flag::gone) continue;
        if (matches_table_row(r, rec)) return r;
        if (++passed_ > n_ + kScanAllowance) {
          index_table();
          break;
        }
      }
      if (!table_indexed_) return -1;
    }
    return static_cast<int>(
        table_cells_.highest(rec.x0, rec.y0, rec.SegType,
                             [&](uint32_t r) { return matches_table_row(static_cast<int>(r), rec); }));
  }

  void index_table() {
    table_cells_.reset(cell_, reach_, static_cast<size_t>(n_) + 1);
    for (int r = 1; r <= n_; ++r)
      if (gone_[static_cast<size_t>(r)] == Flag::live)
        table_cells_.add(static_cast<uint32_t>(r), t_->x0[r], t_->y0[r], static_cast<float>(t_->sgtype[r]));
    table_indexed_ = true;
  }

  const model::Tables* t_ = nullptr;
  float aperture_ = 0;
  bool indexable_ = false;  // a finite aperture, not negative: the index finds what the scans find
  double reach_ = 0, cell_ = 0;
  int n_ = 0;           // the table's rows
  int count_ = 0;       // live rows now
  int top_ = 0;         // the highest live table row (0: none)
  int first_gone_ = 0;  // the lowest table row taken out (n + 1: none)
  int table_gone_ = 0;  // table rows taken out
  bool removed_ = false;
  std::vector<Flag> gone_;  // by table row
  Rows added_;
  size_t added_count_ = 0, added_gone_count_ = 0;
  std::vector<int32_t> kept_;  // commit's rows that stay
  StartCells added_cells_, table_cells_;
  bool table_indexed_ = false;
  int64_t passed_ = 0;  // table rows the scans passed
};

// The path table during a step: rows 1..base_ still in the table, then
// left_ in order, the gap, then right_ from its end back (right_.back() is
// the row just after the gap).  Each change moves the gap to its row; the
// rows of a step follow each other, so the gap moves a row or so a time,
// and only the rows from the lowest it reached are written back.
class PathReplay {
 public:
  void reset() {
    aperture_ = model::aperture();
    base_ = model::tables().pathcount;
    left_.clear();
    right_.clear();
    changed_ = inserted_ = false;
    other_size_ = false;
    radius_now_.fill(kNoRadius);
  }

  void remove(const clsSegment& rec) {
    const int row = row_of(rec);
    if (row < 1) return;
    move_gap(row - 1);
    right_.pop_back();
    changed_ = true;
  }

  bool restore(const clsSegment& rec) {
    int at = rec.WhereDeletedFrom;
    if (at < 1 || at > count() + 1) at = count() + 1;
    const int32_t attr = whole32(rec.SegAttr);
    const int16_t type = whole16(rec.SegType);
    // The growth tells the user when the path table is full.
    if (count() + 1 > model::kMaxRows && !Tesk37_A::grow_path_arrays(count() + 1)) return false;
    move_gap(at - 1);
    const float recorded = rec.ToolRadius.value_or(kNoRadius);
    left_.push_back(
        {type, attr, rec.x0, rec.y0, rec.x1, rec.y1, rec.CenterX, rec.CenterY, rec.ZDepth, rec.FeedRate, -1, recorded});
    // The usual case, the tool as it was, costs one comparison.
    if (!std::isnan(recorded) && recorded != radius_now(model::path_tool(attr))) other_size_ = true;
    changed_ = inserted_ = true;
    return true;
  }

  // The paths the step brings back whose tool no longer has the size they
  // were recorded with, by tool, with the path groups the step leaves
  // calling the tool at the size it has.  Only the rows the step leaves in
  // the table count: a row put back and taken out again is not brought back.
  std::vector<ReturningPaths> returning() const {
    std::vector<ReturningPaths> out;
    if (!other_size_) return out;
    struct Tool {
      std::vector<float> radii;
      std::set<int32_t> back, staying;
    };
    std::map<int, Tool> tools;
    for (int r = 1; r <= count(); ++r) {
      const PathRow p = at(r);
      const int slot = model::path_tool(p.attr);
      if (slot < 0 || slot >= model::kToolSlots) continue;
      Tool& tool = tools[slot];
      if (std::isnan(p.recorded) || tool_has_size(slot, p.recorded)) {
        tool.staying.insert(model::path_group(p.attr));
        continue;
      }
      tool.back.insert(model::path_group(p.attr));
      const bool known = std::any_of(tool.radii.begin(), tool.radii.end(), [&](float radius) {
        return radius == p.recorded || diameter_text(2 * radius) == diameter_text(2 * p.recorded);
      });
      if (!known) tool.radii.push_back(p.recorded);
    }
    for (auto& [slot, tool] : tools) {
      if (tool.back.empty()) continue;
      std::sort(tool.radii.begin(), tool.radii.end());
      out.push_back({slot, tool.radii, static_cast<int>(tool.back.size()), static_cast<int>(tool.staying.size())});
    }
    return out;
  }

  void commit() {
    if (!changed_) return;
    auto& t = model::tables();
    const int n = count();
    if (!Tesk37_A::grow_path_arrays(n)) throw std::logic_error("the path table has no room for what it held");
    int row = base_;
    for (const PathRow& p : left_) put_path_row(t, ++row, p);
    for (auto p = right_.rbegin(); p != right_.rend(); ++p) put_path_row(t, ++row, *p);
    t.pathcount = static_cast<int16_t>(n);
    if (inserted_) t.lastpathgroup = t.newpathgroup;
    t.drawingsaved = 0;
  }

 private:
  int count() const { return base_ + static_cast<int>(left_.size() + right_.size()); }
  int gap() const { return base_ + static_cast<int>(left_.size()); }

  PathRow at(int r) const {
    if (r <= base_) return path_row(model::tables(), r);
    if (r <= gap()) return left_[static_cast<size_t>(r - base_ - 1)];
    return right_[right_.size() - static_cast<size_t>(r - gap())];
  }

  // Puts the gap just after row g.
  void move_gap(int g) {
    const auto& t = model::tables();
    while (gap() > g) {
      if (!left_.empty()) {
        right_.push_back(left_.back());
        left_.pop_back();
      } else {
        right_.push_back(path_row(t, base_--));
      }
    }
    while (gap() < g) {
      left_.push_back(right_.back());
      right_.pop_back();
    }
  }

  // The row a record names.  A complete history leaves the element at the
  // row it was recorded at, so that row is taken when it holds exactly the
  // recorded element; only otherwise is the table searched.  This keeps
  // elements that differ only in depth, feed or group (deeper passes, a
  // feed edit) from being mistaken for one another.
  int row_of(const clsSegment& rec) const {
    const int row = rec.WhereDeletedFrom;
    if (row >= 1 && row <= count()) {
      const PathRow p = at(row);
      if (p.type == whole16(rec.SegType) && p.x0 == rec.x0 && p.y0 == rec.y0 && p.x1 == rec.x1 && p.y1 == rec.y1 &&
          p.xc == rec.CenterX && p.yc == rec.CenterY && p.z == rec.ZDepth && p.feed == rec.FeedRate &&
          p.attr == whole32(rec.SegAttr))
        return row;
    }
    for (int r = count(); r >= 1; --r) {
      const PathRow p = at(r);
      if (path_coincides(p.type, p.x0, p.y0, p.x1, p.y1, p.xc, p.yc, rec, aperture_)) return r;
    }
    return -1;
  }

  // The radius the tool in slot has now (kNoRadius for a slot outside
  // the chest or without a tool), worked out once a step.
  float radius_now(int slot) {
    if (slot < 0 || slot >= model::kToolSlots) return kNoRadius;
    float& r = radius_now_[static_cast<size_t>(slot)];
    if (std::isnan(r) && !model::tool_slot_free(slot)) r = tool_radius(slot);
    return r;
  }

  float aperture_ = 0;
  int base_ = 0;
  std::vector<PathRow> left_, right_;
  bool changed_ = false, inserted_ = false;
  bool other_size_ = false;  // a row put back was recorded with its tool at another size
  std::array<float, model::kToolSlots> radius_now_{};
};

// Both tables during one step.  Their working memory is kept from one
// step to the next, so a step over a large drawing fetches no fresh
// memory; one step at a time.
class Replay {
 public:
  Replay() {
    static DrawingReplay drawing;
    static PathReplay paths;
    if (running) throw std::logic_error("an undo or redo is already running");
    drawing_ = &drawing, paths_ = &paths;
    drawing_->reset();
    paths_->reset();
    running = true;
  }
  ~Replay() { running = false; }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  void remove(const clsSegment& rec) {
    if (rec.TypeOfSegment != 1)
      drawing_->remove(rec);
    else
      paths_->remove(rec);
  }
  bool restore(const clsSegment& rec) {
    return rec.TypeOfSegment != 1 ? drawing_->restore(rec) : paths_->restore(rec);
  }
  void commit() {
    drawing_->commit();
    paths_->commit();
  }
  std::vector<ReturningPaths> returning() const { return paths_->returning(); }

 private:
  static inline bool running = false;
  DrawingReplay* drawing_;
  PathReplay* paths_;
};

// The change a record holds ("A" or "D", exactly; a cleared record holds "").
inline bool is(const clsSegment& r, char change) { return r.AddOrDelete.size() == 1 && r.AddOrDelete[0] == change; }

}  // namespace

bool entity_matches(int32_t type, float x0, float y0, float x1, float y1, float xc, float yc, const clsSegment& rec,
                    float aperture) {
  return entity_match(type, x0, y0, x1, y1, xc, yc, rec, aperture);
}

bool path_coincides(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, const clsSegment& rec,
                    float aperture) {
  return static_cast<float>(type) == rec.SegType && coincide(x0, rec.x0, aperture) && coincide(y0, rec.y0, aperture) &&
         coincide(x1, rec.x1, aperture) && coincide(y1, rec.y1, aperture) && coincide(xc, rec.CenterX, aperture) &&
         coincide(yc, rec.CenterY, aperture);
}

// Replays the records `next` hands out one by one, each taken off the
// history (the undo position moved past it) before it is replayed, so a
// failure leaves it taken: records of kind `take_out` take their rows out,
// those of kind `put_back` put theirs back.  The position is kept in a
// local while the step runs and written back when it ends; a record that
// cannot be put back leaves the position where the step began.
template <class Next>
bool replay_step(const std::string& command, char take_out, char put_back, Next next) {
  auto& h = Utilities::undo_history();
  const int32_t from = h.UndoPos;
  int32_t pos = from;
  Replay r;
  try {
    while (const clsSegment* rec = next(pos)) {
      if (is(*rec, take_out)) {
        r.remove(*rec);
      } else if (is(*rec, put_back) && !r.restore(*rec)) {
        h.UndoPos = from;
        return false;
      }
    }
  } catch (...) {
    h.UndoPos = pos;
    r.commit();
    throw;
  }
  // Paths come back only at the size they were placed for: asked, or told
  // and the step left undone, before anything is written.
  if (!may_bring_back(r.returning(), command)) {
    h.UndoPos = from;
    return false;
  }
  h.UndoPos = pos;
  r.commit();
  return true;
}

bool replay_undo() {
  const auto& h = Utilities::undo_history();
  const clsSegment* const buffer = h.UndoBuffer.data();
  bool reached_start = false;
  // Newest first, down to the start record of the action (included).
  return replay_step("Undo", 'A', 'D', [&](int32_t& pos) -> const clsSegment* {
    if (reached_start || pos < 1) return nullptr;
    const clsSegment* rec = &buffer[--pos];
    reached_start = rec->StartOfSegment;
    return rec;
  });
}

bool replay_redo() {
  const auto& h = Utilities::undo_history();
  const clsSegment* const buffer = h.UndoBuffer.data();
  const int32_t from = h.UndoPos;
  const int32_t top = static_cast<int32_t>(std::min<int64_t>(h.UndoTop, static_cast<int64_t>(h.UndoBuffer.size())));
  // Oldest first, up to the start record of the next action (not included;
  // none past the buffer).
  return replay_step("Redo", 'D', 'A', [&](int32_t& pos) -> const clsSegment* {
    if (pos >= top || (pos != from && buffer[pos].StartOfSegment)) return nullptr;
    return &buffer[pos++];
  });
}

}  // namespace document
