#pragma once
// The screen for core display tests: a recording picture of 1000 x 500
// pixels showing the drawing from (0, 0) to (10, 5), so 100 pixels make one
// unit both ways, and a recognisable set of working colours.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/redraw.h"
#include "display/targets.h"
#include "document/settings.h"
#include "platform/recording_picture.h"

namespace display_test {

// Palette numbers of the working colours and their colour values.
constexpr int kDraw = 1, kSelect = 12, kVerified = 10, kMarker = 9, kGrid = 8, kStock = 14;
constexpr int kDrawRGB = 8388608, kSelectRGB = 255, kVerifiedRGB = 65280, kMarkerRGB = 16711680;
constexpr int kGridRGB = 8421504, kStockRGB = 65535;

// A print page that records the operations it is given.
class FakePage : public platform::PreviewPage {
 public:
  int32_t width = 8500, height = 11000, mx = 250, my = 300;
  std::vector<std::string> ops;
  int32_t PageWidth() const override { return width; }
  int32_t PageHeight() const override { return height; }
  int32_t MarginX() const override { return mx; }
  int32_t MarginY() const override { return my; }
  int32_t ForeColor() const override { return 77; }
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t color, std::optional<int> style) override {
    ops.push_back("Line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                  std::to_string(y2) + " c=" + std::to_string(color) +
                  (style ? " style=" + std::to_string(*style) : ""));
  }
  void Circle(int16_t x, int16_t y, float r, std::optional<int32_t> color, std::optional<float> start,
              std::optional<float> end, std::optional<float> aspect) override {
    std::string s = "Circle " + std::to_string(x) + " " + std::to_string(y) + " r=" + std::to_string(int(r));
    if (color) s += " c=" + std::to_string(*color);
    if (start) s += " start";
    if (end) s += " end";
    if (aspect) s += " aspect";
    ops.push_back(s);
  }
  void Picture(const std::string& file, int x, int y) override {
    ops.push_back("Picture " + file + " " + std::to_string(x) + " " + std::to_string(y));
  }
};

// An operation of the recording picture split into its name and numbers.
struct Op {
  std::string name;
  std::vector<float> v;
  std::string rest;  // "c=... m=... s=..."
};
inline Op parse(const std::string& line) {
  std::istringstream in(line);
  Op op;
  in >> op.name;
  std::string word;
  while (in >> word) {
    if (word.find('=') != std::string::npos) {
      op.rest += (op.rest.empty() ? "" : " ") + word;
    } else {
      op.v.push_back(std::stof(word));
    }
  }
  return op;
}

class DisplayTest : public ::testing::Test {
 protected:
  platform::RecordingPicture pic{1000, 500};

  void SetUp() override {
    display::set_screen_picture(&pic);
    QB::SetWorldWindow(0, 0, 10, 5, display::ScreenProxy());
    auto& s = document::settings();
    s.drawcolor = kDraw;
    s.selectcolor = kSelect;
    s.verifiedcolor = kVerified;
    s.markercolor = kMarker;
    s.gridcolor = kGrid;
    s.stockcolor = kStock;
  }
  void TearDown() override { display::set_screen_picture(nullptr); }

  display::PictureBoxProxy& screen() { return display::ScreenProxy(); }
  std::vector<std::string> take() {
    auto ops = pic.ops;
    pic.ops.clear();
    return ops;
  }
};

}  // namespace display_test
