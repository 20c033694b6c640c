#pragma once
// Drawing clean-up: lines of zero length and entities stored twice on top of
// each other (model/duplicates.h says which), as DXF files often bring them.
#include <cstdint>
#include <string>

namespace frmCleanupDrawing {

// The number of row pairs that are duplicates by the counting rule (three
// identical entities make three pairs).
int64_t CountDuplicatePairs();
// The number of lines whose start and end are exactly the same point.
int CountZeroLengthLines();
// Deletes the zero-length lines; the other rows keep their order.  Returns
// the number deleted.
int DeleteZeroLengthLines();

// The values of the "Cleanup Drawing" window.
struct Values {
  std::string lblTotalZeroLengthSegs = "0";
  std::string lblTotalDupSegs = "0";
  bool chkZeroLengthSegs = false, zero_enabled = false;
  bool chkDuplicateSegs = false, duplicates_enabled = false;
};
// Load: both counts; each box ticked and enabled exactly when its count is
// above 0.
void Load(Values& v);
// Cleanup: removes the ticked kinds (nothing can be undone) and redraws.
void Cleanup(const Values& v);

}  // namespace frmCleanupDrawing
