/*
 * Draws lines and circles either on the screen picture, in its own user scale, or on a print page,
 * where points first pass through PageX and PageY. ScreenProxy points one shared proxy at the
 * current picture on each call, and the print proxy asks it for scale conversions and pen state. A
 * print proxy's scale fields start at 0, so its scale width must be set before anything is traced,
 * or factor raises DivisionByZero.
 */
#include "display/targets.h"

#include <cmath>
#include <limits>

#include "document/picture_commands.h"
#include "platform/recording_picture.h"
#include "support/errors.h"
#include "support/module_data.h"

namespace display {

namespace {
constexpr float kFullTurn = 6.2831855f;

// The picture box keeps its pen and scale properties in 16 bits.
int checked16(int v) {
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) support::vb_raise(support::vberr::Overflow);
  return v;
}

// Rounds half to even into a 16-bit page coordinate.
int16_t to_page16(double v) {
  double r = std::nearbyint(v);  // the default rounding mode: ties to even
  // The negated test also catches NaN, which fails both comparisons, so the cast only sees values
  // that fit. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) support::vb_raise(support::vberr::Overflow);
  return static_cast<int16_t>(r);
}

// The installed picture is borrowed and may be null; the headless recorder then takes its place,
// so there is a picture to draw on without a window.
struct ScreenState {
  platform::Picture* installed = nullptr;
  platform::RecordingPicture headless{1000, 500};
};
ScreenState& screen_state() {
  static ScreenState* s = support::module_instance<ScreenState>();
  return *s;
}
}  // namespace

// ---------------------------------------------------------------------------
// PictureBoxProxy

void PictureBoxProxy::SetFillStyle(int s) { pic_->SetFillStyle(checked16(s)); }
void PictureBoxProxy::SetDrawMode(int mode) { pic_->SetDrawMode(checked16(mode)); }
void PictureBoxProxy::SetDrawStyle(int style) { pic_->SetDrawStyle(checked16(style)); }
void PictureBoxProxy::SetScaleMode(int mode) { pic_->SetScaleMode(checked16(mode)); }

// Resize takes both sides, so the other one is read back and passed on unchanged. lround takes
// halves away from zero, 2.5 to 3, unlike to_page16.
void PictureBoxProxy::SetWidth(float w) { pic_->Resize(static_cast<int>(std::lround(w)), pic_->PixelHeight()); }
void PictureBoxProxy::SetHeight(float h) { pic_->Resize(pic_->PixelWidth(), static_cast<int>(std::lround(h))); }

void PictureBoxProxy::TraceLine(float x0, float y0, float x1, float y1, std::optional<int32_t> color,
                                std::optional<int> style) {
  // Checked before drawing, so a refused style leaves no mark. Without a style the points are
  // joined by a line; 1 and 2 both draw a box, and only 2 sets its last argument.
  if (style && *style != 1 && *style != 2) support::vb_raise(support::vberr::InvalidProcedureCall, "PictureBoxProxy");
  int32_t c = color.value_or(pic_->ForeColor());
  if (!style)
    pic_->Line(x0, y0, x1, y1, c);
  else
    pic_->Box(x0, y0, x1, y1, c, *style == 2);
}

void PictureBoxProxy::TraceCircle(float x, float y, float r, std::optional<int32_t> color,
                                  std::optional<float> start, std::optional<float> end, std::optional<float>) {
  // An optional argument counts only when the one before it was given.
  if (!color) {
    pic_->Circle(x, y, r, pic_->ForeColor());
  } else if (!start) {
    pic_->Circle(x, y, r, *color);
  } else {
    // A start without an end runs on to a full turn in radians. The aspect is ignored on the
    // screen.
    pic_->Arc(x, y, r, *color, *start, end.value_or(kFullTurn));
  }
}

void PictureBoxProxy::GrayX(float x, float y, float size, std::optional<int32_t> color) {
  int32_t c = color.value_or(pic_->ForeColor());
  float h = size / 2;
  pic_->Line(x - h, y - h, x + h, y + h, c);
  pic_->Line(x - h, y + h, x + h, y - h, c);
  pic_->Line(x, y - h, x, y + h, c);
  pic_->Line(x - h, y, x + h, y, c);
}

// ---------------------------------------------------------------------------
// PrintPreviewProxy

float PrintPreviewProxy::ScaleX(float width, int from_scale, int to_scale) {
  return ScreenProxy().ScaleX(width, from_scale, to_scale);
}
float PrintPreviewProxy::ScaleY(float height, int from_scale, int to_scale) {
  return ScreenProxy().ScaleY(height, from_scale, to_scale);
}
int PrintPreviewProxy::DrawMode() const { return ScreenProxy().DrawMode(); }
int PrintPreviewProxy::DrawStyle() const { return ScreenProxy().DrawStyle(); }

float PrintPreviewProxy::Width() const {
  return static_cast<float>(int64_t{page_->PageWidth()} - 2 * int64_t{page_->MarginX()});
}
float PrintPreviewProxy::Height() const {
  return static_cast<float>(int64_t{page_->PageHeight()} - 2 * int64_t{page_->MarginY()});
}

// Page units per user unit. Both axes use this one factor, taken from the widths, and the scale
// height plays no part: a printable width of 10000 over a scale width of 20 gives 500.
double PrintPreviewProxy::factor() const {
  int64_t w = int64_t{page_->PageWidth()} - 2 * int64_t{page_->MarginX()};
  if (w < std::numeric_limits<int32_t>::min() || w > std::numeric_limits<int32_t>::max()) support::vb_raise(support::vberr::Overflow);
  if (scale_width_ == 0) support::vb_raise(support::vberr::DivisionByZero);
  return static_cast<double>(w) / scale_width_;
}

int16_t PrintPreviewProxy::PageX(float x) const {
  return to_page16((double(x) - scale_left_) * factor() + page_->MarginX());
}
int16_t PrintPreviewProxy::PageY(float y) const {
  // Subtracting from the top turns the upward user Y into a downward page Y: with top 10, factor
  // 500 and margin 1000, y = 8 lands on 2000.
  return to_page16((double(scale_top_) - y) * factor() + page_->MarginY());
}

void PrintPreviewProxy::TraceLine(float x0, float y0, float x1, float y1, std::optional<int32_t> color,
                                  std::optional<int> style) {
  if (style && *style != 1 && *style != 2) support::vb_raise(support::vberr::InvalidProcedureCall, "PrintPreviewProxy");
  page_->Line(PageX(x0), PageY(y0), PageX(x1), PageY(y1), color.value_or(page_->ForeColor()), style);
}

void PrintPreviewProxy::TraceCircle(float x, float y, float r, std::optional<int32_t> color,
                                    std::optional<float> start, std::optional<float> end,
                                    std::optional<float> aspect) {
  // The radius is the distance between two mapped points, so the left edge and the margin cancel
  // out.
  float pr = static_cast<float>(PageX(r) - PageX(0));
  // The order matters: a missing colour clears the start, which clears the end, which clears the
  // aspect.
  if (!color) start.reset();
  if (!start) end.reset();
  if (!end) aspect.reset();
  page_->Circle(PageX(x), PageY(y), pr, color, start, end, aspect);
}

// ---------------------------------------------------------------------------

platform::Picture& screen_picture() {
  auto& s = screen_state();
  return s.installed ? *s.installed : s.headless;
}

namespace {
PictureBoxProxy& the_screen_proxy() {
  // Built once, on the picture current at the first call; ScreenProxy renews the pointer, so
  // callers should go through it.
  static PictureBoxProxy proxy(screen_picture());
  return proxy;
}
}  // namespace

void set_screen_picture(platform::Picture* picture) {
  // Only the pointer is kept, so the picture must stay alive until another one or nullptr is
  // installed.
  screen_state().installed = picture;
  document::set_picture_source(picture);  // what Save Picture writes
}

PictureBoxProxy& ScreenProxy() {
  PictureBoxProxy& proxy = the_screen_proxy();
  proxy.pic_ = &screen_picture();  // follows set_screen_picture and module resets
  return proxy;
}

}  // namespace display
