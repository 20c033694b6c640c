#pragma once
// The text tool window "Text", docked in the band "barText", over the tool's
// rules (engraving/text_tool.h).  Two frames ("Font" with the settings,
// "&Text" with the text and the two buttons) stand side by side in a wide
// band and one above the other in a narrow one; a third frame under them
// explains the mouse wheel.
#include <QComboBox>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "engraving/text_tool.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace engraving {

// A drop-down list that says when its list is about to open.
class DropDownCombo : public QComboBox {
 public:
  explicit DropDownCombo(QWidget* parent = nullptr) : QComboBox(parent) {}
  std::function<void()> DropDown;
  void showPopup() override {
    if (DropDown) DropDown();
    QComboBox::showPopup();
  }
};

class frmText : public QWidget {
 public:
  explicit frmText(QWidget* parent = nullptr);
  ~frmText() override;

  TextTool& tool() { return tool_; }
  // Loads the tool (lists, defaults); failures are reported.
  void Form_Load();
  void Form_Unload();

  DropDownCombo *cboFont, *cboFontSize, *cboStyle, *cboOrientation, *cboResolution, *cboCurvature;
  QLineEdit* txtTrackingDelta;
  QCheckBox *chkMirrorX, *chkMirrorY;
  QPlainTextEdit* txtText;
  QPushButton *cmdPlaceText, *cmdCancel;
  std::array<QGroupBox*, 2> fraText{};
  QGroupBox* Frame1;

  // The layout rule: stacked when the frames do not fit side by side.
  void LayoutVertically();
  void LayoutHorizontally();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TextTool tool_;
  bool loaded_ = false;
  bool showing_ = false;  // the fields are being filled from the tool
  std::map<TextControl, bool> inside_;  // the field has the focus

  void read_fields();
  void show_fields();
  void handle(TextControl control, TextEvent what, int16_t key = 0);
  void watch(QWidget* widget, TextControl control);
  int twips(int t) const;
};

}  // namespace engraving
