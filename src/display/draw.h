#pragma once
// The drawing routines: colours, line and arc primitives with their end
// markers, arrowheads, entities, tool-path elements, the grid and the
// markers.  Every routine but the markers draws on the target it is given.
#include <cstdint>

#include "display/drawing_target.h"

namespace display {
// Single-precision pi as the drawing code uses it.
constexpr float kPi = 3.1415927f;
// The colour value of palette number c (0..15); other numbers are an
// invalid argument.
int32_t QBColor(int32_t c);
}  // namespace display

namespace Utilities {
// Negative: black; 0..15: the palette colour; above 15: taken as a colour value.
int32_t ColorValue(int32_t c);
// One barb of an arrowhead at (X, Y) pointing along angle: side 1 the barb
// at angle + pi + pi/12, side 2 at angle + pi - pi/12, any other side none.
void DrawHalfArrowhead(float X, float Y, float angle, int32_t arrowcolor, display::DrawingTarget& target,
                       int16_t side);
}  // namespace Utilities

namespace Tesk37_A {
// With useSaved, copies the seven setup colour slots into the working colours.
void set_display_colors(bool useSaved);
// Takes the second-click cross away when it shows.
void erase_marker();
}  // namespace Tesk37_A

namespace Tesk37_G {
// A line of that length from (x, y) in direction angle, in a colour value.
void DrawPolarLine(float x, float y, float length, float angle, int32_t colour, display::DrawingTarget& target);
// The inverting point cross at (x, y) on the screen; a second call erases it.
void DrawPointMarker(float x, float y);
// The X and Y axis symbol at the drawing's origin on the screen (palette colour).
void DrawOriginMarker(int32_t colour);
}  // namespace Tesk37_G

namespace frmMain {
// A line in segcolor (palette number or colour value), with end markers
// when they are on and no tool path is being drawn.
void DrawLine(float x0, float y0, float x1, float y1, int32_t segcolor, int16_t linepattern,
              display::DrawingTarget& target);
// An arc (arctype 2 clockwise, 3 counter-clockwise) or a circle (5, or start
// equal to end) about (xc, yc).
void DrawArc(int32_t arctype, float x0, float y0, float x1, float y1, float xc, float yc, int32_t segcolor,
             display::DrawingTarget& target);
// The two barbs of an arrowhead with its tip at (X, Y), travel along angle.
void DrawArrowhead(float X, float Y, float angle, int32_t arrowcolor, display::DrawingTarget& target);
// The arrowheads at both ends of the measuring line, by inverting pixels.
void TraceArrowhead(float x0, float y0, float x1, float y1);
// Drawing row sg in the colour of its attribute.
void DrawSegment(int sg, display::DrawingTarget& target);
// Path row ps in its tool's colour, with its direction or tool outline.
void drawtoolpath(int ps, display::DrawingTarget& target);
// The visual grid across the visible area (screen targets only).
void DisplayGrid(display::DrawingTarget& target);
}  // namespace frmMain
