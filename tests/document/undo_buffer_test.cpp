#include <gtest/gtest.h>

#include "common/test_support.h"
#include "document/undo.h"
#include "model/tables.h"
#include "support/shell_hooks.h"

using namespace Utilities;

namespace {
clsSegment entity_record(float x, const char* ad = "A", bool start = true) {
  clsSegment r;
  r.SetSegment(x, 0, x + 1, 0, 0, 0, 1, 8, ad, start);
  return r;
}
}  // namespace

TEST(UndoRecord, ClearedAndFilledStates) {
  clsSegment r;
  EXPECT_EQ(r.AddOrDelete, "");
  EXPECT_FALSE(r.StartOfSegment);
  r.WhereDeletedFrom = 7;
  r.SetPathSegment(1, 2, 3, 4, 5, 6, 2, 30105, -0.5f, 12, "D", true);
  EXPECT_EQ(r.TypeOfSegment, 1);
  EXPECT_EQ(r.WhereDeletedFrom, 7);  // kept by the path form
  EXPECT_FLOAT_EQ(r.ZDepth, -0.5f);
  r.SetSegment(1, 2, 3, 4, 5, 6, 1, 8, "A");
  EXPECT_EQ(r.TypeOfSegment, 0);
  EXPECT_EQ(r.WhereDeletedFrom, 0);
  EXPECT_EQ(r.ZDepth, 0);
  EXPECT_EQ(r.FeedRate, 0);
  r.ClearSeqment();
  EXPECT_EQ(r, clsSegment());
}

TEST(UndoBuffer, GrowsBy50AndKeepsRecords) {
  auto& h = undo_history();
  ASSERT_EQ(h.UndoBuffer.size(), 101u);
  for (int i = 0; i < 100; ++i) PushUndo(entity_record(static_cast<float>(i)));
  EXPECT_EQ(h.UndoBuffer.size(), 101u);
  PushUndo(entity_record(100));
  EXPECT_EQ(h.UndoBuffer.size(), 151u);
  EXPECT_EQ(UndoCount(), 101);
  EXPECT_EQ(UndoTopCount(), 101);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(h.UndoBuffer[i].x0, static_cast<float>(i));
}

TEST(UndoBuffer, CountersPassThe16BitLimit) {
  for (int i = 0; i < 40000; ++i) PushUndo(entity_record(static_cast<float>(i), "A", i % 2 == 0));
  EXPECT_EQ(UndoCount(), 40000);
  EXPECT_EQ(PopUndo().x0, 39999.0f);
  EXPECT_EQ(UndoCount(), 39999);
  EXPECT_EQ(UndoTopCount(), 40000);
}

TEST(UndoBuffer, PopUndoAndPopRedoMoveOnlyUndoPos) {
  PushUndo(entity_record(1));
  PushUndo(entity_record(2, "D", false));
  clsSegment r = PopUndo();
  EXPECT_EQ(r.x0, 2.0f);
  EXPECT_EQ(r.AddOrDelete, "D");
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(UndoTopCount(), 2);
  // The popped record is a copy: a later push reusing the slot leaves it alone.
  PushUndo(entity_record(9));
  EXPECT_EQ(r.x0, 2.0f);
  // Recording after undo dropped the redo side.
  EXPECT_EQ(UndoTopCount(), 2);
  EXPECT_EQ(UndoCount(), 2);
  PopUndo();
  PopUndo();
  EXPECT_EQ(PopRedo().x0, 1.0f);
  EXPECT_EQ(PopRedo().x0, 9.0f);
  EXPECT_EQ(UndoCount(), 2);
}

TEST(UndoBuffer, EmptySidesGiveClearedRecords) {
  EXPECT_EQ(PopUndo(), clsSegment());
  EXPECT_EQ(UndoCount(), 0);
  PushUndo(entity_record(1));
  EXPECT_EQ(PopRedo(), clsSegment());
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(UndoTopCount(), 1);
}

TEST(UndoBuffer, PushWithoutNewActionKeepsLongerRedoSide) {
  PushUndo(entity_record(1));
  PushUndo(entity_record(2));
  PushUndo(entity_record(3));
  PopUndo();
  PopUndo();
  PushUndo(entity_record(5), false);
  EXPECT_EQ(UndoCount(), 2);
  EXPECT_EQ(UndoTopCount(), 3);
}

TEST(UndoBuffer, ResetReusesSlotZeroAndDisablesTools) {
  auto& shell = support::shell();
  PushUndo(entity_record(1));
  shell.set_tool_enabled("miUndo", true);
  shell.set_tool_enabled("miRedo", true);
  ResetUndo();
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(UndoTopCount(), 0);
  EXPECT_FALSE(shell.tool_enabled("miUndo"));
  EXPECT_FALSE(shell.tool_enabled("miRedo"));
  PushUndo(entity_record(4));
  EXPECT_EQ(undo_history().UndoBuffer[0].x0, 4.0f);
  EXPECT_EQ(undo_history().UndoBuffer.size(), 101u);
}

TEST(UndoBuffer, RecordSegmentAndPathRows) {
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = 2;
  t.sgattr[1] = 30008;
  t.x0[1] = 1; t.y0[1] = 2; t.x1[1] = 3; t.y1[1] = 4; t.xc[1] = 5; t.yc[1] = 6;
  t.pathcount = 2;
  t.pstype[2] = 3;
  t.psattr[2] = 30105;
  t.psx0[2] = 7; t.psy0[2] = 8; t.psx1[2] = 9; t.psy1[2] = 10; t.psxc[2] = 11; t.psyc[2] = 12;
  t.psz[2] = -0.25f;
  t.psfeed[2] = 15;
  auto& shell = support::shell();
  shell.set_tool_enabled("miUndo", false);
  shell.set_tool_enabled("miRedo", true);

  RecordSegmentUndo(0, "A", true);  // nothing for a row <= 0
  RecordPathUndo(-1, "A", true);
  EXPECT_EQ(UndoCount(), 0);

  RecordSegmentUndo(1, "D", true);
  EXPECT_FALSE(shell.tool_enabled("miUndo"));  // entity records leave the tools alone
  RecordPathUndo(2, "D", false);
  EXPECT_TRUE(shell.tool_enabled("miUndo"));
  EXPECT_FALSE(shell.tool_enabled("miRedo"));

  clsSegment want_seg;
  want_seg.SetSegment(1, 2, 3, 4, 5, 6, 2, 30008, "D", true);
  clsSegment want_path;
  want_path.WhereDeletedFrom = 2;
  want_path.SetPathSegment(7, 8, 9, 10, 11, 12, 3, 30105, -0.25f, 15, "D", false);
  EXPECT_EQ(PopUndo(), want_path);
  EXPECT_EQ(PopUndo(), want_seg);
}

TEST(UndoBuffer, UndoFieldByNameInAnyCase) {
  PushUndo(entity_record(3, "D", true));
  struct Case {
    int index;
    const char* field;
    UndoFieldValue want;
  } cases[] = {
      {0, "x0", 3.0f},          {0, "X1", 4.0f},         {0, "SegType", 1.0f},
      {0, "segattr", 8.0f},     {0, "AddOrDelete", std::string("D")},
      {0, "StartOfSegment", true}, {0, "startofsegment", true},
      {1, "StartOfSegment", false},  // never written: a cleared slot
      {0, "zdepth", {}},        {0, "typeofsegment", {}}, {0, "feedrate", {}}, {0, "wheredeletedfrom", {}},
      {101, "x0", {}},          {-1, "x0", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(UndoField(c.index, c.field), c.want) << c.index << " " << c.field;
}

TEST(UndoBuffer, DisableUndoKeepsHistory) {
  PushUndo(entity_record(1));
  undo_history().undoavailable = 1;
  support::shell().set_tool_enabled("miUndo", true);
  Tesk37_A::disable_undo();
  EXPECT_EQ(undo_history().undoavailable, 0);
  EXPECT_FALSE(support::shell().tool_enabled("miUndo"));
  EXPECT_EQ(UndoCount(), 1);
}
