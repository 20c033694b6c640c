#include "editing/csegment.h"

#include <cmath>
#include <vector>

#include "display/targets.h"
#include "document/view_settings.h"
#include "editing/input_dialogs.h"
#include "editing/state.h"
#include "model/entity_names.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/errors.h"

namespace {

// The row must exist in the drawing table's arrays (row 0 is the one
// before the first entity).
void check_row(int32_t n) {
  if (n < 0 || static_cast<size_t>(n) >= model::tables().sgtype.size())
    support::vb_raise(support::vberr::SubscriptOutOfRange);
}

}  // namespace

void CSegment::SegmentNumber(int32_t n) {
  SegmentNumber_ = n;
  refresh();
}

// The cache of the row's geometry.  Values a type does not have keep what
// they held (the radius of an adapter moved from an arc to a line).
void CSegment::refresh() {
  check_row(SegmentNumber_);
  const auto& t = model::tables();
  const int32_t n = SegmentNumber_;
  start_x_ = t.x0[n];
  start_y_ = t.y0[n];
  end_x_ = t.x1[n];
  end_y_ = t.y1[n];
  const int32_t type = t.sgtype[n];
  type_ = type;
  if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE) {
    centre_x_ = t.xc[n];
    centre_y_ = t.yc[n];
    Tesk37_B::arc_from_center(start_x_, start_y_, end_x_, end_y_, centre_x_, centre_y_, radius_, start_angle_,
                              end_angle_);
  } else if (type == model::SEG_LINE) {
    length_ = Tesk37_B::dist(start_x_, start_y_, end_x_, end_y_);
    const float dx = end_x_ - start_x_, dy = end_y_ - start_y_;
    // A line's bearing runs from -pi/2 to 3pi/2 (not brought into 0..2pi):
    // a line drawn down to the right has a negative one.
    if (dx == 0) {
      bearing_ = dy > 0 ? 1.5707964f : 4.712389f;
    } else {
      double b = std::atan(static_cast<double>(dy / dx));
      if (dx < 0) b += 3.1415927;
      bearing_ = static_cast<float>(b);
    }
  }
}

bool CSegment::MatchesRow() const {
  check_row(SegmentNumber_);
  const auto& t = model::tables();
  const int32_t n = SegmentNumber_;
  const int32_t type = t.sgtype[n];
  if (type != type_ || t.x0[n] != start_x_ || t.y0[n] != start_y_ || t.x1[n] != end_x_ || t.y1[n] != end_y_)
    return false;
  if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE)
    return t.xc[n] == centre_x_ && t.yc[n] == centre_y_;
  return true;
}

int32_t CSegment::SegmentType() const { return model::entity_shape(SegmentNumber_); }

std::shared_ptr<CFeaturePoint> CSegment::GetClosetFeaturePoint(float X, float Y, std::optional<float> PreviousX,
                                                               std::optional<float> PreviousY,
                                                               int16_t UseConfigured) const {
  const auto& typed = editing::position_cursor();
  if (typed.UseExactPosition == 0 && SegmentNumber_ == 0) return nullptr;

  const auto& s = document::view_settings();
  auto in_force = [&](int kind) {
    return s.osnapactive[kind] != 0 || (UseConfigured != 0 && s.osnapfeatures[kind] != 0);
  };

  std::vector<CFeaturePoint> candidates;
  // The entity's own points carry the cursor as their reference point.
  auto offer = [&](float x, float y, int32_t type, bool with_reference = true) {
    CFeaturePoint p;
    p.SetX(x);
    p.SetY(y);
    if (with_reference) {
      p.SetRefX(X);
      p.SetRefY(Y);
    }
    p.SetPointType(type);
    candidates.push_back(p);
  };

  if (SegmentNumber_ != 0) {
    const int32_t t = SegmentType();
    const auto& tb = model::tables();
    const int32_t n = SegmentNumber_;
    const float x0 = tb.x0[n], y0 = tb.y0[n], x1 = tb.x1[n], y1 = tb.y1[n], xc = tb.xc[n], yc = tb.yc[n];
    const bool arc = t == model::SEG_CW_ARC || t == model::SEG_CCW_ARC;
    const bool round = arc || t == model::SEG_CIRCLE;

    if (in_force(editing::osEndpoint) && (t == model::SEG_LINE || arc)) {
      offer(x0, y0, model::FP_END_POINT);
      offer(x1, y1, model::FP_END_POINT);
    }
    if (in_force(editing::osCenter) && round) offer(xc, yc, model::FP_CENTRE);
    if (in_force(editing::osMidpoint)) {
      if (t == model::SEG_LINE) {
        offer((x0 + x1) / 2, (y0 + y1) / 2, model::FP_MIDPOINT);
      } else if (arc) {
        const float r = Tesk37_B::dist(x0, y0, xc, yc);
        const float a0 = Tesk37_B::get_angle(xc, yc, x0, y0);
        const float a1 = Tesk37_B::get_angle(xc, yc, x1, y1);
        float m = (a0 + a1) / 2;
        // An arc that sweeps through angle 0 (counter-clockwise with its end
        // angle below its start angle, clockwise the other way round) has
        // its middle on the far side of the mean direction.
        const bool through_zero = t == model::SEG_CCW_ARC ? a1 < a0 : a1 > a0;
        if (through_zero) m += model::kPi;
        offer(static_cast<float>(xc + r * std::cos(static_cast<double>(m))),
              static_cast<float>(yc + r * std::sin(static_cast<double>(m))),
              model::FP_MIDPOINT);
      }
    }
    if (in_force(editing::osQuadrant) && round) {
      const float r = Tesk37_B::dist(x0, y0, xc, yc);
      offer(xc - r, yc, model::FP_QUADRANT);
      offer(xc, yc - r, model::FP_QUADRANT);
      offer(xc, yc + r, model::FP_QUADRANT);
      offer(xc + r, yc, model::FP_QUADRANT);
    }
    // The foot is offered only where the entity really has one: a failed
    // construction leaves no point on the entity to snap to.
    if (in_force(editing::osPerpendicular) && PreviousX && PreviousY) {
      float fx = 0, fy = 0;
      if (Tesk37_B::dist_point_seg(n, *PreviousX, *PreviousY, fx, fy) == 0)
        offer(fx, fy, model::FP_PERPENDICULAR, false);
    }
  }
  if (typed.UseExactPosition != 0) offer(typed.X, typed.Y, model::FP_TYPED, false);

  const float limit = static_cast<float>(s.osnapfactor * display::ScreenProxy().ScaleWidth());
  const CFeaturePoint* best = nullptr;
  float best_distance = 0;
  for (const auto& c : candidates) {
    const float d = c.Distance(X, Y);
    if (!(d < limit)) continue;
    if (!best || d < best_distance) {
      best = &c;
      best_distance = d;
    }
  }
  return best ? std::make_shared<CFeaturePoint>(*best) : nullptr;
}
