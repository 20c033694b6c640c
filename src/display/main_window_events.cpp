/*
 * Forwards the main window's mouse events to a single registered listener, held as a plain pointer
 * that must be reset before the listener is destroyed.
 */
#include "display/main_window_events.h"

namespace frmMain {
namespace {
MainWindowEvents* listener = nullptr;
}  // namespace

void set_event_listener(MainWindowEvents* l) { listener = l; }
MainWindowEvents* event_listener() { return listener; }

void RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  if (listener) listener->MouseMove(Button, Shift, X, Y);
}

void RaiseMouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  if (listener) listener->MouseUp(Button, Shift, X, Y);
}

}  // namespace frmMain
