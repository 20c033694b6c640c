#pragma once
// A drawing target: the one member set through which every drawing routine
// reaches a surface (the screen picture or a print page).  Coordinates and
// sizes are in drawing units unless a scale mode says pixels.
#include <cstdint>
#include <optional>

namespace display {

// Pen modes.
constexpr int kPenNotXor = 10;  // drawing the same figure twice restores the picture
constexpr int kPenCopy = 13;
// Line styles.
constexpr int kStyleSolid = 0;
constexpr int kStyleDashed = 1;
constexpr int kStyleDotted = 2;
// Scale modes.
constexpr int kScaleUser = 0;
constexpr int kScalePixels = 3;

class DrawingTarget {
 public:
  virtual ~DrawingTarget() = default;

  // True for the screen target; some routines draw markers or set pens only there.
  virtual bool is_screen() const = 0;

  virtual void Cls() = 0;
  virtual float ScaleX(float width, int from_scale, int to_scale) = 0;
  virtual float ScaleY(float height, int from_scale, int to_scale) = 0;

  virtual int DrawMode() const = 0;
  virtual void SetDrawMode(int mode) = 0;
  virtual int DrawStyle() const = 0;
  virtual void SetDrawStyle(int style) = 0;

  // A line; style 1 the outline of the box with those corners, 2 a filled
  // box (any other given style is an error).  No colour: the fore colour.
  virtual void TraceLine(float x0, float y0, float x1, float y1, std::optional<int32_t> color = std::nullopt,
                         std::optional<int> style = std::nullopt) = 0;
  // A circle, or an arc from start to end (radians, counter-clockwise).
  virtual void TraceCircle(float x, float y, float r, std::optional<int32_t> color = std::nullopt,
                           std::optional<float> start = std::nullopt, std::optional<float> end = std::nullopt,
                           std::optional<float> aspect = std::nullopt) = 0;

  virtual float Width() const = 0;
  virtual void SetWidth(float w) = 0;
  virtual float Height() const = 0;
  virtual void SetHeight(float h) = 0;
  virtual float ScaleHeight() const = 0;
  virtual void SetScaleHeight(float v) = 0;
  virtual float ScaleWidth() const = 0;
  virtual void SetScaleWidth(float v) = 0;
  virtual float ScaleLeft() const = 0;
  virtual void SetScaleLeft(float v) = 0;
  virtual float ScaleTop() const = 0;
  virtual void SetScaleTop(float v) = 0;
  virtual int ScaleMode() const = 0;
  virtual void SetScaleMode(int mode) = 0;
};

}  // namespace display
