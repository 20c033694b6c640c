/*
 * Measures the straight-line distance behind object snapping, from stored or given coordinates.
 */
#include "model/feature_point.h"

#include <cmath>

float CFeaturePoint::Distance(std::optional<float> x, std::optional<float> y) const {
  // Double arithmetic keeps the squares of large float coordinates from overflowing.
  const double dx = static_cast<double>(x.value_or(ref_x_)) - x_;
  const double dy = static_cast<double>(y.value_or(ref_y_)) - y_;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
