/*
 * Builds the bolt circle dialog and connects it to a form object that holds the values and does
 * the work. Data goes round in a loop: read() copies the widgets into the form's values, one form
 * event runs, and show_values() copies the values back and places the coordinate labels. The
 * buttons, a click in the list, loading and showing go through run(), which also reports failures;
 * the Delete key takes the same loop but drops them. The diagram works in twips and the widgets in
 * pixels, so positions are converted on the way in and out.
 */
#include "editing/gui/bolt_circle_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "display/gui/picture_widget.h"
#include "support/errors.h"
#include "support/gui/select_all.h"
#include "toolpath/gui/dlgSelectCycle.h"

namespace {

// Diagram units per pixel (the diagram's units are twips).
constexpr float kUnitsPerPixel = 15;

QString q(const std::string& s) { return QString::fromStdString(s); }

template <class T>
T* named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// The diagram keeps the wheel to itself: a turn over it changes nothing.
class Diagram : public display::PictureWidget {
 public:
  using PictureWidget::PictureWidget;

 protected:
  // An ignored wheel event goes on to the parent widget, without reaching the handling in
  // PictureWidget.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace

// The order matters: the form is made on Picture1, and Form_Load runs last because run() reads the
// fields before it and writes to the labels after it, so they must all exist by then.
BoltCircleWindow::BoltCircleWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("BoltCircle");
  setWindowTitle("Bolt Hole Circle");
  auto* top = new QHBoxLayout(this);

  // Left: the fields, the buttons and the results.
  auto* left = new QVBoxLayout;
  auto* fields = new QGridLayout;
  txtNumberOfHoles = named(new QLineEdit("9", this), "txtNumberOfHoles");
  txtBoltCircleDiameter = named(new QLineEdit("2", this), "txtBoltCircleDiameter");
  txtBoltHoleDiameter = named(new QLineEdit("0", this), "txtBoltHoleDiameter");
  txtDegreesOffset = named(new QLineEdit("0", this), "txtDegreesOffset");
  txtOrigX = named(new QLineEdit("0", this), "txtOrigX");
  txtOrigY = named(new QLineEdit("0", this), "txtOrigY");
  const std::pair<const char*, QLineEdit*> rows[] = {
      {"Number of Bolt Holes", txtNumberOfHoles},   {"Bolt Circle Diameter", txtBoltCircleDiameter},
      {"Hole Diameter", txtBoltHoleDiameter},        {"Degrees Offset for Hole #1", txtDegreesOffset},
      {"Center X Coordinate", txtOrigX},             {"Center Y Coordinate", txtOrigY},
  };
  int r = 0;
  for (const auto& [caption, box] : rows) {
    fields->addWidget(new QLabel(caption, this), r, 0);
    fields->addWidget(box, r++, 1);
    QB::SelectAllOnFocus(box);
  }
  left->addLayout(fields);
  chkDisplayCoordinates = named(new QCheckBox("Display Coordinates on Diagram ?", this), "chkDisplayCoordinates");
  left->addWidget(chkDisplayCoordinates);
  auto* buttons = new QGridLayout;
  cmdCompute = named(new QPushButton("&Compute && Display", this), "cmdCompute");
  cmdCreateSegments = named(new QPushButton("&Place Cycles", this), "cmdCreateSegments");
  cmdClear = named(new QPushButton("C&lear", this), "cmdClear");
  cmdCancel = named(new QPushButton("E&xit", this), "cmdCancel");
  cmdCompute->setDefault(true);  // Enter computes, never exits
  buttons->addWidget(cmdCompute, 0, 0);
  buttons->addWidget(cmdCreateSegments, 0, 1);
  buttons->addWidget(cmdClear, 1, 0);
  buttons->addWidget(cmdCancel, 1, 1);
  left->addLayout(buttons);
  left->addWidget(new QLabel("Results :", this));
  lstBoltHoleResults = named(new QListWidget(this), "lstBoltHoleResults");
  left->addWidget(lstBoltHoleResults);
  auto* hints = new QHBoxLayout;
  hints->addWidget(new QLabel("Click to Highlight Bolt Hole", this));
  hints->addStretch();
  hints->addWidget(new QLabel("Press <Del> to delete", this));
  left->addLayout(hints);
  auto* figures = new QGridLayout;
  lblDistanceBetweenHoleCenters = named(new QLabel("0", this), "lblDistanceBetweenHoleCenters");
  lblDistanceBetweenHoleEdges = named(new QLabel("0", this), "lblDistanceBetweenHoleEdges");
  figures->addWidget(new QLabel("Dist Btwn Hole Centers:", this), 0, 0);
  figures->addWidget(lblDistanceBetweenHoleCenters, 0, 1);
  figures->addWidget(new QLabel("Dist Btwn Hole Edges:", this), 1, 0);
  figures->addWidget(lblDistanceBetweenHoleEdges, 1, 1);
  left->addLayout(figures);
  top->addLayout(left);

  // Right: the diagram with its captions.
  Picture1 = named(new Diagram(this), "Picture1");
  // Twips to whole pixels with the fraction dropped; 4500 units would give 300 pixels.
  const int w = static_cast<int>(BoltCircle::kDiagramWidth / kUnitsPerPixel);
  const int h = static_cast<int>(BoltCircle::kDiagramHeight / kUnitsPerPixel);
  Picture1->setFixedSize(w, h);
  Picture1->Resize(w, h);
  auto* right = new QVBoxLayout;
  right->addWidget(Picture1, 0, Qt::AlignTop);
  // Says how many holes' coordinates found no room on the diagram.
  lblLabelsLeftOff = named(new QLabel(this), "lblLabelsLeftOff");
  lblLabelsLeftOff->setWordWrap(true);
  lblLabelsLeftOff->setFixedWidth(w);
  // Room for the note from the start, so the window does not change its
  // size when the note comes or goes.
  lblLabelsLeftOff->setMinimumHeight(2 * lblLabelsLeftOff->fontMetrics().lineSpacing() + 4);
  right->addWidget(lblLabelsLeftOff);
  right->addStretch();
  top->addLayout(right);
  // A child of the diagram, so its position counts from the diagram's corner, in pixels. The 4
  // pixels put the caption just right of and below the centre.
  lblOrigin = named(new QLabel("(0, 0)", Picture1), "lblOrigin");
  lblOrigin->move(static_cast<int>(BoltCircle::kCentreX / kUnitsPerPixel) + 4,
                  static_cast<int>(BoltCircle::kCentreY / kUnitsPerPixel) + 4);
  // Slot 0 stays null, so a loop over these labels has to start at 1.
  for (int i = 1; i < 100; ++i) {
    lblCoordinates[i] = new QLabel(Picture1);
    lblCoordinates[i]->setObjectName(QString("lblCoordinates%1").arg(i));
    lblCoordinates[i]->setAutoFillBackground(true);  // the window's background behind the caption
    lblCoordinates[i]->hide();
  }

  form_ = std::make_unique<BoltCircle::Form>(*Picture1);
  // The form asks for a cycle through this callback and so needs no knowledge of the dialog that
  // answers.
  form_->SelectCycle = [](int16_t count) { return dlgSelectCycle::instance().Run(count); };
  // The name given to run() is the one an error report carries.
  connect(cmdCompute, &QPushButton::clicked, this, [this] { run("BoltCircle.cmdCompute_Click", [this] { form_->cmdCompute_Click(); }); });
  connect(cmdCreateSegments, &QPushButton::clicked, this,
          [this] { run("BoltCircle.cmdCreateSegments_Click", [this] { form_->cmdCreateSegments_Click(); }); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { run("BoltCircle.cmdClear_Click", [this] { form_->cmdClear_Click(); }); });
  // Exit closes the dialog without going through run(), so the fields are not read again.
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::accept);
  connect(lstBoltHoleResults, &QListWidget::itemClicked, this,
          [this] { run("BoltCircle.lstBoltHoleResults_Click", [this] { form_->lstBoltHoleResults_Click(); }); });
  // Key presses in the list come to eventFilter() before the list itself sees them.
  lstBoltHoleResults->installEventFilter(this);

  run("BoltCircle.Form_Load", [this] { form_->Form_Load(); });
}

BoltCircleWindow::~BoltCircleWindow() = default;

// Qt can send a show event more than once, for instance when a minimised window is restored, so
// Form_Activate has to bear being repeated.
void BoltCircleWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  run("BoltCircle.Form_Activate", [this] { form_->Form_Activate(); });
}

// Takes the Delete key away from the list and gives it to the form. Returning true ends the event
// here; other keys and other events go on to QDialog.
bool BoltCircleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstBoltHoleResults && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // A failure while deleting a hole is of no consequence: it is dropped.
    read();
    // The values are shown after a failure too, so the window matches whatever state the form was
    // left in.
    try {
      form_->lstBoltHoleResults_KeyDown(BoltCircle::kDeleteKey);
    } catch (...) {
    }
    show_values();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Guards the event alone: if f() throws, the failure is reported under the given name and
// show_values() still runs, so the window shows what the values have become. The fields are read
// first, so the form works on what the user typed last.
template <class F>
void BoltCircleWindow::run(const char* procedure, F&& f) {
  read();
  try {
    f();
  } catch (...) {
    HuntERR31::Report(procedure);
  }
  show_values();
}

void BoltCircleWindow::read() {
  auto& v = form_->v;
  v.txtNumberOfHoles = txtNumberOfHoles->text().toStdString();
  v.txtBoltCircleDiameter = txtBoltCircleDiameter->text().toStdString();
  v.txtBoltHoleDiameter = txtBoltHoleDiameter->text().toStdString();
  v.txtDegreesOffset = txtDegreesOffset->text().toStdString();
  v.txtOrigX = txtOrigX->text().toStdString();
  v.txtOrigY = txtOrigY->text().toStdString();
  v.chkDisplayCoordinates = chkDisplayCoordinates->isChecked();
  // The row is -1 while nothing is selected, and the form receives it as such.
  v.ListIndex = lstBoltHoleResults->currentRow();
}

// Writes the form's values to the widgets and then places the coordinate labels. The captions must
// be set and sized before the layout, since the layout works from their sizes.
void BoltCircleWindow::show_values() {
  const auto& v = form_->v;
  const auto set = [](QLineEdit* box, const std::string& text) {
    // setText() would move the cursor to the end and drop the selection, so a box that already
    // shows the value is left alone.
    if (box->text().toStdString() != text) box->setText(q(text));
  };
  set(txtNumberOfHoles, v.txtNumberOfHoles);
  set(txtBoltCircleDiameter, v.txtBoltCircleDiameter);
  set(txtBoltHoleDiameter, v.txtBoltHoleDiameter);
  set(txtDegreesOffset, v.txtDegreesOffset);
  set(txtOrigX, v.txtOrigX);
  set(txtOrigY, v.txtOrigY);
  QStringList lines;
  for (const std::string& line : v.lstBoltHoleResults) lines << q(line);
  QStringList shown;
  for (int i = 0; i < lstBoltHoleResults->count(); ++i) shown << lstBoltHoleResults->item(i)->text();
  // The list is filled again just when its lines differ, which spares it a rebuild after each
  // event.
  if (lines != shown) {
    lstBoltHoleResults->clear();
    lstBoltHoleResults->addItems(lines);
  }
  // Has to follow the refill, as clear() loses the current row; -1 selects nothing. Setting the
  // row in code sends no itemClicked, so the form's click event does not run again.
  lstBoltHoleResults->setCurrentRow(v.ListIndex);
  lblDistanceBetweenHoleCenters->setText(q(v.lblDistanceBetweenHoleCenters));
  lblDistanceBetweenHoleEdges->setText(q(v.lblDistanceBetweenHoleEdges));
  lblOrigin->setText(q(v.lblOrigin));
  // The new size is needed below, where this caption's rectangle is passed to the layout as space
  // already taken.
  lblOrigin->adjustSize();
  // The labels are laid out together, none over another or over the
  // centre's caption.  Each box is taken a pixel larger than the label, so
  // that placing on whole pixels cannot make two boxes meet.
  const auto box_of = [](const QRect& r) {
    // Pixels to twips, with the extra pixel in width and height: a label of 40 by 13 pixels at
    // (10, 20) becomes left 150, top 300, width 615 and height 210.
    return BoltCircle::LabelBox{static_cast<float>(r.left()) * kUnitsPerPixel, static_cast<float>(r.top()) * kUnitsPerPixel,
                                static_cast<float>(r.width() + 1) * kUnitsPerPixel,
                                static_cast<float>(r.height() + 1) * kUnitsPerPixel};
  };
  // Starts as all zeros, and holes whose coordinates are not visible keep a box of no size.
  std::array<BoltCircle::LabelBox, 100> sizes{};
  for (int i = 1; i < 100; ++i) {
    const auto& c = v.lblCoordinates[static_cast<size_t>(i)];
    if (!c.visible) continue;
    QLabel* label = lblCoordinates[static_cast<size_t>(i)];
    label->setText(q(c.caption));
    // Without this, size() would still give the size for the previous caption.
    label->adjustSize();
    // Just the size counts here, hence the corner at 0, 0; the layout chooses the place.
    sizes[static_cast<size_t>(i)] = box_of(QRect(QPoint(0, 0), label->size()));
  }
  const auto layout = BoltCircle::arrange_labels(v.lblCoordinates, sizes, box_of(lblOrigin->geometry()));
  for (int i = 1; i < 100; ++i) {
    QLabel* label = lblCoordinates[static_cast<size_t>(i)];
    // The layout decides, not the form's visible flag: a label that is wanted but found no room
    // stays hidden.
    const bool shown = layout.shown[static_cast<size_t>(i)];
    if (shown) {
      const auto& place = layout.place[static_cast<size_t>(i)];
      // Dropping the fraction moves a label by less than a pixel, which the extra pixel in its box
      // makes up for: a left of 307 becomes pixel 20.
      label->move(static_cast<int>(place.left / kUnitsPerPixel), static_cast<int>(place.top / kUnitsPerPixel));
    }
    label->setVisible(shown);
  }
  lblLabelsLeftOff->setText(q(BoltCircle::labels_left_off_note(layout.left_off)));
  Picture1->Refresh();
}

namespace BoltCircle {
// The window lives for this call: exec() returns when it closes, and the next opening builds a new
// window with a new form.
void Show() {
  BoltCircleWindow window(QApplication::activeWindow());
  window.exec();
}
}  // namespace BoltCircle
