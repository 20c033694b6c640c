#pragma once
// The "Mirror Segments" and "Rotate Segments" windows: modal, and open
// after OK so that the same transform can be applied again; Cancel (or Esc,
// or the close box) closes them.  Their values and rules are in
// editing/transform.h.
#include <QDialog>

#include "editing/transform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmMirrorWindow : public QDialog {
  Q_OBJECT

 public:
  explicit frmMirrorWindow(QWidget* owner = nullptr);

  QLabel* lblMarkerXY;
  QLineEdit* txtMirrorX;
  QLineEdit* txtMirrorY;
  QRadioButton* optHorizontally;
  QRadioButton* optVertically;
  QRadioButton* optBoth;
  QRadioButton* optCopy;
  QRadioButton* optMove;
  QCheckBox* chkSelectedSegments;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  void cmdOK_Click();

 private:
  frmMirror::Values v_;
};

class frmRotateWindow : public QDialog {
  Q_OBJECT

 public:
  explicit frmRotateWindow(QWidget* owner = nullptr);

  QLabel* lblMarkerXY;
  QLineEdit* txtRotateX;
  QLineEdit* txtRotateY;
  QLineEdit* txtDegrees;
  QRadioButton* optClockwise;
  QRadioButton* optCounterClockwise;
  QRadioButton* optCopy;
  QRadioButton* optMove;
  QCheckBox* chkSelectedSegments;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  void cmdOK_Click();
  // Closing by any way remembers the typed angle.
  void done(int result) override;

 private:
  frmRotate::Values v_;
  void read();
};

namespace frmMirror {
// The tool "miMirror": the window, shown modally over the main window.
void Show();
}  // namespace frmMirror

namespace frmRotate {
// The tool "miRotate".
void Show();
}  // namespace frmRotate
