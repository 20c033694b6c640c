#pragma once
// An object-snap candidate: a characteristic point of an entity (X, Y), the
// cursor position it was found for (RefX, RefY) and its kind.
#include <cstdint>
#include <optional>

namespace display {
class DrawingTarget;
}

namespace model {
// Kinds of feature point; they match the object-snap switches 1..5.
enum FeaturePointType : int32_t {
  FP_END_POINT = 1,
  FP_CENTRE = 2,
  FP_MIDPOINT = 3,
  FP_QUADRANT = 4,
  FP_PERPENDICULAR = 5,
  FP_TYPED = 6,
};
}  // namespace model

class CFeaturePoint {
 public:
  float X() const { return x_; }
  void SetX(float v) { x_ = v; }
  float Y() const { return y_; }
  void SetY(float v) { y_ = v; }
  float RefX() const { return ref_x_; }
  void SetRefX(float v) { ref_x_ = v; }
  float RefY() const { return ref_y_; }
  void SetRefY(float v) { ref_y_ = v; }
  // 0 until first written.
  int32_t PointType() const { return point_type_; }
  void SetPointType(int32_t v) { point_type_ = v; }

  // Distance from (x, y) to the point; a missing coordinate is taken from
  // the reference point.
  float Distance(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt) const;
  // The marker, in the not-xor pen so that drawing it again erases it: a
  // square for an end point, a stroke for a midpoint, a magenta star for a
  // typed position, a circle for anything else.  Its size follows the
  // visible height, so it looks the same at every zoom.  Drawn by the
  // display (src/display/feature_point_draw.cpp).
  void Draw(display::DrawingTarget& target) const;

 private:
  float ref_x_ = 0, ref_y_ = 0;
  float x_ = 0, y_ = 0;
  int32_t point_type_ = 0;
};
