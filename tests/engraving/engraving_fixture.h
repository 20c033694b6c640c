#pragma once
// Shared helpers of the engraving tests: a rendering run to its end through
// the engine, the settings it takes, chains of the resulting lines, and the
// drawing picture at a known scale.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "display/targets.h"
#include "engraving/frm_canvas.h"
#include "model/line_coordinates.h"
#include "platform/fonts.h"
#include "support/event_queue.h"

namespace engraving_test {

struct Settings {
  std::string font = "DejaVu Sans";
  double resolution = 0.001;
  bool bold = false, italic = false;
  double size = 36;  // points of 1/72 drawing unit: an em of 0.5
  double tracking = 0;
  bool mirror_x = false, mirror_y = false;
  double orientation = 0;  // radians
  double curvature = 0;
  double ppix = 100, ppiy = -100;
};

// Renders text with both passes as the text tool does and runs the posted
// events until the engine is idle.
inline void render(engraving::frmCanvas& engine, const std::string& text, const Settings& s = {}) {
  engine.Clear();
  engine.DrawTextEx(true, text, s.resolution, s.font, s.bold, s.italic, s.size, s.tracking, s.mirror_x, s.mirror_y,
                    s.orientation, s.curvature, 0, 0, s.ppix, s.ppiy);
  support::run_posted_events();
  engine.DrawTextEx(false, text, s.resolution, s.font, s.bold, s.italic, s.size, s.tracking, s.mirror_x, s.mirror_y,
                    s.orientation, s.curvature, 0, 0, s.ppix, s.ppiy);
  support::run_posted_events();
}

inline std::vector<clsLineCoordinates> lines_of(engraving::frmCanvas& engine, double tx = 0, double ty = 0) {
  auto lines = engine.GetLines(tx, ty);
  return lines ? *lines : std::vector<clsLineCoordinates>{};
}

// The lines cut into chains of consecutive lines that share their ends; a
// chain is closed when its last end is its first start.
struct Chain {
  std::vector<clsLineCoordinates> lines;
  bool closed() const {
    return !lines.empty() && lines.back().x1 == lines.front().x0 && lines.back().y1 == lines.front().y0;
  }
};
inline std::vector<Chain> chains_of(const std::vector<clsLineCoordinates>& lines) {
  std::vector<Chain> out;
  for (const auto& l : lines) {
    if (out.empty() || out.back().closed() || out.back().lines.back().x1 != l.x0 || out.back().lines.back().y1 != l.y0)
      out.push_back({});
    out.back().lines.push_back(l);
  }
  return out;
}

// The DejaVu Sans file as fontconfig finds it.
inline std::string dejavu_sans_file() {
  platform::FontDC dc(1);
  dc.SelectFont({"DejaVu Sans", 12, false, false});
  return dc.face_info().file;
}

// The screen picture at 100 pixels per drawing unit, (0, 5) at its top-left
// corner and Y up.
inline void picture_at_100_per_unit() {
  platform::Picture& pic = display::screen_picture();
  pic.SetScaleLeft(0);
  pic.SetScaleTop(5);
  pic.SetScaleWidth(pic.PixelWidth() / 100.0f);
  pic.SetScaleHeight(-pic.PixelHeight() / 100.0f);
}

}  // namespace engraving_test
