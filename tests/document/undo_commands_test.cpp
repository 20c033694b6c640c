#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <tuple>

#include "common/table_state.h"
#include "common/test_support.h"
#include "document/undo_commands.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/records.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/helpers.h"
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

// The row order Undo and Redo leave, step by step, as whole tables worked by
// hand: an entity put back goes to the end of the drawing, the entity an
// "A" record names is the highest row that coincides with it within the
// aperture, a path element goes back to its recorded row, and an "A"
// path record whose row no longer holds its element takes the highest
// coinciding element instead.
TEST_F(UndoCommands, RowOrderAfterEachUndoAndRedo) {
  const Ent a = line(1), b = line(2), c = line(3), d = line(4), e = line(5), f = line(6);
  const Ent b2 = line(12);
  // b and c selected: told apart from a and b by the attribute alone, which
  // is not compared.
  Ent sb = b, sc = c;
  sb.attr = sc.attr = 30008;
  auto moved = [](Ent m) {  // by (10, 5), the centre too
    m.x0 += 10, m.x1 += 10, m.xc += 10, m.y0 += 5, m.y1 += 5, m.yc += 5;
    return m;
  };
  // Two lines whose starts lie within the aperture (0.0001) of each other.
  const Ent p{1, 8, 1, 0, 2, 0, 0, 0}, p2{1, 8, 1.00005f, 0, 2, 0, 0, 0}, x = line(5);
  const Path p1 = cut(1, -0.1f, 101), pp2 = cut(2, -0.1f, 30102), p3 = cut(3, -0.1f, 203),
             p4 = cut(4, -0.1f, 30204), p5 = cut(5, -0.1f, 105);
  Path p3f = p3;
  p3f.feed = 25;
  const Path pa = cut(1, -0.2f, 101), pb = cut(2, -0.2f, 101), px = cut(7, -0.2f, 101), py = cut(8, -0.2f, 101);

  auto start_with = [](const std::vector<Ent>& ents, const std::vector<Path>& ps) {
    for (const Ent& en : ents) add_entity(en, true);
    for (const Path& pt : ps) insert_path(model::tables().pathcount + 1, pt, true);
    Utilities::ResetUndo();
  };
  const std::function<void()> U = frmMain::Undo_Last_Change, R = frmMain::Redo_Last_Change;
  struct Step {
    const char* what;
    std::function<void()> run;
    std::vector<Ent> ents;
    std::vector<Path> paths;
    int32_t undo_count, undo_top;
  };
  struct Case {
    const char* what;
    std::function<void()> history;  // from an empty document
    std::vector<Step> steps;        // the first one shows the history's result
  };
  const std::function<void()> none = [] {};
  const Case cases[] = {
      {"every entity moved, undone and redone twice",
       [&] {
         start_with({a, b, c, d}, {});
         for (int k = 1; k <= 4; ++k) modify_entity(k, moved(entities()[k - 1]), k == 1);
       },
       {{"moved", none, {moved(a), moved(b), moved(c), moved(d)}, {}, 8, 8},
        // Each undone row comes off its place and the old one goes to the
        // end, newest first: the drawing comes back in reverse.
        {"undo", U, {d, c, b, a}, {}, 0, 8},
        {"redo", R, {moved(a), moved(b), moved(c), moved(d)}, {}, 8, 8},
        {"undo again", U, {d, c, b, a}, {}, 0, 8},
        {"redo again", R, {moved(a), moved(b), moved(c), moved(d)}, {}, 8, 8}}},
      {"every entity moved onto the place of the next",
       [&] {
         start_with({a, sb}, {});
         modify_entity(1, b, true);  // a onto b's place
         modify_entity(2, sc, false);
       },
       {{"moved", none, {b, sc}, {}, 4, 4},
        // The record of the moved a takes the highest row coinciding with
        // it: b, put back just before by the same undo, above row 1.
        {"undo", U, {b, a}, {}, 0, 4},
        // Likewise the record of a takes the a put back just before.
        {"redo", R, {b, sc}, {}, 4, 4},
        {"undo again", U, {b, a}, {}, 0, 4}}},
      {"a changed row, then a deletion",
       [&] {
         start_with({a, b, c}, {});
         modify_entity(2, b2, true);
         delete_entity(1, true);
       },
       {{"done", none, {b2, c}, {}, 3, 3},
        {"undo the deletion", U, {b2, c, a}, {}, 2, 3},
        {"undo the change", U, {c, a, b}, {}, 0, 3},
        {"redo the change", R, {c, a, b2}, {}, 2, 3},
        {"redo the deletion", R, {c, b2}, {}, 3, 3},
        {"undo the deletion again", U, {c, b2, a}, {}, 2, 3},
        {"undo the change again", U, {c, a, b}, {}, 0, 3}}},
      {"additions and deletions in one action",
       [&] {
         start_with({a, b, c, d}, {});
         add_entity(e, true);     // a b c d e
         delete_entity(2, false);  // a c d e
         add_entity(f, false);     // a c d e f
         delete_entity(1, false);  // c d e f
       },
       {{"done", none, {c, d, e, f}, {}, 4, 4},
        // Undo: a back at the end, f off, b back at the end, e off.
        {"undo", U, {c, d, a, b}, {}, 0, 4},
        // Redo: e at the end, b off, f at the end, a off.
        {"redo", R, {c, d, e, f}, {}, 4, 4},
        {"undo again", U, {c, d, a, b}, {}, 0, 4}}},
      {"an entity within the aperture of another",
       [&] {
         start_with({p, x}, {});
         add_entity(p2, true);      // p x p2
         delete_entity(1, true);    // x p2
       },
       {{"done", none, {x, p2}, {}, 2, 2},
        {"undo the deletion", U, {x, p2, p}, {}, 1, 2},
        // The record of p2 takes the highest row coinciding with it: p.
        {"undo the addition", U, {x, p2}, {}, 0, 2},
        {"redo the addition", R, {x, p2, p2}, {}, 1, 2},
        // The record of p takes the highest coinciding row: the second p2.
        {"redo the deletion", R, {x, p2}, {}, 2, 2}}},
      {"actions joined into one",
       [&] {
         start_with({a}, {});
         add_entity(b, true);      // record 0
         delete_entity(1, true);   // record 1
         add_entity(c, true);      // record 2
         Utilities::JoinUndoActions(1);
       },
       {{"done", none, {b, c}, {}, 3, 3},
        {"undo the joined action", U, {b, a}, {}, 1, 3},
        {"undo the first", U, {a}, {}, 0, 3},
        {"redo the first", R, {a, b}, {}, 1, 3},
        {"redo the joined action", R, {b, c}, {}, 3, 3}}},
      {"a new action drops what could be redone",
       [&] {
         add_entity(a, true);
         add_entity(b, true);
       },
       {{"done", none, {a, b}, {}, 2, 2},
        {"undo", U, {a}, {}, 1, 2},
        {"a new action", [&] { add_entity(c, true); }, {a, c}, {}, 2, 2},
        {"nothing to redo", R, {a, c}, {}, 2, 2},
        {"undo the new action", U, {a}, {}, 1, 2},
        {"undo the first", U, {}, {}, 0, 2},
        {"redo the first", R, {a}, {}, 1, 2},
        {"redo the new action", R, {a, c}, {}, 2, 2}}},
      {"path rows deleted from the highest down, then a feed edit",
       [&] {
         start_with({}, {p1, pp2, p3, p4, p5});
         model::tables().psvisible[4] = 0;  // hidden; a row put back is shown
         delete_path(4, true);
         delete_path(2, false);          // p1 p3 p5
         modify_path_feed(2, 25, true);  // p1 p3f p5
         model::tables().newpathgroup = 9;  // a row put back keeps its recorded attribute
       },
       {{"done", none, {}, {p1, p3f, p5}, 4, 4},
        {"undo the feed edit", U, {}, {p1, p3, p5}, 2, 4},
        {"undo the deletion", U, {}, {p1, pp2, p3, p4, p5}, 0, 4},
        {"redo the deletion", R, {}, {p1, p3, p5}, 2, 4},
        {"redo the feed edit", R, {}, {p1, p3f, p5}, 4, 4}}},
      {"a path record whose row went stale",
       [&] {
         start_with({}, {pa, pb});
         insert_path(3, px, true);  // pa pb px
         // As a placement that inserts a link before what it placed: the
         // record of px is taken back and pushed again after the link's.
         clsSegment rec = Utilities::PopUndo();
         insert_path(2, py, true);  // pa py pb px
         rec.StartOfSegment = false;
         Utilities::PushUndo(rec);
       },
       {{"done", none, {}, {pa, py, pb, px}, 2, 2},
        // Row 3 holds pb, so px is found by its outline: row 4.
        {"undo", U, {}, {pa, pb}, 0, 2},
        // Redo puts each element back at its recorded row.
        {"redo", R, {}, {pa, py, px, pb}, 2, 2},
        {"undo again", U, {}, {pa, pb}, 0, 2}}},
      {"a path record whose row holds the same element at another depth",
       [&] {
         start_with({}, {pa});
         insert_path(1, p1, true);  // p1 pa: the first pass above the second
         delete_path(1, true);      // pa
       },
       {{"done", none, {}, {pa}, 2, 2},
        {"undo the deletion", U, {}, {p1, pa}, 1, 2},
        // The path segment editor, which records nothing, gives row 1 the
        // second pass's depth and row 2 the first's.
        {"the depths exchanged",
         [] {
           model::tables().psz[1] = -0.2f;
           model::tables().psz[2] = -0.1f;
         },
         {}, {pa, p1}, 1, 2},
        // Row 1 holds p1's element at pa's depth: not p1, which is found by
        // its outline, the highest row that coincides: row 2.
        {"redo the deletion", R, {}, {pa}, 2, 2}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    support::reset_all_module_data();
    k.history();
    for (const Step& s : k.steps) {
      SCOPED_TRACE(s.what);
      s.run();
      EXPECT_EQ(entities(), s.ents);
      EXPECT_EQ(paths(), s.paths);
      EXPECT_EQ(Utilities::UndoCount(), s.undo_count);
      EXPECT_EQ(Utilities::UndoTopCount(), s.undo_top);
    }
  }
}

// A hundred entities each moved, from the top row down, as one action.
// Undo takes each moved row out, the lowest first, and puts its old state
// at the end: the drawing comes back in its order.  The searches from the
// top row down soon pass more rows than the drawing holds, and the rest of
// the step finds its rows through an index of the table, which must hold
// the top row too: the last record undone names it.  Redo then takes the
// old rows out from the top down and puts the moved ones at the end: the
// moved drawing in reverse.
TEST_F(UndoCommands, AHundredChangesFromTheTopRowDownAreUndoneAndRedone) {
  std::vector<Ent> start, moved;
  for (int k = 1; k <= 100; ++k) {
    add_entity(line(static_cast<float>(k)), true);
    start.push_back(line(static_cast<float>(k)));
    Ent m = line(static_cast<float>(k));
    m.y0 = m.y1 = 5;
    moved.push_back(m);
  }
  Utilities::ResetUndo();
  for (int k = 100; k >= 1; --k) modify_entity(k, moved[static_cast<size_t>(k - 1)], k == 100);
  ASSERT_EQ(entities(), moved);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(entities(), start);
  EXPECT_EQ(Utilities::UndoCount(), 0);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(entities(), std::vector<Ent>(moved.rbegin(), moved.rend()));
  EXPECT_EQ(Utilities::UndoCount(), 200);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(entities(), start);
}

namespace {

// Undo and Redo worked record by record on plain lists, one row found and
// moved at a time: the meaning of the replay, against which the commands
// are checked row for row.
struct ListReplay {
  std::vector<Ent> ents;
  std::vector<Path> paths;
  float ap = 0;
  bool changed = false;       // a row taken out or a path element put back: the saved flag goes
  bool path_put_back = false;  // lastpathgroup becomes newpathgroup, as an insert leaves it

  static bool near(float a, float b, float ap) { return std::fabs(a - b) <= ap; }
  bool ent_matches(const Ent& e, const clsSegment& r) const {
    if (static_cast<float>(e.type) != r.SegType) return false;
    if (!near(e.x0, r.x0, ap) || !near(e.y0, r.y0, ap) || !near(e.x1, r.x1, ap) || !near(e.y1, r.y1, ap))
      return false;
    if (e.type == 1 || e.type == 6) return true;
    return Tesk37_X::RoundTo(e.xc, 4) == Tesk37_X::RoundTo(r.CenterX, 4) &&
           Tesk37_X::RoundTo(e.yc, 4) == Tesk37_X::RoundTo(r.CenterY, 4);
  }
  void remove(const clsSegment& r) {
    if (r.TypeOfSegment != 1) {
      for (size_t i = ents.size(); i-- > 0;)
        if (ent_matches(ents[i], r)) {
          ents.erase(ents.begin() + static_cast<long>(i));
          changed = true;
          return;
        }
      return;
    }
    const int row = r.WhereDeletedFrom;
    if (row >= 1 && row <= static_cast<int>(paths.size())) {
      const Path& p = paths[static_cast<size_t>(row - 1)];
      if (static_cast<float>(p.type) == r.SegType && p.x0 == r.x0 && p.y0 == r.y0 && p.x1 == r.x1 && p.y1 == r.y1 &&
          p.xc == r.CenterX && p.yc == r.CenterY && p.z == r.ZDepth && p.feed == r.FeedRate &&
          static_cast<float>(p.attr) == r.SegAttr) {
        paths.erase(paths.begin() + row - 1);
        changed = true;
        return;
      }
    }
    for (size_t i = paths.size(); i-- > 0;) {
      const Path& p = paths[i];
      if (static_cast<float>(p.type) == r.SegType && near(p.x0, r.x0, ap) && near(p.y0, r.y0, ap) &&
          near(p.x1, r.x1, ap) && near(p.y1, r.y1, ap) && near(p.xc, r.CenterX, ap) && near(p.yc, r.CenterY, ap)) {
        paths.erase(paths.begin() + static_cast<long>(i));
        changed = true;
        return;
      }
    }
  }
  void restore(const clsSegment& r) {
    if (r.TypeOfSegment != 1) {
      ents.push_back({static_cast<int32_t>(r.SegType), static_cast<int16_t>(r.SegAttr), r.x0, r.y0, r.x1, r.y1,
                      r.CenterX, r.CenterY});
      return;
    }
    int at = r.WhereDeletedFrom;
    if (at < 1 || at > static_cast<int>(paths.size()) + 1) at = static_cast<int>(paths.size()) + 1;
    changed = path_put_back = true;
    paths.insert(paths.begin() + at - 1, Path{static_cast<int16_t>(r.SegType), static_cast<int32_t>(r.SegAttr), r.x0,
                                              r.y0, r.x1, r.y1, r.CenterX, r.CenterY, r.ZDepth, r.FeedRate, -1});
  }
  void undo(int32_t& pos, const std::vector<clsSegment>& buf) {
    while (pos >= 1) {
      const clsSegment& r = buf[static_cast<size_t>(--pos)];
      if (r.AddOrDelete == "A") remove(r);
      else if (r.AddOrDelete == "D") restore(r);
      if (r.StartOfSegment) break;
    }
  }
  void redo(int32_t& pos, int32_t top, const std::vector<clsSegment>& buf) {
    while (top > pos) {
      const clsSegment& r = buf[static_cast<size_t>(pos++)];
      if (r.AddOrDelete == "D") remove(r);
      else if (r.AddOrDelete == "A") restore(r);
      if (static_cast<size_t>(pos) < buf.size() && buf[static_cast<size_t>(pos)].StartOfSegment) break;
    }
  }
};

}  // namespace

// Random histories on points that lie within, on and just past the
// aperture of one another, with whole-drawing moves, joined actions,
// records pushed back out of order and new actions between undos: after
// every Undo and Redo both tables are row for row what the record-by-record
// replay gives, and so are the saved flag and the last path group.
TEST_F(UndoCommands, ReplayMatchesTheRecordByRecordReplayRowForRow) {
  struct Run {
    unsigned seed;
    float aperture;
    int rows;     // entities and path elements made before the history
    int actions;
    float offset = 0;  // added to every coordinate
    int places = 6;    // distinct places a coordinate takes
    float pitch = 0;   // when not 0, half the whole-drawing moves go this far
  };
  std::vector<Run> runs;
  for (unsigned seed = 1; seed <= 60; ++seed) runs.push_back({seed, seed % 3 == 0 ? 0.01f : 0.0001f, 12, 40});
  runs.push_back({101, 0.0001f, 2500, 12});
  runs.push_back({102, 0.0f, 2500, 12});
  runs.push_back({103, 0.05f, 1500, 12});
  // An aperture far finer than the coordinates can tell apart.
  runs.push_back({104, 1e-20f, 300, 12, 1e6f});
  runs.push_back({105, 0.0001f, 300, 12, -3e12f});
  // Moves by the distance between places, so entities land on one another:
  // a row the undo puts back may coincide with the highest row of the
  // table, and is above it.
  for (unsigned seed = 106; seed <= 125; ++seed) runs.push_back({seed, 0.0001f, 40, 30, 0, 2, 0.0016f});
  for (const Run& run : runs) {
    SCOPED_TRACE(testing::Message() << "seed " << run.seed);
    support::reset_all_module_data();
    model::set_aperture(run.aperture);
    std::mt19937 rng(run.seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng); };
    const float ap = run.aperture > 0 ? run.aperture : 0.0001f;
    const float jitters[] = {0, 0.4f, -0.4f, 0.9f, -0.9f, 1.0f, -1.0f, 1.1f, -1.1f, 2.5f};
    // Few distinct places, each taken with a jitter measured in apertures.
    auto coord = [&] {
      return run.offset + static_cast<float>(pick(run.places)) * 0.0016f + jitters[pick(10) - 1] * ap;
    };
    auto random_ent = [&] {
      const int32_t types[] = {1, 2, 3, 5, 6};
      const int16_t attrs[] = {8, 30008};
      return Ent{types[pick(5) - 1], attrs[pick(2) - 1], coord(), coord(), coord(), coord(), coord(), coord()};
    };
    auto random_path = [&] {
      return Path{static_cast<int16_t>(pick(3)), pick(5) * 100 + pick(3), coord(), coord(), coord(), coord(),
                  coord(), coord(), -0.1f * static_cast<float>(pick(2)), 10, -1};
    };
    for (int i = 0; i < run.rows; ++i) add_entity(random_ent(), true);
    for (int i = 0; i < run.rows; ++i) insert_path(pick(model::tables().pathcount + 1), random_path(), true);
    Utilities::ResetUndo();

    for (int step = 0; step < run.actions * 2; ++step) {
      const auto& t = model::tables();
      const int what = pick(12);
      if (what <= 4) {  // Undo or Redo, checked against the lists
        ListReplay ref{entities(), paths(), run.aperture};
        auto& h = Utilities::undo_history();
        auto& tables = model::tables();
        tables.drawingsaved = -1;
        tables.lastpathgroup = 77;
        tables.newpathgroup = static_cast<int16_t>(pick(9));
        int32_t pos = h.UndoPos;
        if (what <= 2) {
          ref.undo(pos, h.UndoBuffer);
          frmMain::Undo_Last_Change();
        } else {
          ref.redo(pos, h.UndoTop, h.UndoBuffer);
          frmMain::Redo_Last_Change();
        }
        ASSERT_EQ(entities(), ref.ents) << "step " << step;
        ASSERT_EQ(paths(), ref.paths) << "step " << step;
        ASSERT_EQ(Utilities::UndoCount(), pos) << "step " << step;
        ASSERT_EQ(tables.drawingsaved, ref.changed ? 0 : -1) << "step " << step;
        ASSERT_EQ(tables.lastpathgroup, ref.path_put_back ? tables.newpathgroup : 77) << "step " << step;
        continue;
      }
      const int32_t from = Utilities::UndoCount();
      switch (what) {
        case 5:  // every entity moved, within or beyond the aperture
        case 6: {
          const float d = run.pitch != 0 && pick(2) == 1 ? run.pitch : jitters[pick(10) - 1] * ap;
          for (int k = 1; k <= t.segcount; ++k) {
            Ent m = entities()[static_cast<size_t>(k - 1)];
            m.x0 += d, m.x1 += d, m.xc += d;
            modify_entity(k, m, k == 1);
          }
          for (int k = 1; k <= t.pathcount; ++k) modify_path_feed(k, static_cast<float>(pick(30)), k == 1);
          break;
        }
        case 7:  // scattered deletion from the highest row down
          for (int k = t.segcount; k >= 1; --k)
            if (pick(3) == 1) delete_entity(k, Utilities::UndoCount() == from);
          for (int k = t.pathcount; k >= 1; --k)
            if (pick(3) == 1) delete_path(k, Utilities::UndoCount() == from);
          break;
        case 8:  // a few changes of every kind
          for (int c = pick(4); c > 0; --c) {
            const bool start = Utilities::UndoCount() == from;
            switch (pick(6)) {
              case 1: add_entity(random_ent(), start); break;
              case 2: if (t.segcount > 0) delete_entity(pick(t.segcount), start); break;
              case 3: if (t.segcount > 0) modify_entity(pick(t.segcount), random_ent(), start); break;
              case 4: insert_path(pick(t.pathcount + 1), random_path(), start); break;
              case 5: if (t.pathcount > 0) delete_path(pick(t.pathcount), start); break;
              case 6: if (t.pathcount > 0) modify_path_feed(pick(t.pathcount), 7, start); break;
            }
          }
          break;
        case 9:  // a link inserted before what was just placed
          insert_path(pick(t.pathcount + 1), random_path(), true);
          {
            clsSegment rec = Utilities::PopUndo();
            insert_path(pick(t.pathcount + 1), random_path(), true);
            rec.StartOfSegment = false;
            Utilities::PushUndo(rec);
          }
          break;
        case 10:  // the last actions joined into one
          if (Utilities::UndoCount() > 0) Utilities::JoinUndoActions(pick(Utilities::UndoCount()) - 1);
          break;
        default:  // copies of existing entities, so the same place is taken twice
          for (int c = pick(3); c > 0 && t.segcount > 0; --c)
            add_entity(entities()[static_cast<size_t>(pick(t.segcount) - 1)], Utilities::UndoCount() == from);
          break;
      }
    }
  }
}
