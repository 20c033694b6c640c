/*
 * Lays out and renders a string one character at a time, collecting the outline segments and
 * drawing a frame round the text. DrawTextEx stores the request and starts DrawTextStep, which
 * hands one character to the glyph component and returns. That component calls back through
 * Glyph_AddLine for each segment and Glyph_DrawCharAsyncDone for the new pen position, which
 * drives the next step until DrawTextFinalize draws the frame. state_ is 0 when idle, 1 to
 * initialize, 2 to fetch a character, 3 while one is out and 4 to finish. Events must be pumped
 * for a rendering to progress, and GetLines converts the stored segments afterwards.
 */
#include "engraving/frm_canvas.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "support/clock.h"
#include "support/errors.h"
#include "support/event_queue.h"
#include "support/vb.h"

namespace engraving {
namespace {

// pi / 2 as the single-precision pi gives it.
const double kHalfPi = static_cast<double>(3.1415927f / 2);

int sgn(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// A 32-bit product; an overflow is an error.
int32_t mul32(int32_t a, int32_t b) {
  // The product is formed in 64 bits, where two 32-bit factors cannot overflow, and only then
  // tested against the 32-bit range.
  const long long p = static_cast<long long>(a) * b;
  if (p < std::numeric_limits<int32_t>::min() || p > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("Overflow");
  return static_cast<int32_t>(p);
}

HuntERR31::ParamValues request_params(const std::string& text, double Resolution, const std::string& FontName,
                                       bool Bold, bool Italic, double FontSize, double TrackingDelta, bool MirrorX,
                                       bool MirrorY, double Orientation, double Curvature, int32_t X, int32_t Y,
                                       double PixelsPerInchX, double PixelsPerInchY) {
  return {text, Resolution, FontName, Bold, Italic, FontSize, TrackingDelta, MirrorX, MirrorY,
          Orientation, Curvature, X, Y, PixelsPerInchX, PixelsPerInchY};
}

}  // namespace

frmCanvas::frmCanvas() : font_(Glyph::kUnitsPerPoint) {}

frmCanvas::~frmCanvas() {
  // A posted character event holds this engine as a plain pointer. Cancelling makes that event
  // return without calling back into a destroyed object, even if someone else still shares the
  // component.
  if (Glyph) Glyph->Cancel();
}

bool frmCanvas::IsNT() {
  try {
    return HuntERR31SysH::guarded([] { return true; });
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.IsNT");
  }
}

void frmCanvas::ensure_loaded() {
  if (!loaded_) Form_Load();
}

void frmCanvas::Form_Load() {
  try {
    // Set before the work, so ensure_loaded does not run a failed load a second time.
    loaded_ = true;
    canvas_w_ = IsNT() ? 4096 : 2048;
    canvas_h_ = IsNT() ? 3072 : 1536;
    if (!Canvas) Canvas = std::make_unique<clsCanvas>();
    Canvas->frmCanvashdc = &font_;
    Glyph = engraving::Glyph::Create();
    output_scale_ = Glyph->OutputScale();
  } catch (...) {
    HuntERR31::Report("frmCanvas.Form_Load");
  }
}

void frmCanvas::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  try {
    // loaded_ stays true here, so ensure_loaded will not rebuild the canvas later. That is why
    // Clear, DC and DrawTextChar each create it again when it is missing.
    Canvas.reset();
    if (Glyph) {
      Glyph->Cancel();
      Glyph.reset();
    }
  } catch (...) {
    HuntERR31::Report("frmCanvas.Form_QueryUnload(Cancel,UnloadMode)", {Cancel, UnloadMode});
  }
}

void frmCanvas::Abort() {
  // Every step runs, whatever fails before it.
  try {
    // Moving the component out empties the member before Cancel runs, so a DrawTextWait loop
    // further up the stack finds no Glyph and ends. Setting state_ to 0 below does the same for
    // DrawTextWaitAll.
    if (auto g = std::move(Glyph)) g->Cancel();
  } catch (...) {
  }
  Glyph.reset();
  line_count_ = 0;
  state_ = 0;
}

std::optional<std::vector<clsLineCoordinates>> frmCanvas::GetLines(double TX, double TY) {
  try {
    if (line_count_ < 1) return std::nullopt;
    // lines_ is allocated in blocks and is longer than its content, so only the first line_count_
    // entries are copied.
    std::vector<clsLineCoordinates> out(lines_.begin(), lines_.begin() + line_count_);
    for (clsLineCoordinates& l : out) {
      l.x0 = static_cast<float>(l.x0 * x_scale_ + TX);
      // y_scale_ is negative for a positive font size, so negating it gives a positive factor and
      // up stays up. With a factor of 0.01, a stored y of 50 and TY of 3 the result is 3.5.
      l.y0 = static_cast<float>(l.y0 * -y_scale_ + TY);
      l.x1 = static_cast<float>(l.x1 * x_scale_ + TX);
      l.y1 = static_cast<float>(l.y1 * -y_scale_ + TY);
    }
    return out;
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.GetLines(TX,TY)", {TX, TY});
  }
}

void frmCanvas::DrawText(const std::string& text, double Resolution, const std::string& FontName, bool Bold,
                         bool Italic, double FontSize, double TrackingDelta, bool MirrorX, bool MirrorY,
                         double Orientation, double Curvature, int32_t X, int32_t Y, double PixelsPerInchX,
                         double PixelsPerInchY) {
  try {
    DrawTextEx(false, text, Resolution, FontName, Bold, Italic, FontSize, TrackingDelta, MirrorX, MirrorY, Orientation,
               Curvature, X, Y, PixelsPerInchX, PixelsPerInchY);
  } catch (...) {
    HuntERR31::PassOn(
        "frmCanvas.DrawText(text,Resolution,FontName,Bold,Italic,FontSize,TrackingDelta,MirrorX,MirrorY,Orientation,"
        "Curvature,X,Y,PixelsPerInchX,PixelsPerInchY)",
        request_params(text, Resolution, FontName, Bold, Italic, FontSize, TrackingDelta, MirrorX, MirrorY,
                       Orientation, Curvature, X, Y, PixelsPerInchX, PixelsPerInchY));
  }
}

void frmCanvas::DrawTextEx(bool BoundsOnly, const std::string& text, double Resolution, const std::string& FontName,
                           bool Bold, bool Italic, double FontSize, double TrackingDelta, bool MirrorX, bool MirrorY,
                           double Orientation, double Curvature, int32_t X, int32_t Y, double PixelsPerInchX,
                           double PixelsPerInchY) {
  try {
    ensure_loaded();
    // The request is copied because characters are processed after this call has returned, when
    // the caller's arguments may be gone.
    req_ = Request{BoundsOnly, text,    Resolution,  FontName,    Bold, Italic,        FontSize,      TrackingDelta,
                   MirrorX,    MirrorY, Orientation, Curvature,   X,    Y,             PixelsPerInchX, PixelsPerInchY};
    Glyph = engraving::Glyph::Create();  // the previous one goes without a Cancel
    state_ = 1;
    DrawTextStep();
  } catch (...) {
    state_ = 0;  // a rendering that failed is not waited for
    auto values = request_params(text, Resolution, FontName, Bold, Italic, FontSize, TrackingDelta, MirrorX, MirrorY,
                                 Orientation, Curvature, X, Y, PixelsPerInchX, PixelsPerInchY);
    // request_params lists the arguments of DrawText, which has no BoundsOnly. It goes in front so
    // that the values line up with the names in the message below.
    values.insert(values.begin(), BoundsOnly);
    HuntERR31::PassOn(
        "frmCanvas.DrawTextEx(BoundsOnly,text,Resolution,FontName,Bold,Italic,FontSize,TrackingDelta,MirrorX,MirrorY,"
        "Orientation,Curvature,X,Y,PixelsPerInchX,PixelsPerInchY)",
        values);
  }
}

void frmCanvas::Clear() {
  try {
    ensure_loaded();
    if (!Canvas) Canvas = std::make_unique<clsCanvas>(), Canvas->frmCanvashdc = &font_;
    Canvas->Initialize(canvas_w_, canvas_h_);
    line_count_ = 0;
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.Clear");
  }
}

platform::MemoryDC* frmCanvas::DC() {
  try {
    ensure_loaded();
    if (!Canvas) Canvas = std::make_unique<clsCanvas>(), Canvas->frmCanvashdc = &font_;
    return Canvas->DC();
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DC");
  }
}

// The preview covers the pixels the canvas holds ink on.  (The extent is
// taken from the canvas itself: the segment bounds are in pen units, not
// pixels, and with Y up their maximum is the text's top, not its bottom.)
int32_t frmCanvas::PixelWidth() {
  // Only the right edge counts: ink in columns 100 to 299 gives a width of 300, because the
  // preview starts at column 0 and not at the ink.
  int l = 0, t = 0, r = 0, b = 0;
  if (Canvas && Canvas->DC() && Canvas->DC()->ink_extent(l, t, r, b)) return r + 1;
  return canvas_w_;
}

int32_t frmCanvas::PixelHeight() {
  int l = 0, t = 0, r = 0, b = 0;
  if (Canvas && Canvas->DC() && Canvas->DC()->ink_extent(l, t, r, b)) return b + 1;
  return canvas_h_;
}

void frmCanvas::DrawTextWait() {
  try {
    if (!Glyph) return;
    const double start = support::run_time_seconds();
    // Waits for the current character only, while DrawTextWaitAll follows state_ through the whole
    // text. Glyph is tested again on each pass because an event run by DoEvents may call Abort and
    // empty it.
    while (Glyph && Glyph->Busy()) {
      support::DoEvents();
      // Whole seconds are compared, so the component is replaced once 16 full seconds have passed,
      // not at 15.0.
      const double waited = std::floor(support::run_time_seconds() - start);
      if (waited > 20) {
        state_ = 0;
        break;
      }
      if (waited > 15) {
        Glyph->Cancel();
        Glyph = engraving::Glyph::Create();
      }
    }
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextWait");
  }
}

void frmCanvas::DrawTextWaitAll() {
  try {
    const double start = support::run_time_seconds();
    while (state_ != 0) {
      support::DoEvents();
      if (support::run_time_seconds() - start > 5) {
        // With state_ at 0, a character event that still arrives reaches the default branch of
        // DrawTextStep and starts nothing further.
        state_ = 0;
        break;
      }
    }
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextWaitAll");
  }
}

void frmCanvas::Glyph_AddLine(int32_t SessionId, double x0, double y0, double x1, double y1) {
  try {
    // DrawTextChar gives each character its own session number, so segments that belong to an
    // earlier one are dropped here.
    if (SessionId != session_) return;
    if (x0 < min_x_) min_x_ = x0;
    if (x1 < min_x_) min_x_ = x1;
    if (y0 < min_y_) min_y_ = y0;
    if (y1 < min_y_) min_y_ = y1;
    if (x0 > max_x_) max_x_ = x0;
    if (x1 > max_x_) max_x_ = x1;
    if (y0 > max_y_) max_y_ = y0;
    if (y1 > max_y_) max_y_ = y1;
    // Grows by about a thousand slots at a time and keeps one spare. Starting from 1001 slots, the
    // segment added at line_count_ 1000 enlarges the vector to 2001.
    if (static_cast<size_t>(line_count_) + 1 >= lines_.size()) lines_.resize(static_cast<size_t>(line_count_) + 1001);
    clsLineCoordinates& l = lines_[static_cast<size_t>(line_count_)];
    l.x0 = static_cast<float>(x0 * output_scale_);
    l.y0 = static_cast<float>(y0 * output_scale_);
    l.x1 = static_cast<float>(x1 * output_scale_);
    l.y1 = static_cast<float>(y1 * output_scale_);
    ++line_count_;
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.AddLine(x0,y0,X1,y1)", {x0, y0, x1, y1});
  }
}

void frmCanvas::Glyph_DrawCharAsyncDone(int32_t X, int32_t Y, int32_t baseDX) {
  try {
    pen_x_ = X;
    pen_y_ = Y;
    // The advance along the baseline is kept beside the new pen position because
    // DrawTextFinishChar needs it to turn the pen on curved text. All three must be stored before
    // DrawTextStep runs, which uses them at once.
    base_advance_ = baseDX;
    DrawTextStep();
  } catch (...) {
    state_ = 0;  // the rendering stops here; nobody waits for it
    HuntERR31::Report("frmCanvas.Glyph_DrawCharAsyncDone(X,Y,baseDX)", {X, Y, baseDX});
  }
}

void frmCanvas::DrawTextInitialize() {
  try {
    if (Glyph) Glyph->Cancel();
    // The scales and origin set below belong to the component object, so they have to be assigned
    // after this replacement and before the first character is drawn.
    Glyph = engraving::Glyph::Create();
    line_start_x_ = req_.X;
    line_start_y_ = req_.Y;
    pen_x_ = req_.X;
    pen_y_ = req_.Y;
    CurrOrientation = req_.Orientation;
    line_count_ = 0;
    lines_.assign(1001, clsLineCoordinates{});
    min_x_ = min_y_ = 1e199;
    max_x_ = max_y_ = -1e199;
    const double F = req_.FontSize;
    const double G = Glyph->ReferenceSize();
    // Floating-point division by zero would quietly give infinite scales, so it is raised as an
    // error before anything is computed from them.
    if (G == 0 || output_scale_ == 0) support::vb_raise(support::vberr::DivisionByZero);
    x_scale_ = (1 * F) / G * 0.78;
    Glyph->UnitScaleX = x_scale_;
    y_scale_ = (-1 * F) / G * 0.78;
    Glyph->UnitScaleY = y_scale_;
    // Pen units to canvas pixels. With F equal to G and 256 pixels per drawing unit, one pen unit
    // covers 2 pixels.
    Glyph->PixelScaleX = (1 * F) / G * req_.PixelsPerInchX / 128;
    // The two minus signs cancel, so the sign of PixelsPerInchY decides the direction. A negative
    // value flips a Y axis that points up onto the canvas, whose rows run downwards.
    Glyph->PixelScaleY = (-1 * F) / G * req_.PixelsPerInchY / -128;
    // The pen origin lands in the middle of the canvas, for example at pixel (2048, 1536) on the
    // 4096 by 3072 one.
    Glyph->OriginX = static_cast<float>(canvas_w_) / 2.0f;
    Glyph->OriginY = static_cast<float>(canvas_h_) / 2.0f;
    // This overwrites the stored request, so it must happen once per request. DrawTextEx writes a
    // fresh copy before each start.
    req_.Curvature = req_.Curvature / output_scale_;
    const double C = req_.Curvature;
    if (C != 0 && x_scale_ == 0) support::vb_raise(support::vberr::DivisionByZero);
    ref_radius_ = C == 0 ? 0 : std::fabs(C) / x_scale_;
    radius_ = ref_radius_;
    // The centre lies one radius from the reference point, at right angles to the writing
    // direction. For Orientation 0 and C > 0 it is straight below, since y_scale_ is negative, and
    // start_angle_ is then a quarter turn, pointing from the centre up to the pen.
    centre_x_ = C == 0 ? req_.X : std::sin(req_.Orientation) * C / x_scale_ + req_.X;
    centre_y_ = C == 0 ? req_.Y : std::cos(req_.Orientation) * C / y_scale_ + req_.Y;
    start_angle_ = kHalfPi * sgn(C) + req_.Orientation;
    pen_angle_ = start_angle_;
    // The font is selected at the reference size, not at FontSize, which enters through the scales
    // alone. It must be selected before GetTextMetrics, whose figures set the line height and the
    // frame.
    font_.SelectFont({req_.FontName, G, req_.Bold, req_.Italic});
    tm_ = platform::TEXTMETRIC{};
    font_.GetTextMetrics(tm_);
    // Negative because Y points up and each further line lies lower: a height of 100 with a
    // leading of 20 gives -120.
    line_height_ = -(tm_.tmHeight + tm_.tmExternalLeading);
    LinearWidth = 0;
    HeightAtWidestLine = 0;
    LineWidth = 0;
    LinearHeight = -tm_.tmHeight;
    line_number_ = 0;
    chars_ = utf8_characters(req_.text);
    text_length_ = static_cast<int32_t>(chars_.size());
    char_index_ = 0;
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextInitialize");
  }
}

void frmCanvas::line_break() {
  ++line_number_;
  // Offsets are computed from the first line's start, not from the previous line, so rounding does
  // not build up. With a line height of -120 the third line has an offset of -240.
  const int32_t lh = mul32(line_number_, line_height_);
  pen_y_ = vb::CLng(lh * std::cos(req_.Orientation) + line_start_y_);
  pen_angle_ = kHalfPi * sgn(req_.Curvature) + req_.Orientation;
  CurrOrientation = req_.Orientation;
  pen_x_ = req_.Orientation != 0 ? vb::CLng(line_start_x_ - lh * std::sin(req_.Orientation)) : line_start_x_;
  // For C > 0 a radius of 1000 shrinks to 880 with a line height of -120, and for C < 0 it grows
  // to 1120. The centre itself does not move.
  radius_ = radius_ + mul32(line_height_, sgn(req_.Curvature));
  // The comparison uses the line that has just ended, so it must come before LineWidth is cleared
  // for the next one.
  if (LinearWidth < LineWidth) {
    LinearWidth = LineWidth;
    HeightAtWidestLine = LinearHeight;
  }
  LinearHeight = LinearHeight + line_height_;
  LineWidth = 0;
}

void frmCanvas::DrawTextStep() {
  try {
    switch (state_) {
      case 1:
        DrawTextInitialize();
        state_ = 2;
        DrawTextStep();
        break;
      case 2: {
        ++char_index_;
        // Positions are 1-based, and one past the end gives an empty string, which ends the loop
        // below even when the text closes with line breaks.
        auto at = [&](int32_t i) { return i >= 1 && i <= text_length_ ? chars_[static_cast<size_t>(i - 1)] : std::string(); };
        std::string ch = at(char_index_);
        // A carriage return followed by a line feed makes one break, since the carriage return is
        // only stepped over.
        while (ch == "\r" || (ch == "\n" && char_index_ <= text_length_)) {
          if (ch == "\n") line_break();
          ++char_index_;
          ch = at(char_index_);
        }
        if (char_index_ > text_length_) {
          state_ = 4;
          DrawTextStep();
        } else {
          // Set before the character is handed over, because its completion event relies on state
          // 3 to reach DrawTextFinishChar.
          state_ = 3;
          DrawTextChar(ch);
        }
        break;
      }
      case 3:
        DrawTextFinishChar();
        state_ = 2;
        DrawTextStep();
        break;
      case 4:
        DrawTextFinalize();
        // The nested step does nothing at state 0. The engine is already idle when DrawTextDone
        // runs, so a handler does not see a rendering still in progress.
        state_ = 0;
        DrawTextStep();
        if (DrawTextDone) DrawTextDone(req_.BoundsOnly);
        break;
      default:
        break;
    }
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextStep");
  }
}

void frmCanvas::DrawTextChar(const std::string& Char) {
  try {
    if (Char == "\r" || Char == "\n") return;
    char_start_x_ = pen_x_;
    if (!Glyph) return;
    // The number must change before DrawCharAsync, which passes it back with every segment for
    // Glyph_AddLine to compare.
    ++session_;
    if (!Canvas) Canvas = std::make_unique<clsCanvas>(), Canvas->frmCanvashdc = &font_;
    Glyph->DrawCharAsync(session_, this, Canvas.get(), req_.BoundsOnly, Char, req_.Resolution, req_.Bold, req_.Italic,
                         req_.FontSize, req_.TrackingDelta, req_.MirrorX, req_.MirrorY, CurrOrientation, pen_x_, pen_y_,
                         req_.PixelsPerInchX, req_.PixelsPerInchY, base_advance_);
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextChar(Char)", {Char});
  }
}

void frmCanvas::DrawTextFinishChar() {
  try {
    // Taken first, because on curved text pen_x_ is overwritten below with a point on the circle.
    dx_ = pen_x_ - char_start_x_;
    const double c = std::cos(CurrOrientation);
    // Dividing by the cosine turns the horizontal step back into a length along the baseline: a
    // step of 50 at 60 degrees is an advance of 100.
    LineWidth = c != 0 ? LineWidth + dx_ / c : LineWidth + dx_;
    const double C = req_.Curvature;
    if (C == 0) return;
    // An advance of 100 on a radius of 1000 turns the pen by 0.1 radian. The current line's radius
    // is used, so the same letter turns further on a tighter line.
    const double a = radius_ != 0 ? base_advance_ / radius_ : 0;
    pen_angle_ = pen_angle_ - a * sgn(C);
    pen_y_ = vb::CLng(std::sin(pen_angle_) * radius_ + centre_y_);
    pen_x_ = vb::CLng(std::cos(pen_angle_) * radius_ + centre_x_);
    // The letter stands along the tangent, a quarter turn from the line between centre and pen.
    CurrOrientation = pen_angle_ - static_cast<double>(static_cast<float>(kHalfPi * sgn(C)));
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextFinishChar");
  }
}

void frmCanvas::DrawTextFinalize() {
  try {
    // The last line has no break after it, so line_break never compared its width.
    if (LinearWidth < LineWidth) LinearWidth = LineWidth;
    // For one line LinearHeight is -T and B is 0. With a height of 100, a leading of 20 and two
    // lines it is -220, so B is -120.
    const double W = LinearWidth, T = tm_.tmHeight, B = T + LinearHeight;
    LayoutArray base{{0, 0}, {W, 0}};
    // The corner order matters: DrawAngledArray takes the width from points 0 and 1 and the second
    // radius from point 3. The fifth point closes the outline for DrawArray.
    LayoutArray box{{0, T}, {W, T}, {W, B}, {0, B}, {0, T}};
    const double C = req_.Curvature;
    if (C == 0) {
      RotateArray(base, 0, 0, req_.Orientation);
      RotateArray(box, 0, 0, req_.Orientation);
      DrawArray(base);
      DrawArray(box);
    } else {
      const double alpha = start_angle_ - kHalfPi;
      RotateArray(base, 0, -ref_radius_, alpha);
      RotateArray(box, 0, -ref_radius_, alpha);
      // Both arrays move by the same amount, which brings the start of the baseline back to (0, 0)
      // and keeps the box in place relative to it.
      const double dx = base[0][0], dy = base[0][1];
      OffsetArray(base, -dx, -dy);
      OffsetArray(box, -dx, -dy);
      DrawAngledArray(base, centre_x_, centre_y_, ref_radius_);
      DrawAngledArray(box, centre_x_, centre_y_, ref_radius_);
    }
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawTextFinalize");
  }
}

// Dereferences Glyph without a test, so callers must check first, as DrawAngledArray does.
std::array<int32_t, 2> frmCanvas::pixel(double x, double y) const {
  const engraving::Glyph& g = *Glyph;
  return {vb::CLng(g.PixelScaleX * x + g.OriginX), vb::CLng(g.PixelScaleY * y + g.OriginY)};
}

void frmCanvas::DrawArray(const LayoutArray& a) {
  try {
    if (a.empty() || !Glyph || !Canvas) return;
    // Cut like the letters' preview when a huge text reaches far past the bitmap.
    const engraving::Glyph& g = *Glyph;
    std::vector<std::pair<double, double>> pixels;
    // The pixels stay fractional here so that preview_polyline can clip far points before anything
    // is converted to an integer.
    for (const auto& p : a) pixels.emplace_back(g.PixelScaleX * p[0] + g.OriginX, g.PixelScaleY * p[1] + g.OriginY);
    preview_polyline(*Canvas, pixels);
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawArray(a)", {HuntERR31::ParamValue::Object("Array")});
  }
}

// Bends a straight layout edge round the centre. Two points give a single arc, while four or more
// give an inner and an outer arc joined by two straight sides.
void frmCanvas::DrawAngledArray(const LayoutArray& a, double centerx, double centery, double RefRadius) {
  try {
    if (a.size() < 2 || !Glyph || !Canvas) return;
    const auto c = pixel(centerx, centery);
    const auto first = pixel(a[0][0], a[0][1]);
    Canvas->MoveTo(first[0], first[1]);
    const auto& p0 = a[0];
    const auto& p1 = a[1];
    const double VectorAngle = ArcTan(p0[1] - centery, p0[0] - centerx);
    const double r = std::hypot(p0[0] - centerx, p0[1] - centery);
    if (r == 0 || RefRadius == 0) support::vb_raise(support::vberr::DivisionByZero);
    // The radius cancels out in the next line, so the angle depends only on the width and
    // RefRadius. A width of 500 with RefRadius 1000 gives 0.5 radian, and both arcs span that same
    // angle.
    const double ArcLen = std::hypot(p1[0] - p0[0], p1[1] - p0[1]) * r / RefRadius;
    const double ArcAngle = ArcLen / r;
    const bool has_fourth = a.size() >= 4;
    const double r3 = has_fourth ? std::hypot(a[3][0] - centerx, a[3][1] - centery) : 0;
    auto arc = [&](double radius) {
      const auto S = pixel(centerx + radius * std::cos(VectorAngle), centery + radius * std::sin(VectorAngle));
      const double ddx = double(S[0]) - c[0], ddy = double(S[1]) - c[1];
      // The pixel radius is measured between the rounded points, so it agrees with the start and
      // centre passed to ArcTo.
      const int32_t rp = vb::CLng(std::sqrt(ddx * ddx + ddy * ddy));
      const auto E = pixel(centerx + radius * std::cos(VectorAngle - ArcAngle),
                           centery + radius * std::sin(VectorAngle - ArcAngle));
      Canvas->MoveTo(E[0], E[1]);
      Canvas->ArcTo(S[0], S[1], rp, c[0], c[1]);
      // Returning the rounded end points lets the side lines meet the arcs on exactly the same
      // pixels.
      return std::array<std::array<int32_t, 2>, 2>{S, E};
    };
    const auto inner = arc(r);
    if (has_fourth) {
      const auto outer = arc(r3);
      Canvas->MoveTo(inner[0][0], inner[0][1]);
      Canvas->LineTo(outer[0][0], outer[0][1]);
      Canvas->MoveTo(inner[1][0], inner[1][1]);
      Canvas->LineTo(outer[1][0], outer[1][1]);
    }
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.DrawAngledArray(a,centerx,centery,RefRadius)",
                      {HuntERR31::ParamValue::Object("Array"), centerx, centery, RefRadius});
  }
}

void frmCanvas::RotateArray(LayoutArray& a, double x0, double y0, double angle) {
  try {
    const double c = std::cos(angle), s = std::sin(angle);
    for (auto& p : a) {
      // Both offsets are saved first because p[0] is overwritten before p[1] is computed. A
      // quarter turn about (0, 0) takes (1, 0) to (0, 1).
      const double x = p[0] - x0, y = p[1] - y0;
      p[0] = x * c - y * s + x0;
      p[1] = x * s + y * c + y0;
    }
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.RotateArray(a,x0,y0,angle)", {HuntERR31::ParamValue::Object("Array"), x0, y0, angle});
  }
}

void frmCanvas::OffsetArray(LayoutArray& a, double dx, double dy) {
  try {
    for (auto& p : a) p[0] += dx, p[1] += dy;
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.OffsetArray(a,dx,dy)", {HuntERR31::ParamValue::Object("Array"), dx, dy});
  }
}

double frmCanvas::ArcTan(double dy, double dx) {
  try {
    if (dx > 0) return std::atan(dy / dx);
    // atan covers only the right half-plane, so half a turn is added on the left: dy 1 and dx -1
    // give -pi/4 + pi, which is 3 pi/4.
    if (dx < 0) return std::atan(dy / dx) + 3.1415927410125732;
    return dy <= 0 ? static_cast<double>(3 * 3.1415927f / 2) : static_cast<double>(3.1415927f / 2);
  } catch (...) {
    HuntERR31::PassOn("frmCanvas.ArcTan(dy,dx)", {dy, dx});
  }
}

}  // namespace engraving
