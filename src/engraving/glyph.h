#pragma once
// The glyph component: turns one character into straight segments and draws
// its preview, answering later with events on the user-interface thread.
//
// Units.  The component works in pen units: the text engine's font is made
// at ReferenceSize points and 128/72 device units per point, so an em of
// that font is 12800 pen units, and pen positions, advances and every
// AddLine coordinate are pen units with Y up.  The engine turns a pen unit
// into OutputScale x FontSize / ReferenceSize x 0.78 drawing units, and
// into FontSize / ReferenceSize x PixelsPerInch / 128 pixels on its canvas;
// with OutputScale = 1 / (128 x 0.78) both give FontSize / (128 x
// ReferenceSize) drawing units per pen unit, so the preview and the lines
// placed on the drawing are the same figure at the same scale.  An em is
// then FontSize / 72 drawing units: the size is in points of 1/72 of the
// drawing unit (72 make an em of one inch in an inch drawing), and so is the
// tracking.
//
// A character: its outline is read through the canvas (unhinted, in the
// canvas's font, which carries the bold and italic asked for, made up where
// the family has none), mirrored (Mirror X: x -> -x, the pen then advancing
// backwards, so a mirrored text reads as the mirror image of the whole
// text; Mirror Y: y -> -y about the base line), turned by the orientation
// about the pen and moved to it; then every line, quadratic and cubic curve
// is cut into chords whose distance from the curve stays within Resolution
// drawing units (the chord count comes from a bound on the curve's second
// derivative; every vertex lies on the curve).  The advance is the font's
// A + B + C width plus the tracking.
//
// Timing.  DrawCharAsync does the work at once, so that bad input and font
// failures reach the caller, but posts the events: AddLine once per
// segment with the session id given, then DrawCharAsyncDone with the new pen
// position and the base advance.  A component that was cancelled or released
// raises nothing more.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engraving/canvas.h"
#include "support/errors.h"

namespace engraving {

class GlyphEvents {
 public:
  virtual ~GlyphEvents() = default;
  virtual void Glyph_AddLine(int32_t SessionId, double x0, double y0, double x1, double y1) = 0;
  virtual void Glyph_DrawCharAsyncDone(int32_t X, int32_t Y, int32_t baseDX) = 0;
};

// An error of the component's own input: a message for the user.
inline constexpr int32_t kErrBadTextSetting = HuntERR31::APP_ERROR_FIRST + 400;

class Glyph : public std::enable_shared_from_this<Glyph> {
 public:
  static std::shared_ptr<Glyph> Create() { return std::shared_ptr<Glyph>(new Glyph()); }

  static constexpr int32_t kReferenceSize = 7200;
  static constexpr double kUnitsPerPoint = 128.0 / 72.0;
  int32_t ReferenceSize() const { return kReferenceSize; }
  double OutputScale() const { return 1.0 / (128.0 * 0.78); }

  double PixelScaleX = 0, PixelScaleY = 0;
  double OriginX = 0, OriginY = 0;
  double UnitScaleX = 0, UnitScaleY = 0;

  // One character (the first character of Char); X, Y the pen position in
  // pen units.  A font size or a resolution of 0 or less is refused.
  void DrawCharAsync(int32_t SessionId, GlyphEvents* owner, ICanvas* canvas, bool BoundsOnly, const std::string& Char,
                     double Resolution, bool Bold, bool Italic, double FontSize, double TrackingDelta, bool MirrorX,
                     bool MirrorY, double CurrOrientation, int32_t X, int32_t Y, double PixelsPerInchX,
                     double PixelsPerInchY, int32_t baseDX);
  // Stops the character in progress: its events are not raised.
  void Cancel();
  bool Busy() const { return busy_; }

  // The most chords one curve is cut into; by then the chord error is far
  // below what a single-precision coordinate can hold.
  static constexpr int kMaxChordsPerCurve = 4096;

 private:
  Glyph() = default;
  bool busy_ = false;
  uint64_t ticket_ = 0;  // the character in progress; Cancel moves it on
};

// A straight segment in pen units.
struct GlyphSegment {
  double x0, y0, x1, y1;
};

// The outline buffer of the canvas (see platform/fonts.h) as closed
// polylines: each curve cut into chords within tolerance (pen units) after
// the affine map (a, b, c, d, e, f): x' = a x + b y + e, y' = c x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  void apply(double& x, double& y) const {
    const double nx = a * x + b * y + e, ny = c * x + d * y + f;
    x = nx;
    y = ny;
  }
};
std::vector<std::vector<std::pair<double, double>>> flatten_outline(const std::vector<uint8_t>& buffer,
                                                                   const Affine& map, double tolerance);

// The preview bitmap is a few thousand pixels across; a line that reaches
// far beyond it (a huge size at a close zoom) is cut at this frame, well
// outside any bitmap, before its ends become whole pixels, so the part
// that shows keeps its direction.
inline constexpr double kPreviewReach = 1 << 28;
// Draws a polyline given in preview pixels: as whole pixels when it lies
// within reach, otherwise line by line, each cut at the reach.
void preview_polyline(ICanvas& canvas, const std::vector<std::pair<double, double>>& pixels);

// The UTF-8 characters of a text (code points; a broken byte stands for
// itself).
std::vector<std::string> utf8_characters(const std::string& text);
uint32_t code_point(const std::string& ch);

}  // namespace engraving
