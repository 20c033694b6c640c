#pragma once
// The path segment editor window, "View/Edit Path Segments", over the
// editor's rules (toolpath/path_editor.h).  One window, created on first
// use and kept; each opening starts again at row 1 in Path Segment scope.
// Exit and the close box hide it without storing.
#include <QDialog>
#include <string>

#include "toolpath/path_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgEditPath : public QDialog {
 public:
  explicit dlgEditPath(QWidget* parent = nullptr);
  static dlgEditPath& instance();

  // Prepares the window and shows it modally; returns when it is hidden.
  void Run();
  // What Run does before it shows the window.
  void Prepare();
  const toolpath::PathEditor& editor() const { return ed_; }

 private:
  void Refresh();
  void Act(void (toolpath::PathEditor::*command)());
  QLineEdit* Box(const char* name, std::string toolpath::PathEditorFields::*field, bool coordinate);

  toolpath::PathEditor ed_;
  struct Bound {
    QLineEdit* box;
    std::string toolpath::PathEditorFields::*field;
  };
  std::vector<Bound> boxes_;
  QLineEdit *txtps, *txtpsx0, *txtpsy0, *txtpsx1, *txtpsy1, *txtpsxc, *txtpsyc, *txtIncrDepth, *txtDwell, *txtpsz,
      *txtpsfeed, *txtToolNumber, *txtPathGroup, *txtPathGroupName;
  QComboBox* lstType;
  QLabel *lblCycleCode, *lblTotalSegments, *lblCurrGroup;
  QCheckBox* chkVisible;
  QRadioButton *optApplyToSegment, *optApplyToGroup, *optApplyToAll;
  QRadioButton *chkInsertBefore, *chkInsertAfter, *chkInsertAtEnd;
  QPushButton *cmdSetGroup, *cmdOrderPaths, *cmdDeletePathGroup, *cmdAccept, *cmdRefresh, *cmdExit, *cmdDel, *cmdIns,
      *cmdPrev, *cmdNext;
};

namespace frmMain {
// CAM > Edit Path/Cycle (tool "miEditPath/Cycle").
void mnuCAMEditPathCycle_Click();
}  // namespace frmMain
