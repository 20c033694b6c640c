// Rough Cut Pocket at the edge of the tables: with room for exactly its
// rows a roughing is placed whole, as it is with room to spare; with one
// row less it is refused whole: the paths, the group numbers, the saved
// flag, the drawing (no piece of a contour left) and the undo history with
// its redo side as they were, and "Nothing was added" said once, while
// nothing of the roughing is in the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_scale.h"
#include "common/table_state.h"
#include "editing/state.h"
#include "model/attributes.h"
#include "model/table_rows.h"
#include "pocket_fixture.h"
#include "pocketing/rough_cut.h"
#include "pocketing/spiral.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using testing_support::TableState;

// Message boxes, each with the table counts at the moment it showed.
class WatchingUi : public support::ScriptedUi {
 public:
  struct Shown {
    std::string title, text;
    int pathcount, segcount;
  };
  std::vector<Shown> shown;
  support::MsgResult message_box(const support::MessageBoxRequest& request) override {
    const auto& t = model::tables();
    shown.push_back({request.title, request.text, t.pathcount, t.segcount});
    return support::ScriptedUi::message_box(request);
  }
};

enum class Style { Horizontal, Vertical, Spiral, Lathe };

struct Case {
  const char* name;
  Style style;
  bool linked;
};

class TableEdge : public pocket_test::PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    support::set_ui(&ui_);
  }
  void TearDown() override {
    support::set_ui(&testing_support::ui());
    PocketTest::TearDown();
  }

  // Starts again from nothing (the settings of the fixture).
  void fresh() {
    support::reset_all_module_data();
    PocketTest::SetUp();
    ui_ = WatchingUi();
    support::set_ui(&ui_);
  }

  // The drawing rows 1..n, away from the pocket and not selected.
  static void filler_entities(int n) {
    ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n));
    for (int k = 1; k <= n; ++k) table_rows::put_seg(k, {1, 8, 100, 100.0f + k, 101, 100.0f + k, 0, 0});
    model::tables().segcount = static_cast<int16_t>(n);
  }

  // The pocket of the case, drawn after the rows there are and verified,
  // with the settings of the case: five levels (-0.1, -0.2, -0.3, -0.34
  // and the floor at -0.35), the 4 x 2 pocket round a 1 x 0.5 island for
  // the mill, a turned step under the stock's radius for the lathe.
  static void pocket(const Case& c) {
    auto& s = document::settings();
    s.connectpocketingpaths = c.linked ? -1 : 0;
    s.pocketingstyle = c.style == Style::Vertical ? 2 : c.style == Style::Spiral ? 3 : 1;
    s.pocketdistancefromcenter = 0;
    s.autoplacefinishpath = 0;
    testing_support::show_pixels_per_unit(96);
    if (c.style == Style::Lathe) {
      s.lathestylepocketing = -1;
      s.partdimy = 1.2f;
      s.cutwidthtype = 2, s.toolspacingdistance = 0.1f, s.cuttingmode = 2;
      const std::pair<float, float> pts[] = {{1, 0.5f}, {3, 0.5f}, {3, 1.2f}, {0, 1.2f}, {0, 0.9f}, {1, 0.9f}};
      for (int k = 0; k < 6; ++k)
        geom_test::line(pts[k].first, pts[k].second, pts[(k + 1) % 6].first, pts[(k + 1) % 6].second, 30008);
      frmMain::mnuCAMVerifyAcceptPocket_Click();
      return;
    }
    rect(0, 0, 4, 2);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    rect(1.5f, 0.75f, 2.5f, 1.25f);
    frmMain::mnuCAMVerifyAcceptIsland_Click();
  }

  // Rough Cut Pocket, and for the spiral the pick of the pocket's first row.
  static void rough(const Case& c, int pocket_row) {
    frmMain::mnuCAMRoughCutPocket_Click();
    if (c.style == Style::Spiral) {
      ASSERT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
      frmMain::rough_cut_pocket(static_cast<int16_t>(pocket_row));
    }
  }

  // The path rows from `first` on.
  static std::vector<table_rows::Path> paths_from(int first) {
    std::vector<table_rows::Path> out;
    for (int i = first; i <= model::tables().pathcount; ++i) out.push_back(table_rows::path(i));
    return out;
  }

  WatchingUi ui_;
};

const Case kCases[] = {
    {"horizontal", Style::Horizontal, false}, {"horizontal linked", Style::Horizontal, true},
    {"vertical linked", Style::Vertical, true}, {"spiral", Style::Spiral, false},
    {"spiral linked", Style::Spiral, true},     {"lathe", Style::Lathe, false},
};

TEST_F(TableEdge, ARoughingWithRoomForExactlyItsRowsIsPlacedWholeAndWithOneRowLessChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // With room to spare, after a group of three rows: what the roughing
    // places.
    fresh();
    testing_support::fill_one_group(3);
    pocket(c);
    rough(c, 1);
    // The spiral leaves the middle round the island and says so.
    const auto said = [&] {
      std::vector<std::string> texts;
      for (const auto& b : ui_.shown) texts.push_back(b.title + ": " + b.text);
      return texts;
    };
    const std::vector<std::string> told = said();
    for (const auto& text : told)
      if (c.style != Style::Spiral || text.rfind("Rough Cut Pocket: The parallel spiral leaves ", 0) != 0)
        ADD_FAILURE() << text;
    const std::vector<table_rows::Path> placed = paths_from(4);
    const int rows = static_cast<int>(placed.size());
    ASSERT_GT(rows, 15);

    // Room for exactly those rows: the same rows, nothing said.
    fresh();
    testing_support::fill_one_group(model::kMaxRows - rows);
    pocket(c);
    rough(c, 1);
    EXPECT_EQ(said(), told) << "exact room";
    EXPECT_EQ(model::tables().pathcount, model::kMaxRows);
    EXPECT_EQ(paths_from(model::kMaxRows - rows + 1), placed);
    EXPECT_EQ(model::tables().lastpathgroup, 2);

    // One row less: refused whole, the user told once while nothing of the
    // roughing is in the table.
    fresh();
    const int filled = model::kMaxRows - rows + 1;
    testing_support::fill_one_group(filled);
    pocket(c);
    testing_support::history_with_redo_side();
    const TableState before = TableState::now();
    rough(c, 1);
    EXPECT_EQ(TableState::now(), before);
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].title, "Tool Path Full");
    EXPECT_EQ(ui_.shown[0].text, "The tool path cannot hold more than 32767 path elements. Nothing was added.");
    EXPECT_EQ(ui_.shown[0].pathcount, filled);
    // Undo Last Place takes the group placed last, the one before the
    // refused roughing.
    EXPECT_EQ(model::tables().lastpathgroup, 1);
  }
}

// The offset contours of the pocket (four lines) and of its island (four
// lines and four arcs round its corners) take twelve drawing rows while the
// command runs: with fewer free the roughing is refused whole, no piece of
// a contour left behind and "Nothing was added" said once, the saved flag
// as it was; with twelve it is placed as with room to spare.
TEST_F(TableEdge, ARoughingTheDrawingCannotHoldTheContoursOfIsRefusedWhole) {
  const Case c{"horizontal linked", Style::Horizontal, true};
  fresh();
  pocket(c);
  rough(c, 1);
  ASSERT_TRUE(ui_.shown.empty());
  const std::vector<table_rows::Path> placed = paths_from(1);
  ASSERT_GT(placed.size(), 20u);

  for (int free = 0; free <= 13; ++free) {
    SCOPED_TRACE("free rows " + std::to_string(free));
    fresh();
    filler_entities(model::kMaxRows - free - 8);
    pocket(c);
    ASSERT_EQ(model::tables().segcount, model::kMaxRows - free);
    model::tables().drawingsaved = -1;
    testing_support::history_with_redo_side();
    const TableState before = TableState::now();
    rough(c, model::kMaxRows - free - 7);
    if (free >= 12) {
      for (const auto& b : ui_.shown) ADD_FAILURE() << b.title << ": " << b.text;
      EXPECT_EQ(paths_from(1), placed);
      EXPECT_EQ(model::tables().segcount, model::kMaxRows - free);
      continue;
    }
    EXPECT_EQ(TableState::now(), before);
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].title, "Drawing Full");
    EXPECT_EQ(ui_.shown[0].text, "The drawing cannot hold more than 32767 entities. Nothing was added.");
  }
}

}  // namespace
