#include "document/units.h"

#include <array>
#include <cmath>

#include "document/cnc_output.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "document/undo.h"
#include "document/view_settings.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/number_field.h"

namespace {

// v * factor as a single; a product beyond the single range is an error.
float scaled(float v, float factor) {
  float r = v * factor;
  if (std::isfinite(v) && !std::isfinite(r)) support::vb_raise(support::vberr::Overflow);
  return r;
}

}  // namespace

namespace frmMain {

void set_num_formats() {
  auto& s = document::number_formats();
  auto& tb = document::title_block();
  if (tb.unitsofmeasure == "M") {
    s.numformat = "####0.0000";
    s.coordformat = s.mmreadoutformat;
    s.cncformat = s.mmcncformat;
  } else {
    s.numformat = "##0.00000";
    s.coordformat = s.inchreadoutformat;
    s.cncformat = s.inchcncformat;
  }
}

void convert() {
  try {
    auto& s = document::cnc_output();
    auto& mach = document::machining();
    auto& fmt = document::number_formats();
    auto& vs = document::view_settings();
    const float f = fmt.unitfactor;
    for (float* v : {&s.xstartpos, &s.ystartpos, &s.zstartpos, &s.xchange, &s.ychange, &s.zchange,
                     &mach.minimumroughingclearance, &mach.finaldepth, &mach.startdepth, &mach.zcutperpass,
                     &mach.minimumzfinish, &vs.visualgrid, &vs.cursorgrid})
      *v = scaled(*v, f);
    float factor = f;
    int16_t all = 0;
    Tesk37_A::scale_entities(factor, all);
  } catch (...) {
    HuntERR31::PassOn("frmMain.convert");
  }
}

}  // namespace frmMain

namespace Tesk37_A {

namespace {

// Whether scale_entities scales row `row`.
bool scales_row(int row, int16_t SelectedOnly) {
  return SelectedOnly == 0 || model::tables().sgattr[row] >= 30000;
}

std::array<std::vector<float>*, 6> coordinate_columns() {
  auto& t = model::tables();
  return {&t.x0, &t.y0, &t.x1, &t.y1, &t.xc, &t.yc};
}

}  // namespace

int first_row_scaled_outside(float Factor, int16_t SelectedOnly) {
  const auto& t = model::tables();
  const auto columns = coordinate_columns();
  for (int row = 1; row <= t.segcount; ++row) {
    if (!scales_row(row, SelectedOnly)) continue;
    for (const std::vector<float>* column : columns)
      if (!support::drawing_holds((*column)[row] * Factor)) return row;
  }
  return 0;
}

void scale_entities(float& Factor, int16_t& SelectedOnly) {
  // Every product is checked before any row changes: half a drawing
  // scaled is no drawing anyone drew.
  if (first_row_scaled_outside(Factor, SelectedOnly) > 0) support::vb_raise(support::vberr::Overflow);
  auto& t = model::tables();
  const auto columns = coordinate_columns();
  bool first = true;
  for (int row = 1; row <= t.segcount; ++row) {
    if (!scales_row(row, SelectedOnly)) continue;
    Utilities::RecordSegmentUndo(row, "D", first);
    first = false;
    for (std::vector<float>* column : columns) (*column)[row] *= Factor;
    Utilities::RecordSegmentUndo(row, "A", false);
  }
}

}  // namespace Tesk37_A
