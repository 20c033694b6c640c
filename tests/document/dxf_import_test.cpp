#include "document/dxf_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <tuple>

#include "common/table_state.h"
#include "common/test_support.h"
#include "document/document_fixture.h"
#include "document/dxf_rows.h"
#include "document/settings.h"
#include "document/undo_commands.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"

using document::DxfRow;
using platform::DxfEntity;
using support::MsgResult;

namespace {

constexpr float kQ = 0.5f;  // corner radius of the fixture's rounded rectangle

std::vector<DxfRow> rows_from(int first) {
  const auto& t = model::tables();
  std::vector<DxfRow> r;
  for (int i = first; i <= t.segcount; ++i) {
    EXPECT_EQ(t.sgattr[i], 8) << "row " << i;
    r.push_back({t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]});
  }
  return r;
}

using dxf_rows::expect_rows;

std::string fixture_dir() { return testing_support::fixture("platform/dxf/"); }

// Opens a fixture as a dropped file and presses "Import to Tesk".
void import_fixture(const std::string& name, bool connect, bool align) {
  auto& w = document::dxf_import();
  w.Form_Load();
  w.OpenDXFFile_From_DragDrop(fixture_dir(), name);
  ASSERT_EQ(w.full_path(), fixture_dir() + name);
  w.ConnectPoints = connect;
  w.AutoAlign = align;
  w.cmdImport2Tesk_Click();
}

std::string conversion_text(const std::string& path, const std::string& list) {
  return "The following drawing entities were found in " + path +
         " but were not able to be converted.  The resulting .CNC file may not be complete.\r\n\r\n" + list +
         "\r\nTo insure that all drawing entities are converted, convert your drawing to only lines and arcs "
         "before saving it as a .DXF file.";
}

void put(int i, int32_t type, float x0, float y0, float x1, float y1, float xc, float yc) {
  auto& t = model::tables();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(i));
  t.sgtype[i] = type;
  t.sgattr[i] = 8;
  t.x0[i] = x0; t.y0[i] = y0; t.x1[i] = x1; t.y1[i] = y1; t.xc[i] = xc; t.yc[i] = yc;
  t.segcount = static_cast<int16_t>(std::max<int>(t.segcount, i));
}

}  // namespace

TEST(DxfImport, PolylineSegmentsFromBulges) {
  struct Case {
    double x0, y0, x1, y1, bulge;
    DxfRow want;
  } cases[] = {
      {0, 5, 2, 5, 0, {1, 0, 5, 2, 5, 0, 0}},                 // no bulge: a line
      {0, 5, 2, 5, 1, {3, 0, 5, 2, 5, 1, 5}},                 // CCW half circle about the midpoint
      {0, 20, 2, 20, -1, {2, 0, 20, 2, 20, 1, 20}},           // CW half circle
      {11.5, 0, 12, 0.5, 0.41421356237, {3, 11.5, 0, 12, 0.5, 11.5, 0.5}},  // quarter, centre inside
      {12, 0.5, 11.5, 0, -0.41421356237, {2, 12, 0.5, 11.5, 0, 11.5, 0.5}}, // the same quarter walked back
      {0, 0, 2, 0, -0.41421356237, {2, 0, 0, 2, 0, 1, -1}},   // CW quarter bulging up: centre below the chord
      {1, 1, 1, 1, 0.5, {1, 1, 1, 1, 1, 0, 0}},               // no chord: a line, never an arc without a centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bulge);
    expect_rows({document::polyline_segment(c.x0, c.y0, c.x1, c.y1, c.bulge)}, {c.want});
  }
}

// The fixtures were written by an independent DXF library from the geometry
// listed in make_fixtures.py; the rows below are worked from that geometry.
TEST(DxfImport, FixturesImportAsWorkedByHand) {
  const float s = 2.0f;  // -Z arc radius
  struct Case {
    const char* file;
    bool connect;
    std::vector<DxfRow> rows;
    std::string unconverted;
  } cases[] = {
      {"mixed_r2000.dxf", false,
       {{1, 0, 0, 4, 0, 0, 0},
        {3, 3, 3, 2, 4, 2, 3},
        {2, 3, 3, 3, 3, 2, 3},
        {3, 0, 5, 2, 5, 1, 5},  // bulge 1 on the first vertex: half circle
        {1, 2, 5, 2, 7, 0, 0},
        // The rounded rectangle: 4 lines and 4 quarter arcs of radius 0.5,
        // the last one closing it.
        {1, 10.5, 0, 11.5, 0, 0, 0},
        {3, 11.5, 0, 12, 0.5, 11.5, 0.5},
        {1, 12, 0.5, 12, 1.5, 0, 0},
        {3, 12, 1.5, 11.5, 2, 11.5, 1.5},
        {1, 11.5, 2, 10.5, 2, 0, 0},
        {3, 10.5, 2, 10, 1.5, 10.5, 1.5},
        {1, 10, 1.5, 10, 0.5, 0, 0},
        {3, 10, 0.5, 10.5, 0, 10 + kQ, 0.5},
        // Seen from below: centre (-5, 1), counter-clockwise 90..180.
        {3, -5, 1 + s, -5 - s, 1, -5, 1},
        {2, -2.5, 4, -2.5, 4, -3, 4}},
       "TEXT\r\nMTEXT\r\nSPLINE\r\nINSERT\r\n"},
      {"mixed_r12.dxf", true,
       {{1, 0, 0, 4, 0, 0, 0},
        {3, 3, 3, 2, 4, 2, 3},
        {2, 3, 3, 3, 3, 2, 3},
        {1, 1, 1, 2, 2, 0, 0},  // the two points joined, the TEXT between them
        {3, 0, 5, 2, 5, 1, 5},
        {1, 2, 5, 2, 7, 0, 0},
        {1, 10, 0, 12, 0, 0, 0},
        {1, 12, 0, 12, 1, 0, 0},
        {1, 12, 1, 10, 0, 0, 0},  // closing segment
        {3, -5, 3, -7, 1, -5, 1},
        {2, -2.5, 4, -2.5, 4, -3, 4}},
       "TEXT\r\nINSERT\r\n"},
      {"import_r2000.dxf", true,
       {{1, 0, 0, 1, 1, 0, 0},  // ends at (0, 0), where the import starts: turned
        {1, 1, 1, 3, 0, 0, 0},  // ends where the last line ended: turned
        {1, 5, 5, 3.0000002f, 0, 0, 0},  // a near miss is stored as given
        {1, 0, 10, 1, 10, 0, 0},
        {1, 1, 10, 2, 11, 0, 0},
        {2, 0, 20, 2, 20, 1, 20},
        {2, -1, 0, -3, 0, -2, 0}},  // seen from below: clockwise
       "MTEXT\r\n"},  // TEXT is part of MTEXT's text: not listed again
      {"import_r2000.dxf", false,
       {{1, 0, 0, 1, 1, 0, 0},
        {1, 1, 1, 3, 0, 0, 0},
        {1, 5, 5, 3.0000002f, 0, 0, 0},
        {2, 0, 20, 2, 20, 1, 20},
        {2, -1, 0, -3, 0, -2, 0}},
       "MTEXT\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + std::string(c.connect ? " connected" : ""));
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    import_fixture(c.file, c.connect, false);
    expect_rows(rows_from(1), c.rows);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    const auto& box = testing_support::ui().boxes[0];
    EXPECT_EQ(box.title, "DXF Conversion Error");
    EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, support::MsgButtons::OK);
    EXPECT_EQ(box.text, conversion_text(fixture_dir() + c.file, c.unconverted));
    // Appended directly: no undo, the saved flag untouched.
    EXPECT_EQ(Utilities::UndoCount(), 0);
    EXPECT_EQ(model::tables().drawingsaved, -1);
    EXPECT_EQ(document::settings().DXFFileName, std::string(c.file).substr(0, std::string(c.file).size() - 4));
  }
}

// Only the part's outline comes in: entities on a layout, meshes, the
// frame points of a spline-fit polyline and entities in another plane are
// left out, each named in the report of what was not converted.
TEST(DxfImport, WhatIsNotTheOutlineIsLeftOutAndNamed) {
  import_fixture("not_outline_r2000.dxf", true, false);
  expect_rows(rows_from(1), {
                                {1, 0, 0, 4, 0, 0, 0},         // the model-space line
                                {1, 0, 10, 1, 10.9f, 0, 0},    // the fit vertices of the spline-fit polyline
                                {1, 1, 10.9f, 2, 10, 0, 0},
                                {3, 3, 3, 2, 4, 2, 3},         // the arc whose extrusion is (0, 0, 1)
                            });
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text,
            conversion_text(fixture_dir() + "not_outline_r2000.dxf",
                            "POLYLINE (polygon mesh)\r\nPOLYLINE (polyface mesh)\r\nPOLYLINE (spline frame points)\r\n"
                            "ARC (not in the XY plane)\r\nCIRCLE (not in the XY plane)\r\n"
                            "LWPOLYLINE (not in the XY plane)\r\nLINE (paper space)\r\nLWPOLYLINE (paper space)\r\n"
                            "TEXT (paper space)\r\n"));
}

TEST(DxfImport, EmptyFileAddsNothingAndSaysNothing) {
  put(1, 1, 7, 7, 8, 8, 0, 0);
  import_fixture("empty_r2000.dxf", true, true);
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_FLOAT_EQ(model::tables().x0[1], 7);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(DxfImport, AutoAlignMovesOnlyTheImportedRowsAsOneUndoStep) {
  auto& t = model::tables();
  put(1, 1, -5, -5, -4, -4, 0, 0);
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, -9, -9, -8, -8, 0, 0, -0.1f, 10, 101));
  t.drawingsaved = -1;
  t.savedsegcount = 1;
  t.savedpathcount = 1;
  import_fixture("import_r2000.dxf", false, true);
  // Box of the imported rows: x from -3 (the clockwise half circle's end)
  // to 5, y from -1 (its lowest point) to 21 (the top of the other one).
  // Every field of a row moves, also the unused centre of a line.
  expect_rows(rows_from(2), {{1, 3, 1, 4, 2, 3, 1},
                             {1, 4, 2, 6, 1, 3, 1},
                             {1, 8, 6, 3.0000002f + 3, 1, 3, 1},
                             {2, 3, 21, 5, 21, 4, 21},
                             {2, 2, 1, 0, 1, 1, 1}});
  // What was there before stays where it was.
  EXPECT_FLOAT_EQ(t.x0[1], -5);
  EXPECT_FLOAT_EQ(t.psx0[1], -9);
  EXPECT_FLOAT_EQ(t.psy1[1], -8);
  EXPECT_TRUE(support::shell().tool_enabled("miUndo"));

  // One undo takes the alignment back; the imported rows stay.
  frmMain::Undo_Last_Change();
  auto back = rows_from(2);
  std::vector<DxfRow> want{{1, 0, 0, 1, 1, 0, 0},
                           {1, 1, 1, 3, 0, 0, 0},
                           {1, 5, 5, 3.0000002f, 0, 0, 0},
                           {2, 0, 20, 2, 20, 1, 20},
                           {2, -1, 0, -3, 0, -2, 0}};
  auto key = [](const DxfRow& r) { return std::tie(r.sgtype, r.x0, r.y0, r.x1, r.y1); };
  std::sort(back.begin(), back.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
  std::sort(want.begin(), want.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
  expect_rows(back, want);
  EXPECT_FLOAT_EQ(t.x0[1], -5);
  EXPECT_EQ(t.pathcount, 1);
}

TEST(DxfImport, AnswersAfterAnEntityThatCannotBeConverted) {
  DxfEntity line1;
  line1.EntityType = "LINE";
  line1.x0 = 1; line1.y0 = 2; line1.x1 = 3; line1.y1 = 4;
  DxfEntity broken;
  broken.EntityType = "LINE";
  broken.complete = false;
  DxfEntity circle;
  circle.EntityType = "CIRCLE";
  circle.x0 = 2; circle.y0 = 3; circle.g40 = 1;
  DxfEntity text;
  text.EntityType = "TEXT";
  const std::vector<DxfEntity> entities{line1, broken, circle, text};
  const std::string question =
      "Error Importing DXF File:  the LINE entity has values that could not be read\r\n\r\n"
      "Would you like to continue importing this file?";

  struct Case {
    MsgResult answer;
    std::vector<DxfRow> rows;
    size_t boxes;  // the question, then the conversion list when reading went on
  } cases[] = {
      {MsgResult::Yes, {{1, 1, 2, 3, 4, 0, 0}, {2, 3, 3, 3, 3, 2, 3}}, 2},
      {MsgResult::No, {{1, 1, 2, 3, 4, 0, 0}}, 1},
  };
  for (const auto& c : cases) {
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.answers = {c.answer};
    document::import_dxf_entities(entities, false, false, "part.dxf");
    expect_rows(rows_from(1), c.rows);
    ASSERT_EQ(ui.boxes.size(), c.boxes);
    EXPECT_EQ(ui.boxes[0].text, question);
    EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::YesNo);
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Question);
    EXPECT_EQ(ui.boxes[0].title, "Ferrowen Mill");
  }
}

TEST(DxfImport, ShortPolylinesAndLonePoints) {
  DxfEntity one;
  one.EntityType = "LWPOLYLINE";
  one.g70 = 1;
  one.Vertexes = {{4, 4, 0}};
  DxfEntity three;  // closed, its last vertex repeating the first: no zero-length closing row
  three.EntityType = "polyline";
  three.g70 = 1;
  three.Vertexes = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  DxfEntity point;
  point.EntityType = "POINT";
  point.x0 = 9;
  document::import_dxf_entities({one, three, point}, true, false, "x.dxf");
  expect_rows(rows_from(1), {{1, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}});
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(DxfImport, FilesThatCannotBeReadChangeNothing) {
  const std::string dir = testing_support::home() + "/bad/";
  const std::string whole = testing_support::read_file(fixture_dir() + "mixed_r12.dxf");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty.dxf", "", "is empty"},
      {"garbage.dxf", "this is not a drawing\nat all\n", "line 1 should hold a group code"},
      {"truncated.dxf", whole.substr(0, whole.size() / 2), "not a complete DXF file"},
      {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(64, '\x01'), "binary DXF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::reset_all_module_data();
    put(1, 1, 7, 7, 8, 8, 0, 0);
    testing_support::write_file(dir + c.name, c.bytes);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    auto& w = document::dxf_import();
    w.Form_Load();
    w.OpenDXFFile_From_DragDrop(dir, c.name);
    EXPECT_EQ(w.full_path(), "");  // the window closes when it becomes active
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(c.reason), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
    w.cmdImport2Tesk_Click();
    EXPECT_EQ(model::tables().segcount, 1);
    EXPECT_FLOAT_EQ(model::tables().x0[1], 7);
    EXPECT_EQ(document::settings().DXFFileName, "");
  }
}

// The open dialog starts in a folder that exists, named in full: the
// program's DXF folder (made when missing), else the drawing folder.
TEST(DxfImport, OpenDialogStartsInTheDxfFolderOrTheDrawingFolder) {
  namespace fs = std::filesystem;
  auto& s = document::settings();
  document_test::RecordingUi ui;
  support::set_ui(&ui);
  struct BackTo {
    fs::path cwd = fs::current_path();
    ~BackTo() {
      fs::current_path(cwd);
      support::set_ui(&testing_support::ui());
    }
  } back;
  const std::string base = testing_support::home() + "/dxfstart/";
  fs::create_directories(base + "run");
  fs::current_path(base + "run");
  // A program folder given relative to where the program was started.
  s.programdir = "home/";
  s.drawingdir = base + "drawings/";
  auto& w = document::dxf_import();
  w.Form_Load();
  w.OpenDXFFile();
  EXPECT_EQ(ui.open_dir, base + "run/home/DXF/");
  EXPECT_EQ(ui.open_pattern, "*.DXF");
  EXPECT_TRUE(fs::is_directory(base + "run/home/DXF"));

  // The DXF folder cannot be made (a file has its name): the drawing folder.
  s.programdir = base + "blocked/";
  testing_support::write_file(base + "blocked/DXF", "not a folder");
  fs::create_directories(s.drawingdir);
  w.Form_Load();
  w.OpenDXFFile();
  EXPECT_EQ(ui.open_dir, s.drawingdir);
}

TEST(DxfImport, OpenDialogRemembersItsFolderAndNamesTheDrawing) {
  auto& s = document::settings();
  s.programdir = testing_support::home() + "/";
  auto& ui = testing_support::ui();
  auto& w = document::dxf_import();
  w.Form_Load();
  ui.file_answers = {fixture_dir() + "mixed_r12.dxf"};
  w.OpenDXFFile();
  EXPECT_EQ(ui.dialogs, std::vector<std::string>{"open:Open DXF File"});
  EXPECT_EQ(w.full_path(), fixture_dir() + "mixed_r12.dxf");
  EXPECT_EQ(w.remembered_folder(), fixture_dir());
  EXPECT_EQ(w.base_name(), "mixed_r12");

  // Cancel in the dialog opened again: nothing to import from it.
  w.OpenDXFFile();
  EXPECT_EQ(w.full_path(), "");
  EXPECT_EQ(w.base_name(), "mixed_r12");

  // A fresh loading starts in the program's DXF folder again.
  w.Form_Load();
  w.OpenDXFFile();
  EXPECT_EQ(w.remembered_folder(), s.programdir + "DXF/");
}

// Mended: a file the drawing cannot hold whole is refused before anything
// changes: "Drawing Full" is shown, no entity comes in part way, no
// conversion list follows, the undo history and the drawing's name stay.
// A drawing that already holds rows reaches the limit sooner; a file that
// just fits comes in whole.  mixed_r12.dxf gives 11 rows.
TEST(DxfImport, AFileAtTheRowLimitComesInWholeOrNotAtAll) {
  struct Case {
    int rows_before;
    bool fits;
  } cases[] = {{model::kMaxRows - 10, false}, {model::kMaxRows - 1, false}, {model::kMaxRows - 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows_before);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    const auto before = testing_support::drawing_with(c.rows_before);
    document::settings().DXFFileName = "EARLIER";

    import_fixture("mixed_r12.dxf", true, true);
    if (!c.fits) {
      testing_support::expect_refused(before);
      EXPECT_EQ(document::settings().DXFFileName, "EARLIER");
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);  // the conversion list only
    EXPECT_EQ(ui.boxes[0].title, "DXF Conversion Error");
    ASSERT_EQ(model::tables().segcount, model::kMaxRows);
    // The closed polyline's closing segment and the circle after it are there.
    const auto rows = rows_from(c.rows_before + 1);
    EXPECT_EQ(rows[8].sgtype, 1);
    EXPECT_EQ(rows[10].sgtype, 2);
    EXPECT_EQ(document::settings().DXFFileName, "mixed_r12");
  }
}

// Mended: a part drawn far from the origin keeps its shape.  The rows are
// moved to the origin while they still have the file's digits and only then
// rounded; before, rounding first moved points by up to a sixteenth of a
// unit.  The plate of make_fixtures.py, worked from its drawing; each
// value to 1e-4.
TEST(DxfImport, AutoAlignKeepsTheShapeOfAPartFarFromTheOrigin) {
  support::shell().set_tool_enabled("miUndo", false);
  import_fixture("far_plate_r2000.dxf", false, true);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  const std::vector<DxfRow> want = {
      {1, 0, 0, 4.125f, 0, 0, 0},
      {1, 4.125f, 0, 4.125f, 2.25f, 0, 0},
      {3, 4.125f, 2.25f, 3.625f, 2.75f, 3.625f, 2.25f},  // the rounded corner
      {1, 3.625f, 2.75f, 0, 2.75f, 0, 0},
      {1, 0, 2.75f, 0, 0, 0, 0},                         // the closing segment
      {2, 1.5f, 1.375f, 1.5f, 1.375f, 1, 1.375f},         // the bore
      {1, 2.5f, 0.75f, 3.25f, 0.75f, 0, 0},               // the slot
      {3, 3.25f, 0.75f, 3.25f, 1.25f, 3.25f, 1},
      {1, 3.25f, 1.25f, 2.5f, 1.25f, 0, 0},
  };
  const auto got = rows_from(1);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(got[i].sgtype, want[i].sgtype);
    EXPECT_NEAR(got[i].x0, want[i].x0, 1e-4);
    EXPECT_NEAR(got[i].y0, want[i].y0, 1e-4);
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-4);
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-4);
    if (want[i].sgtype != 1) {  // a line's unused centre moves with the part
      EXPECT_NEAR(got[i].xc, want[i].xc, 1e-4);
      EXPECT_NEAR(got[i].yc, want[i].yc, 1e-4);
    }
  }
  // Mended: the alignment was an undoable move, and Undo put the rows
  // where the file has them, 2,867,612 units out, beyond the range a
  // drawing holds (Save wrote them, Open refused them).  The part comes in
  // aligned, as imported rows do, with nothing to undo.
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_FALSE(support::shell().tool_enabled("miUndo"));
  frmMain::Undo_Last_Change();
  EXPECT_EQ(rows_from(1).size(), want.size());
  EXPECT_NEAR(model::tables().x1[1], 4.125f, 1e-4);
}

// A coordinate beyond what a single holds would be stored as infinite: the
// entity counts as one that cannot be converted, and the user decides.
TEST(DxfImport, AnEntityBeyondTheLargestCoordinateIsAskedAbout) {
  DxfEntity line;
  line.EntityType = "LINE";
  line.x0 = 1; line.y0 = 2; line.x1 = 3; line.y1 = 4;
  DxfEntity far = line;
  far.x1 = 1e39;
  DxfEntity circle;
  circle.EntityType = "CIRCLE";
  circle.x0 = 2; circle.y0 = 3; circle.g40 = 1;
  auto& ui = testing_support::ui();
  ui.answers = {MsgResult::Yes};
  document::import_dxf_entities({line, far, circle}, false, true, "part.dxf");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Error Importing DXF File:  the LINE entity lies beyond the largest coordinate a drawing can hold"
            "\r\n\r\nWould you like to continue importing this file?");
  // Aligned: the box of the two from (1, 2) to (3, 4).
  expect_rows(rows_from(1), {{1, 0, 0, 2, 2, -1, -2}, {2, 2, 1, 2, 1, 1, 1}});
}

namespace {

std::string notes_text(const std::string& path, const std::string& notes) {
  return "The following were found in " + path +
         " and read as noted.  Check the drawing before making a .CNC file.\r\n\r\n" + notes;
}

// Imports the file at dir + name with neither option, as a dropped file.
void import_file(const std::string& dir, const std::string& name) {
  auto& w = document::dxf_import();
  w.Form_Load();
  w.OpenDXFFile_From_DragDrop(dir, name);
  ASSERT_EQ(w.full_path(), dir + name);
  w.ConnectPoints = false;
  w.AutoAlign = false;
  w.cmdImport2Tesk_Click();
}

}  // namespace

// Mended: a line longer than the reader held (1023 characters or more) was
// split, and every pair after it read one off: of this file only 2 rows
// came in, beside junk types.  The two 1500-character TEXT values are cut,
// and the box says so; every line and the circle come in.
TEST(DxfImport, LongValuesAreCutAndEveryEntityAfterThemComesIn) {
  import_fixture("LONG_TEXT_TWICE.dxf", false, false);
  expect_rows(rows_from(1), {{1, 0, 0, 10, 0, 0, 0},
                             {1, 10, 0, 10, 5, 0, 0},
                             {2, 6, 5, 6, 5, 5, 5},  // the circle about (5, 5), radius 1
                             {1, 10, 5, 0, 5, 0, 0},
                             {1, 0, 5, 0, 0, 0, 0}});
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "DXF Conversion Error");
  const std::string path = fixture_dir() + "LONG_TEXT_TWICE.dxf";
  EXPECT_EQ(box.text,
            conversion_text(path, "TEXT\r\n") + "\r\n\r\n" +
                notes_text(path,
                           "TEXT at line 1796: the value of group 1 on line 1816 has 1500 characters; only its first "
                           "1022 were read\r\n"
                           "TEXT at line 1894: the value of group 1 on line 1914 has 1500 characters; only its first "
                           "1022 were read"));
}

// Mended: a file whose lines end in CR alone was refused ("it has no
// ENTITIES section").  It comes in as the same file with CR LF or LF.
TEST(DxfImport, LinesEndingInCrAloneReadLikeCrLf) {
  const std::string cr_only = testing_support::read_file(fixture_dir() + "PART_CR_ONLY.dxf");
  ASSERT_EQ(cr_only.find('\n'), std::string::npos);
  std::string crlf, lf;
  for (char c : cr_only) {
    crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
    lf += c == '\r' ? '\n' : c;
  }
  const std::string dir = testing_support::home() + "/twins/";
  testing_support::write_file(dir + "PART_CRLF.dxf", crlf);
  testing_support::write_file(dir + "PART_LF.dxf", lf);

  import_fixture("PART_CR_ONLY.dxf", false, false);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  const auto from_cr = rows_from(1);
  ASSERT_EQ(from_cr.size(), 13u);  // line, arc, circle; polylines of 5 (closed), 2 and 3 (closed) rows
  expect_rows({from_cr[0], from_cr[2], from_cr[8], from_cr[9]},
              {{1, 0, 0, 40, 0, 0, 0},
               {2, 12, 5, 12, 5, 10, 5},
               {1, 30, 20, 40, 20, 0, 0},
               {3, 40, 20, 40, 30, 40, 25}});  // bulge 1: a half circle
  // The arc about (40, 5) from 270 to 90 degrees, its ends as near as the
  // angles in radians take them.
  const DxfRow arc{3, 40, 0, 40, 10, 40, 5};
  EXPECT_EQ(from_cr[1].sgtype, arc.sgtype);
  for (auto f : {&DxfRow::x0, &DxfRow::y0, &DxfRow::x1, &DxfRow::y1, &DxfRow::xc, &DxfRow::yc})
    EXPECT_NEAR(from_cr[1].*f, arc.*f, 1e-5);
  for (const char* twin : {"PART_CRLF.dxf", "PART_LF.dxf"}) {
    SCOPED_TRACE(twin);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    import_file(dir, twin);
    EXPECT_EQ(rows_from(1), from_cr);
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

// Mended: an LWPOLYLINE without its vertex count came in as nothing, with
// no word; one whose count was too small lost a vertex under the last one.
// Every vertex comes in (closed: with its closing segment), and the box
// names the count.
TEST(DxfImport, LwpolylineKeepsEveryVertexWhateverItsCount) {
  struct Case {
    const char* file;
    std::string note;
  } cases[] = {
      {"LWPOLY_NO_COUNT.dxf",
       "LWPOLYLINE at line 6: it has no vertex count (group 90); all 3 of its vertices were imported"},
      {"LWPOLY_COUNT_TOO_SMALL.dxf",
       "LWPOLYLINE at line 6: its vertex count (group 90) is 2, but it has 3 vertices; every vertex was imported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    import_fixture(c.file, false, false);
    expect_rows(rows_from(1), {{1, 0, 0, 10, 0, 0, 0},
                               {1, 10, 0, 10, 5, 0, 0},
                               {1, 10, 5, 0, 0, 0, 0},  // closing segment
                               {1, 0, 10, 10, 10, 0, 0}});
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "DXF Conversion Error");
    EXPECT_EQ(testing_support::ui().boxes[0].text, notes_text(fixture_dir() + c.file, c.note));
  }
}

// A number cut to what the reader holds cannot be trusted: the user is
// asked about its entity as about any entity whose values could not be
// read, and the box names the line.  A cut outside the entities (here a
// comment before the first section) is named too, in file order.
TEST(DxfImport, ACutNumberIsAskedAboutAndEveryCutIsNamed) {
  const std::string bytes = "999\n" + std::string(2000, 'c') + "\n0\nSECTION\n2\nENTITIES\n" +
                            "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n" +
                            "0\nLINE\n10\n1\n20\n2\n11\n" + std::string(1100, ' ') + "4.0\n21\n3\n" +
                            "0\nCIRCLE\n10\n2\n20\n3\n40\n1\n0\nENDSEC\n0\nEOF\n";
  const std::string dir = testing_support::home() + "/cut/";
  testing_support::write_file(dir + "cut.dxf", bytes);
  auto& ui = testing_support::ui();
  ui.answers = {MsgResult::Yes};
  import_file(dir, "cut.dxf");
  expect_rows(rows_from(1), {{1, 1, 2, 3, 4, 0, 0}, {2, 3, 3, 3, 3, 2, 3}});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "Error Importing DXF File:  the LINE entity at line 18 has values that could not be read\r\n\r\n"
            "Would you like to continue importing this file?");
  EXPECT_EQ(ui.boxes[1].text,
            notes_text(dir + "cut.dxf",
                       "The value of group 999 on line 2 has 2000 characters; only its first 1022 were read\r\n"
                       "LINE at line 18: the value of group 11 on line 24 has 1103 characters; only its first 1022 "
                       "were read"));
}

// The space (67), the extrusion (210, 220, 230) and a VERTEX's flags (70)
// written with a leading "+" are the same numbers.  Each of them decides
// here what comes in: read as 0, the arc would leave the plane, the
// circles come into it, the paper-space line and the spline's frame points
// come in.
TEST(DxfImport, NumbersWithALeadingPlusReadAsWithout) {
  const std::vector<std::string> pairs = {
      "0", "ARC",    "8",   "0",   "10",  "2",    "20",  "3",   "40",  "1",   "50",   "0",   "51",  "90",
      "210", "0.0",  "220", "0.0", "230", "1.0",
      "0", "CIRCLE", "8",   "0",   "10",  "3",    "20",  "4",   "40",  "1",   "210",  "0.6", "220", "0.0",
      "230", "-0.8",
      "0", "CIRCLE", "8",   "0",   "10",  "5",    "20",  "6",   "40",  "1",   "210",  "0.0", "220", "0.6",
      "230", "-0.8",
      "0", "LINE",   "8",   "0",   "67",  "1",    "10",  "0",   "20",  "0",   "11",   "1",   "21",  "1",
      "0", "LINE",   "8",   "0",   "67",  "0",    "10",  "5",   "20",  "5",   "11",   "6",   "21",  "6",
      "0", "POLYLINE", "8", "0",   "66",  "1",    "70",  "4",   "10",  "0",   "20",   "0",
      "0", "VERTEX", "10",  "0",   "20",  "12",   "70",  "16",
      "0", "VERTEX", "10",  "0",   "20",  "10",   "70",  "8",
      "0", "VERTEX", "10",  "1",   "20",  "11",   "70",  "8",
      "0", "VERTEX", "10",  "2",   "20",  "12",   "70",  "16",
      "0", "VERTEX", "10",  "2",   "20",  "10",   "70",  "8",
      "0", "SEQEND",
  };
  std::string plain = "0\nSECTION\n2\nENTITIES\n", plus = plain;
  std::map<std::string, int> signed_codes;
  for (size_t k = 0; k < pairs.size(); k += 2) {
    const std::string& code = pairs[k];
    const std::string& value = pairs[k + 1];
    const bool sign = (code == "67" || code == "210" || code == "220" || code == "230" || code == "70") &&
                      value[0] != '-';
    if (sign) ++signed_codes[code];
    plain += code + "\n" + value + "\n";
    plus += code + "\n" + (sign ? "+" : "") + value + "\n";
  }
  plain += "0\nENDSEC\n0\nEOF\n";
  plus += "0\nENDSEC\n0\nEOF\n";
  EXPECT_EQ(signed_codes, (std::map<std::string, int>{{"67", 2}, {"70", 6}, {"210", 3}, {"220", 3}, {"230", 1}}));
  const std::string dir = testing_support::home() + "/signs/";
  testing_support::write_file(dir + "plain.dxf", plain);
  testing_support::write_file(dir + "plus.dxf", plus);

  for (const char* name : {"plain.dxf", "plus.dxf"}) {
    SCOPED_TRACE(name);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    import_file(dir, name);
    expect_rows(rows_from(1), {{3, 3, 3, 2, 4, 2, 3},  // the arc, seen from +Z
                               {1, 5, 5, 6, 6, 0, 0},  // the model-space line
                               {1, 0, 10, 1, 11, 0, 0},  // the fit vertices of the spline-fit polyline
                               {1, 1, 11, 2, 10, 0, 0}});
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].text,
              conversion_text(dir + name, "CIRCLE (not in the XY plane)\r\nLINE (paper space)\r\n"
                                          "POLYLINE (spline frame points)\r\n"));
  }
}

// Mended: a file whose lines end CR CR LF (a CR LF written through a
// text-mode stream) was refused ("it has no ENTITIES section").  It comes
// in as its twin with CR LF: a line, an arc, a circle and a closed
// LWPOLYLINE with one bulge, the TEXT and MTEXT named.
TEST(DxfImport, LinesEndingInCrCrLfReadLikeCrLf) {
  const std::string crcrlf = testing_support::read_file(fixture_dir() + "EOL_CRCRLF.dxf");
  std::string crlf;
  size_t ends = 0;
  for (size_t k = 0; k < crcrlf.size(); ++k) {
    if (crcrlf.compare(k, 3, "\r\r\n") == 0) ++ends, ++k;
    crlf += crcrlf[k];
  }
  ASSERT_EQ(ends, static_cast<size_t>(std::count(crcrlf.begin(), crcrlf.end(), '\n')));  // every line ends so
  const std::string dir = testing_support::home() + "/crcrlf/";
  testing_support::write_file(dir + "EOL_CRLF.dxf", crlf);

  // The bulge 0.5 from (10, 10) to (10, 20): the centre 0.375 chords to
  // the left of the chord's midpoint (10, 15), at (6.25, 15).
  const std::vector<DxfRow> want = {{1, 0, 0, 10, 0, 0, 0},
                                    {3, 7, 5, 5, 7, 5, 5},  // centre (5, 5), r 2, 0 to 90 degrees
                                    {2, 23, 20, 23, 20, 20, 20},
                                    {1, 0, 10, 10, 10, 0, 0},
                                    {3, 10, 10, 10, 20, 6.25f, 15},
                                    {1, 10, 20, 0, 20, 0, 0},
                                    {1, 0, 20, 0, 10, 0, 0}};
  struct Case {
    std::string dir, name;
  } cases[] = {{fixture_dir(), "EOL_CRCRLF.dxf"}, {dir, "EOL_CRLF.dxf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    import_file(c.dir, c.name);
    const auto got = rows_from(1);
    ASSERT_EQ(got.size(), want.size());
    // The arc's end at 90 degrees is as near as 90 / 57.29578 takes it.
    for (size_t k = 0; k < want.size(); ++k)
      for (auto f : {&DxfRow::x0, &DxfRow::y0, &DxfRow::x1, &DxfRow::y1, &DxfRow::xc, &DxfRow::yc})
        EXPECT_NEAR(got[k].*f, want[k].*f, 1e-5) << "row " << k + 1;
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].text, conversion_text(c.dir + c.name, "TEXT\r\nMTEXT\r\n"));
  }
}

// Mended: five LINEs with 60 bytes zeroed from inside the second into the
// third came in as 4 rows, the second wrong and the third gone, with no
// word.  The file is refused with the line of the first NUL; the drawing
// stays as it was.
TEST(DxfImport, AFileWithNulBytesIsRefusedWithTheLine) {
  put(1, 1, 7, 7, 8, 8, 0, 0);
  auto& w = document::dxf_import();
  w.Form_Load();
  w.OpenDXFFile_From_DragDrop(fixture_dir(), "ZEROED_BYTES.dxf");
  EXPECT_EQ(w.full_path(), "");
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Open DXF File");
  EXPECT_EQ(ui.boxes[0].text, "The file " + fixture_dir() + "ZEROED_BYTES.dxf is damaged: line 1040 holds a NUL byte.");
  w.cmdImport2Tesk_Click();
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_FLOAT_EQ(model::tables().x0[1], 7);
}

// Mended: a LINE whose group code 10 stood after 1,022 blanks came in as a
// dot at the origin, beside a made-up entity "0.0" in the box.  It comes
// in whole, with nothing to tell.
TEST(DxfImport, AGroupCodeAfterManyBlanksReadsItsLine) {
  for (size_t blanks : {1022u, 1023u, 4000u}) {
    SCOPED_TRACE(blanks);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    const std::string dir = testing_support::home() + "/spaced/";
    testing_support::write_file(dir + "spaced.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n" +
                                                        std::string(blanks, ' ') +
                                                        "10\r\n0.0\r\n20\r\n0.0\r\n11\r\n10.0\r\n21\r\n0.0\r\n"
                                                        "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    import_file(dir, "spaced.dxf");
    expect_rows(rows_from(1), {{1, 0, 0, 10, 0, 0, 0}});
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

// Mended: a vertex count beyond 32 bits was told as what was left of it
// ("1215752191" for 99999999999), and one that wrapped to the number of
// vertices (4294967299 to 3) was not told at all.  Told as written.
TEST(DxfImport, AVertexCountIsToldAsWritten) {
  const std::string small = testing_support::read_file(fixture_dir() + "LWPOLY_COUNT_TOO_SMALL.dxf");
  const size_t at = small.find(" 90\n2\n");
  ASSERT_NE(at, std::string::npos);
  struct Case {
    const char* count;
    std::string note;  // empty: nothing to tell
  } cases[] = {
      {"99999999999",
       "LWPOLYLINE at line 6: its vertex count (group 90) is 99999999999, but it has 3 vertices; every vertex was "
       "imported"},
      {"4294967299",
       "LWPOLYLINE at line 6: its vertex count (group 90) is 4294967299, but it has 3 vertices; every vertex was "
       "imported"},
      {"-3", "LWPOLYLINE at line 6: its vertex count (group 90) is -3, but it has 3 vertices; every vertex was imported"},
      {"0002", "LWPOLYLINE at line 6: its vertex count (group 90) is 0002, but it has 3 vertices; every vertex was "
               "imported"},
      {"3", ""},
      {"+3", ""},
  };
  const std::string dir = testing_support::home() + "/counts/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    testing_support::write_file(dir + "count.dxf", small.substr(0, at) + " 90\n" + c.count + "\n" + small.substr(at + 6));
    import_file(dir, "count.dxf");
    EXPECT_EQ(rows_from(1).size(), 4u);
    if (c.note.empty()) {
      EXPECT_TRUE(testing_support::ui().boxes.empty());
    } else {
      ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
      EXPECT_EQ(testing_support::ui().boxes[0].text, notes_text(dir + "count.dxf", c.note));
    }
  }
}

namespace {

// A LINE as the reader gives it, its type named on line `line`.
DxfEntity line_entity(double x0, double y0, double x1, double y1, long line) {
  DxfEntity e;
  e.EntityType = "LINE";
  e.x0 = x0, e.y0 = y0, e.x1 = x1, e.y1 = y1;
  e.line = line;
  return e;
}

std::string range_question(const std::string& entity, bool aligned) {
  return "Error Importing DXF File:  the " + entity + " lies beyond the largest coordinate a drawing can hold" +
         (aligned ? ", even after Auto-Align" : "") + "\r\n\r\nWould you like to continue importing this file?";
}

}  // namespace

// The drawing holds coordinates and centres up to 1,000,000 units from the
// origin (as a single, which is what is stored); an entity beyond is asked
// about like a damaged one and dropped, so Save never writes what Open
// refuses.  Without Auto-Align the file's values are what is stored.
TEST(DxfImport, AnEntityBeyondTheDrawingsRangeIsAskedAbout) {
  DxfEntity circle;
  circle.EntityType = "CIRCLE";
  circle.x0 = 0, circle.y0 = 0, circle.g40 = 2e6, circle.line = 9;
  // A nearly straight arc: its centre 250,000 chords from the chord.
  DxfEntity flat;
  flat.EntityType = "LWPOLYLINE";
  flat.Vertexes = {{0, 0, 1e-6}, {10, 0, 0}};
  flat.line = 9;
  // Ends in range (about 52,360 out), centre 3,000,000 up.
  DxfEntity arc;
  arc.EntityType = "ARC";
  arc.x0 = 0, arc.y0 = 3e6, arc.g40 = 3e6, arc.g50 = 269, arc.g51 = 271, arc.line = 9;
  struct Case {
    const char* name;
    DxfEntity entity;
    std::string asked;  // the entity as the question names it, "" when it comes in
    std::vector<DxfRow> rows;
  } cases[] = {
      {"a line to the range's corners", line_entity(-1e6, 1e6, 1e6, -1e6, 9), "", {{1, -1e6, 1e6, 1e6, -1e6, 0, 0}}},
      {"a line that rounds to the range", line_entity(0, 0, 1000000.01, 0, 9), "", {{1, 0, 0, 1e6, 0, 0, 0}}},
      // 1000000.1 is stored as 1000000.125.
      {"a line just beyond", line_entity(0, 0, 1000000.1, 0, 9), "LINE entity at line 9", {}},
      {"a line far out", line_entity(0, -5e7, 0, 0, 9), "LINE entity at line 9", {}},
      {"a circle too large", circle, "CIRCLE entity at line 9", {}},
      {"an arc whose centre is beyond", arc, "ARC entity at line 9", {}},
      {"a nearly straight polyline arc", flat, "LWPOLYLINE entity at line 9", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.answers = {MsgResult::Yes};
    const DxfEntity after = line_entity(1, 2, 3, 4, 21);
    document::import_dxf_entities({c.entity, after}, false, false, "part.dxf");
    std::vector<DxfRow> want = c.rows;
    want.push_back({1, 1, 2, 3, 4, 0, 0});
    expect_rows(rows_from(1), want);
    if (c.asked.empty()) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, range_question(c.asked, false));
    }
  }
}

// With Auto-Align the rows are moved in the file's precision first, and the
// range must hold them where they land.  When the entities lie farther
// apart than the range, those of the one window of the range's size that
// holds the most of them are kept, each other one is asked about (No drops
// it and everything after it), and the rest is aligned.
TEST(DxfImport, AutoAlignKeepsWhatTheRangeHoldsTogether) {
  // A part of two lines at (100, 50), aligned to the origin: every field
  // moves by (-100, -50), the unused centres of the lines too.
  const DxfEntity a1 = line_entity(100, 50, 110, 50, 10), a2 = line_entity(110, 50, 110, 55, 30);
  const std::vector<DxfRow> part = {{1, 0, 0, 10, 0, -100, -50}, {1, 10, 0, 10, 5, -100, -50}};
  struct Case {
    const char* name;
    std::vector<DxfEntity> entities;
    std::deque<MsgResult> answers;
    std::vector<std::string> asked;
    std::vector<DxfRow> rows;
  } cases[] = {
      {"a stray far below and left", {a1, line_entity(-5e6, -5e6, -5e6 + 10, -5e6 + 10, 20), a2}, {MsgResult::Yes},
       {"LINE entity at line 20"}, part},
      {"a stray far above and right", {a1, line_entity(5e6, 5e6, 5e6 + 1, 5e6 + 1, 20), a2}, {MsgResult::Yes},
       {"LINE entity at line 20"}, part},
      {"a part 1,000,000 units wide", {a1, line_entity(100, 50, 1000100, 50, 20), a2}, {},
       {}, {{1, 0, 0, 10, 0, -100, -50}, {1, 0, 0, 1e6, 0, -100, -50}, {1, 10, 0, 10, 5, -100, -50}}},
      {"the smaller of two parts far apart",
       {line_entity(2e6, 0, 2e6 + 10, 0, 6), line_entity(2e6 + 10, 0, 2e6 + 10, 5, 18), a1, a2,
        line_entity(110, 55, 100, 50, 42)},
       {MsgResult::Yes, MsgResult::Yes}, {"LINE entity at line 6", "LINE entity at line 18"},
       {part[0], part[1], {1, 10, 5, 0, 0, -100, -50}}},
      // The level line left has a box without area, which is not moved.
      {"No drops the rest", {a1, line_entity(-5e6, -5e6, -5e6 + 10, -5e6 + 10, 20), a2}, {MsgResult::No},
       {"LINE entity at line 20"}, {{1, 100, 50, 110, 50, 0, 0}}},
      {"a lone level line far up", {line_entity(0, 5e6, 10, 5e6, 8)}, {MsgResult::Yes}, {"LINE entity at line 8"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.answers = c.answers;
    document::import_dxf_entities(c.entities, false, true, "part.dxf");
    expect_rows(rows_from(1), c.rows);
    std::vector<std::string> asked;
    for (const auto& b : ui.boxes) asked.push_back(b.text);
    std::vector<std::string> want;
    for (const auto& a : c.asked) want.push_back(range_question(a, true));
    EXPECT_EQ(asked, want);
  }
}

namespace {

// "TEXT at line 6: ..." for a TEXT of the layout below whose type is on
// type_line and whose 1,500-character value is 4 lines further down.
std::string long_text_note(long type_line) {
  return "TEXT at line " + std::to_string(type_line) + ": the value of group 1 on line " +
         std::to_string(type_line + 4) + " has 1500 characters; only its first 1022 were read";
}

std::string joined(const std::vector<std::string>& lines, const std::string& after_each) {
  std::string s;
  for (const auto& l : lines) s += l + after_each;
  return s;
}

}  // namespace

// Mended: the box had a line per note with no limit (2,000 long TEXT
// values made 2,007 lines, taller than any screen).  It lists at most 10
// entries of its two lists together, the types first, and closes a list it
// cuts with how many more there are; the details hold every one.
TEST(DxfImport, TheBoxListsTenEntriesAndCountsTheRest) {
  const size_t listed = 10;
  const std::string more = "... and ";
  const std::string where = " more, listed under Show Details";
  struct Case {
    const char* name;
    int types;  // other types, each once, before the TEXTs
    int texts;  // TEXTs with a value of 1,500 characters
  } cases[] = {{"2000 long TEXT values", 0, 2000},
               {"9 notes and a type: all listed", 0, 9},
               {"10 notes and a type: one more", 0, 10},
               {"25 types and 3 notes", 25, 3},
               {"10 types and 2 notes", 9, 2}};
  const std::string dir = testing_support::home() + "/many/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    // The section opens on lines 1 to 4; each type takes 4 lines, each TEXT 6.
    std::string bytes = "0\nSECTION\n2\nENTITIES\n";
    std::vector<std::string> types, notes;
    for (int k = 1; k <= c.types; ++k) {
      const std::string type = std::string("TYPE") + (k < 10 ? "0" : "") + std::to_string(k);
      bytes += "0\n" + type + "\n8\n0\n";
      types.push_back(type);
    }
    for (int k = 0; k < c.texts; ++k) {
      bytes += "0\nTEXT\n8\n0\n1\n" + std::string(1500, 'x') + "\n";
      notes.push_back(long_text_note(4 + 4 * c.types + 6 * k + 2));
    }
    bytes += "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n";
    types.push_back("TEXT");
    testing_support::write_file(dir + "many.dxf", bytes);
    import_file(dir, "many.dxf");
    expect_rows(rows_from(1), {{1, 0, 0, 10, 0, 0, 0}});

    const std::string path = dir + "many.dxf";
    const size_t types_shown = std::min(types.size(), listed);
    const size_t notes_shown = std::min(notes.size(), listed - types_shown);
    std::string type_list = joined({types.begin(), types.begin() + static_cast<long>(types_shown)}, "\r\n");
    if (types_shown < types.size()) type_list += more + std::to_string(types.size() - types_shown) + where + "\r\n";
    std::string note_list = joined({notes.begin(), notes.begin() + static_cast<long>(notes_shown)}, "\r\n");
    if (notes_shown < notes.size()) note_list += more + std::to_string(notes.size() - notes_shown) + where;
    else note_list.resize(note_list.size() - 2);  // no line end after the last
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "DXF Conversion Error");
    EXPECT_EQ(ui.boxes[0].text, conversion_text(path, type_list) + "\r\n\r\n" + notes_text(path, note_list));
    const bool cut = types.size() + notes.size() > listed;
    std::string all_notes = joined(notes, "\r\n");
    all_notes.resize(all_notes.size() - 2);
    EXPECT_EQ(ui.boxes[0].detail,
              cut ? conversion_text(path, joined(types, "\r\n")) + "\r\n\r\n" + notes_text(path, all_notes) : "");
    // Some 20 lines however long the lists (2,007 for the 2,000 notes).
    const std::string& text = ui.boxes[0].text;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 22);
  }
}

// Mended: in a file of CR LF lines, a group code's line ended by a CR
// alone before its empty value (the bytes CR CR LF) was read as one line
// end, and every pair after it went out of step: the file was refused for
// want of an ENTITIES section.  It comes in as its twin in CR LF does, and
// as EOL_CRCRLF.dxf, the same part, whose rows are worked by hand above.
TEST(DxfImport, ACrAloneBeforeAnEmptyValueReadsLikeCrLf) {
  std::string crlf = testing_support::read_file(fixture_dir() + "EOL_CR_THEN_EMPTY_CRLF.dxf");
  const size_t at = crlf.find("\r\r\n");
  ASSERT_NE(at, std::string::npos);
  crlf.replace(at, 3, "\r\n\r\n");
  const std::string dir = testing_support::home() + "/cr_then_empty/";
  testing_support::write_file(dir + "EOL_CRLF.dxf", crlf);
  import_file(dir, "EOL_CRLF.dxf");
  const auto twin = rows_from(1);
  ASSERT_EQ(twin.size(), 7u);  // a line, an arc, a circle, a closed polyline of 4
  for (const char* name : {"EOL_CR_THEN_EMPTY_CRLF.dxf", "EOL_CRCRLF.dxf"}) {
    SCOPED_TRACE(name);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    import_file(fixture_dir(), name);
    EXPECT_EQ(rows_from(1), twin);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].text, conversion_text(fixture_dir() + name, "TEXT\r\nMTEXT\r\n"));
  }
}

// Mended: with two such places around three LINEs, the pairs between them
// were read out of step: the LINEs were lost, and the box named "0", "5",
// "8", "100" and "20" as types it could not convert.
TEST(DxfImport, TwoEmptyValuesAfterACrAloneKeepTheLinesBetween) {
  auto pairs = [](std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
  };
  auto line = [&](const char* handle, const char* x0, const char* y0, const char* x1, const char* y1) {
    return pairs({"  0", "LINE", "  5", handle, "100", "AcDbEntity", "  8", "0", "100", "AcDbLine", " 10", x0, " 20", y0,
                  " 30", "0.0", " 11", x1, " 21", y1, " 31", "0.0"});
  };
  const std::string bytes =
      pairs({"  0", "SECTION", "  2", "HEADER", "  9", "$DIMBLK"}) + "  1\r\r\n" +  // the first place
      pairs({"  9", "$DIMASO", " 70", "1", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}) +
      line("2A", "0.0", "0.0", "10.0", "0.0") + line("2B", "10.0", "0.0", "10.0", "5.0") +
      line("2C", "10.0", "5.0", "0.0", "0.0") +
      pairs({"  0", "TEXT", "  5", "2D", "100", "AcDbEntity", "  8", "0", "100", "AcDbText", " 10", "1.0", " 20", "1.0",
             " 40", "1.0"}) +
      "  1\r\r\n" +  // the second: the TEXT's empty value
      pairs({"  0", "ENDSEC", "  0", "EOF"});
  const std::string dir = testing_support::home() + "/two_places/";
  testing_support::write_file(dir + "TWO.dxf", bytes);
  import_file(dir, "TWO.dxf");
  expect_rows(rows_from(1), {{1, 0, 0, 10, 0, 0, 0}, {1, 10, 0, 10, 5, 0, 0}, {1, 10, 5, 0, 0, 0, 0}});
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, conversion_text(dir + "TWO.dxf", "TEXT\r\n"));
}

// Mended: a second ENTITIES section after the end-of-file marker added its
// LINE (500, 500)-(600, 600) to the drawing.  The file comes in as it
// stands up to the marker.
TEST(DxfImport, NothingAfterTheEndOfFileMarkerComesIn) {
  const std::string bytes = testing_support::read_file(fixture_dir() + "ENTITIES_AFTER_EOF.dxf");
  const std::string marker = "\n  0\nEOF\n";
  const size_t end = bytes.find(marker);
  ASSERT_NE(end, std::string::npos);
  const std::string dir = testing_support::home() + "/after_eof/";
  testing_support::write_file(dir + "UP_TO_EOF.dxf", bytes.substr(0, end + marker.size()));
  import_file(dir, "UP_TO_EOF.dxf");
  const auto up_to_eof = rows_from(1);
  ASSERT_EQ(up_to_eof.size(), 7u);
  support::reset_all_module_data();
  testing_support::ui().boxes.clear();
  import_file(fixture_dir(), "ENTITIES_AFTER_EOF.dxf");
  EXPECT_EQ(rows_from(1), up_to_eof);
  for (const auto& r : rows_from(1)) EXPECT_NE(r.x0, 500);
}

// Codes and values out of step refuse the file with the line where a group
// code should stand; the drawing stays as it was.
TEST(DxfImport, AFileOutOfStepIsRefusedWithTheLine) {
  put(1, 1, 7, 7, 8, 8, 0, 0);
  const std::string dir = testing_support::home() + "/step/";
  // The layer's value is missing: line 9 ("1.0") stands where a code belongs.
  testing_support::write_file(dir + "STEP.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n10\n1.0\n20\n2.0\n11\n3.0\n21\n"
                                                "4.0\n0\nENDSEC\n0\nEOF\n");
  auto& w = document::dxf_import();
  w.Form_Load();
  w.OpenDXFFile_From_DragDrop(dir, "STEP.dxf");
  EXPECT_EQ(w.full_path(), "");
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Open DXF File");
  EXPECT_EQ(ui.boxes[0].text, "The file " + dir +
                                  "STEP.dxf cannot be read as a DXF file: line 9 should hold a group code (a whole "
                                  "number) and does not, so its codes and values are out of step from there.");
  w.cmdImport2Tesk_Click();
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_FLOAT_EQ(model::tables().x0[1], 7);
}

// Every kind of entity the import cannot convert is named once, in the
// order they came, and a name contained in one already named ("TEXT"
// after "MTEXT", "SOLID" after "3DSOLID", "HATCH" after "HATCH (paper
// space)") is not named again; 3,000 kinds are each named.
TEST(DxfImport, EachKindNotConvertedIsNamedOnce) {
  std::vector<DxfEntity> entities;
  auto entity = [&](const std::string& type, int g67 = 0) {
    DxfEntity e;
    e.EntityType = type;
    e.g67 = g67;
    entities.push_back(e);
  };
  for (const char* t : {"MTEXT", "TEXT", "3DSOLID", "SOLID", "MTEXT", "DSO", "SOLIDS"}) entity(t);
  entity("HATCH", 1);
  entity("HATCH");
  entity("(paper");
  std::vector<std::string> want = {"MTEXT", "3DSOLID", "SOLIDS", "HATCH (paper space)"};
  for (int k = 0; k < 3000; ++k) {
    const std::string type = "KIND" + std::to_string(k) + "_";
    entity(type);
    entity(type);
    want.push_back(type);
  }
  document::import_dxf_entities(entities, false, false, "kinds.dxf");
  EXPECT_EQ(model::tables().segcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  std::string list;
  for (const auto& t : want) list += t + "\r\n";
  EXPECT_EQ(testing_support::ui().boxes[0].detail, conversion_text("kinds.dxf", list));
}

namespace {

// Lines from (x, y) to (x + dx, y + dy), their types named on lines 10,
// 20, ... in order.
struct At {
  double x, y, dx, dy;
};
std::vector<DxfEntity> lines_at(const std::vector<At>& at) {
  std::vector<DxfEntity> out;
  for (const auto& a : at)
    out.push_back(line_entity(a.x, a.y, a.x + a.dx, a.y + a.dy, 10 * (static_cast<long>(out.size()) + 1)));
  return out;
}

// The most entities one window of the range's size holds, tried at every
// entity's lowest X and every entity's lowest Y: the window holding the
// most can be moved up and right until both of its lowest sides touch an
// entity it holds.
size_t most_in_a_window(const std::vector<At>& at) {
  const double w = support::kDrawingLimit;
  size_t best = 0;
  for (const auto& ax : at)
    for (const auto& by : at) {
      const double a = std::min(ax.x, ax.x + ax.dx), b = std::min(by.y, by.y + by.dy);
      size_t n = 0;
      for (const auto& e : at)
        n += std::min(e.x, e.x + e.dx) >= a && std::max(e.x, e.x + e.dx) <= a + w &&
             std::min(e.y, e.y + e.dy) >= b && std::max(e.y, e.y + e.dy) <= b + w;
      best = std::max(best, n);
    }
  return best;
}

}  // namespace

// Mended: Auto-Align chose its window across first, then up among what
// that kept: of 5 lines at X 0 to 4, 5 at X 5 to 9 five million up, and 8
// three million across, it kept 5 and asked about 13.  It keeps the 8,
// which one window holds, and asks about each of the other 10, in file
// order.  Turned a quarter, so that choosing up first would fail as well.
TEST(DxfImport, AutoAlignKeepsTheWindowThatHoldsTheMost) {
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "as told");
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    std::vector<At> at;
    for (int k = 0; k < 5; ++k) at.push_back({static_cast<double>(k), 0, 0.5, 1});
    for (int k = 5; k < 10; ++k) at.push_back({static_cast<double>(k), 5e6, 0.5, 1});
    for (int k = 0; k < 8; ++k) at.push_back({3e6 + k, 0, 0.5, 1});
    if (turned)
      for (auto& a : at) std::swap(a.x, a.y), std::swap(a.dx, a.dy);
    ASSERT_EQ(most_in_a_window(at), 8u);
    document::import_dxf_entities(lines_at(at), false, true, "groups.dxf");
    std::vector<DxfRow> want;
    for (int k = 0; k < 8; ++k) {
      DxfRow r{1, static_cast<float>(k), 0, k + 0.5f, 1, -3e6f, 0};
      if (turned) r = {1, 0, static_cast<float>(k), 1, k + 0.5f, 0, -3e6f};
      want.push_back(r);
    }
    expect_rows(rows_from(1), want);
    std::vector<std::string> asked, dropped;
    for (const auto& b : ui.boxes) asked.push_back(b.text);
    for (int k = 1; k <= 10; ++k) dropped.push_back(range_question("LINE entity at line " + std::to_string(10 * k), true));
    EXPECT_EQ(asked, dropped);
  }
}

// Drawings of lines scattered over a few million units, some longer than
// the range: Auto-Align keeps as many as the best window holds (found by
// trying every window an entity's corner sets), asks about each of the
// others, and every row kept lies in the range once aligned.
TEST(DxfImport, AutoAlignKeepsAsManyAsTheBestWindowHolds) {
  std::mt19937 random(51);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  size_t dropped_in_all = 0;
  for (int drawing = 0; drawing < 150; ++drawing) {
    SCOPED_TRACE("drawing " + std::to_string(drawing));
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    // Corners on a grid of a quarter of the range, lines of 10 to 1,000
    // units (a few of 1.2 million) either way: no entity lies within a few
    // units of a window's side, where the rows' single precision would
    // decide.
    std::vector<At> at(static_cast<size_t>(pick(1, 30)));
    for (auto& a : at) {
      a.x = 250000.0 * pick(-12, 12) + pick(0, 9);
      a.y = 250000.0 * pick(-12, 12) + pick(0, 9);
      a.dx = (pick(0, 1) ? 1 : -1) * (pick(0, 15) == 0 ? 1.2e6 : pick(10, 1000));
      a.dy = (pick(0, 1) ? 1 : -1) * pick(10, 1000);
    }
    const size_t most = most_in_a_window(at);
    document::import_dxf_entities(lines_at(at), false, true, "scattered.dxf");
    const auto rows = rows_from(1);
    EXPECT_EQ(rows.size(), most);
    EXPECT_EQ(ui.boxes.size(), at.size() - most);
    dropped_in_all += at.size() - most;
    for (const auto& r : rows)
      for (float v : {r.x0, r.y0, r.x1, r.y1}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, support::kDrawingLimit);
      }
  }
  EXPECT_GT(dropped_in_all, 0u);
}
