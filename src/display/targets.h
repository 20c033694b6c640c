#pragma once
// The two drawing targets: PictureBoxProxy on the screen picture (its one
// instance is ScreenProxy()) and PrintPreviewProxy on a print page, which
// maps user coordinates onto the page and otherwise defers to the screen.
#include <cstdint>
#include <optional>
#include <string>

#include "display/drawing_target.h"
#include "platform/picture.h"

namespace display {

class PictureBoxProxy : public DrawingTarget {
 public:
  explicit PictureBoxProxy(platform::Picture& picture) : pic_(&picture) {}

  bool is_screen() const override { return true; }
  platform::Picture& picture() const { return *pic_; }

  void Cls() override { pic_->Cls(); }
  float ScaleX(float width, int from_scale, int to_scale) override {
    return pic_->ScaleX(width, from_scale, to_scale);
  }
  float ScaleY(float height, int from_scale, int to_scale) override {
    return pic_->ScaleY(height, from_scale, to_scale);
  }
  int FillStyle() const { return pic_->FillStyle(); }
  void SetFillStyle(int s);
  int32_t FillColor() const { return pic_->FillColor(); }
  void SetFillColor(int32_t c) { pic_->SetFillColor(c); }
  int DrawMode() const override { return pic_->DrawMode(); }
  void SetDrawMode(int mode) override;
  int DrawStyle() const override { return pic_->DrawStyle(); }
  void SetDrawStyle(int style) override;

  void TraceLine(float x0, float y0, float x1, float y1, std::optional<int32_t> color = std::nullopt,
                 std::optional<int> style = std::nullopt) override;
  void TraceCircle(float x, float y, float r, std::optional<int32_t> color = std::nullopt,
                   std::optional<float> start = std::nullopt, std::optional<float> end = std::nullopt,
                   std::optional<float> aspect = std::nullopt) override;
  // Four strokes of half-length size / 2 through (x, y): both diagonals,
  // the vertical and the horizontal.
  void GrayX(float x, float y, float size, std::optional<int32_t> color = std::nullopt);

  float Width() const override { return static_cast<float>(pic_->PixelWidth()); }
  void SetWidth(float w) override;
  float Height() const override { return static_cast<float>(pic_->PixelHeight()); }
  void SetHeight(float h) override;
  float ScaleHeight() const override { return pic_->ScaleHeight(); }
  void SetScaleHeight(float v) override { pic_->SetScaleHeight(v); }
  float ScaleWidth() const override { return pic_->ScaleWidth(); }
  void SetScaleWidth(float v) override { pic_->SetScaleWidth(v); }
  float ScaleLeft() const override { return pic_->ScaleLeft(); }
  void SetScaleLeft(float v) override { pic_->SetScaleLeft(v); }
  float ScaleTop() const override { return pic_->ScaleTop(); }
  void SetScaleTop(float v) override { pic_->SetScaleTop(v); }
  int ScaleMode() const override { return pic_->ScaleMode(); }
  void SetScaleMode(int mode) override;

 private:
  platform::Picture* pic_;
  friend PictureBoxProxy& ScreenProxy();
};

class PrintPreviewProxy : public DrawingTarget {
 public:
  explicit PrintPreviewProxy(platform::PreviewPage& page) : page_(&page) {}

  bool is_screen() const override { return false; }

  void Cls() override {}
  // Conversions and pen state are the screen picture's.
  float ScaleX(float width, int from_scale, int to_scale) override;
  float ScaleY(float height, int from_scale, int to_scale) override;
  int DrawMode() const override;
  void SetDrawMode(int) override {}
  int DrawStyle() const override;
  void SetDrawStyle(int) override {}

  void TraceLine(float x0, float y0, float x1, float y1, std::optional<int32_t> color = std::nullopt,
                 std::optional<int> style = std::nullopt) override;
  void TraceCircle(float x, float y, float r, std::optional<int32_t> color = std::nullopt,
                   std::optional<float> start = std::nullopt, std::optional<float> end = std::nullopt,
                   std::optional<float> aspect = std::nullopt) override;

  // The printable area: page size less both margins.
  float Width() const override;
  void SetWidth(float) override {}
  float Height() const override;
  void SetHeight(float) override {}
  float ScaleHeight() const override { return scale_height_; }
  void SetScaleHeight(float v) override { scale_height_ = v; }
  float ScaleWidth() const override { return scale_width_; }
  void SetScaleWidth(float v) override { scale_width_ = v; }
  float ScaleLeft() const override { return scale_left_; }
  void SetScaleLeft(float v) override { scale_left_ = v; }
  float ScaleTop() const override { return scale_top_; }
  void SetScaleTop(float v) override { scale_top_ = v; }
  int ScaleMode() const override { return 0; }
  void SetScaleMode(int) override {}

  // Places a picture file on the page at (0, 0).
  void PreviewBMP(const std::string& file) { page_->Picture(file, 0, 0); }

  // The page mapping: user point to page units (rounded half to even).
  int16_t PageX(float x) const;
  int16_t PageY(float y) const;

 private:
  platform::PreviewPage* page_;
  float scale_left_ = 0, scale_top_ = 0, scale_width_ = 0, scale_height_ = 0;

  double factor() const;
};

// The screen target (on the installed screen picture).
PictureBoxProxy& ScreenProxy();
// Installs the screen picture (the Qt layer's widget), which is also what
// Save Picture writes; nullptr restores the headless default.  The caller
// keeps ownership.
void set_screen_picture(platform::Picture* picture);
// The screen picture ScreenProxy() draws on.
platform::Picture& screen_picture();

}  // namespace display
