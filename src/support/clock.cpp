#include "support/clock.h"

#include <ctime>
#include <optional>

#include "support/module_data.h"

namespace support {
namespace {
struct ClockState {
  std::optional<DateTime> fixed;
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

}  // namespace support
