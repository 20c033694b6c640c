/*
 * Lets the user edit the grid spacings, the switches and the snap kinds on private copies, and
 * writes them back after Accept. dlgSetGrids_() loads the copies, shows the dialog and waits; the
 * boxes' signals update the copies meanwhile. cmdAccept_Click() checks the spacings and sets
 * accepted_, which is what dlgSetGrids_() looks at once the dialog has closed. The menu handler
 * passes the view settings in by reference and compares them with earlier values to decide on a
 * redraw.
 */
#include "editing/gui/dlgSetGrids.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "display/redraw.h"
#include "document/view_settings.h"
#include "editing/state.h"
#include "support/errors.h"
#include "support/gui/number_field.h"
#include "support/gui/select_all.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/vb.h"

namespace {

constexpr const char* kCaption = "Grid Setup";

QString single_text(float v) { return QString::fromStdString(vb::CStr(v)); }

}  // namespace

dlgSetGrids::dlgSetGrids(QWidget* owner) : QDialog(owner) {
  setObjectName("dlgSetGrids");
  setWindowTitle(kCaption);
  auto* top = new QVBoxLayout(this);

  auto* grids = new QGridLayout;
  txtvgrid = new QLineEdit(this);
  txtcgrid = new QLineEdit(this);
  txtvgrid->setObjectName("txtvgrid");
  txtcgrid->setObjectName("txtcgrid");
  chkvgrid = new QCheckBox("Visual Grid Enabled", this);
  chkcgrid = new QCheckBox("Cursor Grid Enabled", this);
  chkvgrid->setObjectName("chkvgrid");
  chkcgrid->setObjectName("chkcgrid");
  grids->addWidget(new QLabel("Visual Grid:", this), 0, 0);
  grids->addWidget(txtvgrid, 0, 1);
  grids->addWidget(chkvgrid, 0, 2);
  grids->addWidget(new QLabel("Cursor Grid:", this), 1, 0);
  grids->addWidget(txtcgrid, 1, 1);
  grids->addWidget(chkcgrid, 1, 2);
  top->addLayout(grids);

  chkOSnap = new QCheckBox("Object Snap Enabled", this);
  chkOSnap->setObjectName("chkOSnap");
  top->addWidget(chkOSnap);
  fraOSnapFeatures = new QFrame(this);
  fraOSnapFeatures->setObjectName("fraOSnapFeatures");
  fraOSnapFeatures->setFrameShape(QFrame::StyledPanel);
  auto* kinds = new QVBoxLayout(fraOSnapFeatures);
  // The empty first caption lets the kind number 1 to 5 serve directly as the index.
  const char* captions[] = {"", "Endpoints", "Center", "Midpoint", "Quadrant Points", "Perpendicular (Closest)"};
  for (int k = 1; k <= 5; ++k) {
    chkOSnapFeatures[k] = new QCheckBox(captions[k], fraOSnapFeatures);
    chkOSnapFeatures[k]->setObjectName(QString("chkOSnapFeatures%1").arg(k));
    kinds->addWidget(chkOSnapFeatures[k]);
    // clicked comes from the user and not from setChecked(), so snap_boxes_in_line() can set the
    // ticks without changing kinds_.
    connect(chkOSnapFeatures[k], &QCheckBox::clicked, this,
            [this, k] { kinds_[k] = chkOSnapFeatures[k]->isChecked() ? -1 : 0; });
  }
  top->addWidget(fraOSnapFeatures);

  auto* buttons = new QHBoxLayout;
  cmdAccept = new QPushButton("&Accept", this);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdAccept->setObjectName("cmdAccept");
  cmdCancel->setObjectName("cmdCancel");
  cmdAccept->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(cmdAccept);
  buttons->addWidget(cmdCancel);
  top->addLayout(buttons);

  for (QLineEdit* box : {txtvgrid, txtcgrid}) QB::SelectAllOnFocus(box);
  // Leaving a spacing box reads it (the Return key, too, before Accept reads it again).
  connect(txtvgrid, &QLineEdit::editingFinished, this, [this] { vgrid_ = read_spacing(txtvgrid); });
  connect(txtcgrid, &QLineEdit::editingFinished, this, [this] { cgrid_ = read_spacing(txtcgrid); });
  connect(chkvgrid, &QCheckBox::clicked, this, [this] { vgridf_ = chkvgrid->isChecked() ? 1 : 0; });
  connect(chkcgrid, &QCheckBox::clicked, this, [this] { cgridf_ = chkcgrid->isChecked() ? 1 : 0; });
  connect(chkOSnap, &QCheckBox::clicked, this, [this] {
    osnap_ = chkOSnap->isChecked();
    snap_boxes_in_line();
  });
  connect(cmdAccept, &QPushButton::clicked, this, &dlgSetGrids::cmdAccept_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &dlgSetGrids::cmdCancel_Click);
}

// Gives 0 for a text without a number and for a number that cannot be a spacing, so -2 gives 0 and
// the box keeps its text. The 0 never leaves the dialog, since Accept refuses such a box.
float dlgSetGrids::read_spacing(QLineEdit* box) {
  // A spacing shows as read; a text that is none, or a number that is no
  // spacing (0 or less, or too small to be told from 0), stays as typed,
  // for the user to mend once Accept has refused it quoting it (as 0 it
  // would look taken, and the refusal would quote the 0).
  const auto v = support::typed_number(box->text().toStdString(), support::NumberRange::Drawing);
  if (!v || !support::meets(*v, support::NumberNeed::AboveZero)) return 0;
  // The box now holds the number as the program writes it, and the check in cmdAccept_Click() then
  // reads this text.
  box->setText(single_text(*v));
  return *v;
}

// Brings the snap boxes in line with osnap_ and kinds_. The ticks come from kinds_ even while the
// boxes are disabled, so switching object snap off and on again loses no choice.
void dlgSetGrids::snap_boxes_in_line() {
  fraOSnapFeatures->setEnabled(osnap_);
  chkOSnap->setChecked(osnap_);
  for (int k = 1; k <= 5; ++k) {
    chkOSnapFeatures[k]->setEnabled(osnap_);
    chkOSnapFeatures[k]->setChecked(kinds_[k] != 0);
  }
}

// Nothing is written to the arguments or the settings before exec() has returned, so a cancelled
// dialog leaves them as they were.
void dlgSetGrids::dlgSetGrids_(float& VisualGrid, float& CursorGrid, int16_t& VisualGridOn, int16_t& CursorGridOn,
                               int16_t& OSnapOn, std::array<int16_t, 7>& /*ActiveKinds*/) {
  auto& s = document::view_settings();
  setWindowTitle(kCaption);
  // Clears the result of an earlier showing of the same dialog object.
  accepted_ = 0;
  vgrid_ = VisualGrid;
  cgrid_ = CursorGrid;
  vgridf_ = VisualGridOn;
  cgridf_ = CursorGridOn;
  osnap_ = OSnapOn != 0;
  // The chosen kinds come from the settings, not from an argument. Slots 0 and 6 have no box and
  // go back as they came.
  kinds_ = s.osnapfeatures;
  txtvgrid->setText(single_text(vgrid_));
  txtcgrid->setText(single_text(cgrid_));
  chkvgrid->setChecked(vgridf_ != 0);
  chkcgrid->setChecked(cgridf_ != 0);
  snap_boxes_in_line();
  txtvgrid->setFocus();

  exec();

  if (accepted_ == 0) return;
  VisualGrid = vgrid_;
  CursorGrid = cgrid_;
  VisualGridOn = vgridf_;
  CursorGridOn = cgridf_;
  // Object snap is stored as -1 for on, while the grid switches use 1.
  OSnapOn = osnap_ ? -1 : 0;
  s.osnapfeatures = kinds_;
}

void dlgSetGrids::cmdAccept_Click() {
  // Read again here because Accept can be pressed from the keyboard while a box still has unread
  // text. If a box is refused below, these copies may be 0, but accepted_ is still 0 and the next
  // Accept reads both anew.
  vgrid_ = read_spacing(txtvgrid);
  cgrid_ = read_spacing(txtcgrid);
  // A grid of no spacing can be neither drawn nor snapped to, and one
  // beyond the drawing's range no setup would read back.  The refusal
  // names the box by its label and leaves the focus there to mend it.
  for (auto [box, field] : {std::pair{txtvgrid, "Visual Grid"}, std::pair{txtcgrid, "Cursor Grid"}})
    if (!QB::ProgramNumber(box, field, kCaption, support::NumberNeed::AboveZero, support::NumberRange::Drawing))
      return;
  // Taken from the boxes themselves, so a tick set in code counts as much as a click. The snap
  // kinds are not read here, as kinds_ follows each click.
  vgridf_ = chkvgrid->isChecked() ? 1 : 0;
  cgridf_ = chkcgrid->isChecked() ? 1 : 0;
  osnap_ = chkOSnap->isChecked();
  // Set after both spacings have passed, as this is what lets the copies be written back.
  accepted_ = -1;
  // The switch tools show the accepted switches.
  auto& shell = support::shell();
  // The tools are set from the dialog's own values: the settings still hold the old ones at this
  // point, and UpdateGridButtons() would show those.
  shell.set_tool_checked("OSnap", osnap_);
  shell.set_tool_checked("VGrid", vgridf_ != 0);
  shell.set_tool_checked("CGrid", cgridf_ != 0);
  // Ends the exec() in dlgSetGrids_(), which then does the writing back.
  accept();
}

void dlgSetGrids::cmdCancel_Click() {
  accepted_ = 0;
  reject();
}

namespace frmMain {

void mnuOptionsGridSelection_Click() {
  try {
    auto& s = document::view_settings();
    // Kept from before the dialog, because it writes through references into these same settings
    // and the old values would be gone.
    const float visualgrid = s.visualgrid;
    const int16_t visualgridf = s.visualgridf;
    const int16_t osnapenabled = s.osnapenabled;
    dlgSetGrids dialog(QApplication::activeWindow());
    dialog.dlgSetGrids_(s.visualgrid, s.cursorgrid, s.visualgridf, s.cursorgridf, s.osnapenabled, s.osnapactive);
    // A change to the cursor grid or to the snap kinds alone causes no redraw.
    if (s.visualgrid != visualgrid || s.visualgridf != visualgridf || s.osnapenabled != osnapenabled)
      redrawscreen(nullptr, true, true, true);
    // Runs after the dialog has stored the chosen kinds. With the switch left as it was, the kinds
    // in force are not rebuilt.
    if (s.osnapenabled != osnapenabled) editing::AppState().RevertOSnapFeatures();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsGridSelection_Click");
  }
}

}  // namespace frmMain
