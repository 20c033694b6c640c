// The glyph canvas and the bit transfers: the surface, its pen, arcs, the
// failures of its font queries, and the raster operations of the preview.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/test_support.h"
#include "engraving/canvas.h"
#include "platform/raster.h"
#include "support/errors.h"

namespace {

using engraving::clsCanvas;

int ink(platform::MemoryDC& dc) {
  int n = 0;
  for (int y = 0; y < dc.height(); ++y)
    for (int x = 0; x < dc.width(); ++x) n += dc.pixel(x, y) == 0xFFFFFF;
  return n;
}

TEST(GlyphCanvas, StartsBlackAndDrawsWhiteOnePixelLines) {
  clsCanvas c;
  c.Initialize(40, 30);
  ASSERT_NE(c.DC(), nullptr);
  EXPECT_EQ(ink(*c.DC()), 0);
  c.MoveTo(2, 3);
  c.LineTo(12, 3);
  EXPECT_EQ(ink(*c.DC()), 11);
  int l, t, r, b;
  ASSERT_TRUE(c.DC()->ink_extent(l, t, r, b));
  EXPECT_EQ(l, 2);
  EXPECT_EQ(r, 12);
  // A second Initialize replaces the surface.
  c.Initialize(10, 10);
  EXPECT_EQ(c.DC()->width(), 10);
  EXPECT_EQ(ink(*c.DC()), 0);
  EXPECT_FALSE(c.DC()->ink_extent(l, t, r, b));
}

TEST(GlyphCanvas, ArcToEndsAtItsEndPointEvenForAFullCircle) {
  clsCanvas c;
  c.Initialize(100, 100);
  c.MoveTo(70, 50);
  c.ArcTo(70, 50, 20, 50, 50);  // start = end: the whole circle
  int32_t x, y;
  c.DC()->GetCurrentPosition(x, y);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 50);
  // Points all round: top, left and bottom of the circle.
  EXPECT_EQ(c.DC()->pixel(50, 30), 0xFFFFFFu);
  EXPECT_EQ(c.DC()->pixel(30, 50), 0xFFFFFFu);
  EXPECT_EQ(c.DC()->pixel(50, 70), 0xFFFFFFu);
  // A quarter counter-clockwise on the bitmap: from the right to the top.
  clsCanvas q;
  q.Initialize(100, 100);
  q.MoveTo(70, 50);
  q.ArcTo(50, 30, 20, 50, 50);
  EXPECT_EQ(q.DC()->pixel(64, 36), 0xFFFFFFu);
  EXPECT_EQ(q.DC()->pixel(50, 70), 0u);
  // A bounding square that does not fit 32 bits is an overflow.
  EXPECT_THROW(q.ArcTo(0, 0, INT_MAX, 10, 10), support::VbError);
}

TEST(GlyphCanvas, ABitmapThatCannotBeMadeIsReportedOnce) {
  clsCanvas c;
  c.Initialize(1 << 30, 1 << 30);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "CreateCompatibleBitmap failed");
  EXPECT_EQ(testing_support::ui().boxes[0].text,
            "Couldn't create bitmap of size 1073741824x1073741824\n\nThe preview feature during text placement will "
            "not be available.");
  c.MoveTo(0, 0);
  c.LineTo(5, 5);  // draws nothing, fails nothing
}

TEST(GlyphCanvas, FontQueriesRaiseErrorFiveWithTheSystemsMessage) {
  clsCanvas c;
  platform::GLYPHMETRICS gm;
  try {
    c.GetGlyphOutlineSize('A', platform::GGO_NATIVE, gm, platform::identity_mat2());
    FAIL() << "no font context";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, 5);
    EXPECT_EQ(e.Description, "Win32 GetGlyphOutline() returned error 0x9:Bad file descriptor");
  }
  platform::FontDC dc(128.0 / 72);
  dc.SelectFont({"DejaVu Sans", 7200, false, false});
  c.frmCanvashdc = &dc;
  std::vector<uint8_t> small(4);
  try {
    c.GetGlyphOutline('O', platform::GGO_NATIVE, gm, small, platform::identity_mat2());
    FAIL() << "buffer too small";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Description, "Win32 GetGlyphOutline() returned error 0x69:No buffer space available");
  }
  std::vector<uint8_t> none;
  EXPECT_THROW(c.GetGlyphOutline('O', platform::GGO_NATIVE, gm, none, platform::identity_mat2()), support::VbError);
  // A blank: an outline of 0 bytes with no error is no failure.
  EXPECT_EQ(c.GetGlyphOutlineSize(' ', platform::GGO_NATIVE, gm, platform::identity_mat2()), 0);
  platform::ABC abc;
  EXPECT_EQ(c.GetCharABCWidths('A', 'A', &abc), 1);
}

TEST(BitTransfer, CopyAndInvertAreClippedToBothSurfaces) {
  platform::MemoryDC dest, src;
  dest.CreateBitmap(10, 10);
  src.CreateBitmap(4, 4);
  src.SetPenColor(0xFFFFFF);
  src.MoveTo(0, 0);
  src.LineTo(3, 0);  // the top row of src is white
  // Copy: the destination's colour is replaced where src reaches.
  dest.SetBrushColor(0x102030);
  dest.FillRect(0, 0, 10, 10);
  EXPECT_EQ(platform::BitBlt(&dest, 8, -1, 4, 4, &src, 0, 0, platform::SRCCOPY), 1);
  EXPECT_EQ(dest.pixel(8, 0), 0u);  // src row 1 (black) lands on row 0
  EXPECT_EQ(dest.pixel(7, 0), 0x102030u);
  // Invert: white flips the destination, black leaves it; twice restores.
  dest.FillRect(0, 0, 10, 10);
  platform::BitBlt(&dest, 2, 2, 4, 4, &src, 0, 0, platform::SRCINVERT);
  EXPECT_EQ(dest.pixel(3, 2), 0x102030u ^ 0xFFFFFFu);
  EXPECT_EQ(dest.pixel(3, 3), 0x102030u);
  platform::BitBlt(&dest, 2, 2, 4, 4, &src, 0, 0, platform::SRCINVERT);
  EXPECT_EQ(dest.pixel(3, 2), 0x102030u);
  // Far outside: nothing, and no failure.
  EXPECT_EQ(platform::BitBlt(&dest, INT_MAX - 1, INT_MIN + 1, 4, 4, &src, 0, 0, platform::SRCINVERT), 1);
  EXPECT_EQ(platform::BitBlt(&dest, 0, 0, 4, 4, &src, 0, 0, 0x00EE0086), 0);
}

}  // namespace
