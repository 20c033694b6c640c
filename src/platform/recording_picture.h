#pragma once
// A headless drawing picture that keeps its state and records every drawing
// operation as one line of text.  It is the screen until the window installs
// its own picture, and the picture the core tests draw on.
//
// Line form: "<op> <args...> c=<colour> m=<pen mode> s=<style>", with
// coordinates written as the shortest text of a single ("Line 0 0 2 1 c=255
// m=13 s=0").  Ops: Cls, Line, Box, BoxF, Circle, CircleF, Arc, Text.
#include <string>
#include <vector>

#include "platform/picture.h"

namespace platform {

class RecordingPicture : public Picture {
 public:
  RecordingPicture(int pixel_width = 1000, int pixel_height = 500) : w_(pixel_width), h_(pixel_height) {}

  std::vector<std::string> ops;  // every drawing operation, in order
  int refreshes = 0;
  bool updates_enabled = true;

  int PixelWidth() const override { return w_; }
  int PixelHeight() const override { return h_; }
  void Resize(int pixel_width, int pixel_height) override {
    w_ = pixel_width;
    h_ = pixel_height;
  }

  void Cls() override { ops.push_back("Cls"); }
  void Line(float x0, float y0, float x1, float y1, int32_t color) override;
  void Box(float x0, float y0, float x1, float y1, int32_t color, bool filled) override;
  void Circle(float x, float y, float r, int32_t color) override;
  void Arc(float x, float y, float r, int32_t color, float start, float end) override;
  void PrintText(float x, float y, const std::string& text) override;

  void Refresh() override { ++refreshes; }
  void SetUpdatesEnabled(bool on) override { updates_enabled = on; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  int MousePointer() const override { return pointer_; }
  void SetMousePointer(int pointer) override { pointer_ = pointer; }
  std::string mouse_icon;  // the last icon file given
  bool SetMouseIcon(const std::string& file) override {
    mouse_icon = file;
    return true;
  }
  bool SaveImage(const std::string& path) const override;

 private:
  int w_, h_;
  bool enabled_ = true;
  int pointer_ = 0;

  void record(const std::string& op, std::initializer_list<float> args, int32_t color);
};

}  // namespace platform
