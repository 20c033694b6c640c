#pragma once
// Process-wide module data.
//
// The tables, settings, undo buffer and editing state are single instances
// that live from start-up to exit.  Each module keeps its data in one plain
// struct reached through one accessor, and registers how to reset it; tests
// call reset_all_module_data() so that every test starts from the state the
// program has right after start-up.
#include <functional>

namespace support {

// Registers a reset function; called once by each module's accessor.
void register_module_reset(std::function<void()> reset);

// Puts every registered module back into its start-up state.
void reset_all_module_data();

// The usual shape of an accessor:
//   Foo& foo() { static Foo* p = support::module_instance<Foo>(); return *p; }
template <class T>
T* module_instance() {
  static T* instance = [] {
    auto* p = new T();
    register_module_reset([p] { *p = T(); });
    return p;
  }();
  return instance;
}

}  // namespace support
