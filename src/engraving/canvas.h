#pragma once
// The glyph canvas: an off-screen bitmap with a black background and a white
// one-pixel pen, and the program's side of the glyph component's ICanvas:
// through it the component reads outlines and character widths from the font
// of the device context frmCanvashdc, and draws its preview into the bitmap.
//
// Two canvases exist while text is placed: the text engine's, which holds
// the preview of the characters and the text's frame, and the text tool's
// copy of the drawing picture, which uses only Initialize and DC.
#include <cstdint>
#include <vector>

#include "platform/fonts.h"
#include "platform/raster.h"

namespace engraving {

class ICanvas {
 public:
  virtual ~ICanvas() = default;
  // The outline of uChar into Buffer (its size is the buffer size offered);
  // returns the bytes written.  Failures raise error 5 (see clsCanvas).
  virtual int32_t GetGlyphOutline(int32_t uChar, int32_t fuFormat, platform::GLYPHMETRICS& lpgm,
                                  std::vector<uint8_t>& Buffer, const platform::MAT2& lpmat2) = 0;
  // The buffer size the outline needs.
  virtual int32_t GetGlyphOutlineSize(int32_t uChar, int32_t fuFormat, platform::GLYPHMETRICS& lpgm,
                                      const platform::MAT2& lpmat2) = 0;
  // Widths of uFirstChar..uLastChar into lpabc[0..uLastChar - uFirstChar].
  virtual int32_t GetCharABCWidths(int32_t uFirstChar, int32_t uLastChar, platform::ABC* lpabc) = 0;
  virtual void MoveTo(int32_t X, int32_t Y) = 0;
  virtual void LineTo(int32_t X, int32_t Y) = 0;
  // The arc about (nCenterX, nCenterY) of radius nRadius from the current
  // position counter-clockwise (on the bitmap) to the ray through the end;
  // the current position becomes the end.
  virtual void ArcTo(int32_t nXEndArc, int32_t nYEndArc, int32_t nRadius, int32_t nCenterX, int32_t nCenterY) = 0;
};

class clsCanvas : public ICanvas {
 public:
  clsCanvas() = default;
  ~clsCanvas() override { release(); }
  clsCanvas(const clsCanvas&) = delete;
  clsCanvas& operator=(const clsCanvas&) = delete;

  // The device context whose selected font answers the outline and width
  // queries (the text engine's own).
  platform::FontDC* frmCanvashdc = nullptr;

  // The memory device context all drawing goes to (nullptr before Initialize).
  platform::MemoryDC* DC() { return dc_.get(); }
  // Builds the surface: a new all-black bitmap of nWidth x nHeight pixels
  // with the white pen.  When the bitmap cannot be made the user is told
  // ("CreateCompatibleBitmap failed") and the canvas draws nothing.
  void Initialize(int32_t nWidth, int32_t nHeight);

  int32_t GetGlyphOutline(int32_t uChar, int32_t fuFormat, platform::GLYPHMETRICS& lpgm, std::vector<uint8_t>& Buffer,
                          const platform::MAT2& lpmat2) override;
  int32_t GetGlyphOutlineSize(int32_t uChar, int32_t fuFormat, platform::GLYPHMETRICS& lpgm,
                              const platform::MAT2& lpmat2) override;
  int32_t GetCharABCWidths(int32_t uFirstChar, int32_t uLastChar, platform::ABC* lpabc) override;
  void MoveTo(int32_t X, int32_t Y) override;
  void LineTo(int32_t X, int32_t Y) override;
  void ArcTo(int32_t nXEndArc, int32_t nYEndArc, int32_t nRadius, int32_t nCenterX, int32_t nCenterY) override;

 private:
  std::unique_ptr<platform::MemoryDC> dc_;
  void release() { dc_.reset(); }
  platform::FontDC& context(const char* call);
  static int32_t checked(int32_t result, const char* call, int32_t code = 0);
};

}  // namespace engraving
