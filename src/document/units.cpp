#include "document/units.h"

#include <array>
#include <cmath>
#include <vector>

#include "document/clipboard.h"
#include "document/drawing_reactions.h"
#include "document/number_formats.h"
#include "document/settings.h"
#include "document/setup_defaults.h"
#include "document/title_block.h"
#include "document/undo.h"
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
// length must stay within the drawing's range, a feed only finite.  A
// machine cycle's final and incremental depths and its feed are among
// them (a cycle placed after the change cuts as deep and as fast as
// before); its dwell is seconds.  The coincidence tolerance is a length
// too: the points, arcs and gaps it judges scale with the drawing.
std::vector<float*> length_settings(document::Settings& s) {
  std::vector<float*> v = {&s.xstartpos, &s.ystartpos, &s.zstartpos, &s.xchange, &s.ychange, &s.zchange,
                           &s.minimumroughingclearance, &s.finaldepth, &s.startdepth, &s.zcutperpass,
                           &s.minimumzfinish, &s.visualgrid, &s.cursorgrid, &s.toolspacingdistance,
                           &s.leadinlength, &s.pocketdistancefromcenter, &s.aperture};
  for (float& d : s.cyclefinaldepth) v.push_back(&d);
  for (float& d : s.cycleincrdepth) v.push_back(&d);
  return v;
}
std::vector<float*> feed_settings(document::Settings& s) {
  std::vector<float*> v = {&s.roughingfeedrate, &s.finishingfeedrate, &s.zplungerate};
  for (float& f : s.cyclefeedrate) v.push_back(&f);
  return v;
}

// Multiplies every value by factor, or raises Overflow (before any value
// changed) when a product is no finite single.
void scale_all(const std::vector<float*>& values, float factor) {
  for (const float* v : values) (void)scaled(*v, factor);
  for (float* v : values) *v = scaled(*v, factor);
}

// The settings a change of units converts, in s.
void scale_settings(document::Settings& s, float factor) {
  std::vector<float*> values = length_settings(s);
  const std::vector<float*> feeds = feed_settings(s);
  values.insert(values.end(), feeds.begin(), feeds.end());
  scale_all(values, factor);
}

// The lengths of path row r: its points, its centre or (a machine cycle)
// its incremental depth, and its depth.  A cycle's dwell is seconds.
std::vector<float*> path_lengths(int r) {
  auto& t = model::tables();
  std::vector<float*> v = {&t.psx0[r], &t.psy0[r], &t.psx1[r], &t.psy1[r], &t.psxc[r], &t.psz[r]};
  if (!model::path_is_cycle(t.pstype[r])) v.push_back(&t.psyc[r]);
  return v;
}

// Whether the drawing's entities and path rows, multiplied by factor, stay
// within the drawing's range.
bool rows_convert(float factor) {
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
    // The tool chest keeps its units, but the drawing and the setup take
    // its radii in the drawing's (the units are the new ones here).
    bool tools_held = true;
    for (int slot = 0; slot < model::kToolSlots; ++slot)
      tools_held = tools_held && support::drawing_holds(document::tool_radius(slot));
    if (!tools_held || !document::drawing_converts(f)) {
      support::msg_box(support::beyond_drawing_message("Changing the units", "a coordinate, depth or distance"),
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Drawing Title Block");
      return false;
    }
    scale_settings(document::settings(), f);
    document::convert_drawing_rows(f);
    model::tables().drawingsaved = 0;  // the file holds the units too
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

bool drawing_converts(float factor) {
  if (!rows_convert(factor)) return false;
  const auto holds = [factor](float v) { return support::drawing_holds(static_cast<double>(v * factor)); };
  auto& s = settings();
  // A feed goes into the path elements placed with it and into the setup,
  // whose reader holds it to the range as it holds a length.
  for (const float* v : length_settings(s))
    if (!holds(*v)) return false;
  for (const float* v : feed_settings(s))
    if (!holds(*v)) return false;
  return true;
}

void convert_drawing_rows(float factor) {
  if (factor == 1) return;
  auto& t = model::tables();
  float f = factor;
  int16_t all = 0;
  Tesk37_A::scale_entities(f, all);
  for (int r = 1; r <= t.pathcount; ++r) {
    for (float* v : path_lengths(r)) *v = scaled(*v, factor);
    t.psfeed[r] = scaled(t.psfeed[r], factor);
  }
  // Undo writes back values in the units they were recorded in, while the
  // settings, the number formats and the units themselves stay as they
  // are now: taking back the change, or any edit before it, would leave
  // a drawing in one unit measured in the other (the part made 25.4 times
  // too small or too large).  The way back is to change the units again.
  // The internal clipboard's copies and the marker cross are in the old
  // units too.
  Utilities::ResetUndo();
  frmMain::Clear_Paste();
  react(drawing_reactions().reset_marker);
  react(drawing_reactions().refresh_properties);
  // So are the view, the picture and the cursor read-out: the part drawn
  // at its old size, and the picture's mapping, which takes a click 25.4
  // times off.  Whichever way converted it (the title block, a setup
  // read, a setup's defaults copied), it is shown converted.
  if (const auto& converted = drawing_reactions().units_converted) converted(factor);
}

void convert_settings(Settings& s, const std::string& units) {
  const float f = units_factor(s.unitsofmeasure, units);
  if (f != 1) scale_settings(s, f);
  s.unitsofmeasure = units;
}

void convert_setup_layer(Settings& s, model::ToolTable& t, const std::string& units) {
  const float f = units_factor(s.defaultunits, units);
  if (f != 1) {
    std::vector<float*> lengths = {&s.defaultpartdimx, &s.defaultpartdimy, &s.defaultpartdimz,
                                   &s.defaultvisualgrid, &s.defaultcursorgrid};
    for (float& r : t.toolradius) lengths.push_back(&r);
    scale_all(lengths, f);
  }
  s.defaultunits = units;
}

}  // namespace document
