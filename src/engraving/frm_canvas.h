#pragma once
// The text rendering engine: turns a string in an installed font into
// straight segments in drawing units, one character at a time, through the
// glyph component, and keeps a preview of the text with its frame on its
// canvas for the placement to show.
//
// A rendering is asynchronous: DrawTextEx starts a small state machine and
// returns once the first character was handed to the glyph component; each
// DrawCharAsyncDone event drives the next step; after the last character
// the frame is drawn and DrawTextDone is raised.  Carriage returns are
// skipped, every line feed starts a new line one line height further along
// the perpendicular of the orientation (on curved text, one line height
// nearer to or further from the centre).  Curved text (Curvature C, a signed
// radius in drawing units) advances clockwise about a centre to the right of
// the writing direction for C > 0, counter-clockwise about one to the left
// for C < 0.
//
// Units: pen units as the glyph component defines them (glyph.h); X and Y
// of a request are pen units, FontSize is in points of 1/72 drawing unit,
// Orientation in radians, PixelsPerInchX/Y are picture pixels per drawing
// unit (Y negative when the drawing's Y axis points up).
//
// The engine's window is reduced to its font context (fonts made at 128/72
// device units per point, see glyph.h) and a scale of the canvas's size: its
// halves are the canvas pixel of the text's reference point.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engraving/canvas.h"
#include "engraving/glyph.h"
#include "model/line_coordinates.h"
#include "platform/fonts.h"

namespace engraving {

class frmCanvas : public GlyphEvents {
 public:
  frmCanvas();
  ~frmCanvas() override;
  frmCanvas(const frmCanvas&) = delete;
  frmCanvas& operator=(const frmCanvas&) = delete;

  // Layout figures in pen units.
  double LinearWidth = 0;
  double HeightAtWidestLine = 0;
  double LineWidth = 0;
  double LinearHeight = 0;
  // The engine's canvas, created on first use.
  std::unique_ptr<clsCanvas> Canvas;
  // The current glyph component (replaced for every rendering; empty after Abort).
  std::shared_ptr<engraving::Glyph> Glyph;

  // Raised at the end of every rendering that reached its last character.
  std::function<void(bool BoundsOnly)> DrawTextDone;

  // True on every system this program runs on: the large canvas.
  static bool IsNT();
  // Ends a rendering at once: no DrawTextDone follows, GetLines returns
  // nothing until the next rendering.
  void Abort();
  // The segments of the last rendering in drawing units, moved so that the
  // text's reference point lies on (TX, TY); nullopt when there are none.
  // The stored segments stay as they are, so every call gives the same.
  std::optional<std::vector<clsLineCoordinates>> GetLines(double TX, double TY);
  void DrawText(const std::string& text, double Resolution, const std::string& FontName, bool Bold, bool Italic,
                double FontSize, double TrackingDelta, bool MirrorX, bool MirrorY, double Orientation, double Curvature,
                int32_t X, int32_t Y, double PixelsPerInchX, double PixelsPerInchY);
  void DrawTextEx(bool BoundsOnly, const std::string& text, double Resolution, const std::string& FontName, bool Bold,
                  bool Italic, double FontSize, double TrackingDelta, bool MirrorX, bool MirrorY, double Orientation,
                  double Curvature, int32_t X, int32_t Y, double PixelsPerInchX, double PixelsPerInchY);
  // Blanks the canvas and forgets the stored segments.
  void Clear();
  // The canvas's device context (the canvas made first when missing).
  platform::MemoryDC* DC();
  // The right and lower edges of what the canvas shows, in pixels from its
  // top-left corner; the canvas size while it shows nothing.
  int32_t PixelWidth();
  int32_t PixelHeight();
  // Waits while the glyph component is busy (15 s, then a new component;
  // 20 s, then the rendering is given up).
  void DrawTextWait();
  // Waits until the rendering is finished, at most 5 s.
  void DrawTextWaitAll();

  void Glyph_AddLine(int32_t SessionId, double x0, double y0, double x1, double y1) override;
  void Glyph_DrawCharAsyncDone(int32_t X, int32_t Y, int32_t baseDX) override;
  void Form_Load();
  void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);

  // --- the frame: layout points (x, y) in pen units ------------------------
  using LayoutArray = std::vector<std::array<double, 2>>;
  void DrawArray(const LayoutArray& a);
  void DrawAngledArray(const LayoutArray& a, double centerx, double centery, double RefRadius);
  static void RotateArray(LayoutArray& a, double x0, double y0, double angle);
  static void OffsetArray(LayoutArray& a, double dx, double dy);
  // The angle of (dx, dy), between -pi/2 and 3 pi/2.
  static double ArcTan(double dy, double dx);

  // --- state, read by the text tool and tests -------------------------------
  // The request record: a copy of the DrawTextEx arguments (Curvature divided
  // by the output scale once the rendering started).
  struct Request {
    bool BoundsOnly = false;
    std::string text;
    double Resolution = 0;
    std::string FontName;
    bool Bold = false, Italic = false;
    double FontSize = 0, TrackingDelta = 0;
    bool MirrorX = false, MirrorY = false;
    double Orientation = 0, Curvature = 0;
    int32_t X = 0, Y = 0;
    double PixelsPerInchX = 0, PixelsPerInchY = 0;
  };

  const Request& request() const { return req_; }
  int state() const { return state_; }
  int32_t line_count() const { return line_count_; }
  int32_t session() const { return session_; }
  size_t line_slots() const { return lines_.size(); }
  const clsLineCoordinates& stored_line(int32_t i) const { return lines_.at(static_cast<size_t>(i)); }
  int32_t canvas_width() const { return canvas_w_; }
  int32_t canvas_height() const { return canvas_h_; }
  int32_t line_height() const { return line_height_; }
  int32_t text_height() const { return tm_.tmHeight; }
  int32_t pen_x() const { return pen_x_; }
  int32_t pen_y() const { return pen_y_; }
  double curvature() const { return req_.Curvature; }
  double centre_x() const { return centre_x_; }
  double centre_y() const { return centre_y_; }
  double reference_radius() const { return ref_radius_; }
  double x_scale() const { return x_scale_; }
  double y_scale() const { return y_scale_; }
  bool loaded() const { return loaded_; }
  platform::FontDC& font_dc() { return font_; }

 private:
  platform::FontDC font_;  // the engine window's font
  bool loaded_ = false;
  int32_t session_ = 0;
  std::vector<clsLineCoordinates> lines_;
  int32_t line_count_ = 0;
  int32_t line_height_ = 0;
  double output_scale_ = 1;
  double x_scale_ = 0, y_scale_ = 0;
  double min_x_ = 1e199, min_y_ = 1e199, max_x_ = -1e199, max_y_ = -1e199;
  int32_t canvas_w_ = 0, canvas_h_ = 0;
  int state_ = 0;
  int32_t pen_x_ = 0, pen_y_ = 0;
  int32_t line_start_x_ = 0, line_start_y_ = 0;
  double dx_ = 0;
  double radius_ = 0;
  double pen_angle_ = 0;
  double centre_x_ = 0, centre_y_ = 0;
  double CurrOrientation = 0;
  double ref_radius_ = 0;
  double start_angle_ = 0;
  platform::TEXTMETRIC tm_;
  int32_t line_number_ = 0;
  int32_t base_advance_ = 0;
  int32_t text_length_ = 0, char_index_ = 0;
  double char_start_x_ = 0;
  Request req_;
  std::vector<std::string> chars_;  // the request's characters

  void ensure_loaded();
  void DrawTextInitialize();
  void DrawTextFinalize();
  void DrawTextChar(const std::string& Char);
  void DrawTextFinishChar();
  void DrawTextStep();
  void line_break();
  std::array<int32_t, 2> pixel(double x, double y) const;
};

}  // namespace engraving
