#pragma once
// Small line routines: the tolerance test, direction and length, midpoint
// and slope, the point at a distance along a line, and the side of a
// directed line on which the selected outline's inside lies.
#include <cstdint>

namespace Utilities {

// Both coordinate differences strictly below tol.
bool WithinTol(float x0, float y0, float x1, float y1, float tol);
// Direction in degrees (-90 included to 270 excluded) and length, both
// rounded to 4 places.
void LineAngleLength(float x0, float y0, float x1, float y1, float& angle, float& length);
// Midpoint and slope; a vertical line has the slope 999999.
void LineMidSlope(float x0, float y0, float x1, float y1, float& xm, float& ym, float& slope);
// The point at distance d from (x0, y0) towards (x1, y1); a line of zero
// length points along +X.
void PointAlongLine(float x0, float y0, float x1, float y1, float d, float& x, float& y);
// -1 when the inside of the outline formed by the selected lines and arcs
// lies left of the directed line (x0, y0) -> (x1, y1), +1 right, 0 undecided.
int16_t FindInsideSide(float x0, float y0, float x1, float y1);

}  // namespace Utilities
