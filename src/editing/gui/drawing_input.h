#pragma once
// Connects the drawing picture's mouse and keys to the drawing-area input
// of the core: presses, moves and releases become the three mouse handlers
// in drawing units of the view, the released keys Insert, Delete, F1, F3
// and F12 the picture's key handler; tmrGridSnap and the pointer moves go
// through Qt's timer and cursor; a docked band that opens or closes blocks
// clicks on the drawing for a moment; and the grid and object-snap switch
// tools join the main window's procedures.  Called once by the main window,
// before it enables its tools, with the runner of its procedures by name and
// its own key release (F3 and F12 repeat through it).
#include <cstdint>
#include <functional>

#include "editing/keys.h"

namespace support {
class MainWindowHost;
}  // namespace support

namespace editing {
using KeyUp = std::function<void(int16_t KeyCode, int16_t Shift)>;
void install_drawing_input(support::MainWindowHost& host, frmMain::ProcedureRunner run, KeyUp form_key_up);
}  // namespace editing
