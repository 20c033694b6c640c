/*
 * Copies a drawing row, a path row or a path group out of the tables as line and arc strokes,
 * arranges them into a list of draws and plays that list with pauses taken from the blink clock.
 * One Player holds the running blink and the index of its next draw. Its generation number ties a
 * scheduled step to the blink that asked for it: replacing, cancelling or finishing a running
 * blink early raises it, so an older step does nothing when it fires. The target is kept by
 * address and must outlive the blink.
 */
#include "display/blink.h"

#include <optional>
#include <utility>
#include <vector>

#include "display/draw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "model/attributes.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "support/vb.h"

using display::DrawingTarget;

namespace {

constexpr int32_t kHiddenColour = 7;  // light grey

// One stroke of a shape: a line (arctype 0) or an arc of DrawArc's types.
struct Stroke {
  int32_t arctype = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
};
using Shape = std::vector<Stroke>;

struct Painted {
  Shape shape;
  int32_t colour = 0;
};

// One draw of a blink: shapes in their colours, then a refresh, then the
// pause before the next draw.
struct Pass {
  std::vector<Painted> shapes;
  int pause_after = 0;
};

struct Blink {
  std::vector<Pass> passes;
  DrawingTarget* target = nullptr;
  int16_t paths_flag = 0;  // end markers follow the path-drawing flag of the moment of asking
  std::string method;      // for reporting a failure of a later draw
};

class ImmediateClock : public display::BlinkClock {
 public:
  // The step runs inside after(), so without an installed clock the whole blink is drawn before
  // play returns.
  void after(int, std::function<void()> step) override { step(); }
};

struct Player {
  display::BlinkClock* clock = nullptr;
  std::optional<Blink> running;
  std::size_t next = 0;
  uint64_t generation = 0;
};
Player& player() {
  static Player* p = support::module_instance<Player>();
  return *p;
}
display::BlinkClock& clock() {
  static ImmediateClock immediate;
  return player().clock ? *player().clock : immediate;
}

void line(Shape& s, float x0, float y0, float x1, float y1) { s.push_back({0, x0, y0, x1, y1, 0, 0}); }

// The two strokes of a cycle cross of half-length r about (x, y).
void cross(Shape& s, float x, float y, float r) {
  line(s, x - r, y, x + r, y);
  line(s, x, y - r, x, y + r);
}

std::optional<Shape> entity_shape(int sg) {
  const auto& t = model::tables();
  const float x0 = t.x0[sg], y0 = t.y0[sg], x1 = t.x1[sg], y1 = t.y1[sg];
  Shape s;
  switch (t.sgtype[sg]) {
    case model::SEG_LINE: line(s, x0, y0, x1, y1); break;
    case model::SEG_CW_ARC:
    case model::SEG_CCW_ARC:
    case model::SEG_CIRCLE: s.push_back({t.sgtype[sg], x0, y0, x1, y1, t.xc[sg], t.yc[sg]}); break;
    case model::SEG_RECT:
      line(s, x0, y0, x1, y0);
      line(s, x1, y0, x1, y1);
      line(s, x1, y1, x0, y1);
      line(s, x0, y1, x0, y0);
      break;
    default: return std::nullopt;
  }
  return s;
}

std::optional<Shape> path_shape(int ps, float r) {
  const auto& t = model::tables();
  const float x0 = t.psx0[ps], y0 = t.psy0[ps], x1 = t.psx1[ps], y1 = t.psy1[ps];
  Shape s;
  switch (t.pstype[ps]) {
    case 1: line(s, x0, y0, x1, y1); break;
    case 2:
    case 3:
    case 5: s.push_back({t.pstype[ps], x0, y0, x1, y1, t.psxc[ps], t.psyc[ps]}); break;
    case model::PATH_SLOT_CYCLE:
      cross(s, x0, y0, r);
      cross(s, x1, y1, r);
      line(s, x0, y0, x1, y1);
      break;
    default:
      // Every other cycle stands at its hole, whatever its number.
      if (!model::path_is_cycle(t.pstype[ps])) return std::nullopt;
      cross(s, x0, y0, r);
  }
  return s;
}

void check_row(int row, int count) {
  if (row < 1 || row > count) support::vb_raise(support::vberr::SubscriptOutOfRange);
}

int32_t tool_slot(int32_t psattr) {
  const int32_t t = model::path_tool(psattr);
  if (t < 0 || t >= model::kToolSlots) support::vb_raise(support::vberr::SubscriptOutOfRange);
  return t;
}

// The four alternating draws of one shape.
std::vector<Pass> alternating(const Shape& shape, int32_t highlight) {
  const int32_t bg = document::view_settings().backgroundcolor;
  std::vector<Pass> passes;
  // Passes 0 and 2 erase, 1 and 3 highlight, so the shape ends up highlighted.
  for (int i = 0; i < 4; ++i) passes.push_back({{{shape, i % 2 == 0 ? bg : highlight}}, display::kBlinkPause});
  // No pause after the last one: the grey draw that DrawPathSegmentBlink may append follows
  // immediately.
  passes.back().pause_after = 0;
  return passes;
}

void draw_pass(const Blink& b, const Pass& pass) {
  DrawingTarget& target = *b.target;
  auto& f = display::main_fields();
  const int16_t flag = f.DrawingPathsFlag;
  const int mode = target.DrawMode(), style = target.DrawStyle();
  // Used on both ways out, since other drawing runs between the passes and must find its own flag
  // and pen state again.
  auto restore = [&] {
    f.DrawingPathsFlag = flag;
    if (target.is_screen()) {
      target.SetDrawMode(mode);
      target.SetDrawStyle(style);
    }
  };
  f.DrawingPathsFlag = b.paths_flag;
  try {
    // Arcs draw in whatever pen is set: a blink always paints, never inverts.
    if (target.is_screen()) {
      target.SetDrawMode(display::kPenCopy);
      target.SetDrawStyle(display::kStyleSolid);
    }
    for (const auto& painted : pass.shapes)
      for (const auto& s : painted.shape) {
        if (s.arctype == 0)
          frmMain::DrawLine(s.x0, s.y0, s.x1, s.y1, painted.colour, 0, target);
        else
          frmMain::DrawArc(s.arctype, s.x0, s.y0, s.x1, s.y1, s.xc, s.yc, painted.colour, target);
      }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  display::screen_picture().Refresh();
}

void run_from_next();

// Schedules the rest of the running blink after the pause.
void schedule(int ms) {
  // Kept by the step so it can tell whose it is: scheduled under 4, it returns without drawing
  // when a newer blink has raised the number to 5 meanwhile.
  const uint64_t generation = player().generation;
  clock().after(ms, [generation] {
    if (player().generation != generation || !player().running) return;
    try {
      run_from_next();
    } catch (...) {
      // The name is copied first because cancel_blink destroys the blink that holds it. The error
      // is reported here because a step run by a timer has no caller to pass it to.
      const std::string method = player().running ? player().running->method : "";
      display::cancel_blink();
      HuntERR31::Report(method);
    }
  });
}

// Draws the running blink's passes up to the next pause.
void run_from_next() {
  Player& p = player();
  while (p.running && p.next < p.running->passes.size()) {
    // The index moves on before the draw, so finish_blink would start with the pass after this
    // one.
    const Pass& pass = p.running->passes[p.next++];
    draw_pass(*p.running, pass);
    if (p.next == p.running->passes.size()) break;
    // Only the screen waits; on another target the passes follow each other in this loop.
    if (pass.pause_after > 0 && p.running->target->is_screen()) {
      schedule(pass.pause_after);
      return;
    }
  }
  p.running.reset();
}

void play(Blink blink) {
  // The old blink is completed while it is still in the player; assigning the new one first would
  // lose its remaining draws.
  display::finish_blink();
  Player& p = player();
  ++p.generation;
  p.running = std::move(blink);
  p.next = 0;
  try {
    run_from_next();
  } catch (...) {
    display::cancel_blink();
    throw;
  }
}

Blink make_blink(DrawingTarget& target, std::vector<Pass> passes, std::string method) {
  // The path flag is read now, not at each draw, because it may have changed by the time a later
  // pass runs.
  return Blink{std::move(passes), &target, display::main_fields().DrawingPathsFlag, std::move(method)};
}

}  // namespace

namespace display {

BlinkClock* set_blink_clock(BlinkClock* c) { return std::exchange(player().clock, c); }

bool blink_running() { return player().running.has_value(); }

void cancel_blink() {
  Player& p = player();
  ++p.generation;
  p.running.reset();
}

void finish_blink() {
  Player& p = player();
  if (!p.running) return;
  ++p.generation;  // the scheduled remainder is drawn here instead
  std::optional<Blink> b = std::move(p.running);
  // A moved-from optional still counts as holding a value, so it is reset before drawing;
  // blink_running is then false during these draws, and an error in one leaves nothing to resume.
  p.running.reset();
  for (std::size_t i = p.next; i < b->passes.size(); ++i) draw_pass(*b, b->passes[i]);
}

}  // namespace display

void Utilities::DrawSegmentBlink(int sg, DrawingTarget& target, float blinkcolor) {
  try {
    check_row(sg, model::tables().segcount);
    std::optional<Shape> shape = entity_shape(sg);
    if (!shape) {
      support::msg_box("Bad Entity Type error in DrawSegment");
      return;
    }
    // CLng turns the float into a whole number; colour values up to white, 16777215, fit a float
    // exactly.
    play(make_blink(target, alternating(*shape, vb::CLng(blinkcolor)), "DrawSegmentBlink(sg,target)"));
  } catch (...) {
    HuntERR31::PassOn("DrawSegmentBlink(sg,target)",
                      {sg, HuntERR31::ParamValue::Object(target.is_screen() ? "PictureBoxProxy" : "PrintPreviewProxy"),
                       blinkcolor});
  }
}

void Utilities::DrawPathSegmentBlink(int sg, DrawingTarget& target, float blinkcolor, float blinkradius) {
  try {
    const auto& t = model::tables();
    check_row(sg, t.pathcount);
    std::optional<Shape> shape = path_shape(sg, blinkradius);
    if (!shape) {
      support::msg_box("Bad Entity Type error in DrawPathSegmentBlink");
      return;
    }
    std::vector<Pass> passes = alternating(*shape, vb::CLng(blinkcolor));
    // A hidden element's grey pass comes fifth, and with no pause before it covers the last
    // highlight at once.
    if (t.psvisible[sg] == 0) passes.push_back({{{*shape, kHiddenColour}}, 0});
    play(make_blink(target, std::move(passes), "DrawPathSegmentBlink(sg,target)"));
  } catch (...) {
    HuntERR31::PassOn("DrawPathSegmentBlink(sg,target)",
                      {sg, HuntERR31::ParamValue::Object(target.is_screen() ? "PictureBoxProxy" : "PrintPreviewProxy"),
                       blinkcolor});
  }
}

void Utilities::BlinkPath(int16_t pathNum, DrawingTarget& target) {
  const auto& t = model::tables();
  const auto& tools = model::tools();
  // Times 100 makes the number an attribute, so both sides of the comparison go through
  // path_group: group 3 is looked up as 300.
  const int32_t group = model::path_group(int32_t{pathNum} * 100);
  Pass erase, highlight, hidden;
  const int32_t bg = document::view_settings().backgroundcolor;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (model::path_group(t.psattr[i]) != group) continue;
    const int32_t tool = tool_slot(t.psattr[i]);
    std::optional<Shape> shape = path_shape(i, document::tool_radius(tool));
    if (!shape) continue;
    erase.shapes.push_back({*shape, bg});
    highlight.shapes.push_back({*shape, tools.toolpathcolor[tool]});
    if (t.psvisible[i] == 0) hidden.shapes.push_back({*shape, kHiddenColour});
  }
  // Without a drawable element play is not reached, and a blink already running goes on.
  if (erase.shapes.empty()) return;
  // Here the second highlight also has its pause, so with timers the five passes start about 0,
  // 100, 200, 300 and 400 ms in, and hidden elements turn grey only at the end. With no hidden
  // element the last pass just refreshes.
  erase.pause_after = highlight.pause_after = display::kBlinkPause;
  play(make_blink(target, {erase, highlight, erase, highlight, hidden}, "Utilities.BlinkPath(pathNum,target)"));
}
