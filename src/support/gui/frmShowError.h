#pragma once
// The "Error Report" window: the full report of an unexpected failure in a
// read-only monospace text box that fills the window.  One window, created
// on first use and kept; a later report replaces the text.
#include <QWidget>
#include <string>

class QPlainTextEdit;

class frmShowError : public QWidget {
 public:
  static frmShowError& instance();
  // Shows text (replacing what the window held) and brings the window up.
  void ErrorReport(const std::string& text);
  QPlainTextEdit* txtError() const { return txtError_; }
  // What the window frame of the desktop takes beyond the window's inner
  // area, allowed for where the frame is not known yet (before the first
  // showing): its sides and bottom, and its title bar with the top.
  static constexpr int kFrameSides = 16, kFrameTitle = 48;

 private:
  frmShowError();
  // Keeps the window on the screen it shows on: no larger than the screen's
  // free area (the box scrolls what does not fit) and moved back onto it
  // when any part lies off it.
  void fit_to_screen();
  QPlainTextEdit* txtError_;
};
