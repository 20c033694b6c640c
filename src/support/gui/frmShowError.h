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

 private:
  frmShowError();
  QPlainTextEdit* txtError_;
};
