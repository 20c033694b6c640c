// Duplicate entities: which pairs count and which of a pair goes.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "model/duplicates.h"
#include "model/geom_rows.h"
#include "model/tables.h"

namespace {

using geom_test::line;
using geom_test::seg;

TEST(Duplicates, TheLaterOfEachPairGoesSilently) {
  line(0, 0, 1, 0);                      // 1
  line(0, 0, 1, 0, 30008);               // 2: the same line, selected
  line(1, 0, 0, 0);                      // 3: the same line, ends exchanged
  seg(2, 1, 0, 0, 1, 0, 0);              // 4: a quarter arc
  seg(3, 0, 1, 1, 0, 0, 0);              // 5: the other three quarters of its circle
  seg(6, 0, 0, 2, 2);                    // 6: a rectangle
  seg(6, 2, 2, 0, 0);                    // 7: the same corners exchanged
  for (int k = 0; k < 3; ++k) seg(5, 3, 0, 3, 0, 4, 0);  // 8..10: three equal circles
  Utilities::FindDuplicateEntities(-1);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 6);
  EXPECT_EQ(t.sgtype[1], 1);
  EXPECT_EQ(t.sgattr[1], 8);
  EXPECT_EQ(t.sgtype[2], 2);
  EXPECT_EQ(t.sgtype[3], 3);
  EXPECT_EQ(t.sgtype[4], 6);
  EXPECT_EQ(t.sgtype[5], 6);
  EXPECT_EQ(t.sgtype[6], 5);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(Duplicates, AskedOnceAndOnlyYesRemoves) {
  line(0, 0, 1, 0);
  line(0, 0, 1, 0);
  line(5, 5, 6, 6);
  line(5, 5, 6, 6);
  testing_support::ui().answers.push_back(support::MsgResult::No);
  Utilities::FindDuplicateEntities(0);
  EXPECT_EQ(model::tables().segcount, 4);
  testing_support::ui().answers.push_back(support::MsgResult::Yes);
  Utilities::FindDuplicateEntities(0);
  EXPECT_EQ(model::tables().segcount, 2);
  ASSERT_EQ(testing_support::ui().boxes.size(), 2u);
  const auto& box = testing_support::ui().boxes[1];
  EXPECT_EQ(box.title, "Duplicate Entities");
  EXPECT_EQ(box.buttons, support::MsgButtons::YesNo);
  EXPECT_EQ(box.icon, support::MsgIcon::Question);
  Utilities::FindDuplicateEntities(0);  // none left: no question
  EXPECT_EQ(testing_support::ui().boxes.size(), 2u);
}

}  // namespace
