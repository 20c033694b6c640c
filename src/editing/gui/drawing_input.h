#pragma once
// Connects the drawing picture's mouse and keys to the drawing-area input
// of the core: presses, moves and releases become the three mouse handlers
// in drawing units of the view, the released keys Insert, Delete, F1, F3
// and F12 the picture's key handler; tmrGridSnap and the pointer moves go
// through Qt's timer and cursor; a docked band that opens or closes blocks
// clicks on the drawing for a moment; and the grid and object-snap switch
// tools join the main window's procedures.  Called once by the main window,
// before it enables its tools.
namespace shell {
class MainWindow;
}  // namespace shell

namespace editing {
void install_drawing_input(shell::MainWindow& window);
}  // namespace editing
