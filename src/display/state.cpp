/*
 * Hands out the shared markers and window fields, and switches the two redraw timers: the flag is
 * stored first, so a timers_changed callback, when one is set, already reads the new value.
 */
#include "display/state.h"

#include "support/module_data.h"

namespace display {

Markers& markers() {
  static Markers* m = support::module_instance<Markers>();
  return *m;
}

MainWindowFields& main_fields() {
  static MainWindowFields* f = support::module_instance<MainWindowFields>();
  return *f;
}

void set_task_queue_timer(bool enabled) {
  auto& f = main_fields();
  f.tmrTaskQueue_Enabled = enabled;
  if (f.timers_changed) f.timers_changed();
}

void set_event_enable_timer(bool enabled) {
  auto& f = main_fields();
  f.tmrEventEnable_Enabled = enabled;
  if (f.timers_changed) f.timers_changed();
}

}  // namespace display
