// The movement section of a CNC program: positioning, plunges, cutting
// moves, arcs and machine cycles for every path segment, with the tool
// changes between segments of different tools.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "cnc/cnc_line.h"
#include "cnc/lathe_clearance.h"
#include "cnc/program_writer.h"
#include "cnc/writer_state.h"
#include "document/cnc_output.h"
#include "document/machining.h"
#include "document/title_block.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/geometry_lines.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/vb.h"

namespace cnc {
namespace {

// The depth lathe-style roughing gives its connecting moves.
constexpr float kPositioningDepth = -99.0f;

// R word of an arc that is no whole circle: 0 without R words or below the
// tolerance; negative when the arc sweeps more than half a turn.
float arc_radius(const WriterState& w, int i) {
  const auto& s = document::cnc_output();
  const auto& t = model::tables();
  if (s.userparamforarcs == 0) return 0;
  float r = std::sqrt(w.arci * w.arci + w.arcj * w.arcj);
  if (r < model::aperture()) r = 0;
  float as = 0, ae = 0, length = 0;
  Utilities::LineAngleLength(t.psxc[i], t.psyc[i], t.psx0[i], t.psy0[i], as, length);
  Utilities::LineAngleLength(t.psxc[i], t.psyc[i], t.psx1[i], t.psy1[i], ae, length);
  float sweep = 0;
  if (t.pstype[i] == 2) {
    if (as < ae) as += 360;
    sweep = as - ae;
  } else {
    if (ae < as) ae += 360;
    sweep = ae - as;
  }
  return sweep > 180.0f ? -r : r;
}

void write_cycle(WriterState& w, int i) {
  const auto& s = document::cnc_output();
  const auto& t = model::tables();
  const int type = t.pstype[i];
  w.curx = t.psx1[i];
  w.cury = t.psy1[i];
  w.curz = std::fabs(t.psz[i]);
  w.cyclek = (type == 81 || type == 82 || type == 85 || type == 89) ? 0 : t.psxc[i];
  w.cycled = (type == 79 || type == 81 || type == 83 || type == 87) ? 0 : t.psyc[i];
  const std::string number = std::to_string(type);
  const std::string g = "G" + number.substr(number.size() - 2);
  // Every cycle line carries its depth (on the lathe the Z word), whatever
  // the line before it wrote.
  if (w.lathe) {
    // The cycle goes in from where the tool stands, over the stock; it
    // leaves the same way.
    const auto& m = formatter_state();
    std::optional<WriterState::CycleStart> from;
    if (m.lastx && m.lastz) from = WriterState::CycleStart{*m.lastx, *m.lastz};
    emit(w, g, w.cury, 0, w.curx, {.f = t.psfeed[i], .d = w.cycled, .forcexy = true, .forcez = true});
    w.cycle_from = from;
    return;
  }
  if (type == model::PATH_SLOT_CYCLE) emit(w, "G00", t.psx0[i], t.psy0[i], s.zstartpos, {.forcexy = true});
  emit(w, g, w.curx, w.cury, w.curz,
       {.k = w.cyclek, .f = t.psfeed[i], .d = w.cycled, .forcexy = true, .forcez = true});
}

// A straight move at the feed to (x, y) at depth z, in drawing coordinates.
void cut_to(WriterState& w, float x, float y, float z, float feed) {
  w.curx = x;
  w.cury = y;
  w.curz = z;
  if (w.lathe) {
    emit(w, "G01", y, 0, x, {.f = feed});
  } else {
    emit(w, "G01", x, y, z, {.f = feed});
  }
}

// Where the tool stands, in drawing coordinates, as the program last wrote
// it (nothing while an axis has not been written).
std::optional<std::pair<float, float>> standing(const WriterState& w) {
  const auto& m = formatter_state();
  const std::optional<float>& x = w.lathe ? m.lastz : m.lastx;
  const std::optional<float>& y = w.lathe ? m.lastx : m.lasty;
  if (!x || !y) return std::nullopt;
  return std::pair(*x, *y);
}

constexpr double kPi = std::numbers::pi;

// The angle an arc of `type` (2 clockwise, 3 counter-clockwise) turns
// through from (x0, y0) to (x1, y1) about (xc, yc), in (0, 2 pi]: a whole
// turn when both ends lie in one direction from the centre.
double sweep_of(int type, double x0, double y0, double x1, double y1, double xc, double yc) {
  const double as = std::atan2(y0 - yc, x0 - xc), ae = std::atan2(y1 - yc, x1 - xc);
  double sweep = std::fmod(type == 2 ? as - ae : ae - as, 2 * kPi);
  if (sweep <= 0) sweep += 2 * kPi;
  return sweep;
}

// How an arc row goes out.
enum class ArcCut {
  arc,     // an arc with its own end and centre
  circle,  // a whole circle, from the point reached back to it
  line,    // a straight move to its end
  none,    // nothing: as written it moves nothing
};

// How arc row i, cut from where the tool stands at (sx, sy) (its start as
// written), goes out so that a control cuts the row's own arc.  A row whose
// ends are one point is a whole circle; one whose ends are one point only
// as written is a whole circle where it turns more than half a turn (the
// rest lies below the output precision) and moves nothing where it turns
// less.  With centre words (no R word), a control finds the arc between
// the written ends about the written centre: where the rounding of the
// written numbers swaps its ends along the circle, so that it would turn
// the other way round, an arc of less than half a turn goes out as the
// straight move it nearly is (its ends lie within a few units of the last
// written place), one of more as the whole circle.
ArcCut arc_cut(int i, float sx, float sy, bool r_word, bool abscenter) {
  const auto& t = model::tables();
  const int type = t.pstype[i];
  const float x0 = t.psx0[i], y0 = t.psy0[i], x1 = t.psx1[i], y1 = t.psy1[i], xc = t.psxc[i], yc = t.psyc[i];
  if (x0 == x1 && y0 == y1) return ArcCut::circle;
  const double sweep = sweep_of(type, x0, y0, x1, y1, xc, yc);
  if (same_when_written(x1, sx) && same_when_written(y1, sy)) return sweep > kPi ? ArcCut::circle : ArcCut::none;
  // An R word's sign says which of the two arcs between the ends is meant.
  if (r_word) return ArcCut::arc;
  // Writing moves each number by half a step at most: it cannot swap the
  // ends of an arc whose ends lie well apart on a circle well above the
  // step.
  const double step = written_step(std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1),
                                             std::fabs(xc), std::fabs(yc)}));
  if (step > 0 && Tesk37_B::dist(x0, y0, x1, y1) > 8 * step && Tesk37_B::dist(x0, y0, xc, yc) > 100 * step)
    return ArcCut::arc;
  const double wsx = as_written(sx), wsy = as_written(sy);
  const double wxc = abscenter ? as_written(xc) : wsx + as_written(xc - x0);
  const double wyc = abscenter ? as_written(yc) : wsy + as_written(yc - y0);
  const double read = sweep_of(type, wsx, wsy, as_written(x1), as_written(y1), wxc, wyc);
  if (std::fabs(read - sweep) <= kPi) return ArcCut::arc;
  return sweep > kPi ? ArcCut::circle : ArcCut::line;
}

// Brings the tool onto the start of row i (a line or an arc), at the row's
// depth and feed, where it stands within the tolerance of that start but
// not on it as the program writes numbers.  Every row is cut from its own
// start: an arc's end and centre words describe the row's own arc only
// from there.  Taken from where the tool stands, they describe another
// arc, which a control may read as near a whole turn.
void bring_to_start(WriterState& w, int i) {
  const auto& t = model::tables();
  const auto at = standing(w);
  if (!at || (same_when_written(at->first, t.psx0[i]) && same_when_written(at->second, t.psy0[i]))) return;
  cut_to(w, t.psx0[i], t.psy0[i], t.psz[i], t.psfeed[i]);
}

void write_arc(WriterState& w, int i) {
  const auto& s = document::cnc_output();
  const auto& t = model::tables();
  w.curx = t.psx1[i];
  w.cury = t.psy1[i];
  w.curz = t.psz[i];
  w.arci = t.psxc[i] - t.psx0[i];
  w.arcj = t.psyc[i] - t.psy0[i];
  const auto at = standing(w);
  const float sx = at ? at->first : t.psx0[i], sy = at ? at->second : t.psy0[i];
  float r = arc_radius(w, i);
  const ArcCut cut = arc_cut(i, sx, sy, r != 0, s.abscenter != 0);
  if (cut == ArcCut::none) return;
  if (cut == ArcCut::line) return cut_to(w, t.psx1[i], t.psy1[i], t.psz[i], t.psfeed[i]);
  if (cut == ArcCut::circle) {
    // From the point reached back to it, with centre words: the end put on
    // that point exactly, the line carries no end words.
    w.curx = sx;
    w.cury = sy;
    r = 0;
  } else if (!Tesk37_B::arc_ends_on_one_circle(t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i],
                                               t.psyc[i])) {
    // Any arc but a whole circle must end on the circle it starts on.
    support::vb_raise(kErrArcEndsApart, "",
                      "Path segment " + std::to_string(i) + ": The arc's start lies " +
                          vb::CStr(Tesk37_B::dist(t.psx0[i], t.psy0[i], t.psxc[i], t.psyc[i])) +
                          " from its centre and its end " +
                          vb::CStr(Tesk37_B::dist(t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i])) +
                          ": a control cuts an arc only between two points of one circle.");
  }
  // Whenever the arc goes out with centre words (no R word: R words off, a
  // full circle, a radius below the tolerance), a control reading absolute
  // centres must get the absolute centre, never the offset from the start.
  if (s.abscenter != 0 && r == 0) {
    w.arci = t.psxc[i];
    w.arcj = t.psyc[i];
  }
  const std::string g = t.pstype[i] == 2 ? "G02" : "G03";
  if (w.lathe) {
    emit(w, g, w.cury, 0, w.curx, {.i = w.arcj, .k = w.arci, .f = t.psfeed[i], .r = r});
  } else {
    emit(w, g, w.curx, w.cury, w.curz, {.i = w.arci, .j = w.arcj, .f = t.psfeed[i], .r = r});
  }
}

void write_line(WriterState& w, int i) {
  const auto& t = model::tables();
  // Lathe: only the connecting moves of the lathe-style roughing, which
  // leave the material, go at rapid.  Every other line of a path is cut,
  // also one running straight out from the axis: on a profile that is the
  // shoulder face.
  w.rapid = w.lathe && t.psz[i] == kPositioningDepth;
  if (!w.rapid) return cut_to(w, t.psx1[i], t.psy1[i], t.psz[i], t.psfeed[i]);
  w.curx = t.psx1[i];
  w.cury = t.psy1[i];
  w.curz = t.psz[i];
  emit(w, "G00", w.cury, 0, w.curx);
}

void write_segment_move(WriterState& w, int i) {
  const auto& t = model::tables();
  const int type = t.pstype[i];
  const bool cycle = model::path_is_cycle(type);
  if (!cycle) w.cycle_from.reset();
  if (type == 0) {
    w.curx = t.psx1[i];
    w.cury = t.psy1[i];
    w.curz = t.psz[i];
    if (w.lathe) {
      emit(w, "G00", w.cury, 0, w.curx, {.f = t.psfeed[i]});
    } else {
      emit(w, "G00", w.curx, w.cury, w.curz, {.f = t.psfeed[i]});
    }
  } else if (type == 1) {
    write_line(w, i);
  } else if (type == 2 || type == 3) {
    write_arc(w, i);
  } else if (cycle) {
    write_cycle(w, i);
  }
}

// A mill row at the lathe-style positioning depth is never cut at that
// depth: the tool rises to the start height and moves over the row's end.
void write_mill_positioning_row(WriterState& w, int i) {
  const auto& s = document::cnc_output();
  const auto& t = model::tables();
  emit(w, "G00", w.curx, w.cury, s.zstartpos);
  w.curz = s.zstartpos;
  if (t.pstype[i] > 3) return;
  w.curx = t.psx1[i];
  w.cury = t.psy1[i];
  emit(w, "G00", w.curx, w.cury, w.curz);
}

// Lathe: takes the tool straight out, where it stands, to the radius
// `level` (drawing Y).  Its disc is clear of the stock from the free level
// on; below it the way out may meet metal, so it goes at the feed, unless
// the tool stands where a cycle took it: it leaves the way the cycle went
// in, at rapid, back to where the cycle began (a drilling cycle, which went
// straight in, goes on straight out at rapid from there when that was
// clear of the stock; a slot cycle, which ran along the axis as it went in,
// goes back along its own way to its start first).  `tool`: the tool in the
// spindle.
void lathe_out_to(WriterState& w, int tool, float level) {
  const auto& m = formatter_state();
  if (!m.lastx || !m.lastz) return;
  const float free = lathe_free_level(tool - 1);
  if (w.cycle_from) {
    const WriterState::CycleStart from = *w.cycle_from;
    w.cycle_from.reset();
    if (*m.lastz != from.z) {
      emit(w, "G00", from.x, 0, from.z);
    } else if (*m.lastx < from.x) {
      emit(w, "G00", from.x >= free && level > from.x ? level : std::min(level, from.x), 0, from.z);
    }
  }
  if (*m.lastx >= level) return;
  const float z = *m.lastz;
  if (*m.lastx >= free) {
    emit(w, "G00", level, 0, z);
  } else {
    emit(w, "G01", level, 0, z, {.f = w.feed});
  }
}

// Lathe: brings the tool to the start (x, y) of segment i, in drawing
// coordinates, without a rapid move through the stock: straight out where
// it stands to the clear level (or further out, to a start beyond it), along
// at that level, in at rapid no further than the clear level and on in at
// the segment's feed.  A cycle is brought over its start at the clear
// level: the cycle itself goes in.  With nothing written yet the tool
// stands where the program starts (the header's start: the clear level over
// the Z start), and the first line runs along Z at that level.
void lathe_reach(WriterState& w, int i, float x, float y) {
  const auto& m = formatter_state();
  const auto& t = model::tables();
  const float clear = lathe_clear_level(w.curtool - 1);
  const float target = model::path_is_cycle(t.pstype[i]) ? clear : y;
  if (!w.cycle_from && m.lastx == target && m.lastz == x) return;  // already there
  float level = std::max(clear, target);
  if (m.lastx && m.lastz) {
    lathe_out_to(w, w.curtool, level);
    level = std::max(level, *m.lastx);  // further out already: along where it is
  } else {
    emit(w, "G00", clear, 0, x);
  }
  emit(w, "G00", level, 0, x);
  emit(w, "G00", std::max(target, clear), 0, x);
  if (target < clear) {
    // A segment without a feed of its own goes in at the feed held.
    emit(w, "G01", target, 0, x, {.f = t.psfeed[i] > 0 ? t.psfeed[i] : w.feed});
  }
}

}  // namespace

void write_retract(WriterState& w, int next) {
  const auto& s = document::cnc_output();
  const auto& m = formatter_state();
  // Nothing written yet: the tool has not moved.
  if (!m.lastz) return;
  if (w.lathe) {
    float level = lathe_clear_level(w.prevtool - 1);
    if (next > 0) level = std::max(level, lathe_clear_level(next - 1));
    lathe_out_to(w, w.prevtool, level);
    return;
  }
  // Straight up, never across.
  if (*m.lastz != s.zstartpos) emit(w, "G00", w.curx, w.cury, s.zstartpos, {.zonly = true});
  w.curz = s.zstartpos;
}

void write_movement(WriterState& w) {
  const auto& s = document::cnc_output();
  const auto& mach = document::machining();
  const auto& t = model::tables();
  auto positioning_row = [&](int i) {
    return !w.lathe && !model::path_is_cycle(t.pstype[i]) && t.psz[i] == kPositioningDepth;
  };
  // The depth a mill row is cut at (the start height for a positioning row).
  auto mill_depth = [&](int i) { return positioning_row(i) ? s.zstartpos : t.psz[i]; };

  w.row = 1;
  if (!model::path_is_cycle(t.pstype[1])) {
    w.curx = t.psx0[1];
    w.cury = t.psy0[1];
    w.curz = s.zstartpos;
    if (w.lathe) {
      lathe_reach(w, 1, w.curx, w.cury);
    } else {
      emit(w, "G00", w.curx, w.cury, w.curz, {.zonly = true});
      emit(w, "G00", w.curx, w.cury, w.curz, {.forcexy = true});
      w.curz = mill_depth(1);
      emit(w, "G01", w.curx, w.cury, w.curz, {.f = mach.zplungerate});
    }
  }

  const int count = t.pathcount;
  for (int i = 1; i <= count; ++i) {
    w.row = i;
    const bool cycle = model::path_is_cycle(t.pstype[i]);
    w.curtool = model::path_tool_number(t.psattr.at(i));
    if (w.curtool != w.prevtool) {
      write_retract(w, w.curtool);
      write_tool_block(w, w.curtool);
      // The lathe's new tool comes back from the clear level to the
      // segment's start the same safe way.
      if (w.lathe) lathe_reach(w, i, t.psx0[i], t.psy0[i]);
      if (!w.lathe && !cycle) {
        w.curx = t.psx0[i];
        w.cury = t.psy0[i];
        emit(w, "G00", w.curx, w.cury, s.zstartpos);
        // The new tool goes down to its depth at the plunge feed like every
        // other descent: a rapid move may end in solid stock.
        w.curz = mill_depth(i);
        emit(w, "G01", w.curx, w.cury, w.curz, {.f = mach.zplungerate});
      }
      w.prevtool = w.curtool;
    }

    if (positioning_row(i)) {
      write_mill_positioning_row(w, i);
      continue;
    }

    const bool coincide = Tesk37_B::points_coincide(w.curx, w.cury, t.psx0[i], t.psy0[i]);
    if (w.lathe) {
      // A cycle goes in from over the stock, and after one the tool is
      // taken out the way it went in before it moves on.
      if (!coincide || cycle || w.cycle_from) lathe_reach(w, i, t.psx0[i], t.psy0[i]);
    } else if (!((coincide && w.curz == t.psz[i]) || cycle)) {
      if (!coincide) {
        emit(w, "G00", w.curx, w.cury, s.zstartpos);
        w.curx = t.psx0[i];
        w.cury = t.psy0[i];
        emit(w, "G00", w.curx, w.cury, s.zstartpos);
      }
      w.curz = t.psz[i];
      emit(w, "G01", w.curx, w.cury, w.curz, {.f = mach.zplungerate});
    }
    if (!w.lathe && cycle) emit(w, "G00", w.curx, w.cury, s.zstartpos, {.zonly = true});
    const int type = t.pstype[i];
    if ((type == 1 || type == 2 || type == 3) && !(w.lathe && t.psz[i] == kPositioningDepth)) bring_to_start(w, i);

    write_segment_move(w, i);
  }
}

}  // namespace cnc
