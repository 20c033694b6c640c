#pragma once
// The DXF import window "DXF View / Import": the two options and the two
// buttons over document::dxf_import(), which holds the file and does the
// work.  Shown modally after an opening call (File > Import, or a dropped
// DXF file); a window with no file to import closes as soon as it would
// become active.
#include <QDialog>

class QCheckBox;
class QPushButton;

class frmDXF : public QDialog {
  Q_OBJECT

 public:
  explicit frmDXF(QWidget* parent = nullptr);

  // Shows the window modally unless no file is held.
  static void ShowModal(QWidget* parent);

  QPushButton* cmdImport2Tesk = nullptr;
  QCheckBox* chkConnectPoints = nullptr;
  QCheckBox* chkAutoAlign = nullptr;
  QPushButton* cmdOpenDXF = nullptr;

 private:
  void cmdImport2Tesk_Click();
  void cmdOpenDXF_Click();
};

namespace document {
// Makes File > Import and a dropped DXF file show frmDXF over parent.
void install_dxf_import_window(QWidget* parent);
}  // namespace document
