#include "document/units.h"

#include <array>
#include <cmath>
#include <vector>

#include "document/cnc_output.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/setup_defaults.h"
#include "document/title_block.h"
#include "document/undo.h"
#include "document/view_settings.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/number_field.h"
#include "support/ui.h"

namespace {

// v * factor as a single; a product beyond the single range is an error.
float scaled(float v, float factor) {
  float r = v * factor;
  if (std::isfinite(v) && !std::isfinite(r)) support::vb_raise(support::vberr::Overflow);
  return r;
}

bool is_mm(const std::string& units) { return units == "M"; }

// The settings a change of units converts, lengths and feeds apart: a
// length must stay within the drawing's range, a feed only finite.
std::vector<float*> length_settings() {
  auto& s = document::cnc_output();
  auto& m = document::machining();
  auto& v = document::view_settings();
  return {&s.xstartpos, &s.ystartpos, &s.zstartpos, &s.xchange, &s.ychange, &s.zchange,
          &m.minimumroughingclearance, &m.finaldepth, &m.startdepth, &m.zcutperpass, &m.minimumzfinish,
          &v.visualgrid, &v.cursorgrid, &m.toolspacingdistance, &m.leadinlength, &m.pocketdistancefromcenter};
}
std::vector<float*> feed_settings() {
  auto& m = document::machining();
  return {&m.roughingfeedrate, &m.finishingfeedrate, &m.zplungerate};
}

// The lengths of path row r: its points, its centre or (a machine cycle)
// its incremental depth, and its depth.  A cycle's dwell is seconds.
std::vector<float*> path_lengths(int r) {
  auto& t = model::tables();
  std::vector<float*> v = {&t.psx0[r], &t.psy0[r], &t.psx1[r], &t.psy1[r], &t.psxc[r], &t.psz[r]};
  if (t.pstype[r] < model::PATH_FIRST_CYCLE) v.push_back(&t.psyc[r]);
  return v;
}

// Whether every value the conversion makes by `factor` is one the drawing
// holds: the entities, the path rows (their feeds too: the path file holds
// them) and the length settings within its range, the feed settings finite.
bool conversion_fits(float factor) {
  const auto holds = [factor](float v) { return support::drawing_holds(static_cast<double>(v * factor)); };
  const auto& t = model::tables();
  for (int r = 1; r <= t.segcount; ++r)
    for (float v : {t.x0[r], t.y0[r], t.x1[r], t.y1[r], t.xc[r], t.yc[r]})
      if (!holds(v)) return false;
  for (int r = 1; r <= t.pathcount; ++r) {
    for (const float* v : path_lengths(r))
      if (!holds(*v)) return false;
    if (!holds(t.psfeed[r])) return false;
  }
  for (const float* v : length_settings())
    if (!holds(*v)) return false;
  for (const float* v : feed_settings())
    if (!std::isfinite(*v * factor)) return false;
  return true;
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

bool convert() {
  try {
    const float f = document::number_formats().unitfactor;
    if (!conversion_fits(f)) {
      support::msg_box(support::beyond_drawing_message("Changing the units", "a coordinate, depth or distance"),
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Drawing Title Block");
      return false;
    }
    for (float* v : length_settings()) *v = scaled(*v, f);
    for (float* v : feed_settings()) *v = scaled(*v, f);

    auto& t = model::tables();
    float factor = f;
    int16_t all = 0;
    Tesk37_A::scale_entities(factor, all);
    for (int r = 1; r <= t.pathcount; ++r) {
      for (float* v : path_lengths(r)) *v = scaled(*v, f);
      t.psfeed[r] = scaled(t.psfeed[r], f);
    }
    t.drawingsaved = 0;  // the file holds the units too
    // Undo writes back values in the units they were recorded in, while the
    // settings, the number formats and the units themselves stay as they
    // are now: taking back the change, or any edit before it, would leave
    // a drawing in one unit measured in the other (the part made 25.4 times
    // too small or too large).  The way back is to change the units again.
    Utilities::ResetUndo();
    return true;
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
  std::vector<int> rows;
  for (int row = 1; row <= t.segcount; ++row)
    if (scales_row(row, SelectedOnly)) rows.push_back(row);
  // One change of the rows: undone, they come back in their order.
  Utilities::RecordRowsChanged(rows, true, [&] {
    for (const int row : rows)
      for (std::vector<float>* column : columns) (*column)[row] *= Factor;
  });
}

}  // namespace Tesk37_A

namespace document {

float units_factor(const std::string& from, const std::string& to) {
  if (is_mm(from) == is_mm(to)) return 1;
  return is_mm(to) ? 25.4f : static_cast<float>(1 / 25.4);
}

float tool_chest_factor() { return units_factor(setup_defaults().defaultunits, title_block().unitsofmeasure); }

float tool_radius(int slot) { return model::tools().toolradius.at(static_cast<size_t>(slot)) * tool_chest_factor(); }

}  // namespace document
