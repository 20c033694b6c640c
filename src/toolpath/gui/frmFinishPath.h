#pragma once
// "Finishing Path Options": how many finishing passes Place Finish Path
// makes and how far apart they lie (the rough-cut clearance before the last
// pass, the step-over between the others, as a percentage of the tool
// diameter or as a distance), gouge avoidance and the connecting of paths.
// Filled from the settings when it opens; OK stores them, Cancel (also the
// Escape key and the close box) only sets one pass.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace toolpath {
class StepOverBoxes;
}

class frmFinishPath : public QDialog {
 public:
  explicit frmFinishPath(QWidget* parent = nullptr);

  // Opens a window over the active window, filled from the settings, and
  // returns when it is closed.
  static void Run();
  // Fills the window from the settings (what Run does before showing it).
  void Load();

  void reject() override;

 private:
  void PassesChanged();
  void Ok();

  toolpath::StepOverBoxes* step_over_;

  QLabel* Label1;
  QLineEdit* txtNumPasses;
  QGroupBox* FraRoughCuts;
  QLabel* Label10;
  QLabel* Label3;
  QLineEdit* txtminroughclear;
  QGroupBox* FraStepOver;
  QRadioButton* OptCutWidth1;
  QRadioButton* OptCutWidth2;
  QLineEdit* txtToolSpacingPercent;
  QLineEdit* txtToolSpacingDistance;
  QCheckBox* chkGougeAvoidance;
  QCheckBox* chkConnectPocketPaths;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};
