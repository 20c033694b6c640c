#pragma once
// Blinking: shows which drawing entity, path element or path group a window
// is talking about on a busy drawing.  The shape is drawn alternately in the
// background colour (which erases it) and in a highlight colour, 100 ms
// apart, and is left in the highlight colour (a hidden path element ends in
// light grey) until the next redraw.
//
// The shapes are taken from the tables when the blink is asked for; the
// draws after the first run from the blink clock, so the window stays
// responsive meanwhile.  A new blink first completes the one still running;
// a redraw of the picture drops what a running blink had still to draw.
#include <cstdint>
#include <functional>

#include "display/drawing_target.h"

namespace display {

// What blinking waits on between two draws.
class BlinkClock {
 public:
  virtual ~BlinkClock() = default;
  // Runs step once, ms milliseconds from now.
  virtual void after(int ms, std::function<void()> step) = 0;
};
// Installs the clock (the window's timers); nullptr restores the default,
// which runs every draw at once.  The caller keeps ownership.  Returns the
// clock installed before, so that one put in for a while can hand back.
BlinkClock* set_blink_clock(BlinkClock* clock);

// True while a blink has draws still to come.
bool blink_running();
// Drops the draws a running blink has still to come (the picture is being
// cleared and drawn again).
void cancel_blink();
// Makes the draws a running blink has still to come at once.
void finish_blink();

// Pause between two draws of a blink, in milliseconds.
constexpr int kBlinkPause = 100;

}  // namespace display

namespace Utilities {
// Blinks drawing row sg (1 to segcount) in blinkcolor (palette number or
// colour value).  An entity type without a shape shows "Bad Entity Type
// error in DrawSegment" and nothing blinks.
void DrawSegmentBlink(int sg, display::DrawingTarget& target, float blinkcolor);
// Blinks path row sg (1 to pathcount) in blinkcolor; blinkradius is the
// half-length of the cross strokes of a machine cycle.  A hidden element
// ends in light grey.  A type without a shape shows "Bad Entity Type error
// in DrawPathSegmentBlink" and nothing blinks.
void DrawPathSegmentBlink(int sg, display::DrawingTarget& target, float blinkcolor, float blinkradius);
// Blinks every element of path group pathNum at once, each in its tool's
// path colour with its tool's radius for cycle crosses.  The group is read
// without the selection mark, so selected elements blink with their group
// (a group number carrying the mark, 300 higher, means the same group).
// Elements of a type without a shape are left out.
void BlinkPath(int16_t pathNum, display::DrawingTarget& target);
}  // namespace Utilities
