#pragma once
// The arcs and circles of the three-point draw modes, worked out from the
// marker point, the second click and the pointer, left in the pick fields
// (editing::pick_fields(): centre, direction, radius, angles) and shown as
// a preview on the screen in the draw colour.  The mouse handlers draw the
// preview with the not-xor pen (the same call twice erases it); the click
// that completes the entity calls the routine once more and builds the
// entity from the fields.
#include <cstdint>

namespace frmMain {

// The circle through the marker, the second click and (MouseX, MouseY).
// valid 0 when the three points lie on one line (the centre then keeps its
// last value, so drawing and erasing stay symmetric).  PickX0..PickY1 :=
// the marker and the second click.
void draw_circle3p(float MouseX, float MouseY, int16_t& valid);
// The arc from the marker to the second click through (MouseX, MouseY):
// ArcType 2 or 3 is the direction in which it passes the pointer (3 when
// the pointer lies on an end).  A full circle is shown when both ends lie at
// one angle about the centre.  valid 0 for collinear points.
void draw_arc3p(float MouseX, float MouseY, int16_t& valid);
// The arc from the marker to the second click about a centre near
// (MouseX, MouseY): the radius is the mean of the pointer's distances to the
// two ends, and of the two centres of that radius the one nearer to the
// pointer is taken (the second on a tie).  The arc is the shorter of the two
// between the ends (counter-clockwise for a half circle); with ArcShift set
// (Shift held at the last move) the other one.  What is shown is what the
// click makes.  PickX0..PickY1 := the marker and the second click.
void draw_arcc2p(float MouseX, float MouseY, int16_t& valid);

}  // namespace frmMain
