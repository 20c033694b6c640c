#pragma once
// Gouge detection and avoidance: where an offset contour crosses itself
// (the offset is larger than a neck, a small inside corner or the gap to
// an island), following it would cut a small loop into the part.  The loop
// between the two crossing elements is cut out and both are trimmed to the
// crossing.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pocketing/contours.h"

namespace pocketing {

// Most loops one check removes; a further loop stops it with the message
// "Gouge Avoidance has completed 11 iterations without completing!  Please
// check the tool path output." (title "Gouge Detection").
constexpr int kMaxGougeLoops = 11;

// The pairs of elements the check intersects: (i, j), first <= i and
// i + 2 <= j <= last, of the path rows (`path`) or the drawing rows,
// offered to `try_pair` in order of i and then of j until it returns true
// (the pair crossed and the chain was cut; the check then searches again).
// A search must offer every pair that may cross.
using GougePairSearch = std::function<void(bool path, int first, int last,
                                           const std::function<bool(int i, int j)>& try_pair)>;
// The search the check uses: empty (as the program leaves it), the pairs
// whose boxes meet, found through an index of the boxes.  A test may put
// another search here to hold the check's answers against it.
GougePairSearch& gouge_pair_search();

// The check on drawing rows first..last taken as one chain.  Returns the
// chain's last row after the loops were cut out.
int gouge_check_rows(int first, int last);
// The check on one closed offset contour, drawing rows first..last, the
// last rows of the table: the contour is parted into its loops wherever it
// crosses or touches itself (contour_loops), and every loop running round
// as `turn` says (+1 counter-clockwise, -1 clockwise, 0 as the contour does
// as a whole) is kept, a contour of its own; a loop running the other way,
// where the offset folded over a neck, a corner or the gap to an island,
// goes.  The offset of an outline runs round as the outline does, however
// much of it folded: the outline's own turn is the one to give.  Returns
// the contours' row ranges, in table order: none when nothing is left, the
// rows as they were when the contour never meets itself.
std::vector<std::pair<int, int>> gouge_check_contour(int first, int last, int turn = 0);

// The loops of one closed contour (its pieces in order, each starting where
// the one before ends, the last ending where the first starts), parted at
// every point where the contour crosses or touches itself.  Only the loops
// that run round as `turn` says are kept (+1 counter-clockwise, -1
// clockwise, 0 as the contour does as a whole): a loop running the other
// way is where the offset folded over itself at a neck or a corner
// narrower than the offset.  Each loop ends where it starts; a contour that
// never meets itself comes back as it was.  No count of loops stops the
// check: the crossings are found through a spatial index of the pieces.
//
// With `fold_depth` (how much nearer to what the contour was drawn round
// than it should a stretch of it comes at its middle, a stretch being a
// piece between the points where the contour meets itself: 0 or less
// where it keeps its distance), only loops none of whose stretches lies
// deeper than `slack` come back.  An offset's stretches that come nearer
// to its outline than the offset are its folds.  Where crossings lie
// closer together than one point (a fold over a short arc, its pieces
// nearly along each other) the directions alone cannot tell which way goes
// on and which is the fold, and a loop can come out holding both; then the
// contour is parted again, the stretches that keep their distance joined
// to each other first wherever it passes a point more than once.  Of more
// such stretches arriving at a point than leaving it (or the other way
// round), those with the least distance to spare are taken for the fold's.
std::vector<std::vector<Piece>> contour_loops(const std::vector<Piece>& contour, int turn,
                                              const std::function<double(const Piece&)>& fold_depth = nullptr,
                                              double slack = 0);
// True when a loop is too thin to run either way round (a contour that
// became a line down a pocket's middle, there and back).
bool thin_loop(const std::vector<Piece>& loop);

}  // namespace pocketing

namespace Tesk37_A {

// The check from element N: Kind containing "segs" (any case) takes the
// drawing rows N..segcount as one chain, any other Kind the path elements
// from N to the end of N's path group.  Path elements trimmed or removed are
// recorded for undo within the action that placed them.
void gouge_check(int16_t N, const std::string& Kind);

}  // namespace Tesk37_A
