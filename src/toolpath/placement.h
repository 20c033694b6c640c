#pragma once
// The depth levels of a profile path and the work of the placement click:
// every finishing pass placed around the picked contour, each followed by
// its deeper levels.
#include <cstdint>
#include <optional>
#include <vector>

#include "toolpath/profile.h"

namespace toolpath {

struct DepthLevel {
  float z = 0;
  float feed = 0;
};

// The levels one pass is cut at, from the depth settings taken by
// magnitude.  The roughing bottom is -(|finaldepth| - |minimumzfinish|).
// When -|startdepth| lies at or below it: one level at -|finaldepth|.
// Otherwise the first level -(|startdepth| + |zcutperpass|) (raised to the
// bottom), further levels one |zcutperpass| deeper each down to the bottom,
// then, when minimumzfinish is not 0, the level -|finaldepth|.  The first
// and the final-depth level take finishingfeedrate, the others
// roughingfeedrate.  A zcutperpass of 0 would never reach the bottom: the
// user is told (title `action`) and nothing is returned.
std::optional<std::vector<DepthLevel>> depth_levels(const char* action);

// How the placement click ended, for the command that waits for it.
enum class PlacementEnd {
  Refused,     // nothing ran to its end: the command waits as it was
  Done,        // a pass ran to its end: the command is over
  SideWanted,  // the click showed no side: the next click is to show it
};

}  // namespace toolpath

namespace frmMain {

// The third click of Place One Path Segment / Place Finish Path: places
// finishpasses passes around the contour from drawing row PathStartSeg,
// starting at (PickX0, PickY0) towards (PathDirX, PathDirY), the outermost
// first (pass 1 at the tool radius, pass 2 minimumroughingclearance further
// out, each further pass toolspacingdistance beyond that), each at the
// levels of toolpath::depth_levels, on the side that Click shows.  With gougeavoidance on, each pass is checked for
// gouges without its leads; an open contour's pass keeps only what keeps
// clear of the entities on its side (toolpath::keep_clear_of_contour), and
// when no pass keeps anything the user is told that the tool does not fit
// there.  Then the pass gets its leads: with gouge avoidance, several
// levels and line leads they are first tested against the path ("Gouge
// Detected"; Yes shortens both leads within the pass's undo action), and
// whatever the settings they are fitted so that neither comes nearer to
// the profiled entities than the tool radius (toolpath::fit_leads); what
// that shortened or left out is told once, after every pass is placed
// (titled "Place Finish Path").  With connectpocketingpaths on, gaps between the new elements are
// linked where the straight move keeps the offset of the passes it joins
// from the entities they were placed round (toolpath::ProfileLinks); the
// gaps left are crossed above the part by the program.  Start and
// direction points that coincide: a beep, nothing placed.
// A placement the path table cannot hold in full (any pass, level, lead or
// link refused, the user told "Tool Path Full") is taken back whole: the
// path table, its groups and the undo history are as they were.
// A pass count below 1 is refused with a message naming Finishing Path
// Options; a click that shows no side (toolpath::click_decides_side) is
// refused with SideWanted: the next click is to be taken as the side.
// Shows the tool paths; the caller redraws.
toolpath::PlacementEnd place_profile_passes(int16_t PathStartSeg, float PickX0, float PickY0, float PathDirX,
                                            float PathDirY, int16_t PlacingFinishPath,
                                            const toolpath::SideClick& Click);

}  // namespace frmMain
