#include "platform/raster.h"

#include "platform/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

int32_t BitBlt(DeviceContext* dest, int32_t X, int32_t Y, int32_t nWidth, int32_t nHeight, DeviceContext* src,
               int32_t xSrc, int32_t ySrc, uint32_t dwRop) {
  if (!dest || !src || (dwRop != SRCCOPY && dwRop != SRCINVERT)) return 0;
  const PixelRows d = dest->pixels(), s = src->pixels();
  if (!d.bits || !s.bits) return 1;
  // Clip in 64 bits: the rectangles may lie far outside both surfaces.
  long long x0 = X, y0 = Y, sx = xSrc, sy = ySrc, w = nWidth, h = nHeight;
  auto clip_low = [&](long long& a, long long& b) {
    const long long shift = std::max({0LL, -a, -b});
    a += shift, b += shift;
    return shift;
  };
  const long long cut_x = clip_low(x0, sx), cut_y = clip_low(y0, sy);
  w -= cut_x, h -= cut_y;
  w = std::min({w, d.width - x0, s.width - sx});
  h = std::min({h, d.height - y0, s.height - sy});
  if (w <= 0 || h <= 0) return 1;
  for (long long r = 0; r < h; ++r) {
    uint32_t* out = d.row(static_cast<int>(y0 + r)) + x0;
    const uint32_t* in = s.row(static_cast<int>(sy + r)) + sx;
    if (dwRop == SRCCOPY) {
      for (long long i = 0; i < w; ++i) out[i] = (out[i] & 0xFF000000u) | (in[i] & 0x00FFFFFFu);
    } else {
      for (long long i = 0; i < w; ++i) out[i] ^= in[i] & 0x00FFFFFFu;
    }
  }
  dest->changed(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w), static_cast<int>(h));
  return 1;
}

MemoryDC::~MemoryDC() { release(); }

void MemoryDC::release() {
  std::free(bits_);
  bits_ = nullptr;
  width_ = height_ = 0;
  ink_r_ = ink_b_ = -1;
}

bool MemoryDC::CreateBitmap(int width, int height) {
  release();
  if (width <= 0 || height <= 0) width = height = 1;
  // calloc hands out zeroed pages the system commits only when touched, so
  // a large black bitmap costs little until it is drawn on.
  bits_ = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
  if (!bits_) return false;
  width_ = width;
  height_ = height;
  return true;
}

uint32_t MemoryDC::pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFFu;
}

void MemoryDC::mark(int l, int t, int r, int b) {
  if (ink_r_ < ink_l_) {
    ink_l_ = l, ink_t_ = t, ink_r_ = r, ink_b_ = b;
    return;
  }
  ink_l_ = std::min(ink_l_, l), ink_t_ = std::min(ink_t_, t);
  ink_r_ = std::max(ink_r_, r), ink_b_ = std::max(ink_b_, b);
}

bool MemoryDC::ink_extent(int& left, int& top, int& right, int& bottom) const {
  if (ink_r_ < ink_l_) return false;
  left = ink_l_, top = ink_t_, right = ink_r_, bottom = ink_b_;
  return true;
}

void MemoryDC::FillRect(int left, int top, int right, int bottom) {
  if (!bits_) return;
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, width_), bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) std::fill(bits_ + static_cast<size_t>(y) * width_ + left,
                                               bits_ + static_cast<size_t>(y) * width_ + right, brush_);
  // A black fill on the black start leaves no ink.
  if (brush_ != 0) mark(left, top, right - 1, bottom - 1);
}

void MemoryDC::plot(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[static_cast<size_t>(y) * width_ + x] = pen_;
  mark(x, y, x, y);
}

// A line between two pixel centres, clipped to the bitmap first so that far
// away ends cost nothing.
void MemoryDC::segment(double x0, double y0, double x1, double y1) {
  if (!bits_) return;
  const double lo = -1, hix = width_, hiy = height_;
  double t0, t1;
  if (!platform::clip_segment(x0, y0, x1, y1, lo, lo, hix, hiy, t0, t1)) return;
  const double dx = x1 - x0, dy = y1 - y0;
  int ax = static_cast<int>(std::lround(x0 + t0 * dx)), ay = static_cast<int>(std::lround(y0 + t0 * dy));
  const int bx = static_cast<int>(std::lround(x0 + t1 * dx)), by = static_cast<int>(std::lround(y0 + t1 * dy));
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  const int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay);
  int err = ddx + ddy;
  for (;;) {
    plot(ax, ay);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= ddy) err += ddy, ax += sx;
    if (e2 <= ddx) err += ddx, ay += sy;
  }
}

void MemoryDC::LineTo(int32_t x, int32_t y) {
  segment(cx_, cy_, x, y);
  cx_ = x, cy_ = y;
}

void MemoryDC::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe,
                   int32_t ye) {
  if (!bits_) return;
  const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
  const double rx = std::fabs(double(right) - left) / 2, ry = std::fabs(double(bottom) - top) / 2;
  // Angles counter-clockwise as seen on the bitmap: Y flipped.
  const double a0 = std::atan2(-(ys - cy), xs - cx), a1 = std::atan2(-(ye - cy), xe - cx);
  constexpr double kTwoPi = 6.283185307179586;
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += kTwoPi;
  if (std::fabs(a1 - a0) < 1e-12) sweep = kTwoPi;
  // Chords no longer than about one pixel.
  const double r = std::max(rx, ry);
  const int n = static_cast<int>(std::clamp(std::ceil(sweep * r), 8.0, 1.0e6));
  double px = cx + rx * std::cos(a0), py = cy - ry * std::sin(a0);
  for (int i = 1; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    const double qx = cx + rx * std::cos(a), qy = cy - ry * std::sin(a);
    segment(px, py, qx, qy);
    px = qx, py = qy;
  }
}

}  // namespace platform
