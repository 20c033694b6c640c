#pragma once
// The "Cleanup Drawing" window: the one editing window that does not block
// the main window.  It counts zero-length lines and duplicates when it
// opens and removes the ticked kinds on Cleanup, then closes; Cancel closes
// it.  Its rules are in editing/cleanup.h.
#include <QDialog>

#include "editing/cleanup.h"

class QCheckBox;
class QLabel;
class QPushButton;

class frmCleanupDrawingWindow : public QDialog {
  Q_OBJECT

 public:
  explicit frmCleanupDrawingWindow(QWidget* owner = nullptr);

  QLabel* Label1;
  QCheckBox* chkZeroLengthSegs;
  QLabel* lblTotalZeroLengthSegs;
  QCheckBox* chkDuplicateSegs;
  QLabel* lblTotalDupSegs;
  QPushButton* cmdCleanup;
  QPushButton* cmdCancel;

  void cmdCleanup_Click();

  // The window while it is open (nullptr otherwise).
  static frmCleanupDrawingWindow* open_window();

 private:
  frmCleanupDrawing::Values v_;
};

namespace frmCleanupDrawing {
// The tool "miCleanupDrawing": shows the window without blocking the main
// window, or brings the open one forward (its counts stay those of its
// opening).
void Show();
}  // namespace frmCleanupDrawing
