#include "platform/clip.h"

#include <algorithm>

namespace platform {

bool clip_segment(double x0, double y0, double x1, double y1, double lox, double loy, double hix, double hiy,
                  double& t0, double& t1) {
  t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  // One edge of the box: p the segment's rate towards its outside, q the
  // room the start has.  Keeps t0 <= t1.
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  return edge(-dx, x0 - lox) && edge(dx, hix - x0) && edge(-dy, y0 - loy) && edge(dy, hiy - y0);
}

}  // namespace platform
