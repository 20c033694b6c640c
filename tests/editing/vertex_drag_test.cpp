// Dragging a vertex: what the grab lists, what the preview draws, and what
// the drop does to lines, arcs (radius and other end kept, checked with
// Boost.Geometry), circles, rectangles and path elements, each drop checked
// against the whole tables after Undo and Redo.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "display/targets.h"
#include "document/undo.h"
#include "editing/edits.h"
#include "editing/editing_fixture.h"
#include "editing/vertex_drag.h"
#include "platform/recording_picture.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using table_rows::Path;
using table_rows::Seg;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;

class VertexDragTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    display::set_screen_picture(&picture_);
  }
  void TearDown() override {
    display::set_screen_picture(nullptr);
    PickTest::TearDown();
  }
  // Press at p, move to q, release at r, as the mouse handlers call it.
  static void drag(float px, float py, float qx, float qy, float rx, float ry) {
    frmMain::vertex_grab(px, py);
    move(px, py, qx, qy);
    frmMain::vertex_drop(rx, ry);
  }
  // A move with the button held from the band end b to q.
  static void move(float bx, float by, float qx, float qy) {
    frmMain::vertex_rubber_band(bx, by);
    frmMain::vertex_rubber_band(qx, qy);
  }
  // The live rows of the item list.
  static std::vector<int16_t> items() {
    std::vector<int16_t> rows;
    for (int16_t r : frmMain::vertex_drag().DragItems)
      if (r > 0) rows.push_back(r);
    return rows;
  }
  std::vector<std::string> ops_since(size_t mark) const {
    return {picture_.ops.begin() + static_cast<std::ptrdiff_t>(mark), picture_.ops.end()};
  }
  platform::RecordingPicture picture_;
};

}  // namespace

// Two lines and a counter-clockwise quarter arc about (0, 0) end at (1, 0);
// the vertex goes to (0.9, 0.3).  The lines follow; the arc keeps its
// radius 1, its direction and its other end (0, 1), and takes of the two
// possible centres the one nearer to (0, 0).
TEST_F(VertexDragTest, LinesFollowAndAnArcKeepsItsRadiusAndOtherEnd) {
  geom_test::line(0, 0, 1, 0);
  geom_test::line(1, 0, 2, 1);
  geom_test::seg(3, 1, 0, 0, 1, 0, 0);
  geom_test::line(5, 5, 6, 6);  // elsewhere: untouched
  const Tables before = snapshot();
  drag(1.1f, 0.05f, 0.95f, 0.2f, 0.9f, 0.3f);
  EXPECT_EQ(frmMain::vertex_drag().DragVertexX, 1);
  EXPECT_EQ(frmMain::vertex_drag().DragVertexY, 0);
  EXPECT_EQ(items(), (std::vector<int16_t>{1, 2, 3}));

  const auto& t = model::tables();
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 8, 0, 0, 0.9f, 0.3f, 0, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{1, 8, 0.9f, 0.3f, 2, 1, 0, 0}));
  EXPECT_EQ(table_rows::seg(4), (Seg{1, 8, 5, 5, 6, 6, 0, 0}));
  ASSERT_EQ(t.sgtype[3], 3);
  EXPECT_EQ(t.x0[3], 0.9f);
  EXPECT_EQ(t.y0[3], 0.3f);
  EXPECT_EQ(t.x1[3], 0);
  EXPECT_EQ(t.y1[3], 1);
  const BPoint c(t.xc[3], t.yc[3]), other(2 * 0.45 - c.x() + 0.0, 2 * 0.65 - c.y());  // mirror across the chord's middle
  EXPECT_NEAR(bg::distance(c, BPoint(0.9, 0.3)), 1, 1e-5);
  EXPECT_NEAR(bg::distance(c, BPoint(0, 1)), 1, 1e-5);
  EXPECT_LT(bg::distance(c, BPoint(0, 0)), bg::distance(other, BPoint(0, 0)));

  EXPECT_EQ(t.drawingsaved, 0);
  EXPECT_TRUE(shell_.tool_enabled("miUndo"));
  EXPECT_FALSE(shell_.tool_enabled("miRedo"));
  expect_undo_redo(before, snapshot());
}

// Every arc end dragged anywhere within its reach: the arc keeps radius,
// direction and far end, by independent geometry.
TEST_F(VertexDragTest, ArcsKeepTheirRadiusWhereverTheEndGoes) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3), ang(0, 6.2831853f), rad(0.5f, 3);
  int moved = 0;
  for (int k = 0; k < 200; ++k) {
    model::tables().segcount = 0;
    const float cx = u(rng), cy = u(rng), r = rad(rng), a0 = ang(rng), a1 = ang(rng);
    const int type = k % 2 ? 2 : 3;
    geom_test::seg(type, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1),
                   cx, cy);
    const Seg old = table_rows::seg(1);
    const float nx = old.x0 + u(rng), ny = old.y0 + u(rng);
    Tesk37_A::drag_seg_endpoint(old.x0, old.y0, nx, ny);
    const Seg now = table_rows::seg(1);
    EXPECT_EQ(now.type, type);
    EXPECT_EQ(now.x1, old.x1);
    EXPECT_EQ(now.y1, old.y1);
    const double reach = bg::distance(BPoint(old.x1, old.y1), BPoint(nx, ny));
    const double radius = bg::distance(BPoint(old.x0, old.y0), BPoint(old.xc, old.yc));
    if (reach > 2 * radius + 1e-3) {
      EXPECT_EQ(now, old) << "out of reach: unchanged";
    } else if (reach < 2 * radius - 1e-3) {
      ++moved;
      EXPECT_EQ(now.x0, nx);
      EXPECT_EQ(now.y0, ny);
      const BPoint c(now.xc, now.yc);
      EXPECT_NEAR(bg::distance(c, BPoint(nx, ny)), radius, 2e-4 * radius + 2e-5);
      EXPECT_NEAR(bg::distance(c, BPoint(now.x1, now.y1)), radius, 2e-4 * radius + 2e-5);
    }
  }
  EXPECT_GT(moved, 50);
}

TEST_F(VertexDragTest, AnArcOutOfReachStaysButIsRecordedWhileLinesMove) {
  geom_test::seg(3, 1, 0, 0, 1, 0, 0);  // radius 1, other end (0, 1)
  geom_test::line(1, 0, 2, 0);
  const Tables before = snapshot();
  frmMain::vertex_grab(1, 0);
  const size_t mark = picture_.ops.size();
  move(1, 0, 3, 3);
  int arcs = 0;
  for (const std::string& op : ops_since(mark)) arcs += op.rfind("Arc", 0) == 0;
  EXPECT_EQ(arcs, 1) << "the arc's preview at the grab is erased, none is drawn out of reach";
  frmMain::vertex_drop(4, 4);
  EXPECT_EQ(table_rows::seg(1), (Seg{3, 8, 1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{1, 8, 4, 4, 2, 0, 0, 0}));
  EXPECT_EQ(Utilities::UndoCount(), 4);  // a "D"/"A" pair for each
  expect_undo_redo(before, snapshot());
}

// The drop deletes the line it shrank to a point, exactly that row: the
// circle before it, stored with its start and end on the same point, stays.
TEST_F(VertexDragTest, ALineShrunkToAPointIsRemovedAndNothingElse) {
  geom_test::seg(5, 0, 0, 0, 0, -1, 0);
  geom_test::line(0, 0, 1, 0);
  geom_test::line(1, 0, 1, 1);
  const Tables before = snapshot();
  Tesk37_A::drag_seg_endpoint(1, 0, 0, 0);
  const Tables after = snapshot();
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 0, 0, 1, 1, 0, 0}, {5, 8, 0, 0, 0, 0, -1, 0}}));
  expect_undo_redo(before, after);
}

TEST_F(VertexDragTest, CirclesAndRectanglesNeverMove) {
  geom_test::seg(5, 2, 0, 2, 0, 1, 0);
  geom_test::seg(6, 2, 0, 4, 3);
  geom_test::line(2, 0, 3, -1);
  const Tables before = snapshot();
  Tesk37_A::drag_seg_endpoint(2, 0, 2.5f, 0.5f);
  EXPECT_EQ(table_rows::seg(1), (Seg{5, 8, 2, 0, 2, 0, 1, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{6, 8, 2, 0, 4, 3, 0, 0}));
  EXPECT_EQ(table_rows::seg(3), (Seg{1, 8, 2.5f, 0.5f, 3, -1, 0, 0}));
  expect_undo_redo(before, snapshot());
}

// Press and release on the same point still moves the nearest end point
// there; an empty drawing grabs (0, 0), moves nothing, but counts as changed.
TEST_F(VertexDragTest, AClickWithoutMovingAndAnEmptyDrawing) {
  Tesk37_A::drag_seg_endpoint(0, 0, 1, 1);
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_EQ(Utilities::UndoCount(), 0);

  model::tables().drawingsaved = -1;
  geom_test::line(0, 0, 1, 0);
  drag(0.9f, 0.2f, 0.9f, 0.2f, 0.9f, 0.2f);
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 8, 0, 0, 0.9f, 0.2f, 0, 0}));
  EXPECT_EQ(model::tables().drawingsaved, 0);
}

// The grab lists exact end points only; the drop takes every end within
// the aperture (moved without having been previewed).
TEST_F(VertexDragTest, TheListIsExactTheDropUsesTheAperture) {
  for (int k = 0; k < 7; ++k) geom_test::line(0, 0, 1, static_cast<float>(k));
  geom_test::line(0.00005f, 0, -1, 0);
  std::vector<int16_t> list;
  Utilities::FindSegmentsAtPoint(0, 0, list);
  EXPECT_EQ(list, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0}));  // slots 0..5, grown by 5 at 5
  Tesk37_A::drag_seg_endpoint(0, 0, 0, 1);
  EXPECT_EQ(model::tables().x0[8], 0);
  EXPECT_EQ(model::tables().y0[8], 1);
  EXPECT_EQ(Utilities::CountLineEndsAtPoint(0, 1), 8);
}

// The preview draws with the not-xor pen; a move erases the last figure by
// drawing it again before drawing the new one.
TEST_F(VertexDragTest, ThePreviewIsDrawnAndErasedWithTheNotXorPen) {
  geom_test::line(0, 0, 1, 0);
  geom_test::seg(3, 1, 0, 0, 1, 0, 0);
  size_t mark = picture_.ops.size();
  frmMain::vertex_grab(1, 0);
  const auto grab = ops_since(mark);
  ASSERT_FALSE(grab.empty());
  EXPECT_EQ(grab[0], "Line 0 0 1 0 c=0 m=10 s=0");
  bool arc = false;
  for (const std::string& op : grab) {
    EXPECT_NE(op.find(" m=10 "), std::string::npos) << op;
    arc = arc || op.rfind("Arc", 0) == 0;
  }
  EXPECT_TRUE(arc);
  mark = picture_.ops.size();
  move(1, 0, 0.9f, 0.1f);
  const auto moved = ops_since(mark);
  ASSERT_EQ(moved.size(), 2 * grab.size());
  EXPECT_EQ(std::vector<std::string>(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(grab.size())), grab);
}

// On the tool path: visible lines and arcs move, hidden ones and machine
// cycles stay; a path line shrunk to a point goes (and comes back by Undo).
TEST_F(VertexDragTest, PathElementsFollowHiddenOnesAndCyclesStay) {
  editing::main_fields().EditPaths = -1;
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  geom_test::path(1, 1, 0, 1, 1, 0, 0, 101);
  geom_test::path(1, 1, 0, 3, 3, 0, 0, 101);
  model::tables().psvisible[3] = 0;
  geom_test::path(81, 1, 0, 1, 0, 0.1f, 0.5f, 201);
  geom_test::path(1, 0, 0, 0, 2, 0, 0, 101);  // (0, 0) onto (0, 0): nothing to move
  const Tables before = snapshot();
  frmMain::vertex_grab(1.2f, 0.1f);
  EXPECT_EQ(items(), (std::vector<int16_t>{1, 2, 4}));
  frmMain::vertex_drop(0.5f, 0.5f);
  const Tables after = snapshot();
  EXPECT_EQ(after.paths, (std::vector<Path>{{1, 101, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, -1},
                                            {1, 101, 0.5f, 0.5f, 1, 1, 0, 0, 0, 0, -1},
                                            {1, 101, 1, 0, 3, 3, 0, 0, 0, 0, 0},
                                            {81, 201, 1, 0, 1, 0, 0.1f, 0.5f, 0, 0, -1},
                                            {1, 101, 0, 0, 0, 2, 0, 0, 0, 0, -1}}));
  EXPECT_EQ(model::tables().segcount, 0);
  expect_undo_redo(before, after);

  Tesk37_A::drag_path_endpoint(0.5f, 0.5f, 0, 0);  // row 1 shrinks to a point
  const Tables shrunk = snapshot();
  EXPECT_EQ(shrunk.paths.size(), 4u);
  EXPECT_EQ(shrunk.paths[0], (Path{1, 101, 0, 0, 1, 1, 0, 0, 0, 0, -1}));
  expect_undo_redo(after, shrunk);
}
