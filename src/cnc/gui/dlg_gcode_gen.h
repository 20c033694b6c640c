#pragma once
// The G-code setup dialog "G-code Control Parameters": start and tool-change
// positions, work-hold method, automatic comments, R words for arcs, the CNC
// output folder and where the mill control program is installed.  The
// settings keep the values the dialog opened with until OK takes every
// field; the close box (Esc) and a refused OK store nothing.  Browse alone
// writes the control program's location file at once, as it is picked.
#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgGcodeGen : public QDialog {
  Q_OBJECT
 public:
  explicit dlgGcodeGen(QWidget* owner = nullptr);

  // Fills the dialog from the settings and shows it modally.
  void dlgGcodeGen_();
  // Fills the dialog from the settings (what dlgGcodeGen_ does before showing it).
  void fill();

  void cmdAccept_Click();
  void cmdBrowse_Click();

  QLineEdit *txtxstart, *txtystart, *txtzstart;
  QLineEdit *txtxchange, *txtychange, *txtzchange;
  QRadioButton* optChuck[2];
  QCheckBox* chkautocomment;
  QCheckBox* chkBuildCNCWithRParam;
  QLineEdit* txtcncpath;
  QLineEdit* txtQRX_Path;
  QPushButton* cmdBrowse;
  QPushButton* cmdAccept;

 protected:
  void showEvent(QShowEvent* event) override;  // the Activate event

 private:
  // The six positions from their fields; false, with the refused field
  // told and focused, when one is no number or one beyond the range a
  // drawing holds (nothing is then stored).
  bool read_numbers();

  struct Number {
    QLineEdit* box;
    float* setting;
    const char* field;  // its name in messages
  };
  std::vector<Number> numbers_;
};

namespace frmMain {
// Options > G-code Control Setup: the dialog, then a redraw when the start
// position changed.
void mnuOptionsGcodeSetup_Click();
}  // namespace frmMain
