/*
 * Keeps two QTimers in step with the enabled flags in main_fields, through a hook called when
 * those change.
 */
#include "display/gui/redraw_timers.h"

#include "display/redraw.h"
#include "display/state.h"

namespace display {

RedrawTimers::RedrawTimers(QObject* parent) : QObject(parent) {
  tmrTaskQueue.setInterval(50);
  tmrEventEnable.setInterval(125);
  connect(&tmrTaskQueue, &QTimer::timeout, this, [] { frmMain::tmrTaskQueue_Timer(); });
  connect(&tmrEventEnable, &QTimer::timeout, this, [] { frmMain::tmrEventEnable_Timer(); });
  main_fields().timers_changed = [this] { sync(); };
  sync();
}

// The hook captures this object, so it must not outlive it.
RedrawTimers::~RedrawTimers() { main_fields().timers_changed = nullptr; }

void RedrawTimers::sync() {
  const auto& f = main_fields();
  auto apply = [](QTimer& t, bool on) {
    // A running timer is left alone, because starting it again would restart its interval.
    if (on && !t.isActive())
      t.start();
    else if (!on && t.isActive())
      t.stop();
  };
  apply(tmrTaskQueue, f.tmrTaskQueue_Enabled);
  apply(tmrEventEnable, f.tmrEventEnable_Enabled);
}

}  // namespace display
