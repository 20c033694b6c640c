#pragma once
// Verification of pocket and island outlines: the selected entities must
// form one closed outline, which is then marked verified (30108) for the
// roughing to find.
#include <cstdint>

namespace frmMain {

// Verifies the selected pen-8 entities (30008) as one closed outline.  The
// walk starts at the lowest-numbered one's end point; an open end is
// reported ("Pocket or Island profile discontinuous at:  X = ..."), as are
// selected entities the outline does not use ("Some segments selected are
// not part of pocket/island profile !" and one line per entity).  On
// success every outline entity becomes 30108; on failure the selection
// stays as it was.  XDim, YDim: the size of the selected entities' box,
// arcs by their bulge (0 when none is selected), also after a failure.
// Duplicate entities are offered for deletion first.
void verifypocket(float& XDim, float& YDim);
// CAM > Verify/Accept Island: verifies; the size is not kept.
void mnuCAMVerifyAcceptIsland_Click();

}  // namespace frmMain

namespace Utilities {

// The lowest drawing row whose attribute is exactly 30108; 0 when none.
int16_t FirstVerifiedSelected();
// Every 29108 entity becomes 30108 again (nothing is redrawn).
void ReselectVerifiedEntities();

}  // namespace Utilities
