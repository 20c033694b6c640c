#include "toolpath/gui/dlgToolPrms.h"

#include <utility>

#include <QPointer>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "display/draw.h"
#include "document/file_state.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "document/units.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/errors.h"
#include "support/gui/one_line.h"
#include "support/gui/select_all.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/speeds_feeds.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// A colour value (0x00BBGGRR) as a Qt colour.
QColor color_of(int32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
int32_t value_of(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QLabel* value_label(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(110);
  return label;
}

}  // namespace

dlgToolPrms::dlgToolPrms(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Tool Select & Definition");

  // Tools
  auto* tools = new QGroupBox(" Tools ");
  List1 = new QListWidget;
  List1->setObjectName("List1");
  List1->setFont(QFont("Monospace"));
  List1->setMinimumWidth(220);
  auto* tools_layout = new QVBoxLayout(tools);
  tools_layout->addWidget(List1);

  // The tool's own fields
  lbltool = new QLabel;
  lbltool->setObjectName("lbltool");
  txttool = new QLineEdit;
  txttool->setObjectName("txttool");
  QB::OneLine(txttool);  // a line of the setup file
  txtdiameter = new QLineEdit;
  txtdiameter->setObjectName("txtdiameter");
  txtNumberFlutes = new QLineEdit;
  txtNumberFlutes->setObjectName("txtNumberFlutes");
  cmbToolMaterial = new QComboBox;
  cmbToolMaterial->setObjectName("cmbToolMaterial");
  cmbToolMaterial->setEditable(true);
  QB::OneLine(cmbToolMaterial->lineEdit());
  auto* fields = new QGridLayout;
  fields->addWidget(lbltool, 0, 0);
  fields->addWidget(txttool, 0, 1);
  fields->addWidget(new QLabel("Diameter:"), 1, 0);
  fields->addWidget(txtdiameter, 1, 1);
  fields->addWidget(new QLabel("Number of Flutes:"), 2, 0);
  fields->addWidget(txtNumberFlutes, 2, 1);
  fields->addWidget(new QLabel("Tool Material :"), 3, 0);
  fields->addWidget(cmbToolMaterial, 3, 1);

  // Colour
  auto* colour = new QGroupBox("Tool Path Color");
  Slider1 = new QSlider(Qt::Horizontal);
  Slider1->setObjectName("Slider1");
  Slider1->setRange(0, 15);
  Slider1->setPageStep(1);
  Slider1->setTickPosition(QSlider::TicksBelow);
  shpColor = new QLabel;
  shpColor->setObjectName("shpColor");
  shpColor->setFixedSize(40, 20);
  shpColor->setFrameShape(QFrame::Box);
  shpColor->setAutoFillBackground(true);
  cmdColorPalette = new QPushButton("Color Palette");
  cmdColorPalette->setObjectName("cmdColorPalette");
  auto* colour_layout = new QHBoxLayout(colour);
  colour_layout->addWidget(Slider1, 1);
  colour_layout->addWidget(shpColor);
  colour_layout->addWidget(cmdColorPalette);

  // Mill type
  auto* mill = new QGroupBox(" Mill Type ");
  optEndMill = new QRadioButton("End Mill");
  optEndMill->setObjectName("optEndMill");
  optFaceMill = new QRadioButton("Face Mill");
  optFaceMill->setObjectName("optFaceMill");
  optSlotMill = new QRadioButton("Slot Mill");
  optSlotMill->setObjectName("optSlotMill");
  optEndMill->setChecked(true);
  auto* mill_layout = new QHBoxLayout(mill);
  mill_layout->addWidget(optEndMill);
  mill_layout->addWidget(optFaceMill);
  mill_layout->addWidget(optSlotMill);

  // Speeds and feeds
  lblMaterial = new QLabel;
  lblMaterial->setObjectName("lblMaterial");
  lblMaterial->setWordWrap(true);
  auto* speeds = new QGroupBox(" Speeds and Feeds : ");
  lblCuttingSpeed = value_label("lblCuttingSpeed");
  lblSpindleSpeed = value_label("lblSpindleSpeed");
  lblFeedRate = value_label("lblFeedRate");
  txtSpindleSpeed = new QLineEdit;
  txtSpindleSpeed->setObjectName("txtSpindleSpeed");
  cmdUse = new QPushButton("&Use Recommended Spindle Speed");
  cmdUse->setObjectName("cmdUse");
  auto* speeds_layout = new QGridLayout(speeds);
  speeds_layout->addWidget(lblMaterial, 0, 0, 1, 2);
  speeds_layout->addWidget(new QLabel("Recommended Cutting Speed (FPM) :"), 1, 0);
  speeds_layout->addWidget(lblCuttingSpeed, 1, 1);
  speeds_layout->addWidget(new QLabel("Recommended Spindle Speed :"), 2, 0);
  speeds_layout->addWidget(lblSpindleSpeed, 2, 1);
  speeds_layout->addWidget(new QLabel("Feed Rate (Inches Per Minute) :"), 3, 0);
  speeds_layout->addWidget(lblFeedRate, 3, 1);
  speeds_layout->addWidget(new QLabel("Actual Spindle Speed (RPM) :"), 4, 0);
  speeds_layout->addWidget(txtSpindleSpeed, 4, 1);
  speeds_layout->addWidget(cmdUse, 5, 0, 1, 2);

  // Buttons
  cmdAdd = new QPushButton("A&dd");
  cmdAdd->setObjectName("cmdAdd");
  cmdDelete = new QPushButton("&Delete");
  cmdDelete->setObjectName("cmdDelete");
  cmdAccept = new QPushButton("&Accept");
  cmdAccept->setObjectName("cmdAccept");
  cmdExit = new QPushButton("&Cancel");
  cmdExit->setObjectName("cmdExit");
  for (QPushButton* b : {cmdAdd, cmdDelete, cmdAccept, cmdExit, cmdUse, cmdColorPalette}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdDelete);
  buttons->addStretch(1);
  buttons->addWidget(cmdAccept);
  buttons->addWidget(cmdExit);

  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addWidget(colour);
  right->addWidget(mill);
  right->addWidget(speeds);
  auto* top = new QHBoxLayout;
  top->addWidget(tools);
  top->addLayout(right, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);

  QB::SelectAllOnFocus(txttool);
  QB::SelectAllOnFocus(txtdiameter);
  txtdiameter->installEventFilter(this);

  connect(List1, &QListWidget::currentRowChanged, this, [this](int row) { RowChanged(row); });
  connect(txttool, &QLineEdit::editingFinished, this, [this] { NameEntered(); });
  // Shown at every key, but only a diameter left (whole) sets the speed.
  connect(txtdiameter, &QLineEdit::textChanged, this, [this] { RefreshSpeedsFeeds(false); });
  connect(txtNumberFlutes, &QLineEdit::textChanged, this, [this] { RefreshSpeedsFeeds(); });
  connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
    model::tools().toolpathcolor.at(current_tool_) = value;
    ShowToolColor();
  });
  connect(cmdColorPalette, &QPushButton::clicked, this, [this] { ChooseColor(); });
  for (QRadioButton* option : {optEndMill, optFaceMill, optSlotMill})
    connect(option, &QRadioButton::clicked, this, [this] { MillTypeClicked(); });
  connect(cmbToolMaterial, &QComboBox::activated, this, [this](int index) { MaterialChosen(index); });
  connect(cmdUse, &QPushButton::clicked, this, [this] { UseRecommended(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { AddTool(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { DeleteTool(); });
  connect(cmdAccept, &QPushButton::clicked, this, [this] { AcceptTool(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { reject(); });
}

dlgToolPrms& dlgToolPrms::instance() {
  // The window goes with the window it was last shown over (a dialog that
  // asked for it, say) and is made again the next time.
  static QPointer<dlgToolPrms> window;
  if (!window) window = new dlgToolPrms;
  return *window;
}

void dlgToolPrms::Run() {
  Prepare();
  if (QWidget* over = QApplication::activeWindow(); over && over != this && over != parentWidget()) {
    setParent(over, windowFlags());
  }
  exec();
}

void dlgToolPrms::Prepare() {
  // The database is the one the control program named now has beside it:
  // the window is made once and outlives a change of that program.
  db_path_ = Utilities::GetSpeedsFeedsDbPath();
  // Before the window shows anything: showing a slot may already write to
  // it (a material it lacked).
  const auto& m = document::machining();
  chest_at_opening_ = model::tools();
  spacing_at_opening_ = m.toolspacing;
  spacing_distance_at_opening_ = m.toolspacingdistance;
  width_type_at_opening_ = m.cutwidthtype;
  pending_diameter_.reset();
  // A tool in use outside the offered slots (none chosen yet): start from
  // the first slot, which Accept then makes the tool in use.
  const int selected = model::tools().selectedtool;
  current_tool_ = selected >= 0 && selected < model::kOfferedToolSlots ? selected : 0;
  opening_ = true;
  LoadToolMaterials();
  loading_ = true;
  FillToolList();
  ShowToolDiameter();
  ShowToolName();
  ShowToolColor();
  ShowToolFlutes();
  ShowToolMaterial();
  ShowMillType();
  loading_ = false;
  opening_ = false;
  RefreshSpeedsFeeds();
}

void dlgToolPrms::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QTimer::singleShot(0, cmdAccept, [this] { cmdAccept->setFocus(); });
}

ToolChest::MillType dlgToolPrms::ChosenMillType() const {
  if (optFaceMill->isChecked()) return ToolChest::MillType::Face;
  if (optSlotMill->isChecked()) return ToolChest::MillType::Slot;
  return ToolChest::MillType::End;
}

// ---------------------------------------------------------------------------
// Showing a slot

void dlgToolPrms::ShowToolFields() {
  // Showing a slot while the window is being filled leaves the flag on.
  const bool was_loading = loading_;
  loading_ = true;
  ShowToolName();
  ShowToolColor();
  ShowToolDiameter();
  ShowToolFlutes();
  ShowToolMaterial();
  ShowMillType();
  loading_ = was_loading;
  RefreshSpeedsFeeds();
}

void dlgToolPrms::ShowToolName() {
  txttool->setText(q(ToolChest::shown_tool_name(model::tools().toolname.at(current_tool_))));
  lbltool->setText(q(ToolChest::tool_label(current_tool_)));
}

void dlgToolPrms::ShowToolDiameter() {
  // In the drawing's units, as the paths take it.
  txtdiameter->setText(q(ToolChest::shown_diameter(current_tool_)));
}

void dlgToolPrms::ShowToolFlutes() {
  const int16_t flutes = model::tools().toolflutes.at(current_tool_);
  txtNumberFlutes->setText(flutes < 1 ? "2" : QString::number(flutes));
}

void dlgToolPrms::ShowToolMaterial() {
  std::string& material = model::tools().toolmaterial.at(current_tool_);
  if (material.size() < 2) material = "HSS";
  const QSignalBlocker quiet(cmbToolMaterial);
  cmbToolMaterial->setCurrentIndex(cmbToolMaterial->findText(q(material)));
  cmbToolMaterial->setEditText(q(material));
}

void dlgToolPrms::ShowMillType() {
  const ToolChest::MillType before = ChosenMillType();
  const ToolChest::MillType mill = ToolChest::mill_type_of(model::tools().toolmilltype.at(current_tool_));
  (mill == ToolChest::MillType::Slot   ? optSlotMill
   : mill == ToolChest::MillType::Face ? optFaceMill
                                       : optEndMill)
      ->setChecked(true);
  // The material list follows the mill type shown.
  if (mill != before) LoadToolMaterials();
}

void dlgToolPrms::ShowToolColor() {
  const int32_t colour = model::tools().toolpathcolor.at(current_tool_);
  if (colour >= 0 && colour <= 15) {
    const QSignalBlocker quiet(Slider1);
    Slider1->setValue(colour);
  }
  QPalette palette = shpColor->palette();
  palette.setColor(QPalette::Window, color_of(Utilities::ColorValue(colour)));
  shpColor->setPalette(palette);
}

// ---------------------------------------------------------------------------
// Storing and the list

bool dlgToolPrms::StoreToolFields() {
  ToolChest::ShownTool shown;
  shown.name = s(txttool->text());
  shown.diameter = s(txtdiameter->text());
  shown.flutes = s(txtNumberFlutes->text());
  shown.spindle_speed = s(txtSpindleSpeed->text());
  shown.feed_rate = s(lblFeedRate->text());
  shown.cutting_speed = s(lblCuttingSpeed->text());
  shown.material = s(cmbToolMaterial->currentText());
  shown.slider = Slider1->value();
  shown.mill = ChosenMillType();
  return ToolChest::store_tool_fields(current_tool_, shown);
}

void dlgToolPrms::FillToolList() {
  {
    const QSignalBlocker quiet(List1);
    List1->clear();
  }
  for (int slot = 0; slot < model::kOfferedToolSlots; ++slot) {
    if (!model::tool_listed(slot)) continue;
    List1->addItem(q(ToolChest::tool_list_row(slot)));
    if (slot == current_tool_) List1->setCurrentRow(List1->count() - 1);
  }
}

void dlgToolPrms::RefreshToolList() {
  FillToolList();
  if (current_tool_ < List1->count()) List1->setCurrentRow(current_tool_);
}

void dlgToolPrms::RowChanged(int row) {
  if (row < 0) return;
  if (!loading_) {
    // The click that chose the row may be handled before the diameter
    // field has lost the focus, or with the field never losing it (a
    // click on the window while another has the focus): the field's text
    // is asked about, stored or refused first, and the fields stored are
    // those of the diameter the tool keeps.
    SettleDiameter();
    StoreToolFields();
  }
  current_tool_ = ToolChest::slot_of_row(s(List1->item(row)->text()));
  ShowToolFields();
}

// ---------------------------------------------------------------------------
// Materials and the recommendation

void dlgToolPrms::LoadToolMaterials() {
  const auto materials =
      ToolChest::tool_materials(db_path_, document::title_block().materialcategory, ChosenMillType());
  if (!materials) return;
  const QString remembered = cmbToolMaterial->currentText();
  int chosen = -1;
  {
    const QSignalBlocker quiet(cmbToolMaterial);
    cmbToolMaterial->clear();
    for (const auto& m : *materials) {
      cmbToolMaterial->addItem(q(m));
      if (chosen < 0 && q(m) == remembered) chosen = cmbToolMaterial->count() - 1;
    }
    if (chosen < 0 && cmbToolMaterial->count() > 0) chosen = 0;
    cmbToolMaterial->setCurrentIndex(chosen);
  }
  if (chosen >= 0) MaterialChosen(chosen);
}

void dlgToolPrms::MaterialChosen(int index) {
  if (index < 0 || opening_) return;
  model::tools().toolmaterial.at(current_tool_) = s(cmbToolMaterial->itemText(index));
  RefreshSpeedsFeeds();
}

void dlgToolPrms::MillTypeClicked() {
  LoadToolMaterials();
  RefreshSpeedsFeeds();
}

void dlgToolPrms::RefreshSpeedsFeeds(bool adopt_speed) {
  if (loading_) return;
  const auto shown = ToolChest::refresh_speeds_feeds(db_path_, current_tool_, ChosenMillType(),
                                                     s(txtNumberFlutes->text()), s(txtdiameter->text()), adopt_speed);
  lblMaterial->setText(q(shown.material_line));
  lblMaterial->setStyleSheet(shown.warning ? "color: red" : "color: black");
  if (!shown.looked_up) return;
  lblFeedRate->setText(q(shown.feed_rate));
  lblSpindleSpeed->setText(q(shown.spindle_speed));
  lblCuttingSpeed->setText(q(shown.cutting_speed));
  txtSpindleSpeed->setText(q(shown.actual_speed));
}

void dlgToolPrms::UseRecommended() {
  // Nothing recommended yet: the actual speed stays.
  const auto rpm = ToolChest::number_in(s(lblSpindleSpeed->text()));
  if (!rpm) return;
  txtSpindleSpeed->setText(lblSpindleSpeed->text());
  model::tools().spindlespeed.at(current_tool_) = static_cast<float>(*rpm);
}

// ---------------------------------------------------------------------------
// Field events

void dlgToolPrms::NameEntered() {
  const std::string refusal = ToolChest::name_refusal(current_tool_, s(txttool->text()));
  if (!refusal.empty()) {
    ShowToolName();
    // Told once the focus has settled, not from inside the focus change.
    QTimer::singleShot(0, this, [refusal] {
      support::msg_box(refusal, support::MsgButtons::OK, support::MsgIcon::Exclamation, "Tool Chest");
    });
    return;
  }
  model::tools().toolname.at(current_tool_) = s(txttool->text());
  ShowToolName();
  RefreshToolList();
}

bool dlgToolPrms::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtdiameter && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Only a move to another control of this window checks the field; the
    // window losing the focus (to a message box, say) does not.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
        reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason)
      DiameterLeft();
  }
  return QDialog::eventFilter(watched, event);
}

void dlgToolPrms::DiameterLeft() {
  QWidget* next = QApplication::focusWidget();
  if (next == cmdDelete || next == cmdExit) return;
  // Left again: what it holds now is what counts.
  if (pending_diameter_ && pending_diameter_->slot == current_tool_) pending_diameter_.reset();
  const std::string typed = s(txtdiameter->text());
  std::string refusal;
  const auto value = ToolChest::diameter_of(current_tool_, typed, refusal);
  // A text that is no number, or a diameter of 0 or less, beyond what a
  // drawing holds or too small to show, stores nothing: the field shows the
  // slot's diameter again, and Accept, if that is where the focus went,
  // waits.
  const bool taken = value.has_value();
  diameter_refused_ = !taken;
  if (taken && ToolChest::diameter_unchanged(current_tool_, typed)) {
    ShowToolDiameter();
    return;
  }
  if (taken && model::paths_placed_with(current_tool_) > 0) {
    // Paths were placed for the diameter the tool has: the user is asked
    // once the focus has settled, and until then nothing is stored.
    pending_diameter_ = PendingDiameter{current_tool_, *value};
    QTimer::singleShot(0, this, [this] { AskPendingDiameter(); });
    return;
  }
  if (taken) model::tools().toolradius.at(current_tool_) = *value / 2 / document::tool_chest_factor();
  ShowToolDiameter();
  if (taken) RefreshSpeedsFeeds();
  if (!taken) TellDiameterRefused(typed, refusal);
}

void dlgToolPrms::TellDiameterRefused(const std::string& typed, const std::string& refusal) {
  // The window's own words for a diameter of 0 or less.
  const auto number = support::typed_number(typed);
  const std::string message = number && *number <= 0 ? "Diameter must be greater than 0." : refusal;
  // Warned once the focus has settled, not from inside the focus change.
  QTimer::singleShot(0, this, [this, message] {
    support::msg_box(message, support::MsgButtons::OK, support::MsgIcon::Exclamation, "Tool Chest");
    txtdiameter->setFocus();
  });
}

bool dlgToolPrms::SettleDiameter() {
  // A question about another tool still waiting is asked first; one about
  // this tool is the field's, whose text is what counts now.
  if (pending_diameter_ && pending_diameter_->slot != current_tool_) AskPendingDiameter();
  pending_diameter_.reset();
  const std::string typed = s(txtdiameter->text());
  if (ToolChest::diameter_unchanged(current_tool_, typed)) {
    if (typed != ToolChest::shown_diameter(current_tool_)) ShowToolDiameter();
    return true;
  }
  std::string refusal;
  const auto value = ToolChest::diameter_of(current_tool_, typed, refusal);
  const bool change = value && ToolChest::may_resize(current_tool_, *value);
  if (change) model::tools().toolradius.at(current_tool_) = *value / 2 / document::tool_chest_factor();
  // The field and the recommendation show the diameter the tool has now.
  ShowToolDiameter();
  RefreshSpeedsFeeds();
  if (!value) TellDiameterRefused(typed, refusal);
  return change;
}

bool dlgToolPrms::AskPendingDiameter() {
  if (!pending_diameter_) return true;
  const PendingDiameter asked = *std::exchange(pending_diameter_, std::nullopt);
  const bool change = ToolChest::may_resize(asked.slot, asked.diameter);
  if (change) model::tools().toolradius.at(asked.slot) = asked.diameter / 2 / document::tool_chest_factor();
  if (asked.slot != current_tool_) {
    // Another tool is shown by now, and its fields stay; the tool asked
    // about gets the recommendation for the diameter it has.
    const auto& t = model::tools();
    ToolChest::refresh_speeds_feeds(db_path_, asked.slot, ToolChest::mill_type_of(t.toolmilltype[asked.slot]),
                                    std::to_string(t.toolflutes[asked.slot]), ToolChest::shown_diameter(asked.slot),
                                    change);
    return change;
  }
  ShowToolDiameter();
  if (change) {
    RefreshSpeedsFeeds();
  } else {
    txtdiameter->setFocus();
  }
  return change;
}

void dlgToolPrms::ChooseColor() {
  const QColor initial = color_of(Utilities::ColorValue(model::tools().toolpathcolor.at(current_tool_)));
  const QColor chosen = QColorDialog::getColor(initial, this);
  if (!chosen.isValid()) return;  // cancelled: the colour stays
  model::tools().toolpathcolor.at(current_tool_) = value_of(chosen);
  ShowToolColor();
}

// ---------------------------------------------------------------------------
// Buttons

void dlgToolPrms::AddTool() {
  // The shown tool's diameter is dealt with before another tool is shown.
  SettleDiameter();
  const int slot = ToolChest::add_tool();
  if (slot < 0) return;
  txttool->setText(q(model::default_tool_name(slot)));
  txtdiameter->setText("0");
  {
    const QSignalBlocker quiet(Slider1);
    Slider1->setValue(0);
  }
  current_tool_ = slot;
  // Selecting the new row stores the shown fields into the new slot.
  FillToolList();
  if (slot < List1->count()) List1->setCurrentRow(slot);
  txtdiameter->setFocus();
}

void dlgToolPrms::DeleteTool() {
  const int row = List1->currentRow();
  if (row < 0) return;
  const int slot = ToolChest::slot_of_row(s(List1->item(row)->text()));
  // A tool that placed paths stays as it is, and so does the window.
  if (!ToolChest::delete_tool(slot)) return;
  current_tool_ = slot;
  txtdiameter->setText("0");
  txttool->clear();
  {
    const QSignalBlocker quiet(Slider1);
    Slider1->setValue(0);
  }
  const int selected = model::tools().selectedtool;
  current_tool_ = selected >= 0 && selected < model::kOfferedToolSlots ? selected : 0;
  // The fields shown for the deleted tool are not stored anywhere.
  loading_ = true;
  RefreshToolList();
  loading_ = false;
  RefreshSpeedsFeeds();
}

void dlgToolPrms::AcceptTool() {
  // A diameter typed and not yet stored (left or not: the click may come
  // first) is asked about or refused now; kept or refused, the window
  // stays open showing the diameter the tool keeps.
  if (!SettleDiameter()) {
    txtdiameter->setFocus();
    return;
  }
  auto& tools = model::tools();
  const int16_t before = tools.selectedtool;
  tools.selectedtool = static_cast<int16_t>(current_tool_);
  // A refused field keeps the dialog open and the tool in use unchanged.
  if (std::exchange(diameter_refused_, false) || !StoreToolFields()) {
    tools.selectedtool = before;
    // A diameter refused or kept: the field shows what the tool has.
    if (!ToolChest::diameter_unchanged(current_tool_, s(txtdiameter->text()))) ShowToolDiameter();
    return;
  }
  document::file_state().systemparamschanged = -1;
  accept();
}

void dlgToolPrms::reject() {
  // Hidden first: a field that loses the focus as the window goes may
  // still store its text.
  QDialog::reject();
  // The fields left, the slots visited, Add and Delete: none of it stays.
  model::tools() = chest_at_opening_;
  auto& m = document::machining();
  m.toolspacing = spacing_at_opening_;
  m.toolspacingdistance = spacing_distance_at_opening_;
  m.cutwidthtype = width_type_at_opening_;
  diameter_refused_ = false;
  pending_diameter_.reset();
}

namespace frmMain {

void mnuCAMSelectTool_Click() {
  try {
    dlgToolPrms::instance().Run();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMSelectTool_Click");
  }
}

}  // namespace frmMain
