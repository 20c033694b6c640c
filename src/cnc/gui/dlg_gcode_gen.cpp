#include "cnc/gui/dlg_gcode_gen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "cnc/control_program.h"
#include "document/cnc_output.h"
#include "document/file_state.h"
#include "support/errors.h"
#include "support/gui/number_field.h"
#include "support/gui/one_line.h"
#include "support/gui/select_all.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"

namespace {

// Number fields show the shortest text with a leading blank when not negative.
QString number_text(float v) { return QString::fromStdString(vb::Str(v)); }

constexpr const char* kTitle = "G-code Control Parameters";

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
  setWindowTitle(kTitle);
  auto* grid = new QGridLayout(this);
  auto make_box = [&](int row, int column, const QString& label, float* setting, const char* field) {
    auto* box = new QLineEdit(this);
    QB::SelectAllOnFocus(box);
    grid->addWidget(new QLabel(label, this), row, column * 2);
    grid->addWidget(box, row, column * 2 + 1);
    // Stored by OK alone: a value half typed ("1e4" on the way to "1e400")
    // or refused must never stay behind in the settings.
    numbers_.push_back({box, setting, field});
    return box;
  };
  auto& s = document::cnc_output();
  txtxstart = make_box(0, 0, "Start Pos>  X:", &s.xstartpos, "Start Pos X");
  txtystart = make_box(0, 1, "Y:", &s.ystartpos, "Start Pos Y");
  txtzstart = make_box(0, 2, "Z:", &s.zstartpos, "Start Pos Z");
  txtxchange = make_box(1, 0, "Tool Change>  X:", &s.xchange, "Tool Change X");
  txtychange = make_box(1, 1, "Y:", &s.ychange, "Tool Change Y");
  txtzchange = make_box(1, 2, "Z:", &s.zchange, "Tool Change Z");

  auto* hold = new QGroupBox("Work-Hold Method", this);
  auto* hold_layout = new QVBoxLayout(hold);
  optChuck[0] = new QRadioButton("Magnetic Chuck", hold);
  optChuck[1] = new QRadioButton("Hold-down Clamps", hold);
  for (int index = 0; index < 2; ++index) hold_layout->addWidget(optChuck[index]);
  grid->addWidget(hold, 2, 0, 1, 3);

  chkautocomment = new QCheckBox("Automatic Comments", this);
  chkBuildCNCWithRParam = new QCheckBox("Use R-Parameter for Arcs", this);
  grid->addWidget(chkautocomment, 2, 3, 1, 3);
  grid->addWidget(chkBuildCNCWithRParam, 3, 3, 1, 3);

  txtcncpath = new QLineEdit(this);
  QB::OneLine(txtcncpath);  // a line of the setup file and of the drawing header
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
  const auto& s = document::cnc_output();
  setWindowTitle(kTitle);
  txtxstart->setText(number_text(s.xstartpos));
  txtystart->setText(number_text(s.ystartpos));
  txtzstart->setText(number_text(s.zstartpos));
  txtxchange->setText(number_text(s.xchange));
  txtychange->setText(number_text(s.ychange));
  txtzchange->setText(number_text(s.zchange));
  chkautocomment->setChecked(s.autocomments != 0);
  txtcncpath->setText(QString::fromStdString(s.cncoutputpath));
  chkBuildCNCWithRParam->setChecked(s.userparamforarcs != 0);
  // The work-hold method is stored by OK from the options, so they show
  // the setting it holds.
  optChuck[s.usingchuck != 0 ? 0 : 1]->setChecked(true);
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

bool dlgGcodeGen::read_numbers() {
  std::vector<float> values;
  for (const Number& n : numbers_) {
    // A position goes into the program and the setup as a length of the
    // drawing: one beyond its range is refused, as the setup's reader
    // would refuse it.
    const auto v = QB::ProgramNumber(n.box, n.field, kTitle, support::NumberNeed::Any, support::NumberRange::Drawing);
    if (!v) return false;
    values.push_back(*v);
  }
  for (size_t k = 0; k < numbers_.size(); ++k) *numbers_[k].setting = values[k];
  return true;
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
    support::msg_box(e.what(), support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
  }
}

void dlgGcodeGen::cmdAccept_Click() {
  auto& s = document::cnc_output();
  auto& files = document::file_state();
  // A field that is no number keeps the dialog open, nothing stored from it.
  if (!read_numbers()) return;
  const std::string folder = normalise_folder(txtcncpath->text().toStdString());
  txtcncpath->setText(QString::fromStdString(folder));
  s.cncoutputpath = folder;
  s.autocomments = chkautocomment->isChecked() ? 1 : 0;
  s.userparamforarcs = chkBuildCNCWithRParam->isChecked() ? 1 : 0;
  s.usingchuck = optChuck[0]->isChecked() ? -1 : 0;
  try {
    cnc::write_location(txtQRX_Path->text().toStdString());
  } catch (const std::exception& e) {
    support::msg_box(e.what(), support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
  }
  files.systemparamschanged = -1;
  hide();
  accept();
}

namespace frmMain {

void mnuOptionsGcodeSetup_Click() {
  try {
    const auto& s = document::cnc_output();
    const float x = s.xstartpos, y = s.ystartpos, z = s.zstartpos;
    dlgGcodeGen dialog(QApplication::activeWindow());
    dialog.dlgGcodeGen_();
    if (s.xstartpos != x || s.ystartpos != y || s.zstartpos != z) support::shell().request_redraw();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsGcodeSetup_Click");
  }
}

}  // namespace frmMain
