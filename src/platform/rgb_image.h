#pragma once
// A picture's pixels as 8-bit red, green, blue triples, row by row from the
// top row, each row from the left: pixel (x, y) starts at rgb[3 * (y * width + x)].
#include <cstdint>
#include <vector>

namespace platform {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 * width * height bytes

  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const RgbImage&) const = default;
};

}  // namespace platform
