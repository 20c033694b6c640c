#pragma once
// Clean-up of roughing paths: negligible elements, a first move that
// doubles straight back, gaps between consecutive cuts, and whole passes
// that strayed across a verified outline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "pocketing/clearance.h"
#include "pocketing/contours.h"
#include "pocketing/piece_index.h"
#include "pocketing/pocket_state.h"
#include "toolpath/pocketing_services.h"

namespace Utilities {

// Deletes, from the last path element down, every line no longer than
// 0.67 x aperture and every arc whose chord is at most the aperture and
// whose radius is below 0.01 (machine cycles stay).  Returns 0.
int16_t RemoveTinyPathSegments();
// Deletes the first element of a path group when the group's second
// element runs straight back over it.
void RemoveBacktrackPathSegments();
// Joins each gap between consecutive elements FirstPs..LastPs with a
// straight move at the depth and feed of the element before the gap,
// unless that move would leave the region of the Rough Cut Pocket running
// now: cross or enter an island's or the pocket wall's clearance.
void LinkPathGaps(int16_t FirstPs, int16_t LastPs);
// Drops every path element from FirstPs on when one of them meets a
// verified outline (attribute 30100 and above).  Kind is not used.
void DiscardCrossingPaths(int16_t FirstPs, const std::string& Kind);

}  // namespace Utilities

namespace pocketing {

// Which gaps get a link, for the given contours (none: every gap is
// joined).  A link keeps the clearance of the outlines (outlines.offset)
// from them; with `least` at 0 or above, a link one of whose ends lies
// nearer (a move onto a finishing contour) keeps what its nearer end keeps,
// never less than `least`.  Built once, asked for every gap: the roughing
// counts its links with it before it places them.
class GapLinks {
 public:
  explicit GapLinks(const AuxOutlines& outlines, double least = -1);
  // True when the move from the end (ax, ay) of one element to the start
  // (bx, by) of the next is a gap (the two do not coincide) that is joined.
  bool joins(float ax, float ay, float bx, float by) const;

 private:
  // The ends of a gap, bit for bit.
  struct Ends {
    uint32_t bits[4];
    bool operator==(const Ends&) const = default;
  };
  struct EndsHash {
    size_t operator()(const Ends& e) const;
  };
  static Ends ends(float ax, float ay, float bx, float by);
  bool decide(float ax, float ay, float bx, float by) const;

  std::vector<ContourPieces> contours_;
  PieceIndex contour_index_;
  Clearance clearance_;
  double least_;
  double tol_;
  // Each gap's answer, worked once: the deeper passes repeat the first
  // pass's gaps, and the count before placing asks what the placing asks.
  mutable std::unordered_map<Ends, bool, EndsHash> decided_;
};

// Joins each gap between consecutive elements FirstPs..LastPs that `links`
// joins with a straight move at the depth and feed of the element before.
void link_path_gaps(int FirstPs, int LastPs, const GapLinks& links);
// The same with the links of the given contours and `least` (GapLinks).
void link_path_gaps(int FirstPs, int LastPs, const AuxOutlines& outlines, double least = -1);

// Which gaps of a profile placement get a link: the straight move from the
// end of one element to the start of the next keeps, from every profiled
// entity, the offset of the two passes it joins (the smaller where they
// differ), or as much as its nearer end keeps where that is less (the
// single-precision rounding of the path's own ends), but never less than
// the offset short of the coincidence tolerance; and it keeps
// the clearance of the Rough Cut Pocket running now, if any (GapLinks).
// A pass on its entities (offset 0) gets no link: the tool's edge cuts
// either side of them.  Elements of a path group the placement did not
// name get no link.
class ProfileGapLinks {
 public:
  explicit ProfileGapLinks(const toolpath::ProfileLinks& profile);
  // True when the gap after path row i (to row i + 1) is joined.
  bool joins(int i) const;

 private:
  double offset_of(int row) const;  // -1 for a row of no named pass
  double nearest(double x, double y) const;

  std::vector<std::pair<int32_t, float>> offsets_;
  Clearance entities_;  // the profiled entities, their distance read through its index
  GapLinks roughing_;
};

// Joins each gap between consecutive elements FirstPs..LastPs that `links`
// joins, as link_path_gaps does.
void link_profile_gaps(int FirstPs, int LastPs, const ProfileGapLinks& links);

// Deletes path rows first..last (last first), each recorded for undo within
// the action that placed it.
void drop_path_rows(int first, int last);
// RemoveTinyPathSegments over the path rows first..last; returns how many
// rows went.
int remove_tiny_path_rows(int first, int last);
// RemoveBacktrackPathSegments for the groups that start in rows
// first..last; returns how many rows went.
int remove_backtrack_path_rows(int first, int last);

}  // namespace pocketing
