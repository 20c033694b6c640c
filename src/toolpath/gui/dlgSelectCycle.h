#pragma once
// The cycle dialog, "Cycle Select & Definition": the user picks one of the
// setup's machine cycles and edits its values (stored into the cycle as
// soon as a field is left).  One window, created on first use and kept, so
// it reopens on the cycle used last.  OK returns the chosen cycle (or
// places it at the selected circles and returns -1); Cancel and the close
// box return -1.
#include <QDialog>
#include <cstdint>

#include "toolpath/machine_cycles.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class dlgSelectCycle : public QDialog {
 public:
  explicit dlgSelectCycle(QWidget* parent = nullptr);
  static dlgSelectCycle& instance();

  // Fills the window for CycleCount cycles and shows it modally; returns
  // the chosen cycle's index, or -1 when the caller is to place nothing.
  int Run(int16_t CycleCount);
  // Fills the window as Run does, without showing it.
  void Prepare(int16_t CycleCount);

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* FieldBox(MachineCycles::CycleField f) const;
  void ShowList();
  void ShowFields();
  // False when the field's text was refused (it shows the stored value again).
  bool FieldLeft(MachineCycles::CycleField f);
  // False when a field was refused.
  bool LeaveTypedFields();
  void AcceptCycle();

  QListWidget* List1;
  QLineEdit* txtcyclefinaldepth;
  QLineEdit* txtcycleincrdepth;
  QLineEdit* txtcycledwell;
  QLineEdit* txtcyclefeedrate;
  QCheckBox* chkSelectedCircles;
  QPushButton* cmdAccept;
  QPushButton* cmdCancel;
  bool refused_ = false;  // the last field left was refused
};
