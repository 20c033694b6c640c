#pragma once
// One straight segment of engraved text in drawing units: the form in which
// the text engine hands its result to the drawing.
struct clsLineCoordinates {
  float x0 = 0, y0 = 0;  // start point
  float x1 = 0, y1 = 0;  // end point
  bool operator==(const clsLineCoordinates&) const = default;
};
