#pragma once
// Parallel spiral roughing: closed contours parallel to the picked pocket
// outline, placed as profile paths with decreasing offsets, the first near
// the pocket's centre, each next one a step-over nearer the outline, the
// last at the tool radius plus the roughing clearance and, with "Auto Place
// Finish Path" on, one more at the tool radius; then the deeper passes as
// copies, and the gaps linked.
#include <cstddef>
#include <cstdint>

#include "pocketing/pocket_state.h"

namespace pocketing {

// The verified outlines (the selected pocket and island boundaries) as the
// sources of a clearance: each closed chain of verified entities one
// outline, an island when it lies inside another; two that touch at a
// point (an island's corner on the wall) stay two.  `offset` is the
// clearance to keep.
AuxOutlines verified_outlines(float offset);

// Of those outlines, the pocket the outline `picked` (an index of
// verified.sources) belongs to with its islands: the picked pocket
// outline, or the smallest pocket outline round a picked island.
AuxOutlines pocket_of(const AuxOutlines& verified, size_t picked);

}  // namespace pocketing

namespace frmMain {

// The pick of Rough Cut Pocket in the "Parallel Spiral" style: roughs the
// pocket whose verified boundary entity Seg was picked (any row that is no
// verified boundary: the first one, Utilities::FirstVerifiedSelected).
//
// The first offset is half the smaller side of the last Verify/Accept
// Pocket (or of the picked outline, where arcs bulging past their ends make
// that larger) less the spiral's start distance from the centre; when it
// does not lie beyond the tool radius plus the roughing clearance, "Tool
// Diameter" asks whether to go on (Yes: one contour at that clearance).
// Each contour is the outline's offset, parted into its loops: a loop that
// runs the wrong way round (the offset folded over a neck or a corner
// narrower than it), or that comes nearer to a wall or an island than the
// tool radius plus the roughing clearance (the tool radius for the
// finishing contour), is left out and the rest are cut, each a closed path;
// so a pocket is cleared as far as the tool reaches, save round an island
// its contours cannot pass.  No contour lies within the aperture of the one
// before it (the program writer would take the move between them for
// none): one that near the contour at the clearance is that contour, and
// the one at the clearance that near the finishing contour is left to it;
// no row is as short as the aperture (the pieces round such a piece are
// made to meet instead); a piece too short to keep is taken out only where
// the rows round it still meet.  Where an island touches the picked
// outline, the walk round the outline keeps to the outline's own entities.
// With conventional milling the pocket lies right of the tool, with climb
// milling left of it (the finishing contour always climbs).  Contours take the finishing feed; the deeper levels are copies.
// One new path group, one undoable action, appended to the path table;
// refused with a message when nothing fits (nothing placed) or when the
// whole roughing would overflow the path table (nothing kept).  When the
// contours leave more than 2 % of what the tool can reach in the pocket
// uncut (pocketing::uncut_share: round islands they cannot pass, mostly),
// the user is told the share left; the paths stay.  The tool
// chest and the cutting mode are never changed.
void rough_cut_pocket(int16_t Seg);

}  // namespace frmMain
