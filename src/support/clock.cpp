/*
 * Gives the date, the time of day and the run time from the system clocks, unless a fixed value is
 * set. The three fixed values sit in one module-wide state but act independently: after
 * set_fixed_now() stops now(), Timer() and run_time_seconds() still run.
 */
#include "support/clock.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "support/module_data.h"

namespace support {
namespace {
struct ClockState {
  std::optional<DateTime> fixed;
  std::optional<float> fixed_timer;
  std::optional<double> run_time;
};
ClockState& clock_state() {
  static ClockState* p = module_instance<ClockState>();
  return *p;
}
}  // namespace

DateTime now() {
  if (clock_state().fixed) return *clock_state().fixed;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void set_fixed_now(const DateTime& t) { clock_state().fixed = t; }
void clear_fixed_now() { clock_state().fixed.reset(); }

float Timer() {
  if (clock_state().fixed_timer) return *clock_state().fixed_timer;
  // The whole seconds and the fraction come from one reading, so they cannot disagree when a
  // second turns over: 13:30:15.25 gives 46800 + 1800 + 15 + 0.25 = 48615.25.
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const std::time_t t = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  std::tm local{};
  localtime_r(&t, &local);
  const double fraction = std::chrono::duration<double>(since_epoch).count() - double(t);
  return static_cast<float>(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction);
}

void set_fixed_timer(float seconds) { clock_state().fixed_timer = seconds; }

double run_time_seconds() {
  if (clock_state().run_time) return *clock_state().run_time;
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void set_run_time(double seconds) { clock_state().run_time = seconds; }

}  // namespace support
