// A click that opens or closes a band does not reach the drawing.  Times
// are the time of day in seconds (support::Timer).
#include "editing/band_clicks.h"

#include <gtest/gtest.h>

#include "editing/state.h"
#include "support/clock.h"

namespace {

TEST(BandClicks, PressesAndReleasesAfterABandOpenedOrClosed) {
  support::set_fixed_timer(1000.0);
  frmMain::band_opened();
  // Within the blocking times, and the first click after an opening however late.
  support::set_fixed_timer(1000.1);
  EXPECT_TRUE(frmMain::drop_press_after_band());
  EXPECT_TRUE(frmMain::drop_release_after_band()) << "0.1 s after: within 0.3 s";
  EXPECT_EQ(editing::main_fields().ClickBlockTime, 0) << "a dropped release ends the blocking time";
  EXPECT_FALSE(frmMain::drop_press_after_band());
  EXPECT_FALSE(frmMain::drop_release_after_band());

  frmMain::band_opened();
  support::set_fixed_timer(1100.0);
  EXPECT_TRUE(frmMain::drop_press_after_band()) << "first press after an opening";
  EXPECT_FALSE(frmMain::drop_release_after_band()) << "the flag went with the press";

  // A closing clears the flag; only the times count.
  frmMain::band_opened();
  frmMain::band_closed();
  EXPECT_EQ(editing::main_fields().IgnoreNextClick, 0);
  support::set_fixed_timer(1100.25);
  EXPECT_FALSE(frmMain::drop_press_after_band()) << "0.25 s: past 0.2 s for a press";
  EXPECT_TRUE(frmMain::drop_release_after_band()) << "0.25 s: within 0.3 s for a release";
  frmMain::band_closed();
  support::set_fixed_timer(1100.6);
  EXPECT_FALSE(frmMain::drop_release_after_band());

  // Midnight between the closing and the click: long enough ago.
  support::set_fixed_timer(86399.9f);
  frmMain::band_closed();
  support::set_fixed_timer(0.05f);
  EXPECT_FALSE(frmMain::drop_press_after_band());
  EXPECT_FALSE(frmMain::drop_release_after_band());
}

}  // namespace
