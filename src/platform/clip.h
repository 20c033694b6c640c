#pragma once
// Clipping a segment to an axis-parallel box: the bitmaps clip their lines
// with it, the geometry and the previews their segments.

namespace platform {

// The part of the segment (x0, y0) -> (x1, y1) that lies in the box
// [lox, hix] x [loy, hiy], as the parameters t0 <= t1 in [0, 1] of its ends
// (Liang-Barsky); false when no point of the segment lies in the box.
bool clip_segment(double x0, double y0, double x1, double y1, double lox, double loy, double hix, double hiy,
                  double& t0, double& t1);

}  // namespace platform
