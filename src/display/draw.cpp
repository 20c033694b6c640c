/*
 * Draws table rows, tool paths, markers and the grid on a screen or print target. DrawSegment and
 * drawtoolpath read a row, choose its colour and pass its geometry to DrawLine, DrawArc or the
 * target's own trace calls. Colours travel as palette numbers or full values until ColorValue
 * resolves them. Sizes meant to look the same at any zoom are given in pixels and converted to
 * user units. The pen mode is state shared through the target: DrawLine sets it for the screen,
 * DrawArc uses the one it finds, and the point marker inverts so that a second draw removes it.
 */
#include "display/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/state.h"
#include "display/targets.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "model/geometry.h"
#include "model/geometry_lines.h"
#include "model/row_geometry.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/ui.h"

namespace display {

namespace {
// The 16 palette colours as red + 256 * green + 65536 * blue.
constexpr int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int32_t kPalette[16] = {
    rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),     rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0),   rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),     rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0),   rgb(255, 255, 255)};
}  // namespace

int32_t QBColor(int32_t c) {
  if (c < 0 || c > 15) support::vb_raise(support::vberr::InvalidProcedureCall);
  return kPalette[c];
}

}  // namespace display

using display::DrawingTarget;
using display::kPi;
using HuntERR31::ParamValue;

namespace {
constexpr int kUser = display::kScaleUser;
constexpr int kPixels = display::kScalePixels;

ParamValue target_param(const DrawingTarget& t) {
  return ParamValue::Object(t.is_screen() ? "PictureBoxProxy" : "PrintPreviewProxy");
}

// A filled square of half-size d around (x, y).
void end_marker(float x, float y, float d, std::optional<int32_t> color, DrawingTarget& target) {
  target.TraceLine(x - d, y - d, x + d, y + d, color, 2);
}

bool end_markers_wanted() {
  return document::view_settings().endmarkers != 0 && display::main_fields().DrawingPathsFlag == 0;
}

// Whether the angles of an arc's ends, in single precision (sa, ea as
// arc_from_center gives them), misread it: an arc far shorter than they
// tell apart has ends at one angle, or a step out of order, and drawn from
// them it goes (nearly) the whole way round, a circle the tool never cuts.
// Its own turn, taken in double, is a hair, and its ends lie within the
// aperture of each other.  Ends that are one point make a whole circle,
// and are no such arc.
bool angles_misread(int32_t arctype, float x0, float y0, float x1, float y1, float xc, float yc, float sa, float ea) {
  if ((x0 == x1 && y0 == y1) || !Tesk37_B::points_coincide(x0, y0, x1, y1)) return false;
  const double turn = model::arc_turn(arctype, x0, y0, x1, y1, xc, yc);
  const double drawn = std::fabs(Tesk37_B::arc_sweep(sa, ea, static_cast<int16_t>(arctype)));
  // A turn of 0.0001 against a drawn sweep of 6.28 is misread. An arc that nearly closes has a
  // turn above kPi, so it stays an arc even though its ends coincide.
  return turn < kPi && drawn > turn + 0.01;
}
}  // namespace

// ---------------------------------------------------------------------------
// Colours

int32_t Utilities::ColorValue(int32_t c) {
  // Negative values give black. Number 12 gives the palette's 255, pure red, while 255 is taken as
  // a colour value and comes back unchanged.
  if (c < 0) return 0;
  if (c <= 15) return display::QBColor(c);
  return c;
}

// Drawing reads the working colours, not setupcolors, so a change there shows only after this
// copy; with useSaved false the working colours stay as they are.
void Tesk37_A::set_display_colors(bool useSaved) {
  if (!useSaved) return;
  auto& s = document::view_settings();
  s.backgroundcolor = s.setupcolors[document::COLOR_BACKGROUND];
  s.stockcolor = s.setupcolors[document::COLOR_STOCK];
  s.drawcolor = s.setupcolors[document::COLOR_DRAW];
  s.selectcolor = s.setupcolors[document::COLOR_SELECT];
  s.verifiedcolor = s.setupcolors[document::COLOR_VERIFIED];
  s.gridcolor = s.setupcolors[document::COLOR_GRID];
  s.markercolor = s.setupcolors[document::COLOR_MARKER];
}

// ---------------------------------------------------------------------------
// Lines, arcs, arrows

void frmMain::DrawLine(float x0, float y0, float x1, float y1, int32_t segcolor, int16_t linepattern,
                       DrawingTarget& target) {
  try {
    if (target.is_screen()) {
      target.SetDrawMode(display::kPenCopy);
      target.SetDrawStyle(display::kStyleSolid);
    }
    target.TraceLine(x0, y0, x1, y1, Utilities::ColorValue(segcolor));
    if (end_markers_wanted()) {
      // Two pixels in user units: at 20 pixels per unit d is 0.1 and the square 0.2 wide, which
      // stays 4 pixels at any zoom.
      float d = target.ScaleX(2, kPixels, kUser);
      int32_t mc = Utilities::ColorValue(document::view_settings().markercolor);
      end_marker(x0, y0, d, mc, target);
      end_marker(x1, y1, d, mc, target);
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.DrawLine(x0!,y0!,X1!,y1!,segcolor,linepattern,target)",
                      {x0, y0, x1, y1, segcolor, linepattern, target_param(target)});
  }
}

void frmMain::DrawArc(int32_t arctype, float x0, float y0, float x1, float y1, float xc, float yc,
                      int32_t segcolor, DrawingTarget& target) {
  try {
    int32_t color = Utilities::ColorValue(segcolor);
    // Equal ends mean a whole circle whatever the type. The radius is the distance from the centre
    // to the start point.
    if (arctype == model::SEG_CIRCLE || (x0 == x1 && y0 == y1)) {
      float r = std::sqrt((x0 - xc) * (x0 - xc) + (y0 - yc) * (y0 - yc));
      target.TraceCircle(xc, yc, r, color);
    } else {
      float r = 0, sa = 0, ea = 0;
      Tesk37_B::arc_from_center(x0, y0, x1, y1, xc, yc, r, sa, ea);
      if (angles_misread(arctype, x0, y0, x1, y1, xc, yc, sa, ea)) {
        target.TraceLine(x0, y0, x1, y1, color);  // the hair it is
      } else {
        // One sense of rotation serves both types: a clockwise arc from 90 to 0 degrees is the
        // same curve as a counterclockwise one from 0 to 90. angles_misread has already seen the
        // ends in their own order.
        if (arctype == model::SEG_CW_ARC) std::swap(sa, ea);
        if (sa == ea) ea += 2 * kPi;  // the whole circle
        target.TraceCircle(xc, yc, r, color, sa, ea, 1.0f);
      }
    }
    if (end_markers_wanted() && target.is_screen()) {
      float d = target.ScaleX(2, kPixels, kUser);
      end_marker(x0, y0, d, std::nullopt, target);
      end_marker(x1, y1, d, std::nullopt, target);
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.DrawArc(arctype,x0!,y0!,X1!,y1!,xc!,yc!,segcolor,target)",
                      {arctype, x0, y0, x1, y1, xc, yc, segcolor, target_param(target)});
  }
}

// The angle is in radians and colour goes to the target as it is, so callers resolve palette
// numbers beforehand.
void Tesk37_G::DrawPolarLine(float x, float y, float length, float angle, int32_t colour,
                             DrawingTarget& target) {
  target.TraceLine(x, y, x + length * std::cos(angle), y + length * std::sin(angle), colour);
}

void frmMain::DrawArrowhead(float X, float Y, float angle, int32_t arrowcolor, DrawingTarget& target) {
  try {
    // Ten pixels long at any zoom. Both strokes run back from the tip, 15 degrees to either side
    // of the reversed direction, which opens the head to 30 degrees.
    float len = target.ScaleX(10, kPixels, kUser);
    Tesk37_G::DrawPolarLine(X, Y, len, angle + kPi + kPi / 12, arrowcolor, target);
    Tesk37_G::DrawPolarLine(X, Y, len, angle + kPi - kPi / 12, arrowcolor, target);
  } catch (...) {
    HuntERR31::PassOn("frmMain.DrawArrowhead(X!,Y!,angle!,arrowcolor,target)",
                      {X, Y, angle, arrowcolor, target_param(target)});
  }
}

void Utilities::DrawHalfArrowhead(float X, float Y, float angle, int32_t arrowcolor, DrawingTarget& target,
                                  int16_t side) {
  try {
    float len = target.ScaleX(10, kPixels, kUser);
    // At angle 0 side 1 ends at a smaller Y than the tip and side 2 at a larger one; any other
    // side draws nothing.
    if (side == 1)
      Tesk37_G::DrawPolarLine(X, Y, len, angle + kPi + kPi / 12, arrowcolor, target);
    else if (side == 2)
      Tesk37_G::DrawPolarLine(X, Y, len, angle + kPi - kPi / 12, arrowcolor, target);
  } catch (...) {
    HuntERR31::PassOn("frmMain.DrawHalfArrowhead(X!,Y!,angle!,arrowcolor,target)",
                      {X, Y, angle, arrowcolor, target_param(target)});
  }
}

void frmMain::TraceArrowhead(float x0, float y0, float x1, float y1) {
  try {
    auto& screen = display::ScreenProxy();
    float degrees = 0, length = 0;
    Utilities::LineAngleLength(x0, y0, x1, y1, degrees, length);
    float len = screen.ScaleX(10, kPixels, kUser);
    // With this pen a second trace over the same points restores the picture.
    screen.SetDrawMode(display::kPenNotXor);
    screen.SetDrawStyle(display::kStyleSolid);
    float a = degrees / 180 * kPi;
    float a1 = a - kPi / 12, a2 = a + kPi / 12;
    // The start's strokes run forward along the line and the end's backward, so each end gets a
    // head pointing outwards.
    screen.TraceLine(x0, y0, x0 + len * std::cos(a1), y0 + len * std::sin(a1));
    screen.TraceLine(x0, y0, x0 + len * std::cos(a2), y0 + len * std::sin(a2));
    screen.TraceLine(x1, y1, x1 - len * std::cos(a1), y1 - len * std::sin(a1));
    screen.TraceLine(x1, y1, x1 - len * std::cos(a2), y1 - len * std::sin(a2));
  } catch (...) {
    HuntERR31::PassOn("frmMain.TraceArrowhead()");
  }
}

// ---------------------------------------------------------------------------
// Entities and markers

void frmMain::DrawSegment(int sg, DrawingTarget& target) {
  try {
    const auto& t = model::tables();
    const auto& s = document::view_settings();
    int32_t color = s.drawcolor;
    int16_t attr = t.sgattr.at(sg);
    // The test above 30100 has to precede the one from 30000, which would take those rows as well.
    // So 8 gives the draw colour, 30008 the selection colour and 30108 the verified colour.
    if (attr < 100) {
      color = s.drawcolor;
    } else if (attr > 30100) {
      color = s.verifiedcolor;
    } else if (attr >= 30000) {
      color = s.selectcolor;
    } else if (attr == 29108) {
      color = s.verifiedcolor;
    } else {
      support::msg_box("Bad Entity Attribute error in DrawSegment");
    }
    float x0 = t.x0.at(sg), y0 = t.y0.at(sg), x1 = t.x1.at(sg), y1 = t.y1.at(sg);
    switch (t.sgtype.at(sg)) {
      case model::SEG_LINE:
        DrawLine(x0, y0, x1, y1, color, -1, target);
        break;
      case model::SEG_CW_ARC:
      case model::SEG_CCW_ARC:
      case model::SEG_CIRCLE:
        DrawArc(t.sgtype[sg], x0, y0, x1, y1, t.xc.at(sg), t.yc.at(sg), color, target);
        break;
      case model::SEG_RECT:
        DrawLine(x0, y0, x1, y0, color, -1, target);
        DrawLine(x1, y0, x1, y1, color, -1, target);
        DrawLine(x1, y1, x0, y1, color, -1, target);
        DrawLine(x0, y1, x0, y0, color, -1, target);
        break;
      default:
        support::msg_box("Bad Entity Type error in DrawSegment");
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.DrawSegment(sg,target)", {sg, target_param(target)});
  }
}

void Tesk37_G::DrawPointMarker(float x, float y) {
  auto& screen = display::ScreenProxy();
  try {
    float dx = screen.ScaleX(5, kPixels, kUser);
    float dy = screen.ScaleY(5, kPixels, kUser);
    screen.SetDrawMode(display::kPenNotXor);
    int32_t black = Utilities::ColorValue(0);
    screen.TraceLine(x - dx, y - dy, x + dx, y + dy, black);
    screen.TraceLine(x + dx, y - dy, x - dx, y + dy, black);
  } catch (...) {
    // A marker that cannot be drawn is simply not shown.
  }
  // Reached after a failed draw as well, so later drawing does not go on inverting.
  screen.SetDrawMode(display::kPenCopy);
}

void Tesk37_A::erase_marker() {
  auto& m = display::markers();
  // Drawing the cross again at the same place and scale removes it. Without a marker on the
  // picture the inverting draw would create one, hence the test; setting the count to 0 keeps a
  // second call from bringing the cross back.
  if (m.clickcount > 0) {
    Tesk37_G::DrawPointMarker(m.secondclickx, m.secondclicky);
    m.clickcount = 0;
  }
}

void Tesk37_G::DrawOriginMarker(int32_t colour) {
  auto& screen = display::ScreenProxy();
  auto& pic = screen.picture();
  screen.SetDrawMode(display::kPenCopy);
  screen.SetDrawStyle(display::kStyleSolid);
  int w = pic.DrawWidth();
  float len = screen.ScaleX(25, kPixels, kUser);
  pic.SetDrawWidth(static_cast<int>(std::nearbyint(2.0 * w)));
  int32_t c = display::QBColor(colour);
  screen.TraceLine(len, 0, 0, 0, c);
  // Side 1 on the X axis and side 2 on the Y axis both fall outside the quadrant between the
  // positive axes, as do the letters.
  Utilities::DrawHalfArrowhead(len, 0, 0, c, screen, 1);
  screen.TraceLine(0, len, 0, 0, c);
  Utilities::DrawHalfArrowhead(0, len, kPi / 2, c, screen, 2);
  pic.SetFontBold(true);
  pic.PrintText(0.75f * len, -0.25f * len, "X");
  pic.PrintText(-0.5f * len, len, "Y");
  pic.SetDrawWidth(w);
}

// ---------------------------------------------------------------------------
// Tool paths

namespace {
// The drill-hole symbol: a cross of arm r and circles of 0.33 r, 0.66 r and r.
void hole_symbol(float x, float y, float r, int32_t color, DrawingTarget& target) {
  target.TraceLine(x - r, y, x + r, y, color);
  target.TraceLine(x, y - r, x, y + r, color);
  target.TraceCircle(x, y, 0.33f * r, color);
  target.TraceCircle(x, y, 0.66f * r, color);
  target.TraceCircle(x, y, r, color);
}
}  // namespace

void frmMain::drawtoolpath(int ps, DrawingTarget& target) {
  try {
    const auto& t = model::tables();
    const auto& s = document::view_settings();
    const auto& tools = model::tools();
    if (t.psvisible.at(ps) == 0) return;
    target.SetDrawStyle(display::kStyleSolid);
    target.SetDrawMode(display::kPenCopy);

    int32_t attr = t.psattr.at(ps);
    int32_t tool = attr % 100;  // keeps the sign: a negative attribute fails the lookup
    auto slot = static_cast<size_t>(tool);
    // Attribute 205 is drawn in the path colour of tool 5; 30205 has the same tool and radius but
    // the selection colour.
    int32_t color = attr > 30000 ? s.selectcolor : tools.toolpathcolor.at(slot);
    float r = document::tool_radius(tool);
    // DrawLine and DrawArc resolve color themselves; cv is for the target's trace calls and the
    // arrowhead, which do not.
    int32_t cv = Utilities::ColorValue(color);
    float x0 = t.psx0.at(ps), y0 = t.psy0.at(ps), x1 = t.psx1.at(ps), y1 = t.psy1.at(ps);
    float xc = t.psxc.at(ps), yc = t.psyc.at(ps);
    int16_t type = t.pstype.at(ps);
    // Stamps need a tool of some size; a tool of radius 0 is shown as its centre line.
    bool outline = s.tooloutline != 0 && r > 0;

    const bool arc = type == model::PATH_CW_ARC || type == model::PATH_CCW_ARC;
    float rr = 0, sa = 0, ea = 0;
    if (arc) Tesk37_B::arc_from_center(x0, y0, x1, y1, xc, yc, rr, sa, ea);
    // An arc its ends' angles misread is shown as the line it nearly is.
    if (type == model::PATH_LINE || (arc && angles_misread(type, x0, y0, x1, y1, xc, yc, sa, ea))) {
      float len = Tesk37_B::dist(x0, y0, x1, y1);
      if (outline) {
        // Stamps of the tool circle stand less than 0.8 r apart. For a length of 10 and r 2, n is
        // 7.25, so 7 circles are drawn 1.38 apart; the 1 added keeps n above 0 for a line of no
        // length.
        float n = len * 1.25f / r + 1;
        float stepx = (x1 - x0) / n, stepy = (y1 - y0) / n;
        auto count = static_cast<int64_t>(n);
        for (int64_t i = 1; i <= count; ++i)
          target.TraceCircle(x0 + i * stepx, y0 + i * stepy, r, cv);
      } else {
        DrawLine(x0, y0, x1, y1, color, -1, target);
        float ang = Tesk37_B::get_angle(x0, y0, x1, y1);
        if (target.ScaleX(len, kUser, kPixels) >= 30) DrawArrowhead(x1, y1, ang, cv, target);
      }
    } else if (arc) {
      if (outline) {
        float sweep = Tesk37_B::arc_sweep(sa, ea, type);
        // The spacing is that of the line case, measured along the curve: a half circle of radius
        // 8 with r 2 gives n = 16.7 and 17 stamps. At least three are drawn however short the arc,
        // and the sign of sweep carries the direction into step.
        float n = std::fabs(sweep * 1.25f * rr / r) + 1;
        if (n < 3) n = 3;
        float step = sweep / n;
        auto count = static_cast<int64_t>(std::nearbyint(n));
        for (int64_t i = 1; i <= count; ++i) {
          float a = sa + i * step;
          target.TraceCircle(xc + rr * std::cos(a), yc + rr * std::sin(a), r, cv);
        }
      } else {
        DrawArc(type, x0, y0, x1, y1, xc, yc, color, target);
        bool ccw = type == model::PATH_CCW_ARC;
        // The path leaves the arc at a right angle to the end's radius: a counterclockwise arc
        // ending at 0 degrees heads for 90.
        float ang = ccw ? ea + kPi / 2 : ea - kPi / 2;
        float r2 = 0, sa2 = 0, ea2 = 0;
        Tesk37_B::arc_from_center(x0, y0, x1, y1, xc, yc, r2, sa2, ea2);
        float sweep = Tesk37_B::arc_sweep(sa2, ea2, type);
        float len = std::fabs(sweep * r2);
        if (2 * r2 < len) len = 2 * r2;
        float lp = target.ScaleX(len, kUser, kPixels);
        if (lp < 30) return;
        // The atan expression is the arcsine of q. When lp is the diameter, k is the angle between
        // the tangent and an 8 pixel chord ending there, so the head lies along the curve, not off
        // it; lp 80 gives q 0.1 and k about 0.1 radian. The return above keeps q at most 8/30, so
        // the root stays above 0.
        double q = 8.0 / lp;
        auto k = static_cast<float>(std::atan(q / std::sqrt(1 - q * q)));
        ang = ccw ? ang - k : ang + k;
        DrawArrowhead(x1, y1, ang, cv, target);
      }
    } else if (type == model::PATH_SLOT_CYCLE) {
      hole_symbol(x0, y0, r, cv, target);
      hole_symbol(x1, y1, r, cv, target);
      // NonZero keeps a vertical slot from dividing by 0. The arctangent does not tell the slot's
      // direction from its reverse, which does not matter as an offset is drawn on both sides: a
      // level slot with r 2 gets sides 2 above and 2 below.
      auto a = static_cast<float>(std::atan((y1 - y0) / Tesk37_X::NonZero(x1 - x0)));
      float ox = r * std::cos(a + kPi / 2), oy = r * std::sin(a + kPi / 2);
      target.TraceLine(x0, y0, x1, y1, cv);
      target.TraceLine(x0 + ox, y0 + oy, x1 + ox, y1 + oy, cv);
      target.TraceLine(x0 - ox, y0 - oy, x1 - ox, y1 - oy, cv);
    } else {
      hole_symbol(x0, y0, r, cv, target);
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.drawtoolpath(ps,target)", {ps, target_param(target)});
  }
}

// ---------------------------------------------------------------------------
// Grid

namespace {
// Grid lines nearer each other than this on the screen would only grey the
// picture, and a fine spacing or a far zoom would make them countless:
// the grid is then drawn at a coarser step.
constexpr double kGridMinPixels = 8;
// Nor more lines than this across the view, whatever the picture reports.
constexpr double kGridMaxLines = 2000;

// The step the grid is drawn at: the spacing times the first of 1, 2, 5,
// 10, 20, 50, ... that puts the lines at least kGridMinPixels apart, so
// that every line drawn is a line of the grid.  0 when none does.
double grid_step(double spacing, double pixels_per_unit, double extent) {
  // A spacing of 0.1 at 20 pixels per unit tries 2 and 4 pixels, then takes 0.5 at 10 pixels if
  // the extent is at most 1000. With a scale of 0 no step passes, and the loop ends when the value
  // overflows to infinity.
  for (double decade = 1; std::isfinite(spacing * decade); decade *= 10)
    for (double multiple : {1.0, 2.0, 5.0}) {
      const double step = spacing * decade * multiple;
      if (!(step * pixels_per_unit < kGridMinPixels) && !(extent / step > kGridMaxLines)) return step;
    }
  return 0;
}

// One of the grid's four runs: the lines at whole multiples of step from
// the origin outwards (direction +1 or -1), those within [lo, hi] only, so
// that a view far from the origin costs no line outside it.
template <class Draw>
void grid_run(double step, float lo, float hi, int direction, Draw&& draw) {
  // With step 0.5 and a view from -1 to 2, direction +1 covers the multiples 0 to 4 (0 to 2.0) and
  // direction -1 covers 0 to -2 (0 to -1.0). For a view from 10 to 12, direction -1 starts at 0,
  // finds last at 20, and its count of -19 draws nothing.
  const double first = direction > 0 ? std::max(0.0, std::ceil(lo / step)) : std::min(0.0, std::floor(hi / step));
  const double last = direction > 0 ? std::floor(hi / step) : std::ceil(lo / step);
  const double count = (last - first) * direction + 1;
  // Phrased so that a count that is not a number fails as well, before the cast to int64_t.
  if (!(count >= 1 && count <= kGridMaxLines + 1)) return;
  for (int64_t n = 0; n < static_cast<int64_t>(count); ++n)
    draw(static_cast<float>((first + static_cast<double>(direction * n)) * step));
}
}  // namespace

void frmMain::DisplayGrid(DrawingTarget& target) {
  try {
    if (!target.is_screen()) return;
    const float g = document::view_settings().visualgrid;
    // A spacing that is not positive (typed text reads 0) has no lines.
    if (!(g > 0)) return;
    target.SetDrawMode(display::kPenCopy);
    int32_t color = display::QBColor(document::view_settings().gridcolor);
    auto horizontal = [&](float y) {
      // Set again for each line because process_events runs between lines, and whatever it handles
      // may draw in another style.
      target.SetDrawStyle(display::kStyleDotted);
      target.TraceLine(target.ScaleLeft(), y, target.ScaleLeft() + target.ScaleWidth(), y, color);
      support::ui().process_events();
    };
    auto vertical = [&](float x) {
      target.SetDrawStyle(display::kStyleDotted);
      target.TraceLine(x, target.ScaleTop(), x, target.ScaleTop() + target.ScaleHeight(), color);
      support::ui().process_events();
    };
    const float left = target.ScaleLeft(), right = target.ScaleLeft() + target.ScaleWidth();
    const float top = target.ScaleTop(), bottom = target.ScaleTop() + target.ScaleHeight();
    // The smaller scale decides, so the lines keep their distance in both directions; an upward Y
    // axis can give a negative scale, hence fabs.
    const double pixels_per_unit = std::min(std::fabs(target.ScaleX(1, kUser, display::kScalePixels)),
                                            std::fabs(target.ScaleY(1, kUser, display::kScalePixels)));
    const double extent = std::max(std::fabs(double(right) - left), std::fabs(double(top) - bottom));
    const double step = grid_step(g, pixels_per_unit, extent);
    if (step > 0) {
      // Bottom goes in as the low bound: with Y pointing upwards ScaleHeight is negative, so a top
      // of 10 and a height of -10 give bottom 0.
      grid_run(step, bottom, top, -1, horizontal);
      grid_run(step, bottom, top, +1, horizontal);
      grid_run(step, left, right, +1, vertical);
      grid_run(step, left, right, -1, vertical);
    }
    target.SetDrawStyle(display::kStyleSolid);
  } catch (...) {
    HuntERR31::PassOn("frmMain.DisplayGrid(target)", {target_param(target)});
  }
}
