#include "editing/gui/input_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "display/state.h"
#include "document/number_formats.h"
#include "support/gui/number_field.h"
#include "support/gui/select_all.h"
#include "support/number_field.h"
#include "support/vb.h"

namespace {

// Lengths in the dialog number format of the current units.
QString length_text(float v) { return QString::fromStdString(vb::Format(v, document::number_formats().numformat)); }

// The number the box's text starts with, shown again in the dialog number
// format, stored in `value`.  A text that is no number is never read as 0,
// which would put geometry at the origin or scale it to nothing, and a
// number a drawing does not hold never reaches it either (a radius, a
// position or a factor beyond it would carry entities out of the range
// Open reads back): while the user moves between boxes such a text is left
// alone; on OK it is refused with a message naming the field, the box
// keeps the focus and nothing is stored.
void read_typed(QLineEdit* box, float& value) {
  if (auto v = support::typed_number(box->text().toStdString(), support::NumberRange::Drawing)) {
    value = *v;
    box->setText(length_text(value));
  }
}
bool read_accepted(QLineEdit* box, const std::string& field, const std::string& title, float& value) {
  auto v = QB::ProgramNumber(box, field, title, support::NumberNeed::Any, support::NumberRange::Drawing);
  if (!v) return false;
  value = *v;
  box->setText(length_text(value));
  return true;
}

QLineEdit* number_box(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  QB::SelectAllOnFocus(box);
  return box;
}

// OK or Accept (the default button, Enter) and Cancel (Esc) at the bottom right.
QHBoxLayout* button_row(QDialog* dialog, QPushButton*& ok, const char* ok_caption, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  ok = new QPushButton(ok_caption, dialog);
  cancel = new QPushButton("&Cancel", dialog);
  ok->setObjectName("cmdAccept");
  cancel->setObjectName("cmdCancel");
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

void NumberDialog::done(int result) {
  closing_ = true;
  QDialog::done(result);
}

// ---- dlgEditRadius -----------------------------------------------------------

dlgEditRadius::dlgEditRadius(QWidget* owner) : NumberDialog(owner) {
  setObjectName("dlgEditRadius");
  setWindowTitle("Change Radius");
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  txtradius = number_box(this, "txtradius");
  txtminradius = number_box(this, "txtminradius");
  txtminradius->setText("0");
  // Shown for information only: the dialog never reads it.
  txtminradius->setReadOnly(true);
  grid->addWidget(new QLabel("Set Radius To:", this), 0, 0);
  grid->addWidget(txtradius, 0, 1);
  grid->addWidget(new QLabel("Minimum radius possible:", this), 1, 0);
  grid->addWidget(txtminradius, 1, 1);
  top->addLayout(grid);
  top->addLayout(button_row(this, cmdAccept, "&Accept", cmdCancel));

  connect(txtradius, &QLineEdit::editingFinished, this, [this] {
    if (!closing()) read_typed(txtradius, radius_);
  });
  connect(cmdAccept, &QPushButton::clicked, this, [this] {
    if (!read_accepted(txtradius, "Set Radius To", "Change Radius", radius_)) return;
    accepted_ = true;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool dlgEditRadius::dlgEditRadius_(float& Radius, float MinRadius) {
  setWindowTitle("Change Radius");
  accepted_ = false;
  opening();
  radius_ = Radius;
  txtradius->setText(length_text(radius_));
  if (MinRadius > 0) txtminradius->setText(length_text(MinRadius));
  txtradius->setFocus();
  exec();
  Radius = radius_;
  return accepted_;
}

// ---- dlgPositionCursor -------------------------------------------------------

dlgPositionCursor::dlgPositionCursor(QWidget* owner) : NumberDialog(owner) {
  setObjectName("dlgPositionCursor");
  setWindowTitle("Position Cursor");
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  txtx = number_box(this, "txtx");
  txty = number_box(this, "txty");
  cmdUseMarkerX = new QPushButton("Use Marker Pos", this);
  cmdUseMarkerY = new QPushButton("Use Marker Pos", this);
  cmdUseMarkerX->setObjectName("cmdUseMarkerX");
  cmdUseMarkerY->setObjectName("cmdUseMarkerY");
  // Enter in a box presses OK, never a marker button.
  cmdUseMarkerX->setAutoDefault(false);
  cmdUseMarkerY->setAutoDefault(false);
  grid->addWidget(new QLabel("X-axis position:", this), 0, 0);
  grid->addWidget(txtx, 0, 1);
  grid->addWidget(cmdUseMarkerX, 0, 2);
  grid->addWidget(new QLabel("Y-axis position:", this), 1, 0);
  grid->addWidget(txty, 1, 1);
  grid->addWidget(cmdUseMarkerY, 1, 2);
  top->addLayout(grid);
  auto* frame = new QGroupBox(this);
  auto* frame_layout = new QVBoxLayout(frame);
  lblHint = new QLabel(
      "Enter exact desired values and use the  Keyboard <Enter> key to locate the mouse  cursor to the position.",
      frame);
  lblHint->setWordWrap(true);
  frame_layout->addWidget(lblHint);
  top->addWidget(frame);
  top->addLayout(button_row(this, cmdAccept, "&OK", cmdCancel));

  connect(txtx, &QLineEdit::editingFinished, this, [this] {
    if (x_ && !closing()) read_typed(txtx, *x_);
  });
  connect(txty, &QLineEdit::editingFinished, this, [this] {
    if (y_ && !closing()) read_typed(txty, *y_);
  });
  connect(cmdUseMarkerX, &QPushButton::clicked, this, [this] {
    if (!x_) return;
    *x_ = display::markers().markerx;
    txtx->setText(length_text(*x_));
  });
  connect(cmdUseMarkerY, &QPushButton::clicked, this, [this] {
    if (!y_) return;
    *y_ = display::markers().markery;
    txty->setText(length_text(*y_));
  });
  connect(cmdAccept, &QPushButton::clicked, this, [this] {
    // Both boxes are read before anything is stored.
    float x = x_ ? *x_ : 0, y = y_ ? *y_ : 0;
    if (!read_accepted(txtx, "X-axis position", "Position Cursor", x)) return;
    if (!read_accepted(txty, "Y-axis position", "Position Cursor", y)) return;
    if (x_) *x_ = x;
    if (y_) *y_ = y;
    accepted_ = true;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool dlgPositionCursor::DlgGetExact(float& X, float& Y) {
  setWindowTitle("Position Cursor");
  accepted_ = false;
  opening();
  x_ = &X;
  y_ = &Y;
  txtx->setText(length_text(X));
  txty->setText(length_text(Y));
  txtx->setFocus();
  exec();
  x_ = y_ = nullptr;
  return accepted_;
}

// ---- dlgInputReal ------------------------------------------------------------

dlgInputReal::dlgInputReal(QWidget* owner) : NumberDialog(owner) {
  setObjectName("dlgInputReal");
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  txtvalue = number_box(this, "txtvalue");
  txtvalue->setText("1.00");
  row->addWidget(new QLabel("Enter Value:", this));
  row->addWidget(txtvalue);
  top->addLayout(row);
  chkSelectedItemsOnly = new QCheckBox("Scale Selected Entities Only ?", this);
  chkSelectedItemsOnly->setObjectName("chkSelectedItemsOnly");
  top->addWidget(chkSelectedItemsOnly);
  top->addLayout(button_row(this, cmdAccept, "&OK", cmdCancel));

  connect(cmdAccept, &QPushButton::clicked, this, [this] {
    if (!read_accepted(txtvalue, "Enter Value", windowTitle().toStdString(), value_)) return;
    accepted_ = true;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool dlgInputReal::dlgInputReal_(const std::string& Caption, float& Value, int16_t& SelectedOnly,
                                 bool SelectionEnabled) {
  setWindowTitle(QString::fromStdString(Caption));
  accepted_ = false;
  opening();
  if (!SelectionEnabled) {
    chkSelectedItemsOnly->setChecked(false);
    chkSelectedItemsOnly->setEnabled(false);
  } else {
    chkSelectedItemsOnly->setChecked(SelectedOnly == -1);
    chkSelectedItemsOnly->setEnabled(true);
  }
  value_ = Value;
  txtvalue->setText(length_text(value_));
  txtvalue->setFocus();
  exec();
  Value = value_;
  SelectedOnly = chkSelectedItemsOnly->isChecked() ? -1 : 0;
  return accepted_;
}

// ---- QtInputDialogs ----------------------------------------------------------

namespace editing {

QtInputDialogs::~QtInputDialogs() {
  // Windows still open when the application has ended are its to end.
  if (!QCoreApplication::instance()) return;
  delete radius_.data();
  delete position_.data();
  delete real_.data();
}

bool QtInputDialogs::EditRadius(float& Radius, float MinRadius) {
  if (!radius_) radius_ = new dlgEditRadius(QApplication::activeWindow());
  const bool accepted = radius_->dlgEditRadius_(Radius, MinRadius);
  // Cancel unloads the window: the next one starts afresh.
  if (!accepted) delete radius_.data();
  return accepted;
}

bool QtInputDialogs::PositionCursor(float& X, float& Y) {
  if (!position_) position_ = new dlgPositionCursor(QApplication::activeWindow());
  return position_->DlgGetExact(X, Y);
}

bool QtInputDialogs::InputReal(const std::string& Caption, float& Value, int16_t& SelectedOnly,
                               bool SelectionEnabled) {
  if (!real_) real_ = new dlgInputReal(QApplication::activeWindow());
  return real_->dlgInputReal_(Caption, Value, SelectedOnly, SelectionEnabled);
}

}  // namespace editing
