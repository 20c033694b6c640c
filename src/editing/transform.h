#pragma once
// Mirror and rotate: drawing entities (all, or only the selected ones) are
// reflected about a point or turned about it, either in place or as added
// copies.  Each OK is one undo action.  The two windows' values and rules
// live here; the Qt windows (editing/gui/transform_windows.h) only show
// them.
#include <string>

namespace frmMirror {

enum class Direction { Horizontally, Vertically, Both };

// 2c - p: p reflected about c along one axis.
float MirrorCoordinate(float p, float c);

// The values of the "Mirror Segments" window.
struct Values {
  std::string lblMarkerXY;             // the reference point, "(x, y)"
  std::string txtMirrorX, txtMirrorY;  // the mirror point
  Direction direction = Direction::Vertically;
  bool copy = false;           // Copy Segments (else Move Segments)
  bool selected_only = true;   // "Selected Segments Only ?"
  float cx = 0, cy = 0;        // the transform centre
};

// Load: the marker point into the label, the point fields and the centre.
void Load(Values& v);
// OK: refuses a point that is not numeric ("Mirror Point X, Y coordinates
// must be numeric.") or one a drawing does not hold (naming the field), and
// returns the name of the field to focus; refuses whole, changing nothing,
// a mirror that would put an entity outside the range a drawing holds
// (returning ""); otherwise mirrors, redraws and returns "".
std::string OK(Values& v);

}  // namespace frmMirror

namespace frmRotate {

// The point (px, py) turned by delta degrees (positive counter-clockwise)
// about (cx, cy), from its direction and distance to 4 decimals.
void RotatePoint(float cx, float cy, float& px, float& py, float delta);

// The last angle used since the program started (0 at first).
float& rotateangle();

// The values of the "Rotate Segments" window.
struct Values {
  std::string lblMarkerXY;
  std::string txtRotateX, txtRotateY;
  std::string txtDegrees;
  bool clockwise = false;
  bool copy = false;
  bool selected_only = false;
  float cx = 0, cy = 0;
};

// Load: as the mirror window's, and the remembered angle (45 when it is 0
// or below) into txtDegrees.
void Load(Values& v);
// OK: refuses, in this order, an angle that is not numeric, one outside 0 to
// 360, a point that is not numeric, a point a drawing does not hold,
// returning the field to focus, and a rotation that would put an entity
// outside the range a drawing holds (refused whole, returning ""); otherwise
// rotates, redraws and returns "".
std::string OK(Values& v);
// Closing the window: the typed angle is remembered.
void Unload(const Values& v);

}  // namespace frmRotate
