/*
 * Collects the reset functions in a list built on first use and runs them in the order of
 * registration.
 */
#include "support/module_data.h"

#include <vector>

namespace support {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void register_module_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_all_module_data() {
  for (auto& r : resets()) r();
}

}  // namespace support
