/*
 * Maps between pixels and a coordinate system that the user can set. Until a setter switches
 * user_scale_ on, the getters report origin 0 and the pixel size; afterwards they report the
 * stored fields. The conversions go through these getters, so they follow either state.
 */
#include "platform/picture.h"

#include <algorithm>

namespace platform {

float Picture::ScaleLeft() const { return user_scale_ ? left_ : 0.0f; }
float Picture::ScaleTop() const { return user_scale_ ? top_ : 0.0f; }
float Picture::ScaleWidth() const { return user_scale_ ? width_ : static_cast<float>(PixelWidth()); }
float Picture::ScaleHeight() const { return user_scale_ ? height_ : static_cast<float>(PixelHeight()); }

// Copies the pixel scale first, so changing one field leaves the other three at the values the
// getters just reported.
void Picture::enter_user_scale() {
  if (user_scale_) return;
  left_ = 0;
  top_ = 0;
  width_ = static_cast<float>(PixelWidth());
  height_ = static_cast<float>(PixelHeight());
  user_scale_ = true;
  scale_mode_ = 0;
}

void Picture::SetScaleLeft(float v) {
  enter_user_scale();
  left_ = v;
}
void Picture::SetScaleTop(float v) {
  enter_user_scale();
  top_ = v;
}
void Picture::SetScaleWidth(float v) {
  // Zero is ignored before the switch, so it does not even start a user scale. Negative sizes are
  // accepted and reverse the axis.
  if (v == 0) return;
  enter_user_scale();
  width_ = v;
}
void Picture::SetScaleHeight(float v) {
  if (v == 0) return;
  enter_user_scale();
  height_ = v;
}

void Picture::SetScaleMode(int mode) {
  if (mode == 3) {
    user_scale_ = false;
    scale_mode_ = 3;
  } else {
    enter_user_scale();
    scale_mode_ = mode;
  }
}

namespace {
// Pixels per user unit along one axis (signed).
double per_unit(int pixels, float scale) { return scale == 0 ? 0.0 : std::max(pixels, 0) / double(scale); }

// Converts lengths, so the origin plays no part. Pairs other than 0 and 3 return v unchanged.
float convert(float v, int from, int to, double pixels_per_unit) {
  if (from == to) return v;
  if (from == 0 && to == 3) return static_cast<float>(v * pixels_per_unit);
  if (from == 3 && to == 0) return pixels_per_unit == 0 ? 0.0f : static_cast<float>(v / pixels_per_unit);
  return v;
}
}  // namespace

float Picture::ScaleX(float width, int from_scale, int to_scale) const {
  return convert(width, from_scale, to_scale, per_unit(PixelWidth(), ScaleWidth()));
}
float Picture::ScaleY(float height, int from_scale, int to_scale) const {
  return convert(height, from_scale, to_scale, per_unit(PixelHeight(), ScaleHeight()));
}

// With left 10, width 100 and 400 pixels, x = 35 gives (35 - 10) * 4 = 100, and UserX(100) gives
// 35 again.
double Picture::PixelX(double x) const { return (x - ScaleLeft()) * per_unit(PixelWidth(), ScaleWidth()); }
double Picture::PixelY(double y) const { return (y - ScaleTop()) * per_unit(PixelHeight(), ScaleHeight()); }

double Picture::UserX(double px) const {
  const double k = per_unit(PixelWidth(), ScaleWidth());
  // Without pixels there is no factor to divide by, so the origin is returned.
  return k == 0 ? ScaleLeft() : ScaleLeft() + px / k;
}
double Picture::UserY(double py) const {
  const double k = per_unit(PixelHeight(), ScaleHeight());
  return k == 0 ? ScaleTop() : ScaleTop() + py / k;
}

}  // namespace platform
