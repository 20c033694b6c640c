/*
 * Shows the finishing pass options in a modal window and hands the user's choices to the toolpath
 * functions. Run builds a new window for each opening, Load fills it from the machining settings,
 * and exec then holds the caller until the window closes. While it is open, each change of the
 * pass count switches the clearance and step-over groups on or off. Ok gathers the boxes as raw
 * text and closes the window only if the toolpath code accepts them. Leaving without OK goes
 * through reject, which tells the toolpath code first.
 */
#include "toolpath/gui/frmFinishPath.h"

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

#include "document/machining.h"
#include "support/gui/select_all.h"
#include "support/vb.h"
#include "toolpath/finish_path.h"
#include "toolpath/gui/step_over_boxes.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The box is made without a parent; it gets its owner when the layout it is added to is installed
// on a widget.
QLineEdit* number_box(const char* name) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setMaximumWidth(90);
  QB::SelectAllOnFocus(box);
  return box;
}

QLabel* label(const char* name, const char* text) {
  auto* l = new QLabel(text);
  l->setObjectName(name);
  return l;
}

}  // namespace

frmFinishPath::frmFinishPath(QWidget* parent) : QDialog(parent) {
  setObjectName("frmFinishPath");
  setWindowTitle("Finishing Path Options");

  Label1 = label("Label1", "Total Number of Passes");
  txtNumPasses = number_box("txtNumPasses");
  auto* passes_row = new QHBoxLayout;
  passes_row->addWidget(Label1);
  passes_row->addWidget(txtNumPasses);
  passes_row->addStretch();

  FraRoughCuts = new QGroupBox;
  FraRoughCuts->setObjectName("FraRoughCuts");
  Label10 = label("Label10", "Rough Cut Clearance :");
  Label3 = label("Label3", "X & Y :");
  txtminroughclear = number_box("txtminroughclear");
  auto* rough = new QGridLayout(FraRoughCuts);
  rough->addWidget(Label10, 0, 0, 1, 2);
  rough->addWidget(Label3, 1, 0, Qt::AlignRight);
  rough->addWidget(txtminroughclear, 1, 1);
  rough->setColumnStretch(2, 1);

  FraStepOver = new QGroupBox(" Step Over Amount ");
  FraStepOver->setObjectName("FraStepOver");
  OptCutWidth1 = new QRadioButton("Percentage :");
  OptCutWidth1->setObjectName("OptCutWidth1");
  OptCutWidth2 = new QRadioButton("Distance :");
  OptCutWidth2->setObjectName("OptCutWidth2");
  txtToolSpacingPercent = number_box("txtToolSpacingPercent");
  txtToolSpacingDistance = number_box("txtToolSpacingDistance");
  auto* step = new QGridLayout(FraStepOver);
  step->addWidget(OptCutWidth1, 0, 0);
  step->addWidget(txtToolSpacingPercent, 0, 1);
  step->addWidget(OptCutWidth2, 1, 0);
  step->addWidget(txtToolSpacingDistance, 1, 1);
  step->setColumnStretch(2, 1);

  chkGougeAvoidance = new QCheckBox("Apply Gouge Avoidance");
  chkGougeAvoidance->setObjectName("chkGougeAvoidance");
  chkConnectPocketPaths = new QCheckBox("Connect Pocket Paths");
  chkConnectPocketPaths->setObjectName("chkConnectPocketPaths");

  cmdOK = new QPushButton("&OK");
  cmdOK->setObjectName("cmdOK");
  // Enter pressed in one of the number boxes acts as OK.
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton("&Cancel");
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(passes_row);
  layout->addWidget(FraRoughCuts);
  layout->addWidget(FraStepOver);
  layout->addWidget(chkGougeAvoidance);
  layout->addWidget(chkConnectPocketPaths);
  layout->addLayout(buttons);

  // Connected before Load sets any text, so filling the box already runs PassesChanged.
  connect(txtNumPasses, &QLineEdit::textChanged, this, [this] { PassesChanged(); });
  // Takes the two buttons and two boxes made above, so it must come after them. Load fills the
  // step-over through it and Ok reads the chosen type from it.
  step_over_ = new toolpath::StepOverBoxes(OptCutWidth1, OptCutWidth2, txtToolSpacingPercent, txtToolSpacingDistance,
                                           this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The window lives on the stack, so text typed and then cancelled is gone at the next opening.
// Load must come before exec, which returns only when the window closes.
void frmFinishPath::Run() {
  frmFinishPath window(QApplication::activeWindow());
  window.Load();
  window.exec();
}

void frmFinishPath::Load() {
  const auto& st = document::machining();
  txtminroughclear->setText(q(vb::CStr(st.minimumroughingclearance)));
  // Always one pass to begin with.
  txtNumPasses->setText("1");
  // Needed because textChanged is silent when the text stays the same: on a second Load with "1"
  // still in the box, only this call sets the groups.
  PassesChanged();

  step_over_->fill(toolpath::opening_cut_width_type(), vb::CStr(st.toolspacing), vb::CStr(st.toolspacingdistance));

  chkGougeAvoidance->setChecked(st.gougeavoidance != 0);
  chkConnectPocketPaths->setChecked(st.connectpocketingpaths != 0);
}

void frmFinishPath::PassesChanged() {
  // A count OK would refuse stays as typed, for the user to mend.
  const toolpath::PassCountRule rule = toolpath::pass_count_rule(s(txtNumPasses->text()));
  // Disabling a group also disables the boxes inside it, but their text stays and Ok still passes
  // it on.
  FraRoughCuts->setEnabled(rule.clearance_enabled);
  FraStepOver->setEnabled(rule.stepover_enabled);
}

// The texts go over unconverted, including those of disabled boxes, so judging them is left to
// accept_finish_path_options. A refusal returns before accept, which keeps exec running and the
// typed text in place.
void frmFinishPath::Ok() {
  toolpath::FinishPathChoices c;
  c.passes_text = s(txtNumPasses->text());
  c.clearance_text = s(txtminroughclear->text());
  c.percent_text = s(txtToolSpacingPercent->text());
  c.distance_text = s(txtToolSpacingDistance->text());
  c.cut_width_type = step_over_->type();
  c.gouge_avoidance = chkGougeAvoidance->isChecked();
  c.connect_paths = chkConnectPocketPaths->isChecked();
  if (!toolpath::accept_finish_path_options(c)) return;  // told which box; the window stays
  accept();
}

// Qt calls this virtual for Escape and the close box as well as for the Cancel button's handler,
// so the cancelling step belongs here and not in the button's lambda. Ok ends through accept and
// does not pass here.
void frmFinishPath::reject() {
  toolpath::cancel_finish_path_options();
  QDialog::reject();
}
