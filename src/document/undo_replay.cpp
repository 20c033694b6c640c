#include "document/undo_replay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "model/aperture.h"
#include "model/chains.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace document {

namespace {

inline bool coincide(float a, float b, float aperture) { return std::fabs(a - b) <= aperture; }

inline bool entity_match(int32_t type, float x0, float y0, float x1, float y1, float xc, float yc,
                         const clsSegment& rec, float aperture) {
  if (static_cast<float>(type) != rec.SegType) return false;
  if (!coincide(x0, rec.x0, aperture) || !coincide(y0, rec.y0, aperture) || !coincide(x1, rec.x1, aperture) ||
      !coincide(y1, rec.y1, aperture))
    return false;
  if (type == model::SEG_LINE || type == model::SEG_RECT) return true;
  // Equal values round alike: only unequal ones need rounding.
  return (xc == rec.CenterX || Tesk37_X::RoundTo(xc, 4) == Tesk37_X::RoundTo(rec.CenterX, 4)) &&
         (yc == rec.CenterY || Tesk37_X::RoundTo(yc, 4) == Tesk37_X::RoundTo(rec.CenterY, 4));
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

// Start points by cell: the cells of a grid some times the aperture wide,
// each cell with its rows in a list, highest id first, found through an
// open hash.  A slot holds only a list's head and a tag of its cell, eight
// bytes, so that a search for a cell that holds nothing (the usual case)
// reads one slot or two of a small table.  Two cells with the same slot
// and tag share one list, which only adds rows for the search to reject.  A row whose start point is not finite is left out:
// with a finite aperture it coincides with nothing.
class StartCells {
 public:
  // Empties the index for a grid of cells `cell` wide, with room for about
  // `rows` rows before it grows.  The slots of earlier replays are kept
  // and only marked free, so a small replay in a large drawing costs
  // nothing to start.
  void reset(double cell, size_t rows) {
    inv_ = 1 / cell;
    size_t capacity = 1024;
    while (capacity < 2 * rows) capacity *= 2;
    if (slots_.size() < capacity) {
      slots_.assign(capacity, Slot{});
      era_ = 1;
    } else if (++era_ == kEras) {
      std::fill(slots_.begin(), slots_.end(), Slot{});
      era_ = 1;
    }
    used_ = 0;
    next_.clear(), prev_.clear(), hash_.clear();
  }

  // Adds row `id`, higher than every id added before.
  void add(int32_t id, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const size_t i = static_cast<size_t>(id);
    if (next_.size() <= i) {
      const size_t size = std::max<size_t>({i + 1, next_.size() * 2, 64});
      next_.resize(size), prev_.resize(size, kAbsent), hash_.resize(size);
    }
    if (2 * (used_ + 1) > slots_.size()) grow();
    const uint64_t h = hash(cell_of(x), cell_of(y));
    Slot& s = slot_for(h);
    hash_[i] = h;
    next_[i] = s.head;
    prev_[i] = -1;
    if (s.head >= 0) prev_[static_cast<size_t>(s.head)] = id;
    s.head = id;
  }

  // Takes row `id` out (nothing when it was left out).
  void erase(int32_t id) {
    const size_t i = static_cast<size_t>(id);
    if (i >= prev_.size() || prev_[i] == kAbsent) return;
    const int32_t before = prev_[i], after = next_[i];
    if (before >= 0)
      next_[static_cast<size_t>(before)] = after;
    else
      const_cast<Slot*>(find(hash_[i]))->head = after;
    if (after >= 0) prev_[static_cast<size_t>(after)] = before;
    prev_[i] = kAbsent;
  }

  // The highest row whose start point may lie within `reach` of (x, y)
  // (in each coordinate) and that `match` takes; -1 when none.
  template <class Match>
  int32_t highest(float x, float y, double reach, const Match& match) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;
    // Widened by what the sums below may round away, so no cell a
    // coinciding point lies in is missed.
    const double rx = reach + std::fabs(x) * 0x1p-50, ry = reach + std::fabs(y) * 0x1p-50;
    const int64_t cx0 = cell_of(x - rx), cx1 = cell_of(x + rx);
    const int64_t cy0 = cell_of(y - ry), cy1 = cell_of(y + ry);
    int32_t best = -1;
    for (int64_t cx = cx0; cx <= cx1; ++cx) {
      for (int64_t cy = cy0; cy <= cy1; ++cy) {
        const Slot* s = find(hash(cx, cy));
        if (!s) continue;
        // Each list runs from its highest row down: the first taken is the
        // cell's best, and rows below the best so far need no look.
        for (int32_t id = s->head; id > best; id = next_[static_cast<size_t>(id)])
          if (match(id)) {
            best = id;
            break;
          }
      }
    }
    return best;
  }

 private:
  struct Slot {
    uint32_t mark = 0;  // the era (low byte) and the cell's tag; another era: a free slot
    int32_t head = -1;  // -1: a cell whose rows have all gone
  };
  static constexpr uint32_t kEras = 256;
  static constexpr int32_t kAbsent = -2;  // in prev_: a row not in the index

  int64_t cell_of(double v) const {
    // Clamped, which keeps the order of cells: far points share the
    // outermost cells.  The bound, below 2^50, also keeps a search's reach
    // (widened by 2^-50 of the coordinate) within three cells a side.
    const double q = std::clamp(v * inv_, -1e15, 1e15);
    const auto i = static_cast<int64_t>(q);
    return i - (static_cast<double>(i) > q);  // the floor
  }
  // The cells of a drawing lie in regular rows and columns: the cell is
  // mixed well before the bits of the slot and the tag are taken.
  static uint64_t hash(int64_t cx, int64_t cy) {
    uint64_t k = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
  }
  uint32_t mark(uint64_t h) const { return static_cast<uint32_t>(h >> 32) << 8 | era_; }
  const Slot* find(uint64_t h) const {
    const size_t mask = slots_.size() - 1;
    const uint32_t m = mark(h);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if ((s.mark & 0xff) != era_) return nullptr;
      if (s.mark == m) return &s;
    }
  }
  Slot& slot_for(uint64_t h) {
    const size_t mask = slots_.size() - 1;
    const uint32_t m = mark(h);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if ((s.mark & 0xff) != era_) {
        ++used_;
        s = Slot{m, -1};
        return s;
      }
      if (s.mark == m) return s;
    }
  }
  void grow() {
    // The rows are linked again into a table twice the size; the old
    // slots go to the spare, whose memory is kept for the next growth.
    spare_.assign(slots_.size() * 2, Slot{});
    spare_.swap(slots_);
    era_ = 1;
    used_ = 0;
    for (size_t i = 0; i < prev_.size(); ++i) {
      if (prev_[i] == kAbsent) continue;
      // Lowest first, so every list again runs from its highest row down.
      Slot& s = slot_for(hash_[i]);
      next_[i] = s.head;
      prev_[i] = -1;
      if (s.head >= 0) prev_[static_cast<size_t>(s.head)] = static_cast<int32_t>(i);
      s.head = static_cast<int32_t>(i);
    }
  }

  double inv_ = 1;
  std::vector<Slot> slots_, spare_;
  uint32_t era_ = 0;
  size_t used_ = 0;
  std::vector<int32_t> next_, prev_;  // by row id; prev_ -1 at the head of a list
  std::vector<uint64_t> hash_;        // the hash of each row's cell
};

// Drawing rows kept aside, one array per column as in the table.
struct SegRows {
  std::vector<int32_t> type;
  std::vector<int16_t> attr;
  std::vector<float> x0, y0, x1, y1, xc, yc;

  size_t size() const { return type.size(); }
  bool empty() const { return type.empty(); }
  void clear() { type.clear(), attr.clear(), x0.clear(), y0.clear(), x1.clear(), y1.clear(), xc.clear(), yc.clear(); }
  void reserve(size_t n) {
    type.reserve(n), attr.reserve(n), x0.reserve(n), y0.reserve(n), x1.reserve(n), y1.reserve(n), xc.reserve(n),
        yc.reserve(n);
  }
  void push_back(int32_t t, int16_t a, const clsSegment& r) {
    type.push_back(t), attr.push_back(a);
    x0.push_back(r.x0), y0.push_back(r.y0), x1.push_back(r.x1), y1.push_back(r.y1);
    xc.push_back(r.CenterX), yc.push_back(r.CenterY);
  }
};

// One path row.
struct PathRow {
  int16_t type;
  int32_t attr;
  float x0, y0, x1, y1, xc, yc, z, feed;
  int16_t visible;
};

PathRow path_row(const model::Tables& t, int i) {
  return {t.pstype[i], t.psattr[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i],
          t.psxc[i],   t.psyc[i],   t.psz[i],  t.psfeed[i], t.psvisible[i]};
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

// The drawing during a step.  The table stays as it is: a row taken out
// is only marked, a row put back is kept aside.  Rows are named by id:
// 1..n for the table's rows, n + 1 + k for the k-th row put back; ids rise
// with the row order, so the highest id is the highest row.
class DrawingReplay {
 public:
  void reset() {
    t_ = &model::tables();
    aperture_ = model::aperture();
    indexable_ = std::isfinite(aperture_) && aperture_ >= 0;
    // A point coincides within the aperture plus what comparing in single
    // precision may round; the cells are wide enough that a search mostly
    // looks into one.
    reach_ = static_cast<double>(aperture_) * (1 + 0x1p-20);
    cell_ = aperture_ > 0 ? 32.0 * aperture_ : 0.0032;
    n_ = count_ = top_ = t_->segcount;
    first_gone_ = 0;
    removed_ = false;
    gone_.assign(static_cast<size_t>(n_) + 1, 0);
    added_.clear();
    added_.reserve(static_cast<size_t>(n_));
    added_gone_.clear();
    added_gone_count_ = 0;
    table_indexed_ = false;
    scanned_ = 0;
    if (indexable_) added_cells_.reset(cell_, static_cast<size_t>(n_));
  }

  void remove(const clsSegment& rec) {
    const int id = find(rec);
    if (id < 0) return;
    if (id <= n_) {
      gone_[static_cast<size_t>(id)] = 1;
      if (first_gone_ == 0 || id < first_gone_) first_gone_ = id;
      if (table_indexed_) table_cells_.erase(id);
    } else {
      const size_t k = static_cast<size_t>(id - n_ - 1);
      added_gone_[k] = 1;
      ++added_gone_count_;
      if (indexable_) added_cells_.erase(static_cast<int32_t>(k));
    }
    --count_;
    removed_ = true;
  }

  bool restore(const clsSegment& rec) {
    // The growth tells the user when the drawing is full.
    if (count_ + 1 > model::kMaxRows && !Tesk37_A::grow_seg_arrays(count_ + 1)) return false;
    const int32_t type = whole32(rec.SegType);
    const int16_t attr = whole16(rec.SegAttr);
    added_.push_back(type, attr, rec);
    added_gone_.push_back(0);
    if (indexable_) added_cells_.add(static_cast<int32_t>(added_.size() - 1), rec.x0, rec.y0);
    ++count_;
    return true;
  }

  // The table compacted over the rows taken out, from the lowest, with
  // the rows put back after them in the order they came; each column in
  // one pass.
  void commit() {
    if (!removed_ && added_.empty()) return;
    model::Tables& w = model::tables();
    if (!Tesk37_A::grow_seg_arrays(count_)) throw std::logic_error("the drawing has no room for what it held");
    int row = n_;
    if (first_gone_ > 0) {
      kept_.clear();
      for (int r = first_gone_ + 1; r <= n_; ++r)
        if (!gone_[static_cast<size_t>(r)]) kept_.push_back(r);
      auto compact = [&](auto& column) {
        auto to = column.begin() + first_gone_;
        for (const int32_t r : kept_) *to++ = column[static_cast<size_t>(r)];
      };
      compact(w.x0), compact(w.y0), compact(w.x1), compact(w.y1), compact(w.xc), compact(w.yc), compact(w.sgtype),
          compact(w.sgattr);
      row = first_gone_ - 1 + static_cast<int>(kept_.size());
    }
    if (added_gone_count_ == 0) {
      auto append = [&](const auto& from, auto& column) { std::copy(from.begin(), from.end(), column.begin() + row + 1); };
      append(added_.x0, w.x0), append(added_.y0, w.y0), append(added_.x1, w.x1), append(added_.y1, w.y1);
      append(added_.xc, w.xc), append(added_.yc, w.yc), append(added_.type, w.sgtype), append(added_.attr, w.sgattr);
      row += static_cast<int>(added_.size());
    } else {
      kept_.clear();
      for (size_t k = 0; k < added_.size(); ++k)
        if (!added_gone_[k]) kept_.push_back(static_cast<int32_t>(k));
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
  bool matches_table_row(int r, const clsSegment& rec) const {
    const model::Tables& w = *t_;
    return entity_match(w.sgtype[r], w.x0[r], w.y0[r], w.x1[r], w.y1[r], w.xc[r], w.yc[r], rec, aperture_);
  }
  bool matches_added(size_t k, const clsSegment& rec) const {
    const SegRows& a = added_;
    return entity_match(a.type[k], a.x0[k], a.y0[k], a.x1[k], a.y1[k], a.xc[k], a.yc[k], rec, aperture_);
  }

  // The id of the highest live row matching rec; -1 when none.  The rows
  // put back lie above every table row, so they are searched first.
  int find(const clsSegment& rec) {
    // A negative or undefined aperture lets no point coincide.
    if (!(aperture_ >= 0)) return -1;
    if (!added_.empty()) {
      if (indexable_) {
        const int32_t k = added_cells_.highest(rec.x0, rec.y0, reach_, [&](int32_t id) {
          return matches_added(static_cast<size_t>(id), rec);
        });
        if (k >= 0) return n_ + 1 + k;
      } else {
        for (size_t k = added_.size(); k-- > 0;)
          if (!added_gone_[k] && matches_added(k, rec)) return n_ + 1 + static_cast<int>(k);
      }
    }
    if (indexable_ && !table_indexed_ && scanned_ > n_ + kScanAllowance) index_table();
    if (table_indexed_)
      return table_cells_.highest(rec.x0, rec.y0, reach_, [&](int32_t r) { return matches_table_row(r, rec); });
    // From the highest live table row down: a step usually takes out the
    // rows from the top, so the scan mostly stops at its first row.
    while (top_ >= 1 && gone_[static_cast<size_t>(top_)]) --top_;
    for (int r = top_; r >= 1; --r) {
      if (gone_[static_cast<size_t>(r)]) continue;
      ++scanned_;
      if (matches_table_row(r, rec)) return r;
    }
    return -1;
  }

  void index_table() {
    table_cells_.reset(cell_, static_cast<size_t>(n_));
    for (int r = 1; r <= n_; ++r)
      if (!gone_[static_cast<size_t>(r)]) table_cells_.add(r, t_->x0[r], t_->y0[r]);
    table_indexed_ = true;
  }

  const model::Tables* t_ = nullptr;
  float aperture_ = 0;
  bool indexable_ = false;  // a finite aperture: the index finds what the scans find
  double reach_ = 0, cell_ = 0;
  int n_ = 0;           // the table's rows
  int count_ = 0;       // live rows now
  int top_ = 0;         // no table row above this one is live
  int first_gone_ = 0;  // the lowest table row taken out (0: none)
  bool removed_ = false;
  std::vector<uint8_t> gone_;  // by table row
  SegRows added_;
  std::vector<uint8_t> added_gone_;
  size_t added_gone_count_ = 0;
  std::vector<int32_t> kept_;  // commit's rows that stay
  StartCells added_cells_, table_cells_;
  bool table_indexed_ = false;
  int64_t scanned_ = 0;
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
    left_.push_back({type, attr, rec.x0, rec.y0, rec.x1, rec.y1, rec.CenterX, rec.CenterY, rec.ZDepth, rec.FeedRate, -1});
    changed_ = inserted_ = true;
    return true;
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

  float aperture_ = 0;
  int base_ = 0;
  std::vector<PathRow> left_, right_;
  bool changed_ = false, inserted_ = false;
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

 private:
  static inline bool running = false;
  DrawingReplay* drawing_;
  PathReplay* paths_;
};

// The change a record holds ("A" or "D", exactly; a cleared record holds "").
inline bool is(const clsSegment& r, char change) { return r.AddOrDelete.size() == 1 && r.AddOrDelete[0] == change; }

// One step: records in the order `next` gives them (nullptr after the
// last), each taken out when it holds `out` and put back when it holds the
// other change.
template <class Next>
bool replay(char out, char back, const Next& next) {
  auto& h = Utilities::undo_history();
  const int32_t from = h.UndoPos;
  Replay r;
  try {
    while (const clsSegment* rec = next()) {
      if (is(*rec, out)) {
        r.remove(*rec);
      } else if (is(*rec, back) && !r.restore(*rec)) {
        h.UndoPos = from;
        return false;
      }
    }
  } catch (...) {
    r.commit();
    throw;
  }
  r.commit();
  return true;
}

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

bool replay_undo() {
  auto& h = Utilities::undo_history();
  const auto& buffer = h.UndoBuffer;
  bool started = false;
  // Newest first, down to the start record of the action (included).
  auto next = [&]() -> const clsSegment* {
    if (started || h.UndoPos < 1) return nullptr;
    const clsSegment& rec = buffer[static_cast<size_t>(--h.UndoPos)];
    started = rec.StartOfSegment;
    return &rec;
  };
  return replay('A', 'D', next);
}

bool replay_redo() {
  auto& h = Utilities::undo_history();
  const auto& buffer = h.UndoBuffer;
  bool first = true;
  // Oldest first, up to the start record of the next action (not
  // included; none past the buffer).
  auto next = [&]() -> const clsSegment* {
    if (h.UndoTop <= h.UndoPos) return nullptr;
    const auto at = static_cast<size_t>(h.UndoPos);
    if (!first && at < buffer.size() && buffer[at].StartOfSegment) return nullptr;
    first = false;
    ++h.UndoPos;
    return &buffer[at];
  };
  return replay('D', 'A', next);
}

}  // namespace document
