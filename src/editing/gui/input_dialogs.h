#pragma once
// The three number dialogs of the editing commands as windows:
// dlgEditRadius "Change Radius", dlgPositionCursor "Position Cursor" and
// dlgInputReal (caption from the caller).  Their number boxes read the
// leading number of their text (0 without one) and show lengths in the
// dialog number format; OK or Accept is the default button, Cancel the
// Esc button.  QtInputDialogs hands them to the editing commands.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>

#include "editing/input_dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A number dialog whose boxes are read when the user leaves them, but not
// when the dialog itself goes away (Esc leaves no box).
class NumberDialog : public QDialog {
 public:
  using QDialog::QDialog;
  void done(int result) override;

 protected:
  // True from the closing of the dialog until it is shown again.
  bool closing() const { return closing_; }
  void opening() { closing_ = false; }

 private:
  bool closing_ = false;
};

class dlgEditRadius : public NumberDialog {
  Q_OBJECT
 public:
  explicit dlgEditRadius(QWidget* owner = nullptr);
  // Shows Radius and, when MinRadius > 0, the minimum (otherwise the
  // minimum box keeps what it showed); Radius returns the working radius.
  // True after Accept.
  bool dlgEditRadius_(float& Radius, float MinRadius);

  QLineEdit* txtradius;
  QLineEdit* txtminradius;
  QPushButton* cmdAccept;
  QPushButton* cmdCancel;

 private:
  float radius_ = 0;
  bool accepted_ = false;
};

class dlgPositionCursor : public NumberDialog {
  Q_OBJECT
 public:
  explicit dlgPositionCursor(QWidget* owner = nullptr);
  // X and Y are the dialog's public position: shown when it opens, written
  // when a box is left, by "Use Marker Pos" and by OK.  True after OK.
  bool DlgGetExact(float& X, float& Y);

  QLineEdit* txtx;
  QLineEdit* txty;
  QPushButton* cmdUseMarkerX;
  QPushButton* cmdUseMarkerY;
  QLabel* lblHint;
  QPushButton* cmdAccept;
  QPushButton* cmdCancel;

 private:
  float* x_ = nullptr;
  float* y_ = nullptr;
  bool accepted_ = false;
};

class dlgInputReal : public NumberDialog {
  Q_OBJECT
 public:
  explicit dlgInputReal(QWidget* owner = nullptr);
  // One number under Caption; the check box offered only with
  // SelectionEnabled.  Value and SelectedOnly come back also after Cancel
  // (only OK reads the number box).  True after OK.
  bool dlgInputReal_(const std::string& Caption, float& Value, int16_t& SelectedOnly, bool SelectionEnabled);

  QLineEdit* txtvalue;
  QCheckBox* chkSelectedItemsOnly;
  QPushButton* cmdAccept;
  QPushButton* cmdCancel;

 private:
  float value_ = 0;
  bool accepted_ = false;
};

namespace editing {

// The windows behind the editing commands' number dialogs.  Each window is
// made on first use; the radius dialog is made anew after a Cancel, the
// other two are only hidden by their buttons.
class QtInputDialogs : public InputDialogs {
 public:
  ~QtInputDialogs() override;
  bool EditRadius(float& Radius, float MinRadius) override;
  bool PositionCursor(float& X, float& Y) override;
  bool InputReal(const std::string& Caption, float& Value, int16_t& SelectedOnly, bool SelectionEnabled) override;

  // The windows as they are now (null before first use); tests reach the
  // open dialog through these.
  dlgEditRadius* radius_window() const { return radius_; }
  dlgPositionCursor* position_window() const { return position_; }
  dlgInputReal* real_window() const { return real_; }

 private:
  QPointer<dlgEditRadius> radius_;
  QPointer<dlgPositionCursor> position_;
  QPointer<dlgInputReal> real_;
};

}  // namespace editing
