#pragma once
// A blink clock the test steps by hand: a blink's later draws wait until the
// test lets them happen, one at a time, so a test sees every draw of a
// blink however slowly it runs.
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "display/blink.h"

namespace display_test {

class ManualBlinkClock : public display::BlinkClock {
 public:
  // Takes the place of the clock in use (a window's timers) while it lives.
  ManualBlinkClock() : previous_(display::set_blink_clock(this)) {}
  ~ManualBlinkClock() override { display::set_blink_clock(previous_); }
  ManualBlinkClock(const ManualBlinkClock&) = delete;
  ManualBlinkClock& operator=(const ManualBlinkClock&) = delete;

  std::vector<int> pauses;  // every pause asked for, in milliseconds
  std::deque<std::function<void()>> due;

  void after(int ms, std::function<void()> step) override {
    pauses.push_back(ms);
    due.push_back(std::move(step));
  }
  // Runs the next waiting draw; false when none waits.
  bool tick() {
    if (due.empty()) return false;
    auto step = std::move(due.front());
    due.pop_front();
    step();
    return true;
  }

 private:
  display::BlinkClock* previous_;
};

}  // namespace display_test
