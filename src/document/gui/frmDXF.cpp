/*
 * Offers two import options and two buttons for the DXF file that document::dxf_import() holds.
 * The window keeps no file of its own: both buttons work on that shared object, so a file picked
 * here is there for a later import. install_dxf_import_window has to run first, since it stores
 * the function that opens this dialog.
 */
#include "document/gui/frmDXF.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/dxf_import.h"
#include "support/errors.h"

frmDXF::frmDXF(QWidget* parent) : QDialog(parent) {
  setWindowTitle("DXF View / Import");
  cmdImport2Tesk = new QPushButton("Import to Tesk", this);
  cmdImport2Tesk->setObjectName("cmdImport2Tesk");
  cmdImport2Tesk->setDefault(true);
  chkConnectPoints = new QCheckBox("Connect Point Entities with Lines", this);
  chkConnectPoints->setObjectName("chkConnectPoints");
  chkAutoAlign = new QCheckBox(" Auto-Align to Bottom Left", this);
  chkAutoAlign->setObjectName("chkAutoAlign");
  chkAutoAlign->setChecked(true);
  cmdOpenDXF = new QPushButton("Select .DXF File", this);
  cmdOpenDXF->setObjectName("cmdOpenDXF");
  // Enter pressed with the focus here goes to the default button and imports; Space or a click
  // opens the file choice.
  cmdOpenDXF->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cmdImport2Tesk);
  layout->addWidget(chkConnectPoints);
  layout->addWidget(chkAutoAlign);
  layout->addWidget(cmdOpenDXF);
  setTabOrder(cmdImport2Tesk, chkConnectPoints);
  setTabOrder(chkConnectPoints, chkAutoAlign);
  setTabOrder(chkAutoAlign, cmdOpenDXF);

  connect(cmdImport2Tesk, &QPushButton::clicked, this, [this] { cmdImport2Tesk_Click(); });
  connect(cmdOpenDXF, &QPushButton::clicked, this, [this] { cmdOpenDXF_Click(); });
}

void frmDXF::ShowModal(QWidget* parent) {
  if (document::dxf_import().full_path().empty()) return;
  frmDXF w(parent);
  w.exec();
}

void frmDXF::cmdImport2Tesk_Click() {
  auto& w = document::dxf_import();
  try {
    w.ConnectPoints = chkConnectPoints->isChecked();
    w.AutoAlign = chkAutoAlign->isChecked();
    w.cmdImport2Tesk_Click();
  } catch (...) {
    HuntERR31::Report("frmDXF.cmdImport2Tesk_Click");
  }
  // Outside the try, so the window also closes after a failed import, once the error is reported.
  accept();
}

void frmDXF::cmdOpenDXF_Click() {
  try {
    document::dxf_import().OpenDXFFile();
    if (!document::dxf_import().full_path().empty()) cmdImport2Tesk->setFocus();
  } catch (...) {
    HuntERR31::Report("frmDXF.cmdOpenDXF_Click");
  }
}

namespace document {
void install_dxf_import_window(QWidget* parent) {
  // A QPointer turns null when its widget is destroyed, so the stored function never passes on a
  // dangling parent.
  QPointer<QWidget> owner(parent);
  show_dxf_import_window() = [owner] { frmDXF::ShowModal(owner); };
}
}  // namespace document
