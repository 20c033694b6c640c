/*
 * Counts and removes zero-length lines and duplicate entities in the shared drawing table. Load
 * fills the window's values from counts; Cleanup reads only the ticks and finds the rows afresh.
 */
#include "editing/cleanup.h"

#include <algorithm>
#include <vector>

#include "display/redraw.h"
#include "model/duplicates.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/vb.h"

namespace {

// The type test matters: an arc whose start equals its end is a circle, not an empty entity.
bool zero_length_line(int i) {
  const auto& t = model::tables();
  return t.sgtype[i] == model::SEG_LINE && Tesk37_B::dist(t.x0[i], t.y0[i], t.x1[i], t.y1[i]) == 0;
}

}  // namespace

namespace frmCleanupDrawing {

int64_t CountDuplicatePairs() { return model::duplicate_pairs(model::DuplicateRule::Counting); }

int CountZeroLengthLines() {
  int n = 0;
  for (int i = 1; i <= model::tables().segcount; ++i)
    if (zero_length_line(i)) ++n;
  return n;
}

int DeleteZeroLengthLines() {
  const auto& t = model::tables();
  // Rows count from 1, so three rows need four flags and slot 0 stays false; max stops a negative
  // segcount becoming a huge size.
  std::vector<bool> doomed(static_cast<size_t>(std::max<int>(t.segcount, 0)) + 1, false);
  for (int i = 1; i <= t.segcount; ++i) doomed[static_cast<size_t>(i)] = zero_length_line(i);
  return Tesk37_A::delete_segs(doomed);
}

void Load(Values& v) {
  const int64_t pairs = CountDuplicatePairs();
  v.lblTotalDupSegs = vb::CStrD(static_cast<double>(pairs));
  v.chkDuplicateSegs = v.duplicates_enabled = pairs > 0;
  const int zero = CountZeroLengthLines();
  v.lblTotalZeroLengthSegs = vb::CStr(static_cast<float>(zero));
  v.chkZeroLengthSegs = v.zero_enabled = zero > 0;
}

void Cleanup(const Values& v) {
  if (v.chkZeroLengthSegs) DeleteZeroLengthLines();
  // Searches the rows left by the deletion above.
  if (v.chkDuplicateSegs) Utilities::FindDuplicateEntities(-1);
  frmMain::redrawscreen(nullptr, true, true, true);
}

}  // namespace frmCleanupDrawing
