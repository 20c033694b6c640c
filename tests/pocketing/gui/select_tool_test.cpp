// The Select tool shows whether clicks select: pressed while an outline is
// picked, released once Verify/Accept Pocket has ended the selection
// (Verify/Accept Island leaves the selection going, and the tool pressed).
#include "pocket_window.h"

namespace {

using namespace pocket_window;

TEST_F(PocketWindow, SelectToolIsReleasedWhenThePocketIsAccepted) {
  start_on_sample_plate();
  QAction* select = window_->abMain().tool("miSelect");
  select_outline_at(2, 1.02f);  // the plate's pocket
  ASSERT_TRUE(select->isChecked()) << "picking the outline";
  choose("miCAM", "miVerify/AcceptPocket");
  EXPECT_FALSE(select->isChecked());
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paNone);
  EXPECT_EQ(editing::AppState().DrawMode(), editing::dmNone);

  select_outline_at(2, 1.02f);
  choose("miCAM", "miVerify/AcceptIsland");
  EXPECT_TRUE(select->isChecked()) << "the island leaves the selection going";
}

}  // namespace
