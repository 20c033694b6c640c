#pragma once
// The main window's two redraw timers: tmrTaskQueue (50 ms) runs one stage
// of the staged redraw per tick, tmrEventEnable (125 ms) lets mouse input
// reach the picture again after a redraw.  The core switches them through
// display::set_task_queue_timer / set_event_enable_timer; this object starts
// and stops the real timers to match.
#include <QObject>
#include <QTimer>

namespace display {

class RedrawTimers : public QObject {
  Q_OBJECT

 public:
  explicit RedrawTimers(QObject* parent = nullptr);
  ~RedrawTimers() override;

  QTimer tmrTaskQueue;
  QTimer tmrEventEnable;

 private:
  void sync();
};

}  // namespace display
