// The object-snap marker of a feature point.  The point itself is geometry
// (src/model/feature_point.h); how it is shown belongs to the display, so
// the model never needs a drawing target.
#include <cmath>

#include "display/drawing_target.h"
#include "model/feature_point.h"

void CFeaturePoint::Draw(display::DrawingTarget& target) const {
  const int kept_mode = target.DrawMode();
  const int kept_style = target.DrawStyle();
  target.SetDrawMode(display::kPenNotXor);
  target.SetDrawStyle(display::kStyleSolid);

  const float s = std::fabs(target.ScaleHeight()) / 75;
  switch (point_type_) {
    case model::FP_END_POINT:
      target.TraceLine(x_ - s, y_ - s, x_ + s, y_ + s, std::nullopt, 1);
      break;
    case model::FP_MIDPOINT:
      target.TraceLine(x_ - 0.75f * s, y_ - s, x_ + 0.75f * s, y_ + s);
      break;
    case model::FP_TYPED: {
      // A star of four strokes through the point, each reaching h from it.
      constexpr int32_t kMagenta = 16711935;
      const float h = std::fabs(target.ScaleHeight()) / 65 / 2;
      target.TraceLine(x_ - h, y_ - h, x_ + h, y_ + h, kMagenta);
      target.TraceLine(x_ - h, y_ + h, x_ + h, y_ - h, kMagenta);
      target.TraceLine(x_ - h, y_, x_ + h, y_, kMagenta);
      target.TraceLine(x_, y_ - h, x_, y_ + h, kMagenta);
      break;
    }
    default:
      target.TraceCircle(x_, y_, s);
  }

  target.SetDrawMode(kept_mode);
  target.SetDrawStyle(kept_style);
}
