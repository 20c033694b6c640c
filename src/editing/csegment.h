#pragma once
// One drawing entity seen as an object: the adapter holds the entity's row
// number, never the entity itself.  The drawing's mouse handlers point it at
// the entity nearest to the cursor and ask it for the object-snap point
// nearest to the cursor; the property window lists entities through it.
//
// As a listed object it shows the entity's geometry as rows of the category
// "Geometry" and writes a committed value back into the entity's fields.
// It keeps a cache of values derived from the row (start, end, centre,
// bearing, length, radius, angles), read again whenever SegmentNumber is
// set and after every change it makes itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editing/property_object.h"
#include "model/feature_point.h"

class CSegment : public IObjectWithProperties {
 public:
  // The cached radius (arcs and circles; kept from before otherwise).
  float radius() const { return radius_; }
  // "Line", "CW Arc", "CCW Arc", "Circle", "Rect", or "" of SegmentType.
  std::string SegmentTypeString() const;
  // "Entity " & SegmentNumber & "-" & SegmentTypeString ("Entity 12-Line").
  std::string SegmentName() const;
  // A name that begins with "Entity " in any letter case sets SegmentNumber
  // to the number after it ("entity 7-Line" gives 7); any other name sets 0.
  void InitializeSegmentFromName(const std::string& name);

  // The drawing row the adapter stands for (0: none).  Setting it reads the
  // row's geometry; a row outside the drawing table is a subscript error.
  int32_t SegmentNumber() const { return SegmentNumber_; }
  void SegmentNumber(int32_t n);

  // Whether the cache still holds what the row holds: its type, its end
  // points, and for an arc or a circle its centre.  A command that moved or
  // turned the entity since the cache was read leaves it false.  A row
  // outside the drawing table is a subscript error.
  bool MatchesRow() const;

  // sgtype of the row, except that an arc whose start point equals its end
  // point exactly reports 5, a circle.
  int32_t SegmentType() const;

  // The object-snap point nearest to the cursor (X, Y), or null when no
  // candidate lies strictly within the acceptance distance (osnapfactor
  // times the visible drawing width).  Candidates, in this order: the end
  // points, the centre, the midpoint, the four quadrant points, the foot of
  // the perpendicular from (PreviousX, PreviousY) when both are given, and
  // the position typed into the position dialog while it is armed.  A kind
  // is offered when it is in force (osnapactive) or, with UseConfigured,
  // when it is configured (osnapfeatures).  Ties keep the earlier candidate.
  // A row outside the drawing table is a subscript error.
  std::shared_ptr<CFeaturePoint> GetClosetFeaturePoint(float X, float Y, std::optional<float> PreviousX = std::nullopt,
                                                       std::optional<float> PreviousY = std::nullopt,
                                                       int16_t UseConfigured = 0) const;

  // The rows: "Start X", "Start Y", "End X", "End Y", then a line's
  // "Bearing" and "Length", an arc's "Center X", "Center Y", "Radius",
  // "Starting Angle", "Ending Angle", a circle's "Center X", "Center Y",
  // "Radius"; a rectangle has its corners only.
  void EnumerateProperties(PropList& list) override;

  // "(x, y)" with each number as CoordinateAsString writes it.
  static std::string PointAsString(float x, float y);
  // The shortest text of a single ("1.5", "-0.25", "1E+09").
  static std::string CoordinateAsString(float v);
  // Degrees of an angle in radians, at most four decimals, the decimal
  // point always written ("90.", "-45.", "12.5"), zero as "0".
  static std::string AngleAsString(float a);

  // Writes the committed value of the row PropertyName into the entity (the
  // point rows "Start", "End", "Center" take "(x, y)" or "x, y"), reads the
  // geometry again, lists Value afresh and redraws the screen.  A text that
  // is not a number, a point that is not two numbers, or a length or radius
  // that is not above 0 is refused (Cancel) and changes nothing; so is any
  // edit once the entity is no longer a row of the drawing.  An arc keeps
  // both ends on one circle about its centre: a row that places one end
  // ("Start", "Start X", "Start Y", "Starting Angle" and the End ones)
  // leaves that end where it was put and moves the other along its own
  // direction from the centre onto the new radius; a circle's two points
  // stay one point.  An end put on the centre is refused.  A line's
  // "Bearing" and "Length" write nothing into an arc or a circle.  Any
  // change marks the drawing as not saved; none is recorded for undo.
  void PropertyChange(const std::string& PropertyName, PropValue& Value, bool& Cancel) override;
  std::string RefusalReason() const override { return refusal_; }

 private:
  void refresh();

  int32_t SegmentNumber_ = 0;
  int32_t type_ = 0;  // sgtype of the row when the cache was read
  float start_x_ = 0, start_y_ = 0, end_x_ = 0, end_y_ = 0;
  float centre_x_ = 0, centre_y_ = 0;
  float bearing_ = 0, length_ = 0;
  float start_angle_ = 0, end_angle_ = 0, radius_ = 0;
  std::string refusal_;  // why the last edit was refused
};
