#pragma once
// CAM > Rough Cut Pocket: the verified pocket outline and its islands
// roughed at every depth.  The command plans the depths; the preparation
// offsets the outline and the islands by the tool radius plus the roughing
// clearance into auxiliary contours and hands them to the generator of the
// pocketing style; deeper passes copy the first; the new cuts are linked,
// the auxiliary contours removed and the outline selected again.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/table_checkpoint.h"
#include "document/undo.h"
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
// while they exist.  Whatever ends the command, every drawing row appended
// since the preparation began (the contours, and whatever part of one a
// refused or failing offset left) is deleted and every parked entity gets
// its attribute back.
class Preparation {
 public:
  Preparation();
  ~Preparation();
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;

  const AuxOutlines& outlines() const { return outlines_; }
  AuxOutlines& outlines() { return outlines_; }
  std::vector<std::pair<int, int16_t>>& parked() { return parked_; }
  // Whether an outline was walked (offset) for it.
  bool walked() const { return walked_; }
  void set_walked() { walked_ = true; }
  // Deletes the rows appended since the preparation began (highest row
  // first) and restores the parked entities.  Called once; later calls do
  // nothing.
  void remove();

 private:
  int first_row_;  // the first row a contour may take
  AuxOutlines outlines_;
  std::vector<std::pair<int, int16_t>> parked_;
  bool removed_ = false;
  bool walked_ = false;
};

// Builds the contours of the selected outline and islands for the depth Z
// (offset: minimumroughingclearance, 0 when below 0, + Offset), checks them
// for gouges when gougeavoidance is on, and runs the style's generator.
// The pocket is the outline that reaches lowest (its arcs' bulges
// included): it encloses every island.  Where an island touches the wall
// at that lowest point, the outline enclosing the most is the pocket.  -1 when nothing usable was
// selected, an outline could not be offset or the tool finds no room in
// the pocket (the user was told), else the generator's result.
int16_t pocket_selected(float Z, float Feed, float Offset, Preparation& prep);

// One roughing of a pocket, whatever the style: what the path table, the
// path group numbers (new and last placed), the saved flag and the undo
// history were when it began.  A roughing that cannot be done whole is
// refused here, in one place: the user is told why and everything the run
// placed is taken back.  While it lives it is the running roughing that
// refuse_roughing reaches.
class RoughingRun {
 public:
  RoughingRun();
  ~RoughingRun();
  RoughingRun(const RoughingRun&) = delete;
  RoughingRun& operator=(const RoughingRun&) = delete;

  // The path row the run's first element goes to.
  int first_row() const { return pathcount_ + 1; }
  bool refused() const { return refused_; }
  // Tells the user why the pocket is not roughed (a message box titled
  // "Rough Cut Pocket") and takes back whatever the run placed.
  void refuse(const std::string& why);
  // Takes back whatever the run placed, without a word: the user was told
  // already (a full path table).
  void take_back();
  // Some growth of the drawing or the path table was refused (the table was
  // full, the user told) since the run began.
  bool table_refused() const;

 private:
  int pathcount_;
  int16_t newpathgroup_, lastpathgroup_, drawingsaved_;
  uint64_t refusals_;
  document::UndoCheckpoint undo_;
  bool refused_ = false;
  RoughingRun* previous_;
};

// The running roughing's refuse (with none running: the message alone).
void refuse_roughing(const std::string& why);
// The running roughing's take_back.
void abandon_roughing();

// Why a pocket gets no cut: the tool, kept the roughing clearance from the
// wall and the islands, finds no room on scan lines a step-over apart.
std::string too_small_for_tool();

// What a roughing leaves to the command that asked for it.
struct RoughCutEnd {
  bool pick_wanted = false;  // the parallel spiral: the next click picks the outline
  bool walked = false;       // an outline was offset: a command waiting for a pick is over
};

// The work of CAM > Rough Cut Pocket (frmMain::mnuCAMRoughCutPocket_Click):
// the selected, verified pocket roughed at every depth level, or, for the
// parallel spiral (style 3), nothing yet: the outline is picked next.
RoughCutEnd rough_cut_pocket();

}  // namespace pocketing
