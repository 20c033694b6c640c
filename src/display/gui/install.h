#pragma once
// Connects the display to the main window: the View commands, printing,
// print preview and the printer options join the main window's procedures,
// the window's print-preview control is put in place, and blinking gets its
// timer.  Called once by the main window, before it enables its tools.
class QWidget;

namespace display {
void install_display_commands(QWidget* window);
}  // namespace display

namespace frmMain {
// Options > Printer Options: the printer dialog over the shared settings.
void mnuOptionsPrinter_Click();
}  // namespace frmMain
