#pragma once
// CAM > Rough Cut Pocket: the verified pocket outline and its islands
// roughed at every depth.  The command plans the depths; the preparation
// offsets the outline and the islands by the tool radius plus the roughing
// clearance into auxiliary contours and hands them to the generator of the
// pocketing style; deeper passes copy the first; the new cuts are linked,
// the auxiliary contours removed and the outline selected again.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "pocketing/pocket_state.h"

namespace pocketing {

// A generator that roughs the contours at once: (contours, Z, Feed) ->
// -1 when there was nothing to rough, else 0.
using ScanGenerator = std::function<int16_t(const AuxOutlines&, float, float)>;

// The generator of a pocketing style: 2 vertical, 1 with lathe-style on the
// lathe-style roughing, any other the horizontal.  (The parallel spiral,
// style 3, is not a scan: the command arms the pick of an outline instead.)
ScanGenerator scan_generator(int16_t style, int16_t lathe);

// The work of one preparation: the contours built and the entities parked
// while they exist.  Whatever ends the command, the contours are deleted
// and every parked entity gets its attribute back.
class Preparation {
 public:
  Preparation() = default;
  ~Preparation();
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;

  const AuxOutlines& outlines() const { return outlines_; }
  AuxOutlines& outlines() { return outlines_; }
  std::vector<std::pair<int, int16_t>>& parked() { return parked_; }
  // Deletes the contours (highest row first) and restores the parked
  // entities.  Called once; later calls do nothing.
  void remove();

 private:
  AuxOutlines outlines_;
  std::vector<std::pair<int, int16_t>> parked_;
  bool removed_ = false;
};

// Builds the contours of the selected outline and islands for the depth Z
// (offset: minimumroughingclearance + Offset), checks them for gouges when
// gougeavoidance is on, and runs the style's generator.  -1 when nothing
// usable was selected or an outline could not be offset (the user was
// told), else the generator's result.
int16_t pocket_selected(float Z, float Feed, float Offset, Preparation& prep);

}  // namespace pocketing

namespace frmMain {

// CAM > Rough Cut Pocket.
void mnuCAMRoughCutPocket_Click();

}  // namespace frmMain
