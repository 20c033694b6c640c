#pragma once
// What the pocketing commands keep between steps: the size of the last
// accepted pocket, the depths of the roughing in progress, and the offset
// outlines (auxiliary contours) that one Rough Cut Pocket builds, roughs and
// removes again.
#include <cstdint>
#include <vector>

namespace pocketing {

// Fields of the main window the pocketing commands share (not persisted).
struct PocketFields {
  float PocketXDim = 0, PocketYDim = 0;  // extents of the last Verify/Accept Pocket
  float RoughBottomZ = 0;                // depth of the deepest roughing pass
  float RoughPassZ = 0;                  // depth of the pass being generated
  int16_t PocketResult = 0;              // result of the last pocket_selected
};
PocketFields& fields();

// One closed offset contour: drawing rows first..last, appended by the
// running command, pen 10 (the pocket outline) or 12 (an island).
struct Contour {
  int first = 0;
  int last = -1;
  bool island = false;
};

// One verified outline a contour was made from: its drawing rows.
struct SourceOutline {
  std::vector<int> rows;
  bool island = false;
};

// The auxiliary contours of one Rough Cut Pocket.  Only these rows are
// scanned, tested and removed: an entity a drawing file brought in with pen
// 10 or 12 is never taken for one of them.  The outlines they were made
// from and the offset are kept too: every cut and link is held to that
// clearance from the outlines themselves.
struct AuxOutlines {
  std::vector<Contour> contours;
  std::vector<SourceOutline> sources;
  float offset = 0;  // tool radius + roughing clearance
  bool empty() const { return contours.empty(); }
};

// The contours of the command running now (empty outside Rough Cut Pocket).
const AuxOutlines& active_outlines();
// Sets the running command's contours for the life of the object.
class ActiveOutlines {
 public:
  explicit ActiveOutlines(const AuxOutlines& outlines);
  ~ActiveOutlines();
  ActiveOutlines(const ActiveOutlines&) = delete;
  ActiveOutlines& operator=(const ActiveOutlines&) = delete;

 private:
  const AuxOutlines* previous_;
};

}  // namespace pocketing
