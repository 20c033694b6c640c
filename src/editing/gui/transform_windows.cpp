/*
 * Builds the mirror and rotate dialogs in code and carries values between their widgets and a
 * Values struct, v_. Each constructor lays out its widgets with the shared helpers, then calls
 * Load and copies the resulting strings into the boxes. OK goes the other way: widgets into v_,
 * then the form's OK function, which answers with the name of a refused box or an empty string.
 * The rotate window also hands its values to Unload as it closes.
 */
#include "editing/gui/transform_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "support/errors.h"
#include "support/gui/select_all.h"

namespace {

// Both conversions use UTF-8, so text outside ASCII survives the round trip.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string text(const QLineEdit* box) { return box->text().toStdString(); }

// Returns the widget itself, so creation and naming fit in one expression. The name matters for
// the text boxes: findChild looks up a refused box by it.
template <class T>
T* named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// The rows every transform window shares: the reference point, two point
// fields, an option frame of its own, copy or move, the selected-only box
// and the two buttons.
struct Layout {
  QVBoxLayout* top;
  QGridLayout* point;
};

// The point grid joins the column while still empty, which fixes its place under the reference
// row; the caller fills it and appends the remaining rows to top.
Layout common_layout(QDialog* d, QLabel*& lblMarkerXY) {
  auto* top = new QVBoxLayout(d);
  auto* ref = new QHBoxLayout;
  ref->addWidget(new QLabel("Ref Point: (X, Y) = ", d));
  lblMarkerXY = named(new QLabel(d), "lblMarkerXY");
  ref->addWidget(lblMarkerXY);
  ref->addStretch();
  top->addLayout(ref);
  auto* point = new QGridLayout;
  top->addLayout(point);
  return {top, point};
}

// Radio buttons with the same parent exclude one another, so making frame the parent keeps this
// pair independent of the direction or rotation buttons.
QGroupBox* copy_or_move(QDialog* d, QRadioButton*& optCopy, QRadioButton*& optMove) {
  auto* frame = new QGroupBox(" Copy or Move ", d);
  auto* box = new QVBoxLayout(frame);
  optCopy = named(new QRadioButton("Copy Segments", frame), "optCopy");
  optMove = named(new QRadioButton("Move Segments", frame), "optMove");
  optMove->setChecked(true);
  box->addWidget(optCopy);
  box->addWidget(optMove);
  return frame;
}

// Only Cancel is wired here. Each window connects OK to its own slot, and neither slot calls
// accept, so pressing OK leaves the dialog open.
QHBoxLayout* buttons(QDialog* d, QPushButton*& cmdOK, QPushButton*& cmdCancel) {
  auto* row = new QHBoxLayout;
  cmdOK = named(new QPushButton("&OK", d), "cmdOK");
  cmdCancel = named(new QPushButton("&Cancel", d), "cmdCancel");
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  row->addStretch();
  row->addWidget(cmdOK);
  row->addWidget(cmdCancel);
  QObject::connect(cmdCancel, &QPushButton::clicked, d, &QDialog::reject);
  return row;
}

void focus(QLineEdit* box) {
  // findChild gives null when no line edit has the returned name; the focus then stays where it
  // is.
  if (!box) return;
  box->setFocus();
  QB::SelectAllText(box);
}

}  // namespace

frmMirrorWindow::frmMirrorWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("frmMirror");
  setWindowTitle("Mirror Segments");
  auto [top, point] = common_layout(this, lblMarkerXY);
  txtMirrorX = named(new QLineEdit(this), "txtMirrorX");
  txtMirrorY = named(new QLineEdit(this), "txtMirrorY");
  point->addWidget(new QLabel("Mirror Point:            X =", this), 0, 0);
  point->addWidget(txtMirrorX, 0, 1);
  point->addWidget(new QLabel("Mirror Point:            Y =", this), 1, 0);
  point->addWidget(txtMirrorY, 1, 1);

  auto* options = new QHBoxLayout;
  auto* direction = new QGroupBox("Mirror Direction ", this);
  auto* dbox = new QVBoxLayout(direction);
  optHorizontally = named(new QRadioButton("Horizontally", direction), "optHorizontally");
  optVertically = named(new QRadioButton("Vertically", direction), "optVertically");
  optBoth = named(new QRadioButton("Both", direction), "optBoth");
  optVertically->setChecked(true);
  for (QRadioButton* o : {optHorizontally, optVertically, optBoth}) dbox->addWidget(o);
  options->addWidget(direction);
  options->addWidget(copy_or_move(this, optCopy, optMove));
  top->addLayout(options);
  chkSelectedSegments = named(new QCheckBox("Selected Segments Only ?", this), "chkSelectedSegments");
  chkSelectedSegments->setChecked(true);
  top->addWidget(chkSelectedSegments);
  top->addLayout(buttons(this, cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, &frmMirrorWindow::cmdOK_Click);
  for (QLineEdit* box : {txtMirrorX, txtMirrorY}) QB::SelectAllOnFocus(box);

  // Load runs once the boxes exist to receive its strings. The radio buttons and the check box are
  // not set from v_ and start as chosen above.
  frmMirror::Load(v_);
  lblMarkerXY->setText(q(v_.lblMarkerXY));
  txtMirrorX->setText(q(v_.txtMirrorX));
  txtMirrorY->setText(q(v_.txtMirrorY));
}

void frmMirrorWindow::cmdOK_Click() {
  try {
    v_.txtMirrorX = text(txtMirrorX);
    v_.txtMirrorY = text(txtMirrorY);
    // Vertically is the fallback and needs no test, because one of the three buttons is on from
    // the start and they exclude one another.
    v_.direction = optHorizontally->isChecked() ? frmMirror::Direction::Horizontally
                   : optBoth->isChecked()       ? frmMirror::Direction::Both
                                                : frmMirror::Direction::Vertically;
    v_.copy = optCopy->isChecked();
    v_.selected_only = chkSelectedSegments->isChecked();
    const std::string refused = frmMirror::OK(v_);
    // A result of "txtMirrorY", for example, moves the focus to that box with its text selected,
    // ready to be overtyped.
    if (!refused.empty()) focus(findChild<QLineEdit*>(q(refused)));
  } catch (...) {
    // Exceptions have to end here, since Qt does not support throwing out of a slot into its event
    // loop.
    HuntERR31::Report("frmMirror.cmdOK_Click");
  }
}

frmRotateWindow::frmRotateWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("frmRotate");
  setWindowTitle("Rotate Segments");
  auto [top, point] = common_layout(this, lblMarkerXY);
  txtRotateX = named(new QLineEdit(this), "txtRotateX");
  txtRotateY = named(new QLineEdit(this), "txtRotateY");
  txtDegrees = named(new QLineEdit(this), "txtDegrees");
  // The limit holds for setText as well as for typing: "1000" would be cut to "100".
  txtDegrees->setMaxLength(3);
  point->addWidget(new QLabel("Rotation Point:       X =", this), 0, 0);
  point->addWidget(txtRotateX, 0, 1);
  point->addWidget(new QLabel("Rotation Point:       Y =", this), 1, 0);
  point->addWidget(txtRotateY, 1, 1);
  point->addWidget(new QLabel("Degrees to Rotate:", this), 2, 0);
  point->addWidget(txtDegrees, 2, 1);

  auto* options = new QHBoxLayout;
  auto* rotation = new QGroupBox("Rotation", this);
  auto* rbox = new QVBoxLayout(rotation);
  optClockwise = named(new QRadioButton("Clockwise", rotation), "optClockwise");
  optCounterClockwise = named(new QRadioButton("Counter-Clockwise", rotation), "optCounterClockwise");
  optCounterClockwise->setChecked(true);
  rbox->addWidget(optClockwise);
  rbox->addWidget(optCounterClockwise);
  options->addWidget(rotation);
  options->addWidget(copy_or_move(this, optCopy, optMove));
  top->addLayout(options);
  // Starts unticked, unlike its counterpart in the mirror window.
  chkSelectedSegments = named(new QCheckBox("Selected Segments Only ?", this), "chkSelectedSegments");
  top->addWidget(chkSelectedSegments);
  top->addLayout(buttons(this, cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, &frmRotateWindow::cmdOK_Click);
  for (QLineEdit* box : {txtRotateX, txtRotateY, txtDegrees}) QB::SelectAllOnFocus(box);

  frmRotate::Load(v_);
  lblMarkerXY->setText(q(v_.lblMarkerXY));
  txtRotateX->setText(q(v_.txtRotateX));
  txtRotateY->setText(q(v_.txtRotateY));
  txtDegrees->setText(q(v_.txtDegrees));
}

// Shared by OK and done, so both pass on what the widgets show now.
void frmRotateWindow::read() {
  v_.txtRotateX = text(txtRotateX);
  v_.txtRotateY = text(txtRotateY);
  v_.txtDegrees = text(txtDegrees);
  v_.clockwise = optClockwise->isChecked();
  v_.copy = optCopy->isChecked();
  v_.selected_only = chkSelectedSegments->isChecked();
}

void frmRotateWindow::cmdOK_Click() {
  try {
    read();
    const std::string refused = frmRotate::OK(v_);
    if (!refused.empty()) focus(findChild<QLineEdit*>(q(refused)));
  } catch (...) {
    HuntERR31::Report("frmRotate.cmdOK_Click");
  }
}

// Cancel, Esc and the close box all reach done through reject, so this one override covers them.
// Reading comes first because v_ may be out of date: after OK with 90 and then typing 45, Unload
// receives 45.
void frmRotateWindow::done(int result) {
  read();
  frmRotate::Unload(v_);
  QDialog::done(result);
}

namespace frmMirror {
// exec blocks until the window closes, and the window is destroyed on return, so the next call
// starts again from Load. With no active window the dialog simply has no parent.
void Show() {
  frmMirrorWindow window(QApplication::activeWindow());
  window.exec();
}
}  // namespace frmMirror

namespace frmRotate {
void Show() {
  frmRotateWindow window(QApplication::activeWindow());
  window.exec();
}
}  // namespace frmRotate
