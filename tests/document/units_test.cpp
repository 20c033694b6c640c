// Number patterns, the conversion of the length settings and the scaling
// of drawing entities on a change of units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "document/clipboard.h"
#include "document/settings.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "document/units.h"
#include "model/records.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/module_data.h"

namespace {

void add_entity(int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc) {
  auto& t = model::tables();
  const int row = ++t.segcount;
  for (auto* v : {&t.x0, &t.y0, &t.x1, &t.y1, &t.xc, &t.yc}) v->resize(std::max<size_t>(v->size(), row + 1));
  t.sgtype.resize(std::max<size_t>(t.sgtype.size(), row + 1));
  t.sgattr.resize(std::max<size_t>(t.sgattr.size(), row + 1));
  t.sgtype[row] = type;
  t.sgattr[row] = attr;
  t.x0[row] = x0;
  t.y0[row] = y0;
  t.x1[row] = x1;
  t.y1[row] = y1;
  t.xc[row] = xc;
  t.yc[row] = yc;
}

std::vector<float> row_values(int row) {
  const auto& t = model::tables();
  return {t.x0[row], t.y0[row], t.x1[row], t.y1[row], t.xc[row], t.yc[row]};
}

}  // namespace

TEST(NumberFormats, FollowTheUnits) {
  struct Case {
    const char* units;
    const char* numformat;
    const char* coordformat;
    const char* cncformat;
  };
  for (const Case& c : std::vector<Case>{
           {"M", "####0.0000", "####0.0000", "####0.0###"},
           {"I", "##0.00000", "##0.0000", "##0.0####"},
           {"m", "##0.00000", "##0.0000", "##0.0####"},  // only upper-case M is millimetres
           {"", "##0.00000", "##0.0000", "##0.0####"},
       }) {
    SCOPED_TRACE(c.units);
    document::settings().unitsofmeasure = c.units;
    frmMain::set_num_formats();
    EXPECT_EQ(document::settings().numformat, c.numformat);
    EXPECT_EQ(document::settings().coordformat, c.coordformat);
    EXPECT_EQ(document::settings().cncformat, c.cncformat);
  }
  // A post-processor's INFORMAT replaces the inch CNC pattern.
  document::settings().unitsofmeasure = "I";
  document::settings().inchcncformat = "##0.000";
  frmMain::set_num_formats();
  EXPECT_EQ(document::settings().cncformat, "##0.000");
}

TEST(Units, InchToMillimetreAndBackScalesExactlyTheNamedValues) {
  auto& s = document::settings();
  // Converted: the start and tool-change positions, clearance, depths, grids.
  s.xstartpos = 1;
  s.ystartpos = -2;
  s.zstartpos = 0.5f;
  s.xchange = 4;
  s.ychange = 0.25f;
  s.zchange = 3;
  s.minimumroughingclearance = 0.125f;
  s.finaldepth = -0.25f;
  s.startdepth = -0.5f;
  s.zcutperpass = 0.0625f;
  s.minimumzfinish = 2;
  s.visualgrid = 0.5f;
  s.cursorgrid = 0.25f;
  // Lengths of the placements to come, and feeds (units per minute).
  s.toolspacingdistance = 0.1f;
  s.leadinlength = 0.2f;
  s.pocketdistancefromcenter = 0.05f;
  s.roughingfeedrate = 10;
  s.finishingfeedrate = 8;
  s.zplungerate = 4;
  // A machine cycle's depths and feed (its dwell is seconds).
  s.cyclecount = 1;
  s.cycletext = {"G83 Peck Drill"};
  s.cyclefinaldepth = {-0.5f};
  s.cycleincrdepth = {0.1f};
  s.cycledwell = {0.5f};
  s.cyclefeedrate = {5};
  // The coincidence tolerance: the points, gaps and arcs it judges scale too.
  s.aperture = 0.001f;
  // Left alone.
  s.partdimx = 4;
  s.defaultvisualgrid = 0.5f;
  s.defaultpartdimx = 4;
  model::tools().toolradius[0] = 0.125f;
  auto& t = model::tables();
  t.pathcount = 1;
  t.psx1[1] = 1;
  add_entity(model::SEG_LINE, 8, 0, 0, 1, 2, 0, 0);
  add_entity(model::SEG_CCW_ARC, 30008, 1, 0, 0, 1, 0, 0.5f);
  const document::Settings before = s;

  s.unitfactor = 25.4f;
  EXPECT_TRUE(frmMain::convert());
  const float k = 25.4f;
  EXPECT_EQ(s.xstartpos, 25.4f);
  EXPECT_EQ(s.ystartpos, -2 * k);
  EXPECT_EQ(s.zstartpos, 12.7f);
  EXPECT_EQ(s.xchange, 4 * k);
  EXPECT_EQ(s.ychange, 6.35f);
  EXPECT_EQ(s.zchange, 76.2f);
  EXPECT_EQ(s.minimumroughingclearance, 3.175f);
  EXPECT_EQ(s.finaldepth, -6.35f);
  EXPECT_EQ(s.startdepth, -12.7f);
  EXPECT_EQ(s.zcutperpass, 1.5875f);
  EXPECT_EQ(s.minimumzfinish, 50.8f);
  EXPECT_EQ(s.visualgrid, 12.7f);
  EXPECT_EQ(s.cursorgrid, 6.35f);
  EXPECT_EQ(s.toolspacingdistance, 2.54f);
  EXPECT_EQ(s.leadinlength, 5.08f);
  EXPECT_EQ(s.pocketdistancefromcenter, 1.27f);
  EXPECT_EQ(s.roughingfeedrate, 254.0f);
  EXPECT_EQ(s.finishingfeedrate, 203.2f);
  EXPECT_EQ(s.zplungerate, 101.6f);
  EXPECT_EQ(s.cyclefinaldepth, std::vector<float>{-12.7f});
  EXPECT_EQ(s.cycleincrdepth, std::vector<float>{2.54f});
  EXPECT_EQ(s.cyclefeedrate, std::vector<float>{127.0f});
  EXPECT_EQ(s.cycledwell, std::vector<float>{0.5f});
  EXPECT_FLOAT_EQ(s.aperture, 0.0254f);
  // Everything else as it was.
  document::Settings expect_rest = s;
  expect_rest.cyclefinaldepth = before.cyclefinaldepth;
  expect_rest.cycleincrdepth = before.cycleincrdepth;
  expect_rest.cyclefeedrate = before.cyclefeedrate;
  for (auto [field, old] : std::vector<std::pair<float*, float>>{
           {&expect_rest.xstartpos, before.xstartpos}, {&expect_rest.ystartpos, before.ystartpos},
           {&expect_rest.zstartpos, before.zstartpos}, {&expect_rest.xchange, before.xchange},
           {&expect_rest.ychange, before.ychange}, {&expect_rest.zchange, before.zchange},
           {&expect_rest.minimumroughingclearance, before.minimumroughingclearance},
           {&expect_rest.finaldepth, before.finaldepth}, {&expect_rest.startdepth, before.startdepth},
           {&expect_rest.zcutperpass, before.zcutperpass}, {&expect_rest.minimumzfinish, before.minimumzfinish},
           {&expect_rest.visualgrid, before.visualgrid}, {&expect_rest.cursorgrid, before.cursorgrid},
           {&expect_rest.toolspacingdistance, before.toolspacingdistance},
           {&expect_rest.leadinlength, before.leadinlength},
           {&expect_rest.pocketdistancefromcenter, before.pocketdistancefromcenter},
           {&expect_rest.roughingfeedrate, before.roughingfeedrate},
           {&expect_rest.finishingfeedrate, before.finishingfeedrate},
           {&expect_rest.zplungerate, before.zplungerate}, {&expect_rest.aperture, before.aperture},
           {&expect_rest.unitfactor, before.unitfactor}})
    *field = old;
  // The view is fitted again to the stock (the full view a conversion
  // asks for, so the drawing is shown converted): its fields follow the
  // picture and the stock, not the factor.
  auto& view = static_cast<document::ViewSettings&>(expect_rest);
  const auto& view_before = static_cast<const document::ViewSettings&>(before);
  view.viewcenterx = view_before.viewcenterx;
  view.viewcentery = view_before.viewcentery;
  view.viewsize = view_before.viewsize;
  view.aspectx = view_before.aspectx;
  view.aspecty = view_before.aspecty;
  view.fullviewsize = view_before.fullviewsize;
  view.fullviewcenterx = view_before.fullviewcenterx;
  view.fullviewcentery = view_before.fullviewcentery;
  view.zoomfactor = view_before.zoomfactor;
  view.picwidth = view_before.picwidth;
  view.picheight = view_before.picheight;
  view.viewscalex = view_before.viewscalex;
  view.viewscaley = view_before.viewscaley;
  EXPECT_TRUE(expect_rest == before);
  EXPECT_EQ(model::tools().toolradius[0], 0.125f);  // the chest keeps the setup's units
  EXPECT_EQ(t.psx1[1], 25.4f);                      // the path goes with the drawing
  // Entities: every coordinate, the type and attribute untouched.
  EXPECT_EQ(row_values(1), (std::vector<float>{0, 0, 25.4f, 50.8f, 0, 0}));
  EXPECT_EQ(row_values(2), (std::vector<float>{25.4f, 0, 0, 25.4f, 0, 12.7f}));
  EXPECT_EQ(t.sgtype[2], model::SEG_CCW_ARC);
  EXPECT_EQ(t.sgattr[2], 30008);
  EXPECT_EQ(t.segcount, 2);

  // The history holds values in the old units: it is cleared.
  const auto& h = Utilities::undo_history();
  EXPECT_EQ(h.UndoPos, 0);
  EXPECT_EQ(h.UndoTop, 0);
  EXPECT_EQ(t.drawingsaved, 0);

  // Back to inches: the values return to within single-precision rounding.
  s.unitfactor = 1 / 25.4f;
  EXPECT_TRUE(frmMain::convert());
  for (auto [now, was] : std::vector<std::pair<float, float>>{
           {s.xstartpos, before.xstartpos}, {s.ystartpos, before.ystartpos}, {s.zstartpos, before.zstartpos},
           {s.xchange, before.xchange}, {s.ychange, before.ychange}, {s.zchange, before.zchange},
           {s.minimumroughingclearance, before.minimumroughingclearance}, {s.finaldepth, before.finaldepth},
           {s.startdepth, before.startdepth}, {s.zcutperpass, before.zcutperpass},
           {s.minimumzfinish, before.minimumzfinish}, {s.visualgrid, before.visualgrid},
           {s.cursorgrid, before.cursorgrid}, {s.roughingfeedrate, before.roughingfeedrate},
           {s.leadinlength, before.leadinlength}, {s.aperture, before.aperture}, {t.x1[1], 1.0f}, {t.y1[1], 2.0f}, {t.yc[2], 0.5f},
           {t.psx1[1], 1.0f}, {s.cyclefinaldepth[0], -0.5f}, {s.cycleincrdepth[0], 0.1f},
           {s.cyclefeedrate[0], 5.0f}})
    EXPECT_FLOAT_EQ(now, was);
  EXPECT_EQ(s.cycledwell[0], 0.5f);
  EXPECT_EQ(h.UndoPos, 0);
}

TEST(Units, ScaleSelectedOnly) {
  add_entity(model::SEG_LINE, 8, 1, 1, 2, 2, 0, 0);
  add_entity(model::SEG_LINE, 30008, 1, 1, 2, 2, 0, 0);
  float factor = 2;
  int16_t selected_only = -1;
  Tesk37_A::scale_entities(factor, selected_only);
  EXPECT_EQ(row_values(1), (std::vector<float>{1, 1, 2, 2, 0, 0}));
  EXPECT_EQ(row_values(2), (std::vector<float>{2, 2, 4, 4, 0, 0}));
  EXPECT_EQ(Utilities::undo_history().UndoPos, 2);
  EXPECT_TRUE(Utilities::undo_history().UndoBuffer[0].StartOfSegment);
}

TEST(Units, NothingToScaleRecordsNothing) {
  float factor = 2;
  int16_t all = 0;
  Tesk37_A::scale_entities(factor, all);  // no entities
  add_entity(model::SEG_LINE, 8, 1, 1, 2, 2, 0, 0);
  int16_t selected_only = 1;
  Tesk37_A::scale_entities(factor, selected_only);  // nothing selected
  EXPECT_EQ(Utilities::undo_history().UndoPos, 0);
  EXPECT_EQ(row_values(1), (std::vector<float>{1, 1, 2, 2, 0, 0}));
}

// Mended: a product that overflowed stopped the scaling at its row, the
// rows before it scaled and recorded: half a drawing scaled.  Now a scale
// that would put any row outside the range a drawing holds (beyond a
// single, or beyond a million) raises Overflow before anything changes.
TEST(Units, AScaleThatWouldLeaveTheRangeScalesNothing) {
  add_entity(model::SEG_LINE, 8, 1, 1, 2, 2, 0, 0);
  add_entity(model::SEG_LINE, 8, 1, 500000, 2, 2, 0, 0);
  add_entity(model::SEG_CIRCLE, 30008, 1, 1, 1, 1, 0, 1);
  struct Case {
    float factor;
    int16_t selected_only;
    int first_out;  // 0: scaled
  } cases[] = {
      {3.4e38f, 0, 1},  // 1 * 3.4e38 already
      {1e10f, 0, 1},    // 1e10, a single but far out
      {2.0000002f, 0, 2},  // 500000 * 2.0000002 = 1000000.1
      {1e10f, -1, 3},   // the selected circle alone
      {2, 0, 0},        // 500000 * 2 = 1000000: inside, just
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    const std::vector<float> rows[3] = {row_values(1), row_values(2), row_values(3)};
    const int32_t undo = Utilities::undo_history().UndoPos;
    EXPECT_EQ(Tesk37_A::first_row_scaled_outside(c.factor, c.selected_only), c.first_out);
    float factor = c.factor;
    int16_t selected_only = c.selected_only;
    if (c.first_out > 0) {
      try {
        Tesk37_A::scale_entities(factor, selected_only);
        ADD_FAILURE() << "scaled";
      } catch (const support::VbError& e) {
        EXPECT_EQ(e.Number, support::vberr::Overflow);
      }
      for (int row = 1; row <= 3; ++row) EXPECT_EQ(row_values(row), rows[row - 1]) << "row " << row;
      EXPECT_EQ(Utilities::undo_history().UndoPos, undo);
    } else {
      Tesk37_A::scale_entities(factor, selected_only);
      EXPECT_EQ(row_values(2), (std::vector<float>{2, 1000000, 4, 4, 0, 0}));
      EXPECT_EQ(Utilities::undo_history().UndoPos, undo + 6);
    }
  }
}

// The internal clipboard holds copies in the old units: a change of units
// empties it (as opening another drawing does), so that Paste never puts
// a 1 in square into a millimetre drawing as a 1 mm one.
TEST(Units, AChangeOfUnitsEmptiesTheClipboard) {
  add_entity(model::SEG_LINE, 30008, 0, 0, 1, 0, 0, 0);  // selected
  frmMain::Copy_segment(0, 0, 0);
  ASSERT_EQ(frmMain::clipboard().PasteAvailable, -1);
  ASSERT_EQ(frmMain::clipboard().ClipboardSegments.size(), 2u);
  document::settings().unitfactor = 25.4f;
  ASSERT_TRUE(frmMain::convert());
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, 0);
  EXPECT_EQ(frmMain::clipboard().ClipboardSegments.size(), 1u);
  frmMain::Paste_segment(0, 0);
  EXPECT_EQ(model::tables().segcount, 1);
}

// The path elements go with the entities: points, an arc's centre, depths
// and feeds; of a machine cycle its incremental depth, final depth and
// feed, its dwell (seconds) staying.
//
// Mended: Undo right after the change wrote the old entities (and paths)
// back into a drawing that stayed in the new units, with its depths and
// feeds converted: the part made 25.4 times too small.  Undo of any edit before
// the change would write back values of the old units too.  The change
// clears the history: Undo and Redo have nothing to take back.
TEST(Units, PathElementsConvertWithTheDrawingAndNothingIsLeftToUndo) {
  using table_rows::Path;
  add_entity(model::SEG_LINE, 8, 0, 0, 4, 0, 0, 0);
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(3));
  const std::vector<Path> inch = {
      {model::PATH_LINE, 101, 0.125f, -0.125f, 3.75f, -0.125f, 0, 0, -0.1f, 8, -1},
      {model::PATH_CCW_ARC, 101, 3.75f, -0.125f, 4.125f, 0.25f, 3.75f, 0.25f, -0.1f, 8, -1},
      {83, 201, 1.5f, 0.5f, 1.5f, 0.5f, 0.1f, 0.25f, -0.5f, 5, -1},  // G83: peck 0.1, dwell 0.25 s
  };
  for (int r = 1; r <= 3; ++r) table_rows::put_path(r, inch[r - 1]);
  auto& t = model::tables();
  t.pathcount = 3;
  // An edit before the change: the entity's end moved from (2, 0) to (4, 0).
  Utilities::RecordSegmentUndo(1, "D", true);
  Utilities::RecordSegmentUndo(1, "A", false);
  ASSERT_EQ(Utilities::UndoCount(), 2);

  document::settings().unitfactor = 25.4f;
  ASSERT_TRUE(frmMain::convert());
  const std::vector<Path> mm = {
      {model::PATH_LINE, 101, 3.175f, -3.175f, 95.25f, -3.175f, 0, 0, -2.54f, 203.2f, -1},
      {model::PATH_CCW_ARC, 101, 95.25f, -3.175f, 104.775f, 6.35f, 95.25f, 6.35f, -2.54f, 203.2f, -1},
      {83, 201, 38.1f, 12.7f, 38.1f, 12.7f, 2.54f, 0.25f, -12.7f, 127, -1},
  };
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(table_rows::path(r), mm[r - 1]) << "row " << r;
  EXPECT_EQ(row_values(1), (std::vector<float>{0, 0, 101.6f, 0, 0, 0}));

  EXPECT_EQ(Utilities::UndoCount(), 0);
  frmMain::Undo_Last_Change();
  frmMain::Redo_Last_Change();
  EXPECT_EQ(t.segcount, 1);
  EXPECT_EQ(row_values(1), (std::vector<float>{0, 0, 101.6f, 0, 0, 0}));
  ASSERT_EQ(t.pathcount, 3);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(table_rows::path(r), mm[r - 1]) << "row " << r << " after Undo";
}

// A value the new units would take beyond the drawing's range (a million)
// refuses the whole change: nothing converted, nothing recorded.  39370 in
// is 999,998 mm and converts; 40000 in would be 1,016,000 mm.  A feed
// setting and a tool of the chest (kept in the setup's inches, taken by
// the drawing and written into the setup in its millimetres) are held to
// the range as a length is, since the setup's reader holds them so.
TEST(Units, AChangeThatWouldLeaveTheDrawingsRangeIsRefusedWhole) {
  struct Case {
    const char* what;
    void (*put)(float v);
  };
  const Case cases[] = {
      {"an entity's end", [](float v) { model::tables().x1[1] = v; }},
      {"an arc's centre", [](float v) { model::tables().yc[1] = v; }},
      {"a path element's depth", [](float v) { model::tables().psz[1] = -v; }},
      {"a path element's feed", [](float v) { model::tables().psfeed[1] = v; }},
      {"a cycle's incremental depth", [](float v) { model::tables().psxc[2] = v; }},
      {"the tool-change position", [](float v) { document::settings().xchange = v; }},
      {"the lead-in length", [](float v) { document::settings().leadinlength = v; }},
      {"the plunge rate", [](float v) { document::settings().zplungerate = v; }},
      {"a tool of the chest, kept in inches",
       [](float v) {
         auto& s = document::settings();
         s.defaultunits = "I";
         s.unitsofmeasure = "M";  // as the title block puts them before converting
         model::tools().toolradius[3] = v;
       }},
  };
  for (const Case& c : cases) {
    for (const float v : {39370.0f, 40000.0f}) {
      SCOPED_TRACE(testing::Message() << c.what << " " << v);
      support::reset_all_module_data();
      testing_support::ui().boxes.clear();
      add_entity(model::SEG_CCW_ARC, 8, 1, 0, 0, 1, 0, 0);
      ASSERT_TRUE(Tesk37_A::grow_path_arrays(2));
      table_rows::put_path(1, {model::PATH_LINE, 101, 0, 0, 1, 0, 0, 0, -0.1f, 8, -1});
      table_rows::put_path(2, {81, 201, 1, 1, 1, 1, 0, 0, -0.2f, 5, -1});
      model::tables().pathcount = 2;
      auto& s = document::settings();
      s.xchange = 2, s.leadinlength = 0.25f, s.roughingfeedrate = 10;
      c.put(v);
      const document::Settings settings_before = s;
      const std::vector<float> entity_before = row_values(1);
      const table_rows::Path path1 = table_rows::path(1), path2 = table_rows::path(2);

      s.unitfactor = 25.4f;
      const bool converted = frmMain::convert();
      const auto& boxes = testing_support::ui().boxes;
      if (v < 39371) {
        EXPECT_TRUE(converted);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(s.roughingfeedrate, 254.0f);
        continue;
      }
      EXPECT_FALSE(converted);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text,
                "Changing the units would put a coordinate, depth or distance outside the range a drawing holds "
                "(-1000000 to 1000000): nothing was changed.");
      EXPECT_EQ(boxes[0].title, "Drawing Title Block");
      EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
      document::Settings expect = settings_before;
      expect.unitfactor = 25.4f;
      EXPECT_TRUE(s == expect);
      EXPECT_EQ(row_values(1), entity_before);
      EXPECT_EQ(table_rows::path(1), path1);
      EXPECT_EQ(table_rows::path(2), path2);
      EXPECT_EQ(Utilities::UndoCount(), 0);
    }
  }
}

// Tools are used in the drawing's units: the chest holds them in the units
// of the setup that filled it.
TEST(Units, ToolRadiiReachTheDrawingInItsUnits) {
  struct Case {
    const char* setup_units;
    const char* drawing_units;
    float chest_radius, radius;
  };
  const Case cases[] = {
      {"I", "I", 0.125f, 0.125f},
      {"I", "M", 0.125f, 3.175f},  // a 1/4 in end mill in a millimetre drawing
      {"M", "I", 3.175f, 0.125f},
      {"M", "M", 3.175f, 3.175f},
      {"", "M", 0.25f, 6.35f},     // no units said: inches
      {"M", "m", 6.35f, 0.25f},    // only "M" is millimetres
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setup_units << " chest, " << c.drawing_units << " drawing");
    auto& s = document::settings();
    s.defaultunits = c.setup_units;
    s.unitsofmeasure = c.drawing_units;
    model::tools().toolradius[5] = c.chest_radius;
    EXPECT_EQ(document::tool_radius(5), c.radius);
  }
}
