#pragma once
// What profile placement and the drawing's picks ask of pocketing: the gouge
// check of a placed path, the linking of gaps between new path elements and
// the spiral rough cut of a picked pocket.  Pocketing
// installs its own services; until it does, the defaults change nothing.
#include <cstdint>
#include <string>

namespace toolpath {

class PocketingServices {
 public:
  virtual ~PocketingServices() = default;
  // Finds where the path from row N crosses itself and cuts out the loop
  // (Kind "Path"; "Segs" for the auxiliary drawing entities).
  virtual void gouge_check(int16_t /*N*/, const std::string& /*Kind*/) {}
  // Joins gaps between consecutive path elements in rows first..last.
  virtual void LinkPathGaps(int16_t /*first*/, int16_t /*last*/) {}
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
