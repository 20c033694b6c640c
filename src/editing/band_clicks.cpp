#include "editing/band_clicks.h"

#include "editing/state.h"
#include "support/clock.h"

namespace frmMain {
namespace {

constexpr float kPressBlock = 0.2f;
constexpr float kReleaseBlock = 0.3f;

bool dropped(float block_seconds) {
  auto& m = editing::main_fields();
  // A time of day before the one kept: midnight has passed since, which is
  // long enough.
  const float since = support::Timer() - m.ClickBlockTime;
  if ((since >= 0 && since < block_seconds) || m.IgnoreNextClick != 0) {
    m.IgnoreNextClick = 0;
    return true;
  }
  return false;
}

}  // namespace

void band_opened() {
  auto& m = editing::main_fields();
  m.IgnoreNextClick = -1;
  m.ClickBlockTime = support::Timer();
}

void band_closed() {
  auto& m = editing::main_fields();
  m.IgnoreNextClick = 0;
  m.ClickBlockTime = support::Timer();
}

bool drop_press_after_band() { return dropped(kPressBlock); }

bool drop_release_after_band() {
  if (!dropped(kReleaseBlock)) return false;
  editing::main_fields().ClickBlockTime = 0;
  return true;
}

}  // namespace frmMain
