#pragma once
// Device contexts of our own: pixel surfaces that bits are copied between,
// and a memory bitmap with a pen, a brush and a current position, in place of
// the system's memory device contexts.
//
// Pixels are 32-bit words whose low 24 bits are the colour 0xRRGGBB (the
// top byte belongs to the surface and is never changed by a transfer).
// Pixel (0, 0) is the top-left corner, x to the right and y downwards.
#include <cstdint>
#include <memory>

namespace platform {

struct PixelRows {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
  uint32_t* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  virtual PixelRows pixels() = 0;
  // A transfer changed the rectangle (x, y, w, h) of this surface.
  virtual void changed(int, int, int, int) {}
};

// Raster operations of a transfer.
inline constexpr uint32_t SRCCOPY = 0x00CC0020u;
inline constexpr uint32_t SRCINVERT = 0x00660046u;

// Copies the nWidth x nHeight pixels at (xSrc, ySrc) of src to (X, Y) of
// dest: SRCCOPY replaces the colour, SRCINVERT exclusive-ors it (white
// inverts, black leaves the destination as it was).  Both rectangles are
// clipped to their surfaces.  Returns 0 for a missing surface or an
// unknown operation, otherwise 1.
int32_t BitBlt(DeviceContext* dest, int32_t X, int32_t Y, int32_t nWidth, int32_t nHeight, DeviceContext* src,
               int32_t xSrc, int32_t ySrc, uint32_t dwRop);

// A memory bitmap with its drawing state.  The bitmap starts black; lines
// and arcs are drawn one pixel wide in the pen colour (without smoothing)
// and the bounding box of everything drawn or filled is kept.
class MemoryDC : public DeviceContext {
 public:
  MemoryDC() = default;
  ~MemoryDC() override;
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  // Makes a new black bitmap (the old one is dropped).  A size of 0 or less
  // gives a 1 x 1 bitmap; false when the memory cannot be had (the context
  // then has no pixels and draws nothing).
  bool CreateBitmap(int width, int height);
  bool has_bitmap() const { return bits_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  PixelRows pixels() override { return {bits_, width_, height_, width_}; }
  uint32_t pixel(int x, int y) const;

  void SetPenColor(uint32_t rgb) { pen_ = rgb & 0xFFFFFFu; }
  void SetBrushColor(uint32_t rgb) { brush_ = rgb & 0xFFFFFFu; }
  void FillRect(int left, int top, int right, int bottom);
  void MoveTo(int32_t x, int32_t y) { cx_ = x, cy_ = y; }
  void GetCurrentPosition(int32_t& x, int32_t& y) const { x = cx_, y = cy_; }
  // A line from the current position to (x, y), both ends drawn; (x, y)
  // becomes the current position.
  void LineTo(int32_t x, int32_t y);
  // The arc of the ellipse in the box (left, top)-(right, bottom) from the
  // ray through (xs, ys) counter-clockwise (as seen on the bitmap) to the ray
  // through (xe, ye); equal rays draw the whole ellipse.  The current
  // position is left alone.
  void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe, int32_t ye);

  // The box of every pixel drawn or filled since the bitmap was made; false
  // when nothing was.
  bool ink_extent(int& left, int& top, int& right, int& bottom) const;

 private:
  uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
  uint32_t pen_ = 0xFFFFFF, brush_ = 0;
  int32_t cx_ = 0, cy_ = 0;
  int ink_l_ = 0, ink_t_ = 0, ink_r_ = -1, ink_b_ = -1;

  void release();
  void plot(int x, int y);
  void mark(int l, int t, int r, int b);
  void segment(double x0, double y0, double x1, double y1);
};

}  // namespace platform
