#include "document/dxf_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "document/drawing_reactions.h"
#include "document/file_state.h"
#include "document/undo.h"
#include "model/extents.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/substring_index.h"
#include "support/ui.h"

namespace fs = std::filesystem;

namespace document {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A failure of one entity: the user decides whether the import goes on.
struct EntityError : support::VbError {
  explicit EntityError(const std::string& description)
      : support::VbError(support::vberr::InvalidProcedureCall, "frmDXF", description) {}
};

// One drawing row as the file gives it, before it is rounded to the
// table's single precision.
struct FileRow {
  int32_t sgtype = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;

  // The row as the table holds it, moved by (-dx, -dy) first: a part far
  // from the origin keeps its shape when it is moved while its
  // coordinates still have all their digits.  Every field moves, the
  // unused centre of a line too, as a move of the drawing moves it.
  DxfRow stored(double dx = 0, double dy = 0) const {
    return {sgtype,           static_cast<float>(x0 - dx), static_cast<float>(y0 - dy), static_cast<float>(x1 - dx),
            static_cast<float>(y1 - dy), static_cast<float>(xc - dx), static_cast<float>(yc - dy)};
  }
};

// The row of a polyline segment, in the file's precision.
FileRow segment_row(double x0, double y0, double x1, double y1, double bulge) {
  const double dx = x1 - x0, dy = y1 - y0;
  if (bulge == 0 || (dx == 0 && dy == 0)) return {model::SEG_LINE, x0, y0, x1, y1, 0, 0};
  // The centre lies on the chord's perpendicular bisector, (1 - b^2) / (4b)
  // chord lengths to the left of the chord (to the right for a negative b):
  // b = 1 is a half circle about the chord's midpoint.
  const double f = (1 - bulge * bulge) / (4 * bulge);
  const double cx = (x0 + x1) / 2 - f * dy;
  const double cy = (y0 + y1) / 2 + f * dx;
  return {bulge > 0 ? model::SEG_CCW_ARC : model::SEG_CW_ARC, x0, y0, x1, y1, cx, cy};
}

// "LINE entity at line 18" (the line that names its type, when it came
// from a file), so that the user can find it.
std::string named(const platform::DxfEntity& e) {
  return e.EntityType + " entity" + (e.line > 0 ? " at line " + std::to_string(e.line) : "");
}

// Whether a drawing holds the row moved by (-dx, -dy), in the fields its
// type keeps (a line has no centre).
bool row_holds(const FileRow& r, double dx = 0, double dy = 0) {
  const DxfRow s = r.stored(dx, dy);
  auto holds = [](float v) { return support::drawing_holds(v); };
  return holds(s.x0) && holds(s.y0) && holds(s.x1) && holds(s.y1) &&
         (s.sgtype == model::SEG_LINE || (holds(s.xc) && holds(s.yc)));
}

// The types an import did not convert, each once, in the order they came:
// a text contained in the list already ("TEXT" after "MTEXT") is not
// listed again.  Each is looked for in time of its own length, so a file of
// many kinds of entity is listed in time of its size.
class Unconverted {
 public:
  void add(const std::string& text) {
    if (listed_.contains(text)) return;
    entries_.push_back(text);
    // The list as the box writes it, each entry closed by CR LF.
    listed_.append(text);
    listed_.append(kCrLf);
  }
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
  support::SubstringIndex listed_;
};

// Where the chain of entities stands.
struct Chain {
  // Where the last LINE, ARC or CIRCLE ended, or the last POINT (0, 0 at
  // the start), as stored; a LINE that ends there is turned to start there.
  float lastx = 0, lasty = 0;
  bool have_point = false;
  double pointx = 0, pointy = 0;
};

// What one import carries from entity to entity.
struct Conversion {
  Chain chain;
  Unconverted unconverted;
  // The rows of the entity in hand, kept once it converted in full.
  std::vector<FileRow> rows;
};

float single(double v) { return static_cast<float>(v); }

// Why an entity is no part of the outline ("" when it may be): it lies on
// a layout, it is a mesh (drawn as zig-zags of lines), or it lies in
// another plane than the drawing's (its coordinates are that plane's).
std::string not_outline(const platform::DxfEntity& e, const std::string& type) {
  if (e.g67 == 1) return "paper space";
  if (type == "POLYLINE" && (e.g70 & 16) != 0) return "polygon mesh";
  if (type == "POLYLINE" && (e.g70 & 64) != 0) return "polyface mesh";
  // A 3D polyline's vertices are the world's coordinates; every other of
  // these lies in the plane its extrusion direction gives.
  const bool planar = type == "ARC" || type == "CIRCLE" || type == "LWPOLYLINE" ||
                      (type == "POLYLINE" && (e.g70 & 8) == 0);
  if (planar && platform::extrusion_sense(e.g210, e.g220, e.g230) == 0) return "not in the XY plane";
  return "";
}

// What the import has to tell of the file besides the types it did not
// convert: lines cut, vertex counts that disagree.  Each note with the line
// it is about, so that they are told in file order.
using Notes = std::vector<std::pair<long, std::string>>;

std::string counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "TEXT at line 1796: " (nothing for a line outside the entities).
std::string entity_at(const platform::DxfEntity* e) {
  return e ? e->EntityType + " at line " + std::to_string(e->line) + ": the " : "The ";
}

void note_cut(Notes& notes, const platform::DxfEntity* e, const platform::DxfCutValue& c) {
  const std::string what = c.code_line ? "group code" : "value of group " + std::to_string(c.code);
  notes.emplace_back(c.line, entity_at(e) + what + " on line " + std::to_string(c.line) + " has " +
                                 counted(c.length, "character", "characters") + "; only its first " +
                                 std::to_string(platform::kDxfLongestLine) + " were read");
}

// An LWPOLYLINE whose count (group 90) is missing or is not the number of
// vertices it gives: it was imported with every vertex it gives.
void note_count(Notes& notes, const platform::DxfEntity& e) {
  const size_t n = e.Vertexes.size();
  const std::string at = e.EntityType + " at line " + std::to_string(e.line) + ": ";
  if (e.count == platform::DxfCount::Missing)
    notes.emplace_back(e.line, at + "it has no vertex count (group 90); " +
                                   (n == 1 ? std::string("its 1 vertex was") : "all " + std::to_string(n) +
                                                                                   " of its vertices were") +
                                   " imported");
  else if (e.count == platform::DxfCount::Given && (e.g90 < 0 || static_cast<size_t>(e.g90) != n))
    notes.emplace_back(e.line, at + "its vertex count (group 90) is " +
                                   (e.g90_text.empty() ? std::to_string(e.g90) : e.g90_text) + ", but it has " +
                                   counted(n, "vertex", "vertices") + "; every vertex was imported");
}

// Converts one entity into conv.rows.  An entity that cannot be converted
// throws before anything of conv changed: with auto_align, one whose
// values no single holds (the alignment, worked in the file's precision,
// decides about the drawing's range later); else one the drawing's range
// does not hold.
void convert(const platform::DxfEntity& e, bool connect_points, bool auto_align, Conversion& conv, Notes& notes) {
  const std::string type = upper(e.EntityType);
  conv.rows.clear();
  const Chain before = conv.chain;
  Chain& chain = conv.chain;
  if (const std::string why = not_outline(e, type); !why.empty()) {
    conv.unconverted.add(e.EntityType + " (" + why + ")");
    return;
  }
  const bool known = type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "POINT" ||
                     type == "POLYLINE" || type == "LWPOLYLINE";
  if (known && !e.complete) throw EntityError("the " + named(e) + " has values that could not be read");
  if (type == "LINE") {
    // The rows hold Singles, so "ends there" is exact in single precision.
    const bool turned = single(e.x1) == chain.lastx && single(e.y1) == chain.lasty;
    const FileRow line = turned ? FileRow{model::SEG_LINE, e.x1, e.y1, e.x0, e.y0, 0, 0}
                                : FileRow{model::SEG_LINE, e.x0, e.y0, e.x1, e.y1, 0, 0};
    conv.rows.push_back(line);
    chain.lastx = single(line.x1);
    chain.lasty = single(line.y1);
  } else if (type == "ARC") {
    const double a0 = e.g50 / 57.29578, a1 = e.g51 / 57.29578;
    const FileRow arc{model::SEG_CCW_ARC,
                      e.x0 + e.g40 * std::cos(a0),
                      e.y0 + e.g40 * std::sin(a0),
                      e.x0 + e.g40 * std::cos(a1),
                      e.y0 + e.g40 * std::sin(a1),
                      e.x0,
                      e.y0};
    conv.rows.push_back(arc);
    chain.lastx = single(arc.x1);
    chain.lasty = single(arc.y1);
  } else if (type == "CIRCLE") {
    const double sx = e.x0 + e.g40, sy = e.y0;
    conv.rows.push_back({model::SEG_CW_ARC, sx, sy, sx, sy, e.x0, e.y0});
    chain.lastx = single(sx);
    chain.lasty = single(sy);
  } else if (type == "POINT") {
    if (chain.have_point && connect_points)
      conv.rows.push_back({model::SEG_LINE, chain.pointx, chain.pointy, e.x0, e.y0, 0, 0});
    chain.have_point = true;
    chain.pointx = e.x0;
    chain.pointy = e.y0;
    chain.lastx = single(e.x0);
    chain.lasty = single(e.y0);
  } else if (type == "POLYLINE" || type == "LWPOLYLINE") {
    // One row per pair of vertices; the bulge of a pair's first vertex
    // makes it an arc.  A polyline leaves the last end point alone.
    const auto& v = e.Vertexes;
    for (size_t k = 1; k < v.size(); ++k)
      conv.rows.push_back(segment_row(v[k - 1].x0, v[k - 1].y0, v[k].x0, v[k].y0, v[k - 1].bulge));
    // A closed polyline gets its closing segment, unless its last vertex
    // already repeats the first.
    if ((e.g70 & 1) != 0 && v.size() >= 2 &&
        (single(v.back().x0) != single(v.front().x0) || single(v.back().y0) != single(v.front().y0)))
      conv.rows.push_back(segment_row(v.back().x0, v.back().y0, v.front().x0, v.front().y0, v.back().bulge));
  } else {
    conv.unconverted.add(e.EntityType);
  }
  // The table holds singles: a coordinate beyond their range would become
  // infinite (and no move to the origin brings it back).
  constexpr double kMax = std::numeric_limits<float>::max();
  auto single_holds = [&](const FileRow& r) {
    for (double v : {r.x0, r.y0, r.x1, r.y1, r.xc, r.yc})
      if (!(std::fabs(v) <= kMax)) return false;
    return true;
  };
  for (const FileRow& r : conv.rows)
    if (!single_holds(r) || (!auto_align && !row_holds(r))) {
      chain = before;
      conv.rows.clear();
      throw EntityError("the " + named(e) + " lies beyond the largest coordinate a drawing can hold");
    }
  // The curve is imported through its fit vertices; the frame around it not.
  if (e.frame_points > 0) conv.unconverted.add(e.EntityType + " (spline frame points)");
  if (type == "LWPOLYLINE") note_count(notes, e);
}

// Writes the rows after the live ones (the arrays hold them).
void store_rows(int first, const std::vector<FileRow>& rows, double dx, double dy) {
  for (size_t k = 0; k < rows.size(); ++k) store_dxf_row(first + static_cast<int>(k), rows[k].stored(dx, dy));
}

// The question after an entity that cannot come in, saying why: true
// (Yes) goes on without it, false (No) stops reading.
bool go_on_without(const std::string& why) {
  return support::msg_box("Error Importing DXF File:  " + why + kCrLf + kCrLf +
                              "Would you like to continue importing this file?",
                          support::MsgButtons::YesNo, support::MsgIcon::Question) == support::MsgResult::Yes;
}

// The rows of one entity among the import's rows, in file order.
struct Span {
  size_t entity = 0;
  size_t first = 0, count = 0;
};

// The rows stored after the live ones relative to (px, py) for the
// drawing's extents routines, which read live rows only: the drawing's
// count names them while this lives, and is put back after.
class StagedRows {
 public:
  StagedRows(int first, const std::vector<FileRow>& rows, double px, double py) : count_(model::tables().segcount) {
    store_rows(first, rows, px, py);
    model::tables().segcount = static_cast<int16_t>(first + static_cast<int>(rows.size()) - 1);
  }
  ~StagedRows() { model::tables().segcount = count_; }
  StagedRows(const StagedRows&) = delete;
  StagedRows& operator=(const StagedRows&) = delete;

 private:
  int16_t count_;
};

// A point of the part: the lowest end point coordinates of its rows.
std::pair<double, double> part_point(const std::vector<FileRow>& rows) {
  double px = rows.front().x0, py = rows.front().y0;
  for (const FileRow& r : rows) px = std::min({px, r.x0, r.x1}), py = std::min({py, r.y0, r.y1});
  return {px, py};
}

struct Shift {
  double dx = 0, dy = 0;
};

// Auto-Align: the shift that puts the lower-left corner of the rows' box
// on the origin, worked in the file's precision.  The box is taken by the
// drawing's own extents routine on the rows stored relative to a point of
// the part, where single precision is ample, and that point is added back.
// Nothing (rows stored as given) when the box has no area.
std::optional<Shift> align_shift(int first, const std::vector<FileRow>& rows) {
  if (rows.empty()) return std::nullopt;
  const auto [px, py] = part_point(rows);
  const StagedRows staged(first, rows, px, py);
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  if (!Utilities::GetSegmentRangeExtents(first, model::tables().segcount, xmin, ymin, xmax, ymax)) return std::nullopt;
  return Shift{px + xmin, py + ymin};
}

// An entity's extent: [x0, x1] across, [y0, y1] up.
struct Box {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Each entity's box: the boxes of its rows, as the extents routine takes
// them, and the centres of its arcs.
std::vector<Box> entity_boxes(int first, const std::vector<FileRow>& rows, const std::vector<Span>& spans) {
  const auto [px, py] = part_point(rows);
  const StagedRows staged(first, rows, px, py);
  std::vector<Box> boxes;
  boxes.reserve(spans.size());
  for (const Span& s : spans) {
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (size_t k = s.first; k < s.first + s.count; ++k) {
      float bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
      Utilities::EntityExtents(static_cast<int16_t>(first + static_cast<int>(k)), bx0, bx1, by0, by1);
      x0 = std::min({x0, px + bx0}), x1 = std::max({x1, px + bx1});
      y0 = std::min({y0, py + by0}), y1 = std::max({y1, py + by1});
      if (rows[k].sgtype != model::SEG_LINE)
        x0 = std::min(x0, rows[k].xc), x1 = std::max(x1, rows[k].xc), y0 = std::min(y0, rows[k].yc),
        y1 = std::max(y1, rows[k].yc);
    }
    boxes.push_back({x0, x1, y0, y1});
  }
  return boxes;
}

// Counts over the places 0 to n - 1: a number added over a run of them,
// the most any place holds and the first place that holds it.
class MostCounted {
 public:
  explicit MostCounted(size_t n) : n_(n), most_(4 * n, 0), added_(4 * n, 0) {}
  void add(size_t from, size_t to, int v) { add(1, 0, n_ - 1, from, to, v); }
  int most() const { return most_[1]; }
  size_t first_most() const {
    size_t node = 1, l = 0, r = n_ - 1;
    while (l < r) {
      const size_t m = (l + r) / 2;
      if (most_[2 * node] == most_[node] - added_[node])
        node = 2 * node, r = m;
      else
        node = 2 * node + 1, l = m + 1;
    }
    return l;
  }

 private:
  // most_[node]: the most of the node's places, counting what was added
  // over all of them (added_[node]), not what was added above it.
  void add(size_t node, size_t l, size_t r, size_t from, size_t to, int v) {
    if (to < l || r < from) return;
    if (from <= l && r <= to) {
      most_[node] += v;
      added_[node] += v;
      return;
    }
    const size_t m = (l + r) / 2;
    add(2 * node, l, m, from, to, v);
    add(2 * node + 1, m + 1, r, from, to, v);
    most_[node] = std::max(most_[2 * node], most_[2 * node + 1]) + added_[node];
  }

  size_t n_;
  std::vector<int> most_, added_;
};

// Of the boxes marked in `in`, those that the square window [a, a + width]
// x [b, b + width] holding the most of them holds (of several such, the
// lowest a, then the lowest b).  A box is held where a lies in
// [x1 - width, x0] and b in [y1 - width, y0]: the window sought is the
// point that most of these rectangles of places cover, across and up at
// once.  It lies on a rectangle's lowest a and lowest b: one sweep up the
// a's opens and closes the rectangles, counting at each lowest b the
// rectangles open over it, in n log n.
std::vector<bool> most_in_one_window(const std::vector<Box>& boxes, const std::vector<bool>& in, double width) {
  struct Place {
    double a0, a1, b0, b1;
  };
  std::vector<Place> places(boxes.size());
  std::vector<size_t> open;  // the boxes a window can hold
  std::vector<double> lowest_b;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const Box& x = boxes[k];
    places[k] = {x.x1 - width, x.x0, x.y1 - width, x.y0};
    if (in[k] && places[k].a0 <= places[k].a1 && places[k].b0 <= places[k].b1)
      open.push_back(k), lowest_b.push_back(places[k].b0);
  }
  std::vector<bool> held(boxes.size(), false);
  if (open.empty()) return held;
  std::sort(lowest_b.begin(), lowest_b.end());
  lowest_b.erase(std::unique(lowest_b.begin(), lowest_b.end()), lowest_b.end());
  // The places at the lowest b's a rectangle covers, first and last.
  auto covered = [&](const Place& p) {
    const auto first = std::lower_bound(lowest_b.begin(), lowest_b.end(), p.b0);
    const auto last = std::upper_bound(lowest_b.begin(), lowest_b.end(), p.b1);
    return std::make_pair(static_cast<size_t>(first - lowest_b.begin()),
                          static_cast<size_t>(last - lowest_b.begin()) - 1);
  };
  // Rectangles open at their lowest a and close after their highest: at one
  // a, those that open come first, and the count is taken after them.
  struct Event {
    double a;
    bool closes;
    size_t box;
  };
  std::vector<Event> events;
  events.reserve(2 * open.size());
  for (size_t k : open) events.push_back({places[k].a0, false, k}), events.push_back({places[k].a1, true, k});
  std::sort(events.begin(), events.end(),
            [](const Event& l, const Event& r) { return l.a < r.a || (l.a == r.a && !l.closes && r.closes); });
  MostCounted count(lowest_b.size());
  int best = 0;
  double best_a = 0, best_b = 0;
  for (size_t e = 0; e < events.size(); ++e) {
    const auto [from, to] = covered(places[events[e].box]);
    count.add(from, to, events[e].closes ? -1 : 1);
    const bool last_open = !events[e].closes && (e + 1 == events.size() || events[e + 1].closes ||
                                                 events[e + 1].a != events[e].a);
    if (last_open && count.most() > best)
      best = count.most(), best_a = events[e].a, best_b = lowest_b[count.first_most()];
  }
  for (size_t k : open)
    held[k] = places[k].a0 <= best_a && best_a <= places[k].a1 && places[k].b0 <= best_b && best_b <= places[k].b1;
  return held;
}

// Auto-Align moves the imported rows so that their box starts at the
// origin, and there the drawing's range must hold them.  When it cannot
// hold them all (entities farther apart than the range, or too far from
// the origin for a box without area, which is not moved), the entities
// that one window of the range's size holds most of are kept and each of
// the others is asked about as a damaged entity (Yes drops it; No drops it
// and every entity after it), until what is left fits at its own shift,
// which is returned.  `keep` marks the spans that stay.
std::optional<Shift> fit_aligned(int first, const std::vector<platform::DxfEntity>& entities,
                                 const std::vector<FileRow>& rows, const std::vector<Span>& spans,
                                 std::vector<bool>& keep) {
  keep.assign(spans.size(), true);
  auto kept_rows = [&] {
    std::vector<FileRow> out;
    for (size_t s = 0; s < spans.size(); ++s)
      if (keep[s]) out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(spans[s].first),
                              rows.begin() + static_cast<std::ptrdiff_t>(spans[s].first + spans[s].count));
    return out;
  };
  auto not_held = [&](const std::optional<Shift>& shift) {
    const Shift at = shift.value_or(Shift{});
    std::vector<size_t> out;
    for (size_t s = 0; s < spans.size(); ++s) {
      if (!keep[s]) continue;
      for (size_t k = spans[s].first; k < spans[s].first + spans[s].count; ++k)
        if (!row_holds(rows[k], at.dx, at.dy)) {
          out.push_back(s);
          break;
        }
    }
    return out;
  };
  std::optional<Shift> shift = align_shift(first, rows);
  std::vector<size_t> ask = not_held(shift);
  if (ask.empty()) return shift;
  const std::vector<bool> held = most_in_one_window(entity_boxes(first, rows, spans), keep, support::kDrawingLimit);
  ask.clear();
  for (size_t s = 0; s < spans.size(); ++s)
    if (!held[s]) ask.push_back(s);
  for (;;) {
    for (size_t s : ask) {
      if (!keep[s]) continue;
      keep[s] = false;
      if (!go_on_without("the " + named(entities[spans[s].entity]) +
                         " lies beyond the largest coordinate a drawing can hold, even after Auto-Align")) {
        std::fill(keep.begin() + static_cast<std::ptrdiff_t>(s), keep.end(), false);
        break;
      }
    }
    shift = align_shift(first, kept_rows());
    ask = not_held(shift);
    if (ask.empty()) return shift;
  }
}

// At most this many entries of the lists in the import's box: the rest are
// counted there and all of them shown in its details.
constexpr size_t kListedInBox = 10;

// What the import tells after reading: the types it did not convert, then
// the notes, with at most `listed` entries of both lists together (types
// first), each list that is cut closed by how many more it has.
std::string conversion_report(const std::string& path, const std::vector<std::string>& types, const Notes& notes,
                              size_t listed) {
  auto more = [](size_t n) { return "... and " + std::to_string(n) + " more, listed under Show Details"; };
  const size_t types_shown = std::min(types.size(), listed);
  const size_t notes_shown = std::min(notes.size(), listed - types_shown);
  std::string report;
  if (!types.empty()) {
    report = "The following drawing entities were found in " + path +
             " but were not able to be converted.  The resulting .CNC file may not be complete." + kCrLf + kCrLf;
    for (size_t k = 0; k < types_shown; ++k) report += types[k] + kCrLf;
    if (types_shown < types.size()) report += more(types.size() - types_shown) + kCrLf;
    report += std::string(kCrLf) + "To insure that all drawing entities " +
              "are converted, convert your drawing to only lines and arcs before saving " + "it as a .DXF file.";
  }
  if (!notes.empty()) {
    if (!report.empty()) report += std::string(kCrLf) + kCrLf;
    report += "The following were found in " + path +
              " and read as noted.  Check the drawing before making a .CNC file." + kCrLf;
    for (size_t k = 0; k < notes_shown; ++k) report += kCrLf + notes[k].second;
    if (notes_shown < notes.size()) report += kCrLf + more(notes.size() - notes_shown);
  }
  return report;
}

}  // namespace

void store_dxf_row(int i, const DxfRow& r) {
  constexpr int16_t kPen = 8;
  Tesk37_A::set_seg(i, r.sgtype, kPen, r.x0, r.y0, r.x1, r.y1, r.xc, r.yc);
}

DxfRow polyline_segment(double x0, double y0, double x1, double y1, double bulge) {
  return segment_row(x0, y0, x1, y1, bulge).stored();
}

void DxfImportWindow::Form_Load() { folder_.clear(); }

bool DxfImportWindow::read(const std::string& path) {
  if (reader_.Read(path)) {
    fullpath_ = path;
    messagepath_ = path;
    return true;
  }
  // Nothing of a file that could not be read can be imported.
  support::msg_box(reader_.error(), support::MsgButtons::OK, support::MsgIcon::Exclamation, "Open DXF File");
  fullpath_.clear();
  return false;
}

namespace {

bool is_folder(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec);
}

// A folder as a full path with its closing separator (a program folder given
// relative to where the program was started names it all the same).
std::string full_folder(const std::string& dir) {
  std::error_code ec;
  std::string full = fs::absolute(dir, ec).string();
  if (ec) full = dir;
  if (!full.empty() && !is_separator(full.back())) full += '/';
  return full;
}

// Where the open dialog starts when no folder is remembered: the program's
// DXF folder, made when it is missing, or failing that the drawing folder.
std::string dxf_folder() {
  const std::string dxf = full_folder(file_state().programdir + "DXF/");
  std::error_code ec;
  fs::create_directories(dxf, ec);
  if (is_folder(dxf)) return dxf;
  return full_folder(file_state().drawingdir);
}

}  // namespace

void DxfImportWindow::OpenDXFFile() {
  if (!is_folder(folder_)) folder_ = dxf_folder();
  const std::string start = folder_;
  const std::string chosen = support::ui().open_file_dialog(start, "*.DXF", "Open DXF File");
  // Cancel: no file to import from this dialog (the reader keeps the
  // previous one for a window already shown).
  if (chosen.empty() || chosen.find('*') != std::string::npos) {
    fullpath_.clear();
    return;
  }
  if (!read(chosen)) return;
  std::string dir, name;
  Tesk37_X::SplitPath(chosen, dir, name);
  if (!dir.empty() && is_separator(dir.back())) folder_ = dir;
  if (!name.empty()) basename_ = name.size() >= 5 && name[name.size() - 4] == '.' ? name.substr(0, name.size() - 4) : name;
}

void DxfImportWindow::OpenDXFFile_From_DragDrop(const std::string& Path, const std::string& Name) {
  if (Name.size() < 4 || upper(Name.substr(Name.size() - 4)) != ".DXF") return;
  if (!read(Path + Name)) return;
  if (!Path.empty()) basename_ = Name.substr(0, Name.size() - 4);
}

bool import_dxf_entities(const std::vector<platform::DxfEntity>& entities, bool connect_points, bool auto_align,
                         const std::string& message_path, const std::vector<platform::DxfCutValue>& other_cuts) {
  auto& t = model::tables();
  Conversion conv;
  Notes notes;
  for (const auto& c : other_cuts) note_cut(notes, nullptr, c);
  // Room for every row the entities can give (one each, a polyline one per
  // vertex), so the rows are not moved while they are collected.
  std::vector<FileRow> rows;
  std::vector<Span> spans;
  size_t most_rows = 0;
  for (const auto& e : entities) most_rows += std::max<size_t>(1, e.Vertexes.size());
  rows.reserve(most_rows);
  spans.reserve(entities.size());
  for (size_t k = 0; k < entities.size(); ++k) {
    const auto& e = entities[k];
    for (const auto& c : e.cut_values) note_cut(notes, &e, c);
    try {
      convert(e, connect_points, auto_align, conv, notes);
      if (!conv.rows.empty()) spans.push_back({k, rows.size(), conv.rows.size()});
      rows.insert(rows.end(), conv.rows.begin(), conv.rows.end());
    } catch (...) {
      // Yes goes on with the next entity; the one that failed is dropped.
      if (!go_on_without(support::current_error().Description)) break;
    }
  }
  // The whole file comes in or none of it: a drawing that looks complete
  // must be complete.
  if (!Tesk37_A::room_for_segs(rows.size())) return false;
  const int first = t.segcount + 1;
  std::optional<Shift> shift;
  if (auto_align && !rows.empty()) {
    std::vector<bool> keep;
    shift = fit_aligned(first, entities, rows, spans, keep);
    if (std::find(keep.begin(), keep.end(), false) != keep.end()) {
      std::vector<FileRow> kept;
      for (size_t s = 0; s < spans.size(); ++s)
        if (keep[s])
          kept.insert(kept.end(), rows.begin() + static_cast<std::ptrdiff_t>(spans[s].first),
                      rows.begin() + static_cast<std::ptrdiff_t>(spans[s].first + spans[s].count));
      rows = std::move(kept);
    }
  }
  const std::vector<std::string>& types = conv.unconverted.entries();
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!types.empty() || !notes.empty()) {
    const bool cut = types.size() + notes.size() > kListedInBox;
    support::msg_box(conversion_report(message_path, types, notes, kListedInBox), support::MsgButtons::OK,
                     support::MsgIcon::Exclamation, "DXF Conversion Error",
                     cut ? conversion_report(message_path, types, notes, types.size() + notes.size()) : "");
  }
  if (!rows.empty()) {
    t.segcount = static_cast<int16_t>(first + static_cast<int>(rows.size()) - 1);
    // The alignment is one undoable move of the imported rows, each
    // recorded as imported ("D") and as aligned ("A"), when the drawing
    // holds them as imported: else Undo would bring back rows that the
    // drawing's range refuses, and they come in aligned.
    const bool undoable = shift && std::all_of(rows.begin(), rows.end(), [](const FileRow& r) { return row_holds(r); });
    if (shift && undoable) {
      // One change of the rows: undone, they come back in their order.
      std::vector<int> changed(rows.size());
      for (size_t k = 0; k < rows.size(); ++k) {
        changed[k] = first + static_cast<int>(k);
        store_dxf_row(changed[k], rows[k].stored());
      }
      Utilities::RecordRowsChanged(changed, true, [&] {
        for (size_t k = 0; k < rows.size(); ++k) store_dxf_row(changed[k], rows[k].stored(shift->dx, shift->dy));
      });
      support::shell().set_tool_enabled("miUndo", true);
      support::shell().set_tool_enabled("miRedo", false);
    } else {
      const Shift at = shift.value_or(Shift{});
      store_rows(first, rows, at.dx, at.dy);
    }
  }
  document::react(document::drawing_reactions().zoom_extents);
  return true;
}

void DxfImportWindow::cmdImport2Tesk_Click() {
  if (import_dxf_entities(reader_.Entities(), ConnectPoints, AutoAlign, messagepath_, reader_.OtherCuts()) &&
      !basename_.empty())
    file_state().DXFFileName = basename_;
}

DxfImportWindow& dxf_import() {
  static DxfImportWindow* w = support::module_instance<DxfImportWindow>();
  return *w;
}

std::function<void()>& show_dxf_import_window() {
  static std::function<void()> show;
  return show;
}

}  // namespace document
