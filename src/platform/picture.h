#pragma once
// The drawing picture: our own surface in place of a picture box.
//
// A Picture has a persistent image (everything drawn goes there and the
// window shows it), a user coordinate system set through four scale
// properties (a negative ScaleHeight makes Y grow upward), a pen mode (13
// copy, 10 not-xor), a line style (0 solid, 1 dashed, 2 dotted), a line width, a fill
// style and colour for circles, and a fore colour used when a call gives no
// colour.  Colours are 32-bit values red + 256 * green + 65536 * blue.
//
// The scale arithmetic is the same for every surface and lives here; a
// surface supplies its pixel size and the drawing operations, which take
// user coordinates.  The Qt widget is one surface; tests use a recording one.
//
// PreviewPage is the print page a print job draws on, in whole page units.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/rgb_image.h"

namespace platform {

class Picture {
 public:
  virtual ~Picture() = default;

  // --- size -------------------------------------------------------------
  // The drawing area in pixels.
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  // Resizes the drawing area (the image keeps what fits and is white elsewhere).
  virtual void Resize(int pixel_width, int pixel_height) = 0;

  // --- user scale (pixels until a scale property is set) -----------------
  float ScaleLeft() const;
  void SetScaleLeft(float v);
  float ScaleTop() const;
  void SetScaleTop(float v);
  float ScaleWidth() const;
  void SetScaleWidth(float v);  // 0 is ignored
  float ScaleHeight() const;
  void SetScaleHeight(float v);  // 0 is ignored
  // 0 user units, 3 pixels; setting 3 makes the scale the pixel grid again.
  int ScaleMode() const { return scale_mode_; }
  void SetScaleMode(int mode);
  // Converts a horizontal or vertical length between scale modes 0 and 3
  // (sign included: with Y up a downward user length is a positive pixel count).
  float ScaleX(float width, int from_scale, int to_scale) const;
  float ScaleY(float height, int from_scale, int to_scale) const;
  // Pixel position of a user point (not rounded).
  double PixelX(double x) const;
  double PixelY(double y) const;
  // The user point at a pixel position (the inverse of PixelX / PixelY).
  double UserX(double px) const;
  double UserY(double py) const;

  // --- pen and fill -----------------------------------------------------
  int DrawMode() const { return draw_mode_; }
  void SetDrawMode(int mode) { draw_mode_ = mode; }
  int DrawStyle() const { return draw_style_; }
  void SetDrawStyle(int style) { draw_style_ = style; }
  int DrawWidth() const { return draw_width_; }
  void SetDrawWidth(int w) { draw_width_ = w < 1 ? 1 : w; }
  int FillStyle() const { return fill_style_; }  // 0 solid, 1 transparent
  void SetFillStyle(int s) { fill_style_ = s; }
  int32_t FillColor() const { return fill_color_; }
  void SetFillColor(int32_t c) { fill_color_ = c; }
  int32_t ForeColor() const { return fore_color_; }
  bool FontBold() const { return font_bold_; }
  void SetFontBold(bool b) { font_bold_ = b; }

  // --- drawing (user coordinates) ----------------------------------------
  // Clears the image to white.
  virtual void Cls() = 0;
  virtual void Line(float x0, float y0, float x1, float y1, int32_t color) = 0;
  // The box with these opposite corners, its outline or filled with color.
  virtual void Box(float x0, float y0, float x1, float y1, int32_t color, bool filled) = 0;
  // A circle of radius r (horizontal units), filled when FillStyle is 0.
  virtual void Circle(float x, float y, float r, int32_t color) = 0;
  // An arc counter-clockwise from start to end (radians, 0 along +X).
  virtual void Arc(float x, float y, float r, int32_t color, float start, float end) = 0;
  // Text in the fore colour with its top-left corner at (x, y).
  virtual void PrintText(float x, float y, const std::string& text) = 0;

  // --- window -----------------------------------------------------------
  // Shows the image now.
  virtual void Refresh() = 0;
  // Window redraw on or off (off: the window keeps showing what it showed).
  virtual void SetUpdatesEnabled(bool on) = 0;
  // Mouse input on the picture.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool on) = 0;
  // The main window's mouse pointer: 0 default, 11 hourglass, 13 arrow with hourglass, 99 pan.
  virtual int MousePointer() const = 0;
  virtual void SetMousePointer(int pointer) = 0;
  // The picture pointer 99 shows, from an icon file; false (and no change)
  // when the file gives no picture.
  virtual bool SetMouseIcon(const std::string& file) {
    (void)file;
    return false;
  }
  // Saves the persistent image as a bitmap file; false on failure.
  virtual bool SaveImage(const std::string& path) const = 0;
  // The persistent image's pixels, (0, 0) to (width - 1, height - 1); an
  // empty image from a surface that keeps no pixels.
  virtual RgbImage Pixels() const { return {}; }

 protected:
  int32_t fore_color_ = 0;  // black, never set by the program

 private:
  bool user_scale_ = false;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // valid when user_scale_
  int scale_mode_ = 3;
  int draw_mode_ = 13;
  int draw_style_ = 0;
  int draw_width_ = 1;
  int fill_style_ = 1;
  int32_t fill_color_ = 0;
  bool font_bold_ = false;

  void enter_user_scale();
};

// The print page of a print or preview job, in whole page units with the
// origin at the page's top-left corner.
class PreviewPage {
 public:
  virtual ~PreviewPage() = default;
  virtual int32_t PageWidth() const = 0;
  virtual int32_t PageHeight() const = 0;
  virtual int32_t MarginX() const = 0;
  virtual int32_t MarginY() const = 0;
  virtual int32_t ForeColor() const = 0;
  // No style: a line; 1 a box outline, 2 a filled box.
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t color,
                    std::optional<int> style) = 0;
  // A circle, or with start and end an arc (radians, counter-clockwise).
  // Missing arguments: the fore colour, a full turn, aspect 1.
  virtual void Circle(int16_t x, int16_t y, float r, std::optional<int32_t> color, std::optional<float> start,
                      std::optional<float> end, std::optional<float> aspect) = 0;
  virtual void Picture(const std::string& file, int x, int y) = 0;
};

}  // namespace platform
