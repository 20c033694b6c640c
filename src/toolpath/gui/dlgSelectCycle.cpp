#include "toolpath/gui/dlgSelectCycle.h"

#include <utility>

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "document/machining.h"
#include "support/gui/select_all.h"

using MachineCycles::CycleField;

namespace {
constexpr CycleField kFields[] = {CycleField::FinalDepth, CycleField::IncrDepth, CycleField::Dwell,
                                  CycleField::FeedRate};
QLineEdit* named_box(const char* name) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  QB::SelectAllOnFocus(box);
  return box;
}
}  // namespace

dlgSelectCycle::dlgSelectCycle(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Cycle Select & Definition");
  auto* cycles = new QGroupBox("Canned cycles");
  List1 = new QListWidget;
  List1->setObjectName("List1");
  List1->setMinimumWidth(240);
  (new QVBoxLayout(cycles))->addWidget(List1);

  txtcyclefinaldepth = named_box("txtcyclefinaldepth");
  txtcycleincrdepth = named_box("txtcycleincrdepth");
  txtcycledwell = named_box("txtcycledwell");
  txtcyclefeedrate = named_box("txtcyclefeedrate");
  auto* fields = new QGridLayout;
  const char* labels[] = {"Final Depth:", "Incr Depth:", "Dwell (sec):", "Feed Rate:"};
  for (int k = 0; k < 4; ++k) {
    fields->addWidget(new QLabel(labels[k]), k, 0);
    fields->addWidget(FieldBox(kFields[k]), k, 1);
  }
  chkSelectedCircles = new QCheckBox("Centers of All Selected Circles");
  chkSelectedCircles->setObjectName("chkSelectedCircles");
  fields->addWidget(chkSelectedCircles, 4, 0, 1, 2);
  // A lathe program's cycle line carries the point and no depth: the user
  // must not expect the depths typed here to reach a lathe.
  auto* lathe_note = new QLabel(
      "In a lathe program the cycle ends at the point where it is placed; Final Depth and Incr Depth "
      "are used by mill programs only.");
  lathe_note->setObjectName("lblLatheNote");
  lathe_note->setWordWrap(true);
  fields->addWidget(lathe_note, 5, 0, 1, 2);
  fields->setRowStretch(6, 1);

  cmdAccept = new QPushButton("&OK");
  cmdAccept->setObjectName("cmdAccept");
  cmdCancel = new QPushButton("&Cancel");
  cmdCancel->setObjectName("cmdCancel");
  cmdAccept->setAutoDefault(false);
  cmdCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdAccept);
  buttons->addWidget(cmdCancel);

  auto* top = new QHBoxLayout;
  top->addWidget(cycles, 1);
  top->addLayout(fields);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);

  connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
    MachineCycles::cycle_dialog().Choose(row);
    ShowFields();
  });
  for (CycleField f : kFields) {
    connect(FieldBox(f), &QLineEdit::editingFinished, this, [this, f] { FieldLeft(f); });
  }
  connect(cmdAccept, &QPushButton::clicked, this, [this] { AcceptCycle(); });
  // Return on the chosen cycle is OK (in a field it only finishes the field).
  List1->installEventFilter(this);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool dlgSelectCycle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cmdAccept->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

dlgSelectCycle& dlgSelectCycle::instance() {
  // The window goes with the window it was last shown over (a dialog that
  // asked for it, say) and is made again the next time.
  static QPointer<dlgSelectCycle> window;
  if (!window) window = new dlgSelectCycle;
  return *window;
}

QLineEdit* dlgSelectCycle::FieldBox(CycleField f) const {
  switch (f) {
    case CycleField::FinalDepth: return txtcyclefinaldepth;
    case CycleField::IncrDepth: return txtcycleincrdepth;
    case CycleField::Dwell: return txtcycledwell;
    case CycleField::FeedRate: break;
  }
  return txtcyclefeedrate;
}

void dlgSelectCycle::Prepare(int16_t CycleCount) {
  setWindowTitle("Cycle Select & Definition");
  MachineCycles::cycle_dialog().Open(CycleCount);
  ShowList();
}

int dlgSelectCycle::Run(int16_t CycleCount) {
  Prepare(CycleCount);
  if (QWidget* over = QApplication::activeWindow(); over && over != this && over != parentWidget())
    setParent(over, windowFlags());
  exec();
  return MachineCycles::cycle_dialog().Result();
}

void dlgSelectCycle::ShowList() {
  const auto& d = MachineCycles::cycle_dialog();
  {
    const QSignalBlocker block(List1);
    List1->clear();
    for (const std::string& text : d.List()) List1->addItem(QString::fromStdString(text));
    List1->setCurrentRow(d.CurrentIndex());
  }
  ShowFields();
}

void dlgSelectCycle::ShowFields() {
  const auto& d = MachineCycles::cycle_dialog();
  for (CycleField f : kFields) FieldBox(f)->setText(QString::fromStdString(d.Field(f)));
  txtcycleincrdepth->setEnabled(d.IncrDepthEnabled());
  txtcycledwell->setEnabled(d.DwellEnabled());
}

bool dlgSelectCycle::FieldLeft(CycleField f) {
  auto& d = MachineCycles::cycle_dialog();
  d.Type(f, FieldBox(f)->text().toStdString());
  const bool stored = d.Leave(f);
  FieldBox(f)->setText(QString::fromStdString(d.Field(f)));
  if (!stored) FieldBox(f)->setFocus();
  refused_ = !stored;
  return stored;
}

// A field still being typed in when OK is pressed is left first.
bool dlgSelectCycle::LeaveTypedFields() {
  for (CycleField f : kFields)
    if (FieldBox(f)->text().toStdString() != MachineCycles::cycle_dialog().Field(f) && !FieldLeft(f)) return false;
  return true;
}

void dlgSelectCycle::AcceptCycle() {
  // A refused field keeps the dialog open, nothing placed: also one refused
  // as the focus left it for OK.
  const bool refused = std::exchange(refused_, false);
  const bool left = LeaveTypedFields();
  refused_ = false;  // told now: the next OK counts
  if (!left || refused) return;
  MachineCycles::cycle_dialog().Accept(chkSelectedCircles->isChecked());
  chkSelectedCircles->setChecked(false);
  ShowList();
  QDialog::accept();
}

// Cancel, Escape and the close box: nothing is to be placed.
void dlgSelectCycle::reject() {
  MachineCycles::cycle_dialog().Cancel();
  QDialog::reject();
}
