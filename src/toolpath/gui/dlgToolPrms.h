#pragma once
// The tool chest, "Tool Select & Definition": defines the tools of the tool
// table, chooses the tool in use and shows the recommended cutting data for
// the part material.  The window edits the slots in place (a name, diameter,
// colour or material reaches its slot as soon as it is entered; the other
// fields when another tool is chosen, on Add and on Accept); Accept makes
// the shown tool the tool in use and marks the settings as changed.  Cancel
// (the button, Esc or the close box) puts the tool chest back as it was when
// the window opened, whatever reached its slots on the way, and hides the
// window.  One window, created on first use and kept, so its material list
// and mill type stay between openings.
#include <QDialog>
#include <optional>
#include <string>

#include "model/tables.h"
#include "toolpath/tool_chest.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

class dlgToolPrms : public QDialog {
 public:
  explicit dlgToolPrms(QWidget* parent = nullptr);
  // The program's one window.
  static dlgToolPrms& instance();

  // Fills the window from the tool in use and shows it modally over the
  // active window; returns when it is hidden again.
  void Run();
  // Fills the window from the tool in use: what Run does before it shows it.
  void Prepare();
  // The slot shown and edited.
  int CurrentTool() const { return current_tool_; }
  // Cancel: the tool chest as it was when the window opened, then hidden.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ToolChest::MillType ChosenMillType() const;
  void ShowToolFields();
  void ShowToolName();
  void ShowToolDiameter();
  void ShowToolFlutes();
  void ShowToolMaterial();
  void ShowMillType();
  void ShowToolColor();
  // False when a field that goes into programs was refused (the user was told).
  bool StoreToolFields();
  void FillToolList();
  void RefreshToolList();
  void LoadToolMaterials();
  // adopt_speed: compute_speeds_feeds may make the recommendation the
  // slot's actual speed (not while the diameter is being typed).
  void RefreshSpeedsFeeds(bool adopt_speed = true);

  void RowChanged(int row);
  void NameEntered();
  void DiameterLeft();
  // Asks about a diameter left for a tool that placed paths, and stores it
  // when the user says so; true when nothing was waiting or it was stored.
  bool AskPendingDiameter();
  // Before the fields are stored or another tool is shown: the diameter
  // field's text, whether the field was left or not, is stored, asked
  // about (a tool that placed paths) or refused now, and the field and the
  // recommendation show the diameter the tool then has.  True when the
  // field asked for nothing new or the new diameter was stored.
  bool SettleDiameter();
  // The refusal of a typed diameter, told once the focus has settled; the
  // focus then goes back to the field.
  void TellDiameterRefused(const std::string& typed, const std::string& refusal);
  void MaterialChosen(int index);
  void MillTypeClicked();
  void ChooseColor();
  void UseRecommended();
  void AddTool();
  void DeleteTool();
  void AcceptTool();

  // What Cancel puts back: the tool chest and the step-over that storing a
  // slot's fields works out from the tool in use, as the window opened.
  model::ToolTable chest_at_opening_;
  float spacing_at_opening_ = 0, spacing_distance_at_opening_ = 0;
  int16_t width_type_at_opening_ = 0;

  int current_tool_ = 0;
  bool loading_ = false;  // showing a slot: no refresh, no storing on row change
  bool diameter_refused_ = false;  // the diameter field was last left holding no number
  // A diameter left for a tool that placed paths, not yet asked about.
  struct PendingDiameter {
    int slot;
    float diameter;  // drawing units
  };
  std::optional<PendingDiameter> pending_diameter_;
  bool opening_ = false;  // filling the window: a material choice is not stored
  std::string db_path_;

  QListWidget* List1;
  QLabel* lbltool;
  QLineEdit* txttool;
  QLineEdit* txtdiameter;
  QLineEdit* txtNumberFlutes;
  QSlider* Slider1;
  QLabel* shpColor;
  QPushButton* cmdColorPalette;
  QRadioButton* optEndMill;
  QRadioButton* optFaceMill;
  QRadioButton* optSlotMill;
  QComboBox* cmbToolMaterial;
  QLabel* lblMaterial;
  QLabel* lblCuttingSpeed;
  QLabel* lblSpindleSpeed;
  QLabel* lblFeedRate;
  QLineEdit* txtSpindleSpeed;
  QPushButton* cmdUse;
  QPushButton* cmdAdd;
  QPushButton* cmdDelete;
  QPushButton* cmdAccept;
  QPushButton* cmdExit;
};

namespace frmMain {
// CAM > Select Tool: the tool chest; a failure is reported.
void mnuCAMSelectTool_Click();
}  // namespace frmMain
