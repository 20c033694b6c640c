/*
 * Answers glyph outline and width queries from a font context it does not own, and draws moves,
 * lines and arcs into a memory bitmap it does own. Each query goes through context, which insists
 * on a font context, and then through checked, which turns a failed call into a raised error.
 * Drawing needs Initialize first; until then MoveTo and LineTo do nothing.
 */
#include "engraving/canvas.h"

#include <cerrno>
#include <cstdio>
#include <limits>

#include "support/errors.h"
#include "support/ui.h"

namespace engraving {
namespace {

// The unsigned cast prints a negative code as its 32-bit pattern: -1 gives FFFFFFFF, 10 gives A.
std::string hex(int32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(code));
  return buf;
}

}  // namespace

// A query that answered 0 or less with an error code left raises error 5.
int32_t clsCanvas::checked(int32_t result, const char* call, int32_t code) {
  // Code 0 means the caller brought none, so the font layer's last error is asked for.
  if (code == 0) {
    code = platform::font_last_error();
    // A font whose file was refused (no plain file, too large) names it.
    if (result <= 0 && code != 0 && !platform::font_last_error_text().empty())
      support::vb_raise(support::vberr::InvalidProcedureCall, "", platform::font_last_error_text());
  }
  // Both conditions count: a result of 0 without an error code is handed back as it is, and a
  // leftover code is ignored when the result is positive.
  if (result <= 0 && code != 0)
    support::vb_raise(support::vberr::InvalidProcedureCall, "",
                      std::string("Win32 ") + call + "() returned error 0x" + hex(code) + ":" + mWinError::WinError(code));
  return result;
}

void clsCanvas::Initialize(int32_t nWidth, int32_t nHeight) {
  release();
  dc_ = std::make_unique<platform::MemoryDC>();
  if (!dc_->CreateBitmap(nWidth, nHeight)) {
    support::msg_box("Couldn't create bitmap of size " + std::to_string(nWidth) + "x" + std::to_string(nHeight) +
                         "\n\nThe preview feature during text placement will not be available.",
                     support::MsgButtons::OK, support::MsgIcon::None, "CreateCompatibleBitmap failed");
  }
  // A new bitmap is black already: filling it would only touch every page.
  dc_->SetBrushColor(0x000000);
  dc_->SetPenColor(0xFFFFFF);
}

int32_t clsCanvas::GetGlyphOutline(int32_t uChar, int32_t fuFormat, platform::GLYPHMETRICS& lpgm,
                                   std::vector<uint8_t>& Buffer, const platform::MAT2& lpmat2) {
  // Size 0 would turn the call below into the size query that GetGlyphOutlineSize makes.
  if (Buffer.empty()) support::vb_raise(support::vberr::SubscriptOutOfRange);
  const auto r = static_cast<int32_t>(context("GetGlyphOutline").GetGlyphOutline(
      static_cast<uint32_t>(uChar), static_cast<uint32_t>(fuFormat), lpgm, static_cast<uint32_t>(Buffer.size()),
      Buffer.data(), lpmat2));
  return checked(r, "GetGlyphOutline");
}

int32_t clsCanvas::GetGlyphOutlineSize(int32_t uChar, int32_t fuFormat, platform::GLYPHMETRICS& lpgm,
                                       const platform::MAT2& lpmat2) {
  const auto r = static_cast<int32_t>(context("GetGlyphOutline").GetGlyphOutline(
      static_cast<uint32_t>(uChar), static_cast<uint32_t>(fuFormat), lpgm, 0, nullptr, lpmat2));
  return checked(r, "GetGlyphOutline");
}

int32_t clsCanvas::GetCharABCWidths(int32_t uFirstChar, int32_t uLastChar, platform::ABC* lpabc) {
  const bool ok = context("GetCharABCWidths")
                      .GetCharABCWidths(static_cast<uint32_t>(uFirstChar), static_cast<uint32_t>(uLastChar), lpabc);
  return checked(ok ? 1 : 0, "GetCharABCWidths");
}

// Result 0 with a nonzero code makes checked raise, so a null pointer is not dereferenced.
platform::FontDC& clsCanvas::context(const char* call) {
  // A query without a font context fails as one on an invalid handle would.
  if (!frmCanvashdc) checked(0, call, EBADF);
  return *frmCanvashdc;
}

void clsCanvas::MoveTo(int32_t X, int32_t Y) {
  if (dc_) dc_->MoveTo(X, Y);
}

void clsCanvas::LineTo(int32_t X, int32_t Y) {
  if (dc_) dc_->LineTo(X, Y);
}

void clsCanvas::ArcTo(int32_t nXEndArc, int32_t nYEndArc, int32_t nRadius, int32_t nCenterX, int32_t nCenterY) {
  auto fit = [](long long v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      support::vb_raise(support::vberr::Overflow);
    return static_cast<int32_t>(v);
  };
  // Widened to 64 bits so the sum cannot wrap before fit tests it: centre 100 and radius 20 give
  // 80 and 120, while centre 2147483640 and radius 10 give 2147483650 and raise Overflow, even
  // with no surface to draw on.
  const int32_t left = fit(static_cast<long long>(nCenterX) - nRadius), top = fit(static_cast<long long>(nCenterY) - nRadius);
  const int32_t right = fit(static_cast<long long>(nCenterX) + nRadius), bottom = fit(static_cast<long long>(nCenterY) + nRadius);
  if (dc_) {
    int32_t sx = 0, sy = 0;
    dc_->GetCurrentPosition(sx, sy);
    dc_->Arc(left, top, right, bottom, sx, sy, nXEndArc, nYEndArc);
  }
  // The next LineTo or ArcTo starts from the position left here.
  MoveTo(nXEndArc, nYEndArc);
}

}  // namespace engraving
