#pragma once
// "Pocketing & Profiling Parameters": depths, clearances, feeds, milling
// direction, pocketing style, step-over, lead-in/out, the tolerance and the
// gouge and linking switches.  Filled from the settings every time it
// opens; Accept stores them (pocketing/pocketing_parameters.h), Cancel stores
// nothing.  One window, made on first use and kept hidden between openings.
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

class dlgPocketingPrm : public QDialog {
 public:
  explicit dlgPocketingPrm(QWidget* parent = nullptr);

  // The one window (made on first use).
  static dlgPocketingPrm& instance();
  // Fills the window from the settings and shows it over the active
  // window; returns when it is hidden.
  void dlgPocketingPrm_();
  // Fills the window from the settings (what dlgPocketingPrm_ does first).
  void fill();

  void cmdAccept_Click();

  QLineEdit *txtstartdepth, *txtfinaldepth, *txtzcutperpass;
  QLineEdit *txtminroughclear, *txtminzfinish;
  QLineEdit *txtroughfeedrate, *txtfinishfeedrate, *txtZPlungeRate;
  QLineEdit* txtTolerance;
  QRadioButton* optCutMode[3];
  QRadioButton* optPocketingStyle[3];
  QLabel* lblDistFrCenter;
  QLineEdit* txtDistFrCenter;
  QCheckBox* chkLathePocketing;
  QRadioButton* OptCutWidth[2];
  QLineEdit *txtToolSpacingPercent, *txtToolSpacingDistance;
  QGroupBox* fraLeadIn;
  QCheckBox* chkLeadIn;
  QRadioButton *optLines, *optArcs;
  QLabel *lblLeadInLength, *lblLeadInAngle;
  QLineEdit *txtLeadInLength, *txtLeadInAngle;
  QCheckBox *chkPlaceFinishPath, *chkGougeAvoidance, *chkConnectPocketPaths;
  QGroupBox* fraFeedRates;
  QLabel *lblZ, *lblDepthPerPass;
  QLabel *lblMaterial, *lblUsingTool, *lblRecommendedFeedRate;
  QPushButton *cmdAccept, *cmdCancel;

 private:
  void CutModeClicked(int index, bool on);
  void PocketingStyleClicked(int index, bool on);
  void LatheClicked(bool on);
  void LeadInClicked(bool on);

  // The working fields: what Accept stores of the options and switches.
  int16_t cut_mode_ = 1;
  int16_t style_ = 1;
  bool lathe_ = false;
  bool auto_finish_ = false;
  toolpath::StepOverBoxes* step_over_;
};

namespace frmMain {
// CAM > Pocketing/Profiling Specs: the window.  Without a tool in use the
// user is told and the window stays closed.
void mnuCAMPocketSpecs_Click();
}  // namespace frmMain
