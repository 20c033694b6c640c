#pragma once
// Lathe-style roughing: the stretches of the horizontal scan lines cut as
// one continuous motion from the highest line down, the tool moving out in
// +Y to a clear level, along X and back in between two cuts.  The clear
// level comes from the cuts already made: half a step-over above the latest
// one that spans the move, under the cut above that one; with none, over
// the stock (cnc::lathe_clear_level).  Only where the tool's disc meets no
// metal does it move at rapid: along the clear level where the two cuts
// either side of it have swept all the disc passes, and along over the
// stock.  These are positioning moves (depth -99, rapids in a lathe
// program); the cuts and every other move carry depth 0 and go at the feed.
#include <cstdint>
#include <vector>

#include "pocketing/pocket_state.h"

namespace pocketing {

// The depth of a positioning move.
constexpr float kPositioningDepth = -99.0f;

// One finished cut: its X extent and level.
struct RoughInterval {
  float xlow = 0, xhigh = 0, ylevel = 0;
};

// Records the cut from XA to XB at Level.
void add_interval(std::vector<RoughInterval>& intervals, float XA, float XB, float Level);
// The clear level for a move from XA to XB: half a step-over above the
// latest cut whose extent holds both (within the aperture), at most
// partdimy; partdimy when no cut does.
float find_interval(const std::vector<RoughInterval>& intervals, float XA, float XB, float StepOver);

}  // namespace pocketing

namespace Tesk37_A {

// Roughs the region of `outlines` in lathe style with Feed, one new path
// group recorded as one undo action (Z is not used: cuts lie at depth 0).
// The first move is the first cut of the highest line (the program brings
// the tool there from over the stock); after the last cut the tool moves
// out over the stock at the feed.  Where the pocket is open to the stock's
// outside the lines go up to the tool radius and the clearance under it
// (the outline there is no wall).  A pocket the tool cannot reach from the stock's
// outside (closed above a cut, or under an overhang: coming in straight down
// to the first cut, any move between cuts, or going out straight up at the
// end would pass through the part) is refused with a message naming the
// move, and nothing is written; so is a motion the path table cannot hold.
// Returns -1 after a refusal or "No pocketing segments available!" (no
// pocket contour), else 0.
int16_t rough_pocket_lathe(const pocketing::AuxOutlines& outlines, float Z, float Feed);

}  // namespace Tesk37_A
