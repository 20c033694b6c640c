/*
 * Turns one character's font outline into straight segments and hands them to its owner later,
 * through the event queue. DrawCharAsync measures, flattens and previews the character at once,
 * using flatten_outline and preview_polyline, then posts a single event that delivers the segments
 * followed by the new pen position. busy_ and ticket_ decide whether that event still counts, and
 * Cancel changes both. The UTF-8 helpers split text into characters and give the code passed to
 * the font calls.
 */
#include "engraving/glyph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/clip.h"
#include "support/errors.h"
#include "support/event_queue.h"

namespace engraving {
namespace {

using Point = std::pair<double, double>;

double norm(double x, double y) { return std::sqrt(x * x + y * y); }

// Chords needed so that a curve whose second derivative (in its parameter)
// is at most m stays within tol of its chords: m h^2 / 8 <= tol.
int chords_for(double m, double tol) {
  // Written as a negated test so that NaN, like a straight curve with m = 0, gives a single chord.
  if (!(m > 0)) return 1;
  const double n = std::ceil(std::sqrt(m / (8 * tol)));
  // The clamp is applied before the cast, so an enormous or infinite count cannot overflow int.
  // Once the cap is reached, the tolerance may no longer be met.
  return static_cast<int>(std::clamp(n, 1.0, double(Glyph::kMaxChordsPerCurve)));
}

// Appends the curve without p0, which the caller already has in out. The points come by value
// because p0 is usually out.back(), which growing the vector would invalidate. For (0, 0), (4, 8),
// (8, 0) and a tolerance of 1, m is 32, which gives two chords meeting at (4, 4).
void quadratic(std::vector<Point>& out, Point p0, Point p1, Point p2, double tol) {
  const double m = 2 * norm(p0.first - 2 * p1.first + p2.first, p0.second - 2 * p1.second + p2.second);
  const int n = chords_for(m, tol);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    if (i == n) {
      // The end point is copied and not computed, so it carries no rounding error into the exact
      // comparison that closes the contour.
      out.push_back(p2);
    } else {
      out.emplace_back(u * u * p0.first + 2 * u * t * p1.first + t * t * p2.first,
                       u * u * p0.second + 2 * u * t * p1.second + t * t * p2.second);
    }
  }
}

void cubic(std::vector<Point>& out, Point p0, Point p1, Point p2, Point p3, double tol) {
  // The second derivative of a cubic changes linearly along the curve, so its largest size is at
  // one of the two ends.
  const double m = 6 * std::max(norm(p0.first - 2 * p1.first + p2.first, p0.second - 2 * p1.second + p2.second),
                                norm(p1.first - 2 * p2.first + p3.first, p1.second - 2 * p2.second + p3.second));
  const int n = chords_for(m, tol);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    if (i == n) {
      out.push_back(p3);
    } else {
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      out.emplace_back(b0 * p0.first + b1 * p1.first + b2 * p2.first + b3 * p3.first,
                       b0 * p0.second + b1 * p1.second + b2 * p2.second + b3 * p3.second);
    }
  }
}

// Copies the bytes because a record in the buffer need not be aligned for T. The caller must have
// checked that the whole value lies inside the buffer.
template <class T>
T read(const std::vector<uint8_t>& buf, size_t at) {
  T v;
  std::memcpy(&v, buf.data() + at, sizeof v);
  return v;
}

Point read_point(const std::vector<uint8_t>& buf, size_t at, const Affine& map) {
  const auto p = read<platform::POINTFX>(buf, at);
  double x = platform::from_fixed(p.x), y = platform::from_fixed(p.y);
  map.apply(x, y);
  return {x, y};
}

[[noreturn]] void bad_setting(const std::string& text) {
  support::vb_raise(kErrBadTextSetting, "Glyph", text);
}

// A pen position handed on as a whole number: one beyond the pen's range
// (a tracking far larger than the font) is refused, never wrapped round to
// put the next letter anywhere.
int32_t pen_position(double v) {
  const double r = std::nearbyint(v);
  // The negated form also refuses NaN, for which both comparisons are false.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    bad_setting("The text runs beyond the reach of the pen: the extra tracking is too large for the font size.");
  return static_cast<int32_t>(r);
}

}  // namespace

std::vector<std::vector<Point>> flatten_outline(const std::vector<uint8_t>& buffer, const Affine& map,
                                                double tolerance) {
  std::vector<std::vector<Point>> contours;
  size_t at = 0;
  // Two 4-byte fields, of which only the first, the contour's total byte count, is read, followed
  // by the start point.
  const size_t header = 8 + sizeof(platform::POINTFX);
  while (at + header <= buffer.size()) {
    const auto cb = read<uint32_t>(buffer, at);
    // A count smaller than the header is refused as well. Otherwise a zero count would leave the
    // loop at the same position for ever.
    if (cb < header || at + cb > buffer.size()) support::vb_raise(support::vberr::SubscriptOutOfRange);
    const size_t end = at + cb;
    std::vector<Point> pts{read_point(buffer, at + 8, map)};
    size_t c = at + header;
    while (c + 4 <= end) {
      const auto type = read<uint16_t>(buffer, c);
      const auto count = read<uint16_t>(buffer, c + 2);
      c += 4;
      // The point count comes from the buffer itself, so it is checked against the contour's end
      // before any point is read.
      if (c + size_t(count) * sizeof(platform::POINTFX) > end) support::vb_raise(support::vberr::SubscriptOutOfRange);
      std::vector<Point> q;
      for (uint16_t k = 0; k < count; ++k) q.push_back(read_point(buffer, c + k * sizeof(platform::POINTFX), map));
      c += size_t(count) * sizeof(platform::POINTFX);
      if (type == platform::TT_PRIM_LINE) {
        pts.insert(pts.end(), q.begin(), q.end());
      } else if (type == platform::TT_PRIM_QSPLINE) {
        // Controls q[0..n-2], on-curve end q[n-1]; halfway points between
        // consecutive controls lie on the curve.
        for (size_t k = 0; k + 1 < q.size(); ++k) {
          Point e = q[k + 1];
          // Three points A, B, C give two curves: A as control ending halfway between A and B,
          // then B as control ending at C.
          if (k + 2 < q.size()) e = {(q[k].first + q[k + 1].first) / 2, (q[k].second + q[k + 1].second) / 2};
          quadratic(pts, pts.back(), q[k], e, tolerance);
        }
      } else if (type == platform::TT_PRIM_CSPLINE) {
        // Each curve takes two controls and an end point and starts at the last point stored. A
        // remainder of fewer than three points is ignored.
        for (size_t k = 0; k + 2 < q.size(); k += 3) cubic(pts, pts.back(), q[k], q[k + 1], q[k + 2], tolerance);
      } else {
        support::vb_raise(support::vberr::InvalidProcedureCall);
      }
    }
    if (pts.front() != pts.back()) pts.push_back(pts.front());
    // Points that repeat the one before add nothing.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // After closing, two distinct points already make three entries, so this drops only contours
    // that collapsed to a single point.
    if (pts.size() >= 3) contours.push_back(std::move(pts));
    at = end;
  }
  return contours;
}

void preview_polyline(ICanvas& canvas, const std::vector<std::pair<double, double>>& pixels) {
  if (pixels.empty()) return;
  auto within = [](const Point& p) {
    return std::fabs(p.first) <= kPreviewReach && std::fabs(p.second) <= kPreviewReach;
  };
  auto whole = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
  // The usual case is one connected line. NaN fails the test too, so such input goes to the
  // segment loop, which skips it.
  if (std::all_of(pixels.begin(), pixels.end(), within)) {
    canvas.MoveTo(whole(pixels.front().first), whole(pixels.front().second));
    for (size_t k = 1; k < pixels.size(); ++k) canvas.LineTo(whole(pixels[k].first), whole(pixels[k].second));
    return;
  }
  // Every piece is clipped on its own and starts with its own MoveTo, since cutting may leave gaps
  // between neighbours. A piece running from x = 0 to four times the reach keeps t from 0 to 0.25.
  for (size_t k = 0; k + 1 < pixels.size(); ++k) {
    const auto [x0, y0] = pixels[k];
    const auto [x1, y1] = pixels[k + 1];
    double t0 = 0, t1 = 1;
    if (!std::isfinite(x0 + y0 + x1 + y1)) continue;
    if (!platform::clip_segment(x0, y0, x1, y1, -kPreviewReach, -kPreviewReach, kPreviewReach, kPreviewReach, t0, t1))
      continue;
    canvas.MoveTo(whole(x0 + t0 * (x1 - x0)), whole(y0 + t0 * (y1 - y0)));
    canvas.LineTo(whole(x0 + t1 * (x1 - x0)), whole(y0 + t1 * (y1 - y0)));
  }
}

std::vector<std::string> utf8_characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE2 shifted right by 4 is 0xE, so 3 bytes. A byte that fits
    // no pattern, a cut-off sequence or a wrong continuation byte counts as one character, so no
    // byte is lost and the loop always advances.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

uint32_t code_point(const std::string& ch) {
  if (ch.empty()) return 0;
  const auto b = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return b;
  // Keeps the payload bits of the lead byte and adds six from each further byte: E2 82 AC gives 2,
  // then 0x82, then 0x20AC.
  uint32_t cp = ch.size() == 2 ? (b & 0x1F) : ch.size() == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < ch.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
  return cp;
}

void Glyph::DrawCharAsync(int32_t SessionId, GlyphEvents* owner, ICanvas* canvas, bool BoundsOnly,
                          const std::string& Char, double Resolution, bool /*Bold*/, bool /*Italic*/, double FontSize,
                          double TrackingDelta, bool MirrorX, bool MirrorY, double CurrOrientation, int32_t X,
                          int32_t Y, double /*PixelsPerInchX*/, double /*PixelsPerInchY*/, int32_t /*baseDX*/) {
  // Bold and italic are the canvas font's; the pixel scales come through
  // PixelScaleX and PixelScaleY.
  if (!(FontSize > 0) || !std::isfinite(FontSize)) bad_setting("The font size must be greater than 0.");
  if (!(Resolution > 0) || !std::isfinite(Resolution)) bad_setting("The resolution must be greater than 0.");
  if (!std::isfinite(TrackingDelta) || !std::isfinite(CurrOrientation))
    bad_setting("The text settings must be numbers.");
  if (!canvas) support::vb_raise(support::vberr::InvalidProcedureCall);
  const std::vector<std::string> chars = utf8_characters(Char);
  const uint32_t ch = chars.empty() ? 0 : code_point(chars.front());

  // Pen units per drawing unit, and per point of size.
  const double per_unit = 128.0 * kReferenceSize / FontSize;
  const double per_point = per_unit / 72.0;
  const platform::MAT2 identity = platform::identity_mat2();
  platform::GLYPHMETRICS gm;
  std::vector<uint8_t> buffer;
  const int32_t size = canvas->GetGlyphOutlineSize(static_cast<int32_t>(ch), platform::GGO_NATIVE, gm, identity);
  // A character without an outline leaves the buffer empty. It yields no segments but still moves
  // the pen by its advance.
  if (size > 0) {
    buffer.resize(static_cast<size_t>(size));
    canvas->GetGlyphOutline(static_cast<int32_t>(ch), platform::GGO_NATIVE, gm, buffer, identity);
  }
  platform::ABC abc;
  canvas->GetCharABCWidths(static_cast<int32_t>(ch), static_cast<int32_t>(ch), &abc);
  double advance = double(abc.abcA) + double(abc.abcB) + double(abc.abcC) + TrackingDelta * per_point;
  // Mirrored text runs backwards, so the pen has to move the other way as well.
  if (MirrorX) advance = -advance;

  const double cs = std::cos(CurrOrientation), sn = std::sin(CurrOrientation);
  const double mx = MirrorX ? -1 : 1, my = MirrorY ? -1 : 1;
  // The mirror signs multiply the letter's own x and y, so mirroring happens before the rotation,
  // and the shift to the pen position comes last.
  const Affine map{cs * mx, -sn * my, sn * mx, cs * my, double(X), double(Y)};
  const auto contours = flatten_outline(buffer, map, Resolution * per_unit);

  auto segments = std::make_shared<std::vector<GlyphSegment>>();
  for (const auto& c : contours)
    for (size_t k = 0; k + 1 < c.size(); ++k) segments->push_back({c[k].first, c[k].second, c[k + 1].first, c[k + 1].second});

  // Computed before the event is posted, so a position out of range raises here in the caller and
  // not later from the queue.
  const int32_t next_x = pen_position(X + cs * advance);
  const int32_t next_y = pen_position(Y + sn * advance);
  const int32_t base = pen_position(advance);

  if (!BoundsOnly) {
    std::vector<Point> pixels;
    for (const auto& c : contours) {
      pixels.clear();
      for (const Point& p : c) pixels.emplace_back(PixelScaleX * p.first + OriginX, PixelScaleY * p.second + OriginY);
      preview_polyline(*canvas, pixels);
    }
  }

  busy_ = true;
  const uint64_t ticket = ++ticket_;
  // The event must not keep a released component alive. This needs the Glyph to be owned by a
  // shared_ptr, or the lock fails and nothing is delivered.
  std::weak_ptr<Glyph> self = weak_from_this();
  support::post_event([self, ticket, owner, SessionId, segments, next_x, next_y, base] {
    auto me = self.lock();
    if (!me || me->ticket_ != ticket || !me->busy_) return;  // released or cancelled
    try {
      for (const GlyphSegment& s : *segments) {
        owner->Glyph_AddLine(SessionId, s.x0, s.y0, s.x1, s.y1);
        if (me->ticket_ != ticket || !me->busy_) return;  // cancelled meanwhile
      }
      // Cleared before the call because the owner may start the next character on this same object
      // from inside it. Clearing it afterwards would make that character's event look cancelled.
      me->busy_ = false;
      owner->Glyph_DrawCharAsyncDone(next_x, next_y, base);
    } catch (...) {
      me->busy_ = false;
      HuntERR31::Report("Glyph.DrawCharAsync");
    }
  });
}

void Glyph::Cancel() {
  busy_ = false;
  // Clearing busy_ alone would not be enough: a later DrawCharAsync sets it again, and the old
  // event would then pass as current.
  ++ticket_;
}

}  // namespace engraving
