/*
 * Runs the cleanup dialog as a single window that leaves the main window usable. Show() looks for
 * an open window through a shared pointer and builds one when there is none. The constructor loads
 * the counts and ticks into v_ and copies them to the widgets once; the Cleanup button copies the
 * ticks back, has the work done and closes the window. Closing destroys the window, which empties
 * the pointer, so the next Show() counts afresh.
 */
#include "editing/gui/cleanup_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "support/errors.h"
#include "support/gui/main_window_host.h"

namespace {

// Returned by reference so that Show() can store the window in it. A QPointer becomes null when
// its object is destroyed, so it does not dangle after the window closes.
QPointer<frmCleanupDrawingWindow>& the_window() {
  static QPointer<frmCleanupDrawingWindow> w;
  return w;
}

template <class T>
T* named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

}  // namespace

frmCleanupDrawingWindow::frmCleanupDrawingWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("frmCleanupDrawing");
  setWindowTitle("Cleanup Drawing");
  // The window deletes itself on closing, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* top = new QVBoxLayout(this);
  Label1 = named(new QLabel("Type of Segment           Occurences", this), "Label1");
  top->addWidget(Label1);
  auto* grid = new QGridLayout;
  chkZeroLengthSegs = named(new QCheckBox("Zero Length Segments", this), "chkZeroLengthSegs");
  lblTotalZeroLengthSegs = named(new QLabel("0", this), "lblTotalZeroLengthSegs");
  chkDuplicateSegs = named(new QCheckBox("Duplicate Segments", this), "chkDuplicateSegs");
  lblTotalDupSegs = named(new QLabel("0", this), "lblTotalDupSegs");
  grid->addWidget(chkZeroLengthSegs, 0, 0);
  grid->addWidget(lblTotalZeroLengthSegs, 0, 1, Qt::AlignRight);
  grid->addWidget(chkDuplicateSegs, 1, 0);
  grid->addWidget(lblTotalDupSegs, 1, 1, Qt::AlignRight);
  top->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  cmdCleanup = named(new QPushButton("C&leanup", this), "cmdCleanup");
  cmdCancel = named(new QPushButton("&Cancel", this), "cmdCancel");
  cmdCleanup->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(cmdCleanup);
  buttons->addWidget(cmdCancel);
  top->addLayout(buttons);
  connect(cmdCleanup, &QPushButton::clicked, this, &frmCleanupDrawingWindow::cmdCleanup_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  // If loading fails, the window still opens and shows whatever v_ holds at that point.
  try {
    frmCleanupDrawing::Load(v_);
  } catch (...) {
    HuntERR31::Report("frmCleanupDrawing.Form_Load");
  }
  lblTotalZeroLengthSegs->setText(QString::fromStdString(v_.lblTotalZeroLengthSegs));
  lblTotalDupSegs->setText(QString::fromStdString(v_.lblTotalDupSegs));
  chkZeroLengthSegs->setChecked(v_.chkZeroLengthSegs);
  chkZeroLengthSegs->setEnabled(v_.zero_enabled);
  chkDuplicateSegs->setChecked(v_.chkDuplicateSegs);
  chkDuplicateSegs->setEnabled(v_.duplicates_enabled);
}

frmCleanupDrawingWindow* frmCleanupDrawingWindow::open_window() { return the_window().data(); }

void frmCleanupDrawingWindow::cmdCleanup_Click() {
  try {
    // A disabled box counts as not ticked, even if it shows a tick, so a kind that loading
    // switched off is not asked for.
    v_.chkZeroLengthSegs = chkZeroLengthSegs->isEnabled() && chkZeroLengthSegs->isChecked();
    v_.chkDuplicateSegs = chkDuplicateSegs->isEnabled() && chkDuplicateSegs->isChecked();
    frmCleanupDrawing::Cleanup(v_);
  } catch (...) {
    HuntERR31::Report("frmCleanupDrawing.cmdCleanup_Click");
  }
  // Reached after a failure as well, so the window closes either way.
  accept();
}

namespace frmCleanupDrawing {

void Show() {
  auto& w = the_window();
  if (!w) {
    support::MainWindowHost* host = support::main_window_host();
    // Without a main window the active window becomes the owner, and that may be null too.
    QWidget* owner = host ? host->window() : nullptr;
    w = new frmCleanupDrawingWindow(owner ? owner : QApplication::activeWindow());
    w->setModal(false);
  }
  // These three calls serve a new window and an open one alike; an open one may lie behind others.
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace frmCleanupDrawing
