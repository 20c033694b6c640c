#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

#include "common/table_state.h"
#include "common/test_support.h"
#include "document/undo_commands.h"
#include "model/geom_rows.h"
#include "model/records.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

using Utilities::RecordPathUndo;
using Utilities::RecordSegmentUndo;

namespace {

struct Ent {
  int32_t type;
  int16_t attr;
  float x0, y0, x1, y1, xc, yc;
  auto key() const { return std::tie(type, attr, x0, y0, x1, y1, xc, yc); }
  bool operator<(const Ent& o) const { return key() < o.key(); }
  bool operator==(const Ent& o) const { return key() == o.key(); }
};
struct Path {
  int16_t type;
  int32_t attr;
  float x0, y0, x1, y1, xc, yc, z, feed;
  int16_t visible;
  auto key() const { return std::tie(type, attr, x0, y0, x1, y1, xc, yc, z, feed, visible); }
  bool operator==(const Path& o) const { return key() == o.key(); }
};

std::ostream& operator<<(std::ostream& os, const Ent& e) {
  return os << "{" << e.type << "," << e.attr << "," << e.x0 << "," << e.y0 << "," << e.x1 << "," << e.y1 << ","
            << e.xc << "," << e.yc << "}";
}
std::ostream& operator<<(std::ostream& os, const Path& p) {
  return os << "{" << p.type << "," << p.attr << "," << p.x0 << "," << p.y0 << "," << p.x1 << "," << p.y1 << ","
            << p.z << "," << p.feed << "}";
}

std::vector<Ent> entities() {
  const auto& t = model::tables();
  std::vector<Ent> out;
  for (int i = 1; i <= t.segcount; ++i)
    out.push_back({t.sgtype[i], t.sgattr[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]});
  return out;
}
std::vector<Path> paths() {
  const auto& t = model::tables();
  std::vector<Path> out;
  for (int i = 1; i <= t.pathcount; ++i)
    out.push_back({t.pstype[i], t.psattr[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i],
                   t.psz[i], t.psfeed[i], t.psvisible[i]});
  return out;
}
// Entities put back by undo go to the end of the drawing, so the drawing is
// compared as a collection; the path table in its cutting order.
std::vector<Ent> sorted(std::vector<Ent> v) {
  std::sort(v.begin(), v.end());
  return v;
}

void write_entity(int i, const Ent& e) {
  auto& t = model::tables();
  t.sgtype[i] = e.type;
  t.sgattr[i] = e.attr;
  t.x0[i] = e.x0; t.y0[i] = e.y0; t.x1[i] = e.x1; t.y1[i] = e.y1; t.xc[i] = e.xc; t.yc[i] = e.yc;
}

// The makers' side: change the table and record it.
void add_entity(const Ent& e, bool start) {
  auto& t = model::tables();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(t.segcount + 1));
  ++t.segcount;
  write_entity(t.segcount, e);
  RecordSegmentUndo(t.segcount, "A", start);
}
void delete_entity(int row, bool start) {
  RecordSegmentUndo(row, "D", start);
  Tesk37_A::delete_seg(row);
}
void modify_entity(int row, const Ent& e, bool start) {
  RecordSegmentUndo(row, "D", start);
  write_entity(row, e);
  RecordSegmentUndo(row, "A", false);
}
void insert_path(int at, const Path& p, bool start) {
  auto& t = model::tables();
  t.newpathgroup = static_cast<int16_t>(p.attr / 100 % 300);
  ASSERT_TRUE(Tesk37_A::insert_path_seg(at, p.type, p.x0, p.y0, p.x1, p.y1, p.xc, p.yc, p.z, p.feed, p.attr));
  t.psattr[at] = p.attr;
  RecordPathUndo(at, "A", start);
}
void delete_path(int row, bool start) {
  RecordPathUndo(row, "D", start);
  Tesk37_A::delete_path_seg(row);
}
void modify_path_feed(int row, float feed, bool start) {
  RecordPathUndo(row, "D", start);
  model::tables().psfeed[row] = feed;
  RecordPathUndo(row, "A", false);
}

Ent line(float x) { return {1, 8, x, 0, x + 1, 0, 0, 0}; }
Path cut(float x, float z, int32_t attr = 101) { return {1, attr, x, 0, x + 1, 0, 0, 0, z, 10, -1}; }

class UndoCommands : public ::testing::Test {};

}  // namespace

TEST_F(UndoCommands, UndoAndRedoOneActionAtATime) {
  add_entity(line(1), true);
  add_entity(line(2), true);
  add_entity(line(3), false);  // same action as line(2)
  auto& shell = support::shell();
  frmMain::Undo_Last_Change();
  EXPECT_EQ(entities(), (std::vector<Ent>{line(1)}));
  EXPECT_TRUE(shell.tool_enabled("miUndo"));
  EXPECT_TRUE(shell.tool_enabled("miRedo"));
  frmMain::Undo_Last_Change();
  EXPECT_TRUE(entities().empty());
  EXPECT_FALSE(shell.tool_enabled("miUndo"));
  EXPECT_TRUE(shell.tool_enabled("miRedo"));
  const int redraws = shell.redraws();
  frmMain::Redo_Last_Change();
  EXPECT_EQ(entities(), (std::vector<Ent>{line(1)}));
  EXPECT_EQ(shell.redraws(), redraws + 1);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(entities(), (std::vector<Ent>{line(1), line(2), line(3)}));
  EXPECT_FALSE(shell.tool_enabled("miRedo"));
  EXPECT_TRUE(shell.tool_enabled("miUndo"));
}

TEST_F(UndoCommands, ActionWithoutStartRecordGoesWithTheOneBefore) {
  add_entity(line(1), true);
  add_entity(line(2), false);
  add_entity(line(3), false);
  frmMain::Undo_Last_Change();
  EXPECT_TRUE(entities().empty());
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(UndoCommands, ModificationOfAnEntity) {
  add_entity(line(1), true);
  Ent moved = line(5);
  moved.attr = 30008;
  modify_entity(1, moved, true);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(entities(), (std::vector<Ent>{line(1)}));
  frmMain::Redo_Last_Change();
  EXPECT_EQ(entities(), (std::vector<Ent>{moved}));
}

TEST_F(UndoCommands, DeletedEntityComesBackAtTheEndWithItsAttribute) {
  add_entity(line(1), true);
  Ent selected = line(2);
  selected.attr = 30008;
  add_entity(selected, false);
  add_entity(line(3), false);
  delete_entity(2, true);
  EXPECT_EQ(model::tables().drawingsaved, 0);
  model::tables().drawingsaved = -1;
  frmMain::Undo_Last_Change();
  EXPECT_EQ(entities(), (std::vector<Ent>{line(1), line(3), selected}));
  EXPECT_EQ(model::tables().drawingsaved, -1);  // an append leaves the flag alone
}

TEST_F(UndoCommands, OfTwoEqualEntitiesTheHigherRowGoes) {
  Ent a = line(1);
  Ent b = line(1);
  b.attr = 12;  // the attribute is not compared
  add_entity(a, true);
  add_entity(line(7), true);
  add_entity(b, true);
  // Undo of an "A" record of the first line, replayed alone:
  clsSegment rec;
  rec.SetSegment(1, 0, 2, 0, 0, 0, 1, 8, "A", true);
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 3), 3);
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 2), 1);
  rec.x0 = 1.0002f;
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 3), -1);
  rec.x0 = 1.00005f;  // within the aperture
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 3), 3);
}

TEST_F(UndoCommands, CircleAsArcIsFoundByItsCentreToFourDecimals) {
  add_entity({2, 8, 3, 1, 3, 1, 2.00004f, 1}, true);
  clsSegment rec;
  rec.SetSegment(3, 1, 3, 1, 2, 1, 2, 8, "A", true);
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 1), 1);
  rec.CenterX = 2.0001f;
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 1), -1);
  // Lines and rectangles ignore the centre.
  add_entity({6, 8, 0, 0, 1, 1, 5, 5}, true);
  rec.SetSegment(0, 0, 1, 1, 0, 0, 6, 8, "A", true);
  EXPECT_EQ(Utilities::FindDrawingSegment(rec, 2), 2);
}

TEST_F(UndoCommands, DeletedPathRowReturnsToItsRowWithItsGroup) {
  insert_path(1, cut(0, -0.1f, 101), true);
  insert_path(2, cut(1, -0.1f, 30102), false);  // selected, group 1
  insert_path(3, cut(2, -0.1f, 205), true);
  const auto before = paths();
  model::tables().newpathgroup = 7;  // must not leak into the restored row
  delete_path(2, true);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(paths(), before);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(paths(), (std::vector<Path>{before[0], before[2]}));
}

TEST_F(UndoCommands, RedoneAdditionReturnsToItsRowClampedToTheEnd) {
  insert_path(1, cut(0, -0.1f, 101), true);
  insert_path(2, cut(2, -0.1f, 101), true);
  insert_path(2, cut(1, -0.1f, 301), true);  // placed before the last row
  const auto all = paths();
  frmMain::Undo_Last_Change();
  frmMain::Redo_Last_Change();
  EXPECT_EQ(paths(), all);
  // A row past the end (paths cleared without a record) goes to the end.
  frmMain::Undo_Last_Change();
  frmMain::Undo_Last_Change();
  model::tables().pathcount = 0;
  frmMain::Redo_Last_Change();
  frmMain::Redo_Last_Change();
  EXPECT_EQ(paths(), (std::vector<Path>{all[2], all[1]}));
}

TEST_F(UndoCommands, DeeperPassesAreNotMistakenForEachOther) {
  // Two passes with the same outline at different depths; the feed of the
  // first is edited, then undone and redone.
  insert_path(1, cut(0, -0.1f), true);
  insert_path(2, cut(0, -0.2f), false);
  const auto before = paths();
  modify_path_feed(1, 25, true);
  const auto after = paths();
  frmMain::Undo_Last_Change();
  EXPECT_EQ(paths(), before);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(paths(), after);
}

TEST_F(UndoCommands, RecordOfAMissingElementIsSkipped) {
  add_entity(line(1), true);
  add_entity(line(2), false);
  model::tables().segcount = 1;  // line(2) vanished without a record
  frmMain::Undo_Last_Change();
  EXPECT_TRUE(entities().empty());
}

TEST_F(UndoCommands, RandomHistoriesUndoAndRedoExactly) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    support::reset_all_module_data();
    std::mt19937 rng(seed);
    auto coord = [&] { return std::uniform_real_distribution<float>(-50, 50)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng); };
    auto random_ent = [&] {
      const int32_t types[] = {1, 2, 3, 5, 6};
      const int16_t attrs[] = {8, 12, 30008, 29108};
      return Ent{types[pick(5) - 1], attrs[pick(4) - 1], coord(), coord(), coord(), coord(), coord(), coord()};
    };
    auto random_path = [&] {
      const auto& t = model::tables();
      // Often a deeper pass of an existing row: same outline, other depth.
      if (t.pathcount > 0 && pick(3) == 1) {
        Path p = paths()[pick(t.pathcount) - 1];
        p.z -= 0.1f;
        return p;
      }
      const int16_t type = static_cast<int16_t>(pick(3));
      const int32_t attr = pick(20) * 100 + pick(10) - 1 + (pick(4) == 1 ? 30000 : 0);
      return Path{type, attr, coord(), coord(), coord(), coord(), coord(), coord(), -0.1f, 10, -1};
    };
    // A start state made without records.
    for (int i = 0; i < 5; ++i) add_entity(random_ent(), true);
    for (int i = 0; i < 5; ++i) insert_path(model::tables().pathcount + 1, random_path(), true);
    Utilities::ResetUndo();
    const auto start_ents = sorted(entities());
    const auto start_paths = paths();

    for (int action = 0; action < 30; ++action) {
      const int changes = pick(3);
      for (int c = 0; c < changes; ++c) {
        const bool start = c == 0;
        const auto& t = model::tables();
        switch (pick(6)) {
          case 1: add_entity(random_ent(), start); break;
          case 2:
            if (t.segcount > 0) delete_entity(pick(t.segcount), start);
            else add_entity(random_ent(), start);
            break;
          case 3:
            if (t.segcount > 0) modify_entity(pick(t.segcount), random_ent(), start);
            else add_entity(random_ent(), start);
            break;
          case 4: insert_path(pick(t.pathcount + 1), random_path(), start); break;
          case 5:
            if (t.pathcount > 0) delete_path(pick(t.pathcount), start);
            else insert_path(1, random_path(), start);
            break;
          case 6:
            if (t.pathcount > 0) modify_path_feed(pick(t.pathcount), static_cast<float>(pick(50)), start);
            else insert_path(1, random_path(), start);
            break;
        }
      }
    }
    const auto final_ents = sorted(entities());
    const auto final_paths = paths();

    while (Utilities::UndoCount() > 0) frmMain::Undo_Last_Change();
    ASSERT_EQ(sorted(entities()), start_ents) << "seed " << seed;
    ASSERT_EQ(paths(), start_paths) << "seed " << seed;
    while (Utilities::UndoTopCount() > Utilities::UndoCount()) frmMain::Redo_Last_Change();
    ASSERT_EQ(sorted(entities()), final_ents) << "seed " << seed;
    ASSERT_EQ(paths(), final_paths) << "seed " << seed;
  }
}

// Mended: an undo or redo whose rows a table cannot hold (a command that
// records nothing, such as the bolt-hole circle's cycles, filled it since)
// replays nothing.  Before, the records up to the limit were replayed and
// every later addition showed the message again, leaving the action half
// done and its history pointing past it.  Now the user is told once, and
// both tables and the history stay as they were, so the action can still
// be undone or redone once there is room.  An action that deletes as many
// rows as it adds always replays, however full the table; one that deletes
// first and then adds more (a break) is taken back whole, its deletion too.
TEST_F(UndoCommands, AReplayATableCannotHoldIsRefusedWhole) {
  const Ent half{1, 8, 1, 0, 1.5f, 0, 0, 0}, other_half{1, 8, 1.5f, 0, 2, 0, 0, 0};
  // Each history leaves the action to replay on the side the command takes
  // it from, in a table `rows` short of the limit before the unrecorded
  // rows are added.
  struct Case {
    const char* what;
    bool redo;
    bool paths;
    int rows;
    std::function<void()> history;
    int unrecorded;  // rows added since without a record
    bool refused;
  } cases[] = {
      {"redo of two lines, room for one", true, false, 2,
       [] { add_entity(line(1), true), add_entity(line(2), false), frmMain::Undo_Last_Change(); }, 1, true},
      {"redo of two lines, room for both", true, false, 2,
       [] { add_entity(line(1), true), add_entity(line(2), false), frmMain::Undo_Last_Change(); }, 0, false},
      {"redo of a changed line, a full drawing", true, false, 1,
       [] { add_entity(line(1), true), modify_entity(model::tables().segcount, line(5), true); frmMain::Undo_Last_Change(); },
       0, false},
      {"redo of a break, a full drawing", true, false, 2,
       [&] {
         add_entity(line(1), true);
         modify_entity(model::tables().segcount, half, true), add_entity(other_half, false);
         frmMain::Undo_Last_Change();
       },
       1, true},
      {"undo of a deleted line, a full drawing", false, false, 1,
       [] { add_entity(line(1), true), delete_entity(model::tables().segcount, true); }, 1, true},
      {"undo of a changed line, a full drawing", false, false, 1,
       [] { add_entity(line(1), true), modify_entity(model::tables().segcount, line(5), true); }, 0, false},
      {"redo of a path of three, room for two", true, true, 3,
       [] {
         const int end = model::tables().pathcount + 1;
         insert_path(end, cut(1, -1), true), insert_path(end + 1, cut(2, -1), false);
         insert_path(end + 2, cut(3, -1), false);
         frmMain::Undo_Last_Change();
       },
       1, true},
      {"undo of two deleted path elements, room for one", false, true, 2,
       [] {
         const int end = model::tables().pathcount + 1;
         insert_path(end, cut(1, -1), true), insert_path(end + 1, cut(2, -1), false);
         delete_path(end + 1, true), delete_path(end, false);
       },
       1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    if (c.paths)
      testing_support::fill_one_group(model::kMaxRows - c.rows);
    else
      table_rows::fill_segs(model::kMaxRows - c.rows);
    c.history();
    for (int k = 0; k < c.unrecorded; ++k) {
      if (c.paths)
        geom_test::path(81, 0, 0, 0, 0, 0, 0, 9902);
      else
        geom_test::line(-1, -1, -2, -2);
    }
    auto& shell = support::shell();
    const bool undo_tool = shell.tool_enabled("miUndo"), redo_tool = shell.tool_enabled("miRedo");
    const auto before = testing_support::TableState::now();
    const int32_t done = Utilities::UndoCount();

    c.redo ? frmMain::Redo_Last_Change() : frmMain::Undo_Last_Change();
    if (c.refused) {
      testing_support::expect_refused(before, c.paths);
      EXPECT_EQ(shell.tool_enabled("miUndo"), undo_tool);
      EXPECT_EQ(shell.tool_enabled("miRedo"), redo_tool);
      continue;
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(model::tables().segcount, model::kMaxRows);
    EXPECT_NE(Utilities::UndoCount(), done);
  }
}
