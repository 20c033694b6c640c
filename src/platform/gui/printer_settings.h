#pragma once
// The printer settings of the program: one printer object that Options >
// Printer Options edits and that printing and print preview then use
// (printer, paper, orientation, margins, copies).  Made on first use with
// margins of half an inch; it lives until the application ends.
class QPrinter;
class QWidget;

namespace platform {
QPrinter& shared_printer();
// A printer whose job could not start stays busy in Qt for good: its
// settings can no longer be changed and every later job fails.  Before a
// job or the printer dialog, and after a job, such a printer is replaced
// by a fresh one with its settings.  Never call it while a job paints.
void ready_shared_printer();
}  // namespace platform

namespace dlgPrinterOptions {
// Shows the printer dialog over the shared settings; what the user accepts
// there stays for the next print job, a cancel leaves them as they were.
void dlgPrinterOptions(QWidget* parent = nullptr);
}  // namespace dlgPrinterOptions
