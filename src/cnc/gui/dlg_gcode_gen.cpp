#include "cnc/gui/dlg_gcode_gen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <filesystem>

#include "cnc/control_program.h"
#include "document/settings.h"
#include "support/errors.h"
#include "support/gui/select_all.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"

namespace {

// Number fields show the shortest text with a leading blank when not negative.
QString number_text(float v) { return QString::fromStdString(vb::Str(v)); }
float number_of(const QLineEdit* box) { return static_cast<float>(vb::Val(box->text().toStdString())); }

// The output folder as typed: a text starting with a blank means "the drawing
// folder"; otherwise the trimmed folder with a closing separator.
std::string normalise_folder(const std::string& typed) {
  if (!typed.empty() && typed[0] == ' ') return "";
  std::string folder = vb::Trim(typed);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

dlgGcodeGen::dlgGcodeGen(QWidget* owner) : QDialog(owner) {
  setWindowTitle("G-code Control Parameters");
  auto* grid = new QGridLayout(this);
  auto make_box = [&](int row, int column, const QString& label, float* setting) {
    auto* box = new QLineEdit(this);
    QB::SelectAllOnFocus(box);
    grid->addWidget(new QLabel(label, this), row, column * 2);
    grid->addWidget(box, row, column * 2 + 1);
    connect(box, &QLineEdit::textChanged, this, [box, setting] { *setting = number_of(box); });
    return box;
  };
  auto& s = document::settings();
  txtxstart = make_box(0, 0, "Start Pos>  X:", &s.xstartpos);
  txtystart = make_box(0, 1, "Y:", &s.ystartpos);
  txtzstart = make_box(0, 2, "Z:", &s.zstartpos);
  txtxchange = make_box(1, 0, "Tool Change>  X:", &s.xchange);
  txtychange = make_box(1, 1, "Y:", &s.ychange);
  txtzchange = make_box(1, 2, "Z:", &s.zchange);

  auto* hold = new QGroupBox("Work-Hold Method", this);
  auto* hold_layout = new QVBoxLayout(hold);
  optChuck[0] = new QRadioButton("Magnetic Chuck", hold);
  optChuck[1] = new QRadioButton("Hold-down Clamps", hold);
  for (int index = 0; index < 2; ++index) {
    hold_layout->addWidget(optChuck[index]);
    connect(optChuck[index], &QRadioButton::clicked, this,
            [index] { document::settings().usingchuck = index == 0 ? -1 : 0; });
  }
  grid->addWidget(hold, 2, 0, 1, 3);

  chkautocomment = new QCheckBox("Automatic Comments", this);
  chkBuildCNCWithRParam = new QCheckBox("Use R-Parameter for Arcs", this);
  connect(chkautocomment, &QCheckBox::clicked, this,
          [this] { document::settings().autocomments = chkautocomment->isChecked() ? 1 : 0; });
  connect(chkBuildCNCWithRParam, &QCheckBox::clicked, this,
          [this] { document::settings().userparamforarcs = chkBuildCNCWithRParam->isChecked() ? 1 : 0; });
  grid->addWidget(chkautocomment, 2, 3, 1, 3);
  grid->addWidget(chkBuildCNCWithRParam, 3, 3, 1, 3);

  txtcncpath = new QLineEdit(this);
  QB::SelectAllOnFocus(txtcncpath);
  grid->addWidget(new QLabel("Output CNC file to:", this), 4, 0);
  grid->addWidget(txtcncpath, 4, 1, 1, 5);

  txtQRX_Path = new QLineEdit(this);
  QB::SelectAllOnFocus(txtQRX_Path);
  cmdBrowse = new QPushButton("Browse", this);
  grid->addWidget(new QLabel("Path to Stavelock Pro:", this), 5, 0);
  grid->addWidget(txtQRX_Path, 5, 1, 1, 4);
  grid->addWidget(cmdBrowse, 5, 5);

  cmdAccept = new QPushButton("&OK", this);
  cmdAccept->setDefault(true);
  grid->addWidget(cmdAccept, 6, 5);
  connect(cmdBrowse, &QPushButton::clicked, this, &dlgGcodeGen::cmdBrowse_Click);
  connect(cmdAccept, &QPushButton::clicked, this, &dlgGcodeGen::cmdAccept_Click);

  // Load event.
  std::string located;
  if (cnc::read_location(located)) txtQRX_Path->setText(QString::fromStdString(located));
}

void dlgGcodeGen::fill() {
  const auto& s = document::settings();
  setWindowTitle("G-code Control Parameters");
  const QSignalBlocker b1(txtxstart), b2(txtystart), b3(txtzstart), b4(txtxchange), b5(txtychange),
      b6(txtzchange);
  txtxstart->setText(number_text(s.xstartpos));
  txtystart->setText(number_text(s.ystartpos));
  txtzstart->setText(number_text(s.zstartpos));
  txtxchange->setText(number_text(s.xchange));
  txtychange->setText(number_text(s.ychange));
  txtzchange->setText(number_text(s.zchange));
  chkautocomment->setChecked(s.autocomments != 0);
  txtcncpath->setText(QString::fromStdString(s.cncoutputpath));
  chkBuildCNCWithRParam->setChecked(s.userparamforarcs != 0);
}

void dlgGcodeGen::dlgGcodeGen_() {
  fill();
  exec();
}

void dlgGcodeGen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  std::string located;
  txtQRX_Path->setText(QString::fromStdString(cnc::read_location(located) ? located : cnc::default_executable()));
}

void dlgGcodeGen::read_numbers() {
  auto& s = document::settings();
  s.xstartpos = number_of(txtxstart);
  s.ystartpos = number_of(txtystart);
  s.zstartpos = number_of(txtzstart);
  s.xchange = number_of(txtxchange);
  s.ychange = number_of(txtychange);
  s.zchange = number_of(txtzchange);
}

void dlgGcodeGen::cmdBrowse_Click() {
  const std::filesystem::path current = txtQRX_Path->text().toStdString();
  const std::string chosen =
      support::ui().open_file_dialog(current.parent_path().string(), "zelcore", "Path to Stavelock Pro");
  if (chosen.empty()) return;
  txtQRX_Path->setText(QString::fromStdString(chosen));
  try {
    cnc::write_location(chosen);
  } catch (const std::exception& e) {
    support::msg_box(e.what(), support::MsgButtons::OK, support::MsgIcon::Exclamation, "G-code Control Parameters");
  }
}

void dlgGcodeGen::cmdAccept_Click() {
  auto& s = document::settings();
  read_numbers();
  const std::string folder = normalise_folder(txtcncpath->text().toStdString());
  txtcncpath->setText(QString::fromStdString(folder));
  s.cncoutputpath = folder;
  try {
    cnc::write_location(txtQRX_Path->text().toStdString());
  } catch (const std::exception& e) {
    support::msg_box(e.what(), support::MsgButtons::OK, support::MsgIcon::Exclamation, "G-code Control Parameters");
  }
  s.systemparamschanged = -1;
  hide();
  accept();
}

namespace frmMain {

void mnuOptionsGcodeSetup_Click() {
  try {
    const auto& s = document::settings();
    const float x = s.xstartpos, y = s.ystartpos, z = s.zstartpos;
    dlgGcodeGen dialog(QApplication::activeWindow());
    dialog.dlgGcodeGen_();
    if (s.xstartpos != x || s.ystartpos != y || s.zstartpos != z) support::shell().request_redraw();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsGcodeSetup_Click");
  }
}

}  // namespace frmMain
