/*
 * Turns drawing calls into text: each shape method picks an op name and argument order, and record
 * adds the pen state at that moment and appends the line to ops.
 */
#include "platform/recording_picture.h"

#include <charconv>

namespace platform {

namespace {
// The shortest text that reads back as the same single.
std::string num(float v) {
  char buf[32];
  // With no precision given, the result is at most 15 characters for a float, so the buffer cannot
  // run out.
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  std::string s(buf, end);
  // Negative zero equals zero but prints as "-0"; folding it keeps equal coordinates equal as
  // text.
  return s == "-0" ? "0" : s;
}
}  // namespace

void RecordingPicture::record(const std::string& op, std::initializer_list<float> args, int32_t color) {
  std::string line = op;
  for (float a : args) line += " " + num(a);
  line += " c=" + std::to_string(color) + " m=" + std::to_string(DrawMode()) + " s=" + std::to_string(DrawStyle());
  ops.push_back(line);
}

void RecordingPicture::Line(float x0, float y0, float x1, float y1, int32_t color) {
  record("Line", {x0, y0, x1, y1}, color);
}
void RecordingPicture::Box(float x0, float y0, float x1, float y1, int32_t color, bool filled) {
  record(filled ? "BoxF" : "Box", {x0, y0, x1, y1}, color);
}
void RecordingPicture::Circle(float x, float y, float r, int32_t color) {
  // Box is told whether to fill; a circle goes by the current fill style.
  if (FillStyle() == 0)
    record("CircleF", {x, y, r}, color);
  else
    record("Circle", {x, y, r}, color);
}
void RecordingPicture::Arc(float x, float y, float r, int32_t color, float start, float end) {
  record("Arc", {x, y, r, start, end}, color);
}
void RecordingPicture::PrintText(float x, float y, const std::string& text) {
  // Bold "Hi" at (1, 2) starts "Text Hi bold 1 2"; the text goes in unescaped.
  record("Text " + text + (FontBold() ? " bold" : ""), {x, y}, ForeColor());
}

// A headless picture holds no pixels to save.
bool RecordingPicture::SaveImage(const std::string&) const { return false; }

}  // namespace platform
