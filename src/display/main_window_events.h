#pragma once
// The main window's mouse events for text placement.
//
// While text is placed (pending action 30) the main window does not act on
// the drawing's mouse itself: its mouse handlers raise MouseMove and MouseUp,
// and the text tool, the one listener, handles them.  (The wheel reaches the
// text tool through the wheel relay beside this, display/view_commands.h.)
// The interface lies below both: the mouse handlers (editing) raise the
// events through it and the text tool (engraving) listens, so neither
// folder includes the other for it.
#include <cstdint>

namespace frmMain {

class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;
  virtual void MouseMove(int16_t Button, int16_t Shift, float X, float Y) = 0;
  virtual void MouseUp(int16_t Button, int16_t Shift, float X, float Y) = 0;
};

// Installs the listener (nullptr: none).  The caller keeps ownership.
void set_event_listener(MainWindowEvents* listener);
MainWindowEvents* event_listener();

// Raise the events (nothing happens without a listener).
void RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y);
void RaiseMouseUp(int16_t Button, int16_t Shift, float X, float Y);

}  // namespace frmMain
