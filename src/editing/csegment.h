#pragma once
// One drawing entity seen as an object: the adapter holds the entity's row
// number, never the entity itself.  The drawing's mouse handlers point it at
// the entity nearest to the cursor and ask it for the object-snap point
// nearest to the cursor; the property window lists entities through it.
#include <cstdint>
#include <memory>
#include <optional>

#include "model/feature_point.h"

class CSegment {
 public:
  // The drawing row the adapter stands for (0: none).
  int32_t SegmentNumber() const { return SegmentNumber_; }
  void SegmentNumber(int32_t n) { SegmentNumber_ = n; }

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

 private:
  int32_t SegmentNumber_ = 0;
};
