#pragma once
// Display state that is neither a setting nor the view: the marker point and
// the second-click cross, and the fields of the main window the redraws share
// (staged-redraw state, the path-drawing flag, the closing flag, the print
// screenshot, the editing state kept by zoom window and pan, the two redraw
// timers).
#include <cstdint>
#include <functional>
#include <string>

namespace display {

struct Markers {
  float markerx = 0, markery = 0;            // the last clicked point
  float prevmarkerx = 0, prevmarkery = 0;    // the marker before it
  float secondclickx = 0, secondclicky = 0;  // second click of a three-point entity
  int16_t clickcount = 0;                    // > 0 while the second-click cross shows
};
Markers& markers();

// Staged redraw states.
enum TaskQueueStateCode : int32_t {
  TQ_IDLE = 0, TQ_PREPARE = 1, TQ_SEGMENTS = 2, TQ_PATHS = 3, TQ_FINISH = 4
};

struct MainWindowFields {
  int32_t TaskQueueState = TQ_IDLE;
  int16_t DrawingPathsFlag = 0;   // -1 while tool paths are drawn: no end markers
  int16_t Unloading = 0;          // -1 once closing the main window is confirmed
  std::string ScreenshotFile;     // bitmap of the last print job
  // The editing state (pending action, draw mode) kept while a zoom window
  // or pan mode is active: one pair shared by both.
  int16_t SavedPendingAction = 0;
  int16_t SavedDrawMode = 0;
  // True while the editing state's pending action is the placing of text
  // (it keeps this with each change): the zoom commands wait and the wheel
  // turns go to the text tool.
  bool PlacingText = false;
  // The main window's timers: tmrTaskQueue (50 ms, one redraw stage per tick)
  // and tmrEventEnable (125 ms, one shot: mouse input on the picture again).
  bool tmrTaskQueue_Enabled = false;
  bool tmrEventEnable_Enabled = false;
  // Told whenever a timer is switched; the window starts or stops its timers.
  std::function<void()> timers_changed;
  // Full redraws of the screen begun so far (at once or staged), so that
  // tests and benchmarks can see how often a command draws the drawing.
  int32_t screen_redraws = 0;
};
MainWindowFields& main_fields();

// Switches a timer and tells the window.
void set_task_queue_timer(bool enabled);
void set_event_enable_timer(bool enabled);

}  // namespace display
