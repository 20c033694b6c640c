/*
 * Builds the path segment window and keeps its widgets in step with ed_, the editor object that
 * holds the field texts and carries out the commands. Typing in a bound box only writes the text
 * into ed_.f. Buttons and most choices call the editor, and Refresh then copies its fields,
 * enabled states and labels back into the widgets. Refresh must not set off the handlers for user
 * edits, so it blocks signals or relies on signals that only user actions emit. The menu handler
 * at the end raises a drawing flag, runs the one shared window modally and lowers the flag again
 * on each way out.
 */
#include "toolpath/gui/dlgEditPath.h"

#include <QPointer>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "display/state.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/gui/select_all.h"
#include "support/helpers.h"
#include "toolpath/gui/frmPathMap.h"

using toolpath::EditScope;
using toolpath::PathEditor;
using F = toolpath::PathEditorFields;

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
// With autoDefault left on, as a dialog's push buttons have it, Return in a text box would press a
// button; here it only finishes the box.
QPushButton* button(const char* caption, const char* name) {
  auto* b = new QPushButton(caption);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}
QRadioButton* option(const char* caption, const char* name) {
  auto* o = new QRadioButton(caption);
  o->setObjectName(name);
  return o;
}
// Starts empty; Refresh supplies the text.
QLabel* named_label(const char* name) {
  auto* l = new QLabel;
  l->setObjectName(name);
  return l;
}
}  // namespace

// Makes a box and ties it to one text member of the editor's fields. The entry in boxes_ is what
// lets Refresh fill the box, so a box made without this function has to be filled there by hand,
// as txtps is. With coordinate set, the editor also gets a call when the box is left.
QLineEdit* dlgEditPath::Box(const char* name, std::string F::*field, bool coordinate) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  boxes_.push_back({box, field});
  // textEdited comes only from typing, not from setText, so text put in by the program is not
  // written back as an edit.
  connect(box, &QLineEdit::textEdited, this, [this, field](const QString& text) { ed_.f.*field = text.toStdString(); });
  if (coordinate)
    connect(box, &QLineEdit::editingFinished, this, [this, box, field] {
      // The editor may rewrite the text in this call, so the field is read again afterwards and
      // shown. Only this box is updated; there is no full Refresh.
      ed_.CoordinateLeft(field);
      const QSignalBlocker block(box);
      box->setText(q(ed_.f.*field));
    });
  return box;
}

// Creates the widgets, lays them out and connects them, but shows no values: those arrive with
// Prepare, which opens the editor and refreshes.
dlgEditPath::dlgEditPath(QWidget* parent) : QDialog(parent) {
  setWindowTitle("View/Edit Path Segments");
  txtps = new QLineEdit;
  txtps->setObjectName("txtps");
  lstType = new QComboBox;
  lstType->setObjectName("lstType");
  lstType->setEditable(true);  // shows "8 - Machine Cycle", which is none of its entries
  // Editable only so that free text can be shown; the user can still do no more than pick an
  // entry.
  lstType->lineEdit()->setReadOnly(true);
  for (const char* entry : toolpath::kTypeEntries) lstType->addItem(entry);
  lblCycleCode = named_label("lblCycleCode");

  txtpsx0 = Box("txtpsx0", &F::x0, true);
  txtpsy0 = Box("txtpsy0", &F::y0, true);
  txtpsx1 = Box("txtpsx1", &F::x1, true);
  txtpsy1 = Box("txtpsy1", &F::y1, true);
  txtpsxc = Box("txtpsxc", &F::xc, true);
  txtpsyc = Box("txtpsyc", &F::yc, true);
  txtIncrDepth = Box("txtIncrDepth", &F::incr, false);
  txtDwell = Box("txtDwell", &F::dwell, false);
  txtpsz = Box("txtpsz", &F::z, false);
  txtpsfeed = Box("txtpsfeed", &F::feed, false);
  txtToolNumber = Box("txtToolNumber", &F::tool, false);
  txtPathGroup = Box("txtPathGroup", &F::group, false);
  txtPathGroupName = Box("txtPathGroupName", &F::group_name, false);
  for (QLineEdit* b : {txtps, txtToolNumber, txtPathGroup, txtpsfeed, txtpsz, txtpsx0, txtpsy0, txtpsx1, txtpsy1,
                       txtpsxc, txtpsyc})
    QB::SelectAllOnFocus(b);

  auto* head = new QGridLayout;
  head->addWidget(new QLabel("Path Segment # :"), 0, 0);
  head->addWidget(txtps, 0, 1);
  head->addWidget(new QLabel("Type :"), 1, 0);
  head->addWidget(lstType, 1, 1);
  head->addWidget(lblCycleCode, 1, 2);

  auto* coords = new QGroupBox(" Coordinates: ");
  auto* cg = new QGridLayout(coords);
  cg->addWidget(new QLabel("X-Coordinate"), 0, 1);
  cg->addWidget(new QLabel("Y-Coordinate"), 0, 2);
  cg->addWidget(new QLabel("Start Point :"), 1, 0);
  cg->addWidget(txtpsx0, 1, 1);
  cg->addWidget(txtpsy0, 1, 2);
  cg->addWidget(new QLabel("End Point :"), 2, 0);
  cg->addWidget(txtpsx1, 2, 1);
  cg->addWidget(txtpsy1, 2, 2);
  cg->addWidget(new QLabel("Center Point :"), 3, 0);
  cg->addWidget(txtpsxc, 3, 1);
  cg->addWidget(txtpsyc, 3, 2);

  auto* values = new QGridLayout;
  values->addWidget(new QLabel("Incr Depth :"), 0, 0);
  values->addWidget(txtIncrDepth, 0, 1);
  values->addWidget(new QLabel("Dwell :"), 0, 2);
  values->addWidget(txtDwell, 0, 3);
  values->addWidget(new QLabel("Z Depth :"), 1, 0);
  values->addWidget(txtpsz, 1, 1);
  values->addWidget(new QLabel("Feed Rate :"), 1, 2);
  values->addWidget(txtpsfeed, 1, 3);
  values->addWidget(new QLabel("IPM"), 1, 4);
  values->addWidget(new QLabel("Tool # :"), 2, 0);
  values->addWidget(txtToolNumber, 2, 1);
  values->addWidget(new QLabel("Path Group :"), 2, 2);
  values->addWidget(txtPathGroup, 2, 3);
  values->addWidget(new QLabel("Path Group Name :"), 3, 0);
  values->addWidget(txtPathGroupName, 3, 1, 1, 3);
  chkVisible = new QCheckBox("Path Segment(s) Visible ?");
  chkVisible->setObjectName("chkVisible");
  values->addWidget(chkVisible, 4, 0, 1, 4);

  auto* scope = new QGroupBox(" Apply Changes To : ");
  optApplyToSegment = option("Path Segment", "optApplyToSegment");
  optApplyToGroup = option("Path Group", "optApplyToGroup");
  optApplyToAll = option("All Segments", "optApplyToAll");
  auto* sl = new QVBoxLayout(scope);
  for (QRadioButton* o : {optApplyToSegment, optApplyToGroup, optApplyToAll}) sl->addWidget(o);

  auto* insert = new QGroupBox(" Insert New Paths : ");
  chkInsertBefore = option("Before Current Group", "chkInsertBefore");
  chkInsertAfter = option("After Current Group", "chkInsertAfter");
  chkInsertAtEnd = option("After All Groups", "chkInsertAtEnd");
  auto* il = new QVBoxLayout(insert);
  for (QRadioButton* o : {chkInsertBefore, chkInsertAfter, chkInsertAtEnd}) il->addWidget(o);
  lblCurrGroup = named_label("lblCurrGroup");
  lblCurrGroup->setFrameShape(QFrame::StyledPanel);
  cmdSetGroup = button("Set Current Group", "cmdSetGroup");
  auto* current = new QHBoxLayout;
  current->addWidget(cmdSetGroup);
  current->addWidget(lblCurrGroup, 1);
  il->addLayout(current);
  // The two option sets are separate groups.
  auto* scopes = new QButtonGroup(this);
  for (QRadioButton* o : {optApplyToSegment, optApplyToGroup, optApplyToAll}) scopes->addButton(o);
  auto* inserts = new QButtonGroup(this);
  for (QRadioButton* o : {chkInsertBefore, chkInsertAfter, chkInsertAtEnd}) inserts->addButton(o);

  lblTotalSegments = named_label("lblTotalSegments");
  cmdOrderPaths = button("&Order Paths", "cmdOrderPaths");
  cmdDeletePathGroup = button("Delete  Path &Group", "cmdDeletePathGroup");
  cmdAccept = button("A&ccept", "cmdAccept");
  cmdRefresh = button("&Apply", "cmdRefresh");
  cmdExit = button("E&xit", "cmdExit");
  cmdDel = button("&Delete Segment", "cmdDel");
  cmdIns = button("&Ins", "cmdIns");
  cmdPrev = button("&Prev", "cmdPrev");
  cmdNext = button("&Next", "cmdNext");

  auto* walk = new QHBoxLayout;
  for (QPushButton* b : {cmdPrev, cmdNext, cmdIns, cmdDel}) walk->addWidget(b);
  walk->addStretch(1);
  walk->addWidget(lblTotalSegments);
  auto* bottom = new QHBoxLayout;
  for (QPushButton* b : {cmdOrderPaths, cmdDeletePathGroup}) bottom->addWidget(b);
  bottom->addStretch(1);
  for (QPushButton* b : {cmdAccept, cmdRefresh, cmdExit}) bottom->addWidget(b);

  auto* left = new QVBoxLayout;
  left->addLayout(head);
  left->addWidget(coords);
  left->addLayout(values);
  auto* right = new QVBoxLayout;
  right->addWidget(scope);
  right->addWidget(insert);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);
  // Widgets and layouts made above without a parent become the dialog's through this layout, and
  // are deleted with it.
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(walk);
  all->addLayout(bottom);

  // Acts at each keystroke, not when the box is left: typing 12 passes through row text 1 first,
  // and the whole window is refreshed both times.
  connect(txtps, &QLineEdit::textEdited, this, [this](const QString& text) {
    ed_.f.ps = text.toStdString();
    ed_.RowNumberChanged();
    Refresh();
  });
  // activated is emitted only for a user's choice, so setting the text in Refresh does not come
  // back as a new type.
  connect(lstType, &QComboBox::activated, this, [this](int entry) {
    ed_.ChooseType(entry);
    Refresh();
  });
  // From the mixed state (visible is 2) a click moves the box to checked, so 1 is stored; from
  // checked it stores 0. The field must be set before VisibleClicked is called.
  connect(chkVisible, &QCheckBox::clicked, this, [this](bool checked) {
    ed_.f.visible = checked ? 1 : 0;
    ed_.VisibleClicked();
    Refresh();
  });
  const std::pair<QRadioButton*, EditScope> scope_options[] = {
      {optApplyToSegment, EditScope::Segment}, {optApplyToGroup, EditScope::Group}, {optApplyToAll, EditScope::All}};
  for (const auto& [o, s] : scope_options)
    connect(o, &QRadioButton::clicked, this, [this, s] {
      ed_.ChooseScope(s);
      Refresh();
    });
  // Each handler captures its own number by value as it is connected: 1 before, 2 after, 3 at the
  // end. Refresh decodes the same numbers, so the order of this list matters.
  int n = 1;
  for (QRadioButton* o : {chkInsertBefore, chkInsertAfter, chkInsertAtEnd})
    connect(o, &QRadioButton::clicked, this, [this, k = n++] { ed_.set_insert_option(k); });

  connect(cmdSetGroup, &QPushButton::clicked, this, [this] { Act(&PathEditor::SetCurrentGroup); });
  connect(cmdPrev, &QPushButton::clicked, this, [this] { Act(&PathEditor::Prev); });
  connect(cmdNext, &QPushButton::clicked, this, [this] { Act(&PathEditor::Next); });
  connect(cmdIns, &QPushButton::clicked, this, [this] { Act(&PathEditor::Ins); });
  connect(cmdDel, &QPushButton::clicked, this, [this] { Act(&PathEditor::DeleteSegment); });
  connect(cmdRefresh, &QPushButton::clicked, this, [this] { Act(&PathEditor::Apply); });
  // The map window runs modally first. The editor is told afterwards however that window was
  // closed, as its result is not looked at.
  connect(cmdOrderPaths, &QPushButton::clicked, this, [this] {
    frmPathMap map(this);
    map.Run();
    Act(&PathEditor::AfterOrderPaths);
  });
  // Not sent through Act because the result is needed: true closes the window, after the widgets
  // have been refreshed.
  connect(cmdDeletePathGroup, &QPushButton::clicked, this, [this] {
    const bool none_left = ed_.DeletePathGroup();
    Refresh();
    if (none_left) reject();
  });
  // When the editor returns false the window stays open, and the refresh shows the fields as the
  // editor left them.
  connect(cmdAccept, &QPushButton::clicked, this, [this] {
    if (ed_.Accept()) accept();
    Refresh();
  });
  connect(cmdExit, &QPushButton::clicked, this, [this] { reject(); });
}

dlgEditPath& dlgEditPath::instance() {
  // The window goes with the window it was last shown over (a dialog that
  // asked for it, say) and is made again the next time.
  static QPointer<dlgEditPath> window;
  // QPointer turns null when the window is destroyed along with its parent; a plain pointer would
  // dangle here.
  if (!window) window = new dlgEditPath;
  return *window;
}

// For editor commands without arguments or result; the refresh afterwards shows whatever the
// command changed.
void dlgEditPath::Act(void (PathEditor::*command)()) {
  (ed_.*command)();
  Refresh();
}

void dlgEditPath::Prepare() {
  setWindowTitle("View/Edit Path Segments");
  ed_.Open();
  Refresh();
}

void dlgEditPath::Run() {
  Prepare();
  // Moves the window over the active one so that it is modal to it. The flags are passed on
  // because setParent without them would turn the dialog into an embedded child. It also hides the
  // widget, so it has to come before exec.
  if (QWidget* over = QApplication::activeWindow(); over && over != this && over != parentWidget())
    setParent(over, windowFlags());
  exec();
}

// Shows the editor's fields and states; nothing the window sets here
// reaches the editor as a user's edit.
void dlgEditPath::Refresh() {
  const auto& f = ed_.f;
  const auto& e = ed_.enabled();
  // These three stay blocked until the function returns, which covers the check box and type
  // settings further down.
  const QSignalBlocker b0(txtps), b1(lstType), b2(chkVisible);
  txtps->setText(q(f.ps));
  for (const Bound& b : boxes_) {
    const QSignalBlocker block(b.box);
    // Unchanged text is not set again, because setText would move the cursor to the end.
    if (b.box->text() != q(f.*b.field)) b.box->setText(q(f.*b.field));
  }
  lstType->setEditText(q(f.type));
  lstType->setEnabled(e.type);
  for (QLineEdit* b : {txtpsx0, txtpsy0, txtpsx1, txtpsy1}) b->setEnabled(e.coords);
  txtpsxc->setEnabled(e.centre);
  txtpsyc->setEnabled(e.centre);
  txtIncrDepth->setEnabled(e.incr);
  txtDwell->setEnabled(e.dwell);
  txtPathGroup->setEnabled(e.group);
  txtPathGroupName->setEnabled(e.group_name);
  cmdPrev->setEnabled(e.prev);
  cmdNext->setEnabled(e.next);
  // Three states are offered only while the value is mixed; with 0 or 1 a click simply toggles.
  chkVisible->setTristate(f.visible == 2);
  chkVisible->setCheckState(f.visible == 2 ? Qt::PartiallyChecked : f.visible == 1 ? Qt::Checked : Qt::Unchecked);
  lblCycleCode->setText(q(ed_.cycle_label()));
  lblTotalSegments->setText(q(ed_.total_label()));
  lblCurrGroup->setText(q(ed_.current_group_label()));
  // setChecked emits toggled but not clicked, so the scope and insert handlers do not run from
  // here.
  const EditScope s = ed_.scope();
  (s == EditScope::Segment ? optApplyToSegment : s == EditScope::Group ? optApplyToGroup : optApplyToAll)
      ->setChecked(true);
  // A number other than 1 or 2 shows as After All Groups.
  const int k = ed_.insert_option();
  (k == 1 ? chkInsertBefore : k == 2 ? chkInsertAfter : chkInsertAtEnd)->setChecked(true);
}

namespace frmMain {

void mnuCAMEditPathCycle_Click() {
  auto& flag = display::main_fields().DrawingPathsFlag;
  try {
    flag = -1;  // the rows the editor blinks are drawn without end markers
    if (model::tables().pathcount < 1) {
      int answer = 0;
      Tesk37_A::ask_user("No Path Segments To Edit", 1, answer);
    } else {
      dlgEditPath::instance().Run();
    }
    flag = 0;
  } catch (...) {
    // The flag has to be lowered here too, or it would stay at -1 after a failure and later
    // drawing would still see it.
    flag = 0;
    HuntERR31::Report("frmMain.mnuCAMEditPathCycle_Click");
  }
}

}  // namespace frmMain
