// Pocketing through the real main window, offscreen: the pocket and island
// accepted from the CAM menu, roughed, and written as a CNC program whose
// cutting moves are read back and checked against the outlines.
#include "pocket_window.h"

namespace {

using namespace pocket_window;

TEST_F(PocketWindow, PocketAndIslandAreRoughedAndTheProgramCutsOnlyWhereTheToolFits) {
  // The drawing: a 4 x 2 pocket (rows 1 to 4) round a 1 x 0.5 island (5 to 8).
  auto& t = model::tables();
  const float pts[2][4][2] = {{{0, 0}, {4, 0}, {4, 2}, {0, 2}},
                              {{1.5f, 0.75f}, {2.5f, 0.75f}, {2.5f, 1.25f}, {1.5f, 1.25f}}};
  for (const auto& outline : pts)
    for (int k = 0; k < 4; ++k)
      geom_test::line(outline[k][0], outline[k][1], outline[(k + 1) % 4][0], outline[(k + 1) % 4][1]);
  const std::string path = prog_ + "CNC/POCKET.CDM";
  testing_support::write_file(path, document::drawing_file_text());
  t.segcount = 0;

  ASSERT_TRUE(frmMain::Form_Initialize("\"" + path + "\""));
  ASSERT_EQ(t.segcount, 8);
  auto& s = document::settings();
  s.startdepth = 0, s.finaldepth = 0.25f, s.zcutperpass = 0.1f, s.minimumzfinish = 0.01f;
  s.minimumroughingclearance = 0.01f, s.pocketingstyle = 1, s.lathestylepocketing = 0, s.cuttingmode = 3;
  s.cutwidthtype = 1, s.toolspacing = 40, s.gougeavoidance = -1, s.connectpocketingpaths = -1;
  s.roughingfeedrate = 10, s.finishingfeedrate = 8;
  model::tools().selectedtool = 0;
  ASSERT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);

  select_outline_at(2, 0.02f);
  choose("miCAM", "miVerify/AcceptPocket");
  select_outline_at(2, 0.77f);
  choose("miCAM", "miVerify/AcceptIsland");
  for (int i = 1; i <= 8; ++i) ASSERT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
  choose("miCAM", "miRoughCutPocket");
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  ASSERT_GT(t.pathcount, 24 * 3);
  EXPECT_EQ(t.segcount, 8);

  testing_support::ui().answers.push_back(support::MsgResult::No);  // "Drawing not saved! Save now?"
  choose("miCAM", "miMakeCNCFile");
  ASSERT_EQ(shown_.size(), 1u);
  const std::vector<Move> moves = cutting_moves(testing_support::read_file(shown_[0]));
  ASSERT_GT(moves.size(), 24u * 3);

  const Poly pocket = box(0, 0, 4, 2), island = box(1.5, 0.75, 2.5, 1.25);
  bg::model::linestring<Pt> wall(pocket.outer().begin(), pocket.outer().end());
  const double reach = 0.125 + 0.01 - 2e-4;  // radius and clearance, less the program's rounding
  std::vector<double> depths;
  for (const Move& m : moves) {
    const Seg cut(Pt(m.x0, m.y0), Pt(m.x1, m.y1));
    EXPECT_TRUE(bg::within(Pt((m.x0 + m.x1) / 2, (m.y0 + m.y1) / 2), pocket));
    EXPECT_GE(bg::distance(cut, wall), reach) << m.x0 << "," << m.y0 << " " << m.x1 << "," << m.y1;
    EXPECT_GE(bg::distance(cut, island), reach) << m.x0 << "," << m.y0 << " " << m.x1 << "," << m.y1;
    if (depths.empty() || depths.back() != m.z) depths.push_back(m.z);
  }
  EXPECT_EQ(depths, (std::vector<double>{-0.1, -0.2, -0.24, -0.25}));
}

TEST_F(PocketWindow, APocketTooSmallForTheToolIsRefusedWithTheReason) {
  // A square 0.25 across: the quarter-inch tool with its clearance fits
  // nowhere in it.
  auto& t = model::tables();
  const float pts[4][2] = {{1, 1}, {1.25f, 1}, {1.25f, 1.25f}, {1, 1.25f}};
  for (int k = 0; k < 4; ++k) geom_test::line(pts[k][0], pts[k][1], pts[(k + 1) % 4][0], pts[(k + 1) % 4][1]);
  const std::string path = prog_ + "CNC/SMALL.CDM";
  testing_support::write_file(path, document::drawing_file_text());
  t.segcount = 0;
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + path + "\""));
  auto& s = document::settings();
  s.minimumroughingclearance = 0.01f, s.pocketingstyle = 1, s.lathestylepocketing = 0;
  s.cutwidthtype = 1, s.toolspacing = 40, s.connectpocketingpaths = -1;
  model::tools().selectedtool = 0;
  ASSERT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);

  select_outline_at(1.1f, 1.01f);
  choose("miCAM", "miVerify/AcceptPocket");
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
  choose("miCAM", "miRoughCutPocket");
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(boxes[0].text,
            "The pocket is too small for the tool: with Tool #1 (radius 0.125) kept 0.01 (the roughing clearance) "
            "from the wall and the islands, no cut fits on scan lines 0.1 apart.");
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(t.segcount, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
}

TEST_F(PocketWindow, TheSamplePlatesPocketIsRoughed) {
  start_on_sample_plate();
  auto& t = model::tables();
  const int paths_before = t.pathcount;
  // Rows 7 to 10: the 1.5 x 1 pocket in the plate's middle.
  ASSERT_EQ(t.x0[7], 1.25f);
  ASSERT_EQ(t.y0[7], 1.0f);
  select_outline_at(2, 1.02f);
  for (int i = 1; i <= t.segcount; ++i) ASSERT_EQ(t.sgattr[i], i >= 7 && i <= 10 ? 30008 : 8) << i;
  choose("miCAM", "miVerify/AcceptPocket");
  EXPECT_FLOAT_EQ(pocketing::fields().PocketXDim, 1.5f);
  choose("miCAM", "miRoughCutPocket");
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  ASSERT_GT(t.pathcount, paths_before);

  // The new rows keep the selected tool's radius and the roughing
  // clearance from the pocket's walls.
  const auto& s = document::settings();
  const double radius = model::tools().toolradius[model::tools().selectedtool];
  const Poly pocket = box(1.25, 1, 2.75, 2);
  bg::model::linestring<Pt> wall(pocket.outer().begin(), pocket.outer().end());
  for (int i = paths_before + 1; i <= t.pathcount; ++i) {
    const Seg move(Pt(t.psx0[i], t.psy0[i]), Pt(t.psx1[i], t.psy1[i]));
    EXPECT_TRUE(bg::within(Pt((t.psx0[i] + t.psx1[i]) / 2.0, (t.psy0[i] + t.psy1[i]) / 2.0), pocket)) << i;
    EXPECT_GE(bg::distance(move, wall), radius + s.minimumroughingclearance - s.aperture) << i;
  }

  // In the program, every move inside the pocket (the roughing and the
  // plate's own finishing pass) keeps at least the tool's radius from the
  // walls, and the roughing's moves are there.
  testing_support::ui().answers.push_back(support::MsgResult::No);
  choose("miCAM", "miMakeCNCFile");
  ASSERT_EQ(shown_.size(), 1u);
  int roughing = 0;
  for (const Move& m : cutting_moves(testing_support::read_file(shown_[0]))) {
    if (!bg::within(Pt((m.x0 + m.x1) / 2, (m.y0 + m.y1) / 2), pocket)) continue;  // the plate's outside
    const double d = bg::distance(Seg(Pt(m.x0, m.y0), Pt(m.x1, m.y1)), wall);
    EXPECT_GE(d, radius - 1e-4);
    if (d >= radius + s.minimumroughingclearance - s.aperture) ++roughing;
  }
  EXPECT_GE(roughing, t.pathcount - paths_before);
}

}  // namespace
