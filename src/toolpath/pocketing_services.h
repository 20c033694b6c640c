#pragma once
// What profile placement and the drawing's picks ask of pocketing: the gouge
// check of a placed path, the linking of gaps between new path elements and
// the spiral rough cut of a picked pocket.  Pocketing
// installs its own services; until it does, the defaults change nothing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace toolpath {

// What the links of one profile placement keep clear of: the drawing rows
// its passes were offset from, and the offset of each pass (0 for a pass
// on the entities) by the path group it was placed in.
struct ProfileLinks {
  std::vector<int> entities;
  std::vector<std::pair<int32_t, float>> offsets;  // path group, offset
};

class PocketingServices {
 public:
  virtual ~PocketingServices() = default;
  // Finds where the path from row N crosses itself and cuts out the loop
  // (Kind "Path"; "Segs" for the auxiliary drawing entities).
  virtual void gouge_check(int16_t /*N*/, const std::string& /*Kind*/) {}
  // Joins gaps between consecutive path elements in rows first..last, the
  // passes of one profile placement: a link is made only where the
  // straight move keeps the offset of the passes it joins from the
  // profiled entities.
  virtual void LinkPathGaps(int16_t /*first*/, int16_t /*last*/, const ProfileLinks& /*profile*/) {}
  // Rough-cuts the verified pocket whose boundary entity N was picked
  // (0: the first verified, selected boundary entity) in the parallel
  // spiral style.
  virtual void rough_cut_pocket(int16_t /*N*/) {}
};

// The installed services (the do-nothing defaults until pocketing installs).
PocketingServices& pocketing();
// Installs services; nullptr restores the defaults.  The caller keeps ownership.
void set_pocketing(PocketingServices* services);

}  // namespace toolpath
