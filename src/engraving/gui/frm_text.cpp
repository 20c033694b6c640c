/*
 * Builds the text tool's panel and carries values between its widgets and the field record of the
 * tool it owns. What the user does mostly ends in handle, which copies the widgets into tool_.f,
 * passes the event to the tool and copies the record back. The constructor leaves the lists empty;
 * Form_Load fills the panel for the first time. While the widgets are being filled, showing_ turns
 * new events away, so that writing a field doesn't start another round.
 */
#include "engraving/gui/frm_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace engraving {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// One map per window, from a watched widget to the field it belongs to; the first call for a
// window makes an empty map. Use the reference at once, since an entry added for another window
// can leave it dangling.
QHash<QObject*, TextControl>& controls_of(frmText* w) {
  static QHash<frmText*, QHash<QObject*, TextControl>> all;
  return all[w];
}

// A list that already holds the same items is left alone, as clear would drop the selection and
// the typed text. After a rebuild the typed text is put back here; a plain list's selection is
// left to the caller.
void set_list(QComboBox* box, const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& i : items) list << q(i);
  QStringList now;
  for (int k = 0; k < box->count(); ++k) now << box->itemText(k);
  if (now == list) return;
  const QString text = box->currentText();
  box->clear();
  box->addItems(list);
  if (box->isEditable()) box->setEditText(text);
}

// Sizes are given in twips, 1/1440 inch, at the screen's resolution.
constexpr int kFrameWidth = 4575, kFrameHeight = 1995;
constexpr int kMouseFrameTop = 2070, kMouseFrameHeight = 1365;
constexpr int kDesignWidth = 9240, kDesignHeight = 3525;

}  // namespace

// The division comes last and drops the fraction: at 96 dots per inch a pixel is 15 twips, so 4575
// gives 305 and 1995 gives 133.
int frmText::twips(int t) const { return t * logicalDpiX() / 1440; }

frmText::frmText(QWidget* parent) : QWidget(parent) {
  setObjectName("frmText");
  setWindowTitle("Text");

  // --- "Font": the settings, five rows ----------------------------------
  fraText[0] = new QGroupBox("Font", this);
  fraText[0]->setObjectName("fraText0");
  auto* grid = new QGridLayout(fraText[0]);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(2);
  // NoInsert keeps typed text out of the list; an added entry would make it differ from the tool's
  // list, and set_list would rebuild it.
  auto combo = [&](const char* name, bool editable, const char* tip) {
    auto* c = new DropDownCombo(fraText[0]);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (*tip) c->setToolTip(tip);
    return c;
  };
  auto label = [&](const char* text, QWidget* buddy) {
    auto* l = new QLabel(text, fraText[0]);
    l->setBuddy(buddy);
    return l;
  };
  cboFont = combo("cboFont", false, "");
  cboStyle = combo("cboStyle", false, "");
  cboFontSize = combo("cboFontSize", true, "Font size in points");
  cboOrientation = combo("cboOrientation", true, "Angle of orientation in degress, CCW from the right");
  cboResolution = combo("cboResolution", true, "Maximum error for spline curve approximation in inches");
  cboCurvature = combo("cboCurvature", true, "Radius of curvature in drawing units");
  txtTrackingDelta = new QLineEdit(fraText[0]);
  txtTrackingDelta->setObjectName("txtTrackingDelta");
  txtTrackingDelta->setToolTip("Delta from normal character spacing in points");
  chkMirrorX = new QCheckBox("Mirror &X", fraText[0]);
  chkMirrorX->setObjectName("chkMirrorX");
  chkMirrorY = new QCheckBox("Mirror &Y", fraText[0]);
  chkMirrorY->setObjectName("chkMirrorY");
  grid->addWidget(label("&Font Name:", cboFont), 0, 0);
  grid->addWidget(cboFont, 0, 1, 1, 3);
  grid->addWidget(label("Font St&yle:", cboStyle), 1, 0);
  grid->addWidget(cboStyle, 1, 1);
  grid->addWidget(label("Font &Size:", cboFontSize), 1, 2);
  grid->addWidget(cboFontSize, 1, 3);
  grid->addWidget(label("&Orientation:", cboOrientation), 2, 0);
  grid->addWidget(cboOrientation, 2, 1);
  grid->addWidget(label("Extra &Tracking:", txtTrackingDelta), 2, 2);
  grid->addWidget(txtTrackingDelta, 2, 3);
  grid->addWidget(label("&Resolution:", cboResolution), 3, 0);
  grid->addWidget(cboResolution, 3, 1);
  grid->addWidget(chkMirrorX, 3, 2, 1, 2);
  grid->addWidget(label("&Curvature (in):", cboCurvature), 4, 0);
  grid->addWidget(cboCurvature, 4, 1);
  grid->addWidget(chkMirrorY, 4, 2, 1, 2);
  for (QComboBox* c : {cboFontSize, cboOrientation, cboResolution}) c->setMinimumContentsLength(6);
  cboCurvature->setMinimumContentsLength(8);
  txtTrackingDelta->setMaximumWidth(70);

  // --- "&Text": the text and the two buttons ------------------------------
  fraText[1] = new QGroupBox("&Text", this);
  fraText[1]->setObjectName("fraText1");
  auto* box = new QGridLayout(fraText[1]);
  box->setContentsMargins(6, 4, 6, 4);
  txtText = new QPlainTextEdit(fraText[1]);
  txtText->setObjectName("txtText");
  txtText->setTabChangesFocus(true);
  cmdPlaceText = new QPushButton("&Hover Text", fraText[1]);
  cmdPlaceText->setObjectName("cmdPlaceText");
  cmdCancel = new QPushButton("&Clear", fraText[1]);
  cmdCancel->setObjectName("cmdCancel");
  box->addWidget(txtText, 0, 0, 1, 2);
  box->addWidget(cmdPlaceText, 1, 0);
  box->addWidget(cmdCancel, 1, 1);

  // --- the wheel's help -----------------------------------------------------
  Frame1 = new QGroupBox(" Mouse Scrollwheel ", this);
  Frame1->setObjectName("Frame1");
  auto* help = new QVBoxLayout(Frame1);
  help->setContentsMargins(6, 2, 6, 2);
  help->setSpacing(0);
  for (const char* line : {"Use the Mouse Scrollwheel to change the text spacing.",
                           "Combine with:  <Shift> tochange the curvature of the text.",
                           "<Ctrl> to change the orientation of the text.",
                           "<Shift> + <Ctrl> to change the size of the text."})
    help->addWidget(new QLabel(line, Frame1));
  Frame1->lower();  // stacked frames cover it

  // The frames keep their drawn size unless the screen's font needs more;
  // both frames are alike, and the wheel's help lies under them.
  // (The settings decide: the text box takes whatever room is left.)
  const QSize hint = fraText[0]->sizeHint();
  const QSize frame = QSize(twips(kFrameWidth), twips(kFrameHeight)).expandedTo(hint);
  for (QGroupBox* f : fraText) f->setFixedSize(frame);
  // A frame that had to grow pushes the help down and keeps the gap of 75 twips: at 96 dots per
  // inch a height of 133 gives max(138, 133 + 5) = 138, and a height of 160 gives 165.
  const int help_top = std::max(twips(kMouseFrameTop), frame.height() + twips(kMouseFrameTop - kFrameHeight));
  const QSize help_size = QSize(frame.width(), twips(kMouseFrameHeight)).expandedTo(Frame1->sizeHint());
  Frame1->setGeometry(QRect(QPoint(0, help_top), help_size));
  resize(std::max(twips(kDesignWidth), 2 * frame.width()),
         std::max(twips(kDesignHeight), help_top + help_size.height()));
  setMinimumHeight(help_top + help_size.height());
  LayoutHorizontally();

  // --- events -----------------------------------------------------------------
  watch(cboFont, TextControl::Font);
  watch(cboFontSize, TextControl::FontSize);
  watch(cboStyle, TextControl::Style);
  watch(cboOrientation, TextControl::Orientation);
  watch(cboResolution, TextControl::Resolution);
  watch(cboCurvature, TextControl::Curvature);
  watch(chkMirrorX, TextControl::MirrorX);
  watch(chkMirrorY, TextControl::MirrorY);
  watch(txtText, TextControl::Text);
  watch(txtTrackingDelta, TextControl::Tracking);
  // activated comes from a choice by the user, even of the entry already selected, and not from
  // setCurrentIndex, so show_fields can't set it off.
  auto click = [this](QComboBox* c, TextControl control) {
    connect(c, &QComboBox::activated, this, [this, control] { handle(control, TextEvent::Click); });
  };
  click(cboFont, TextControl::Font);
  click(cboFontSize, TextControl::FontSize);
  click(cboStyle, TextControl::Style);
  click(cboOrientation, TextControl::Orientation);
  // A choice from the resolution or curvature list takes effect when the
  // field is left; the choice only fills the field.
  connect(chkMirrorX, &QCheckBox::clicked, this, [this] { handle(TextControl::MirrorX, TextEvent::Click); });
  connect(chkMirrorY, &QCheckBox::clicked, this, [this] { handle(TextControl::MirrorY, TextEvent::Click); });
  // showPopup calls DropDown before the list opens, and handle ends by filling the lists, so the
  // user sees what the tool has just changed.
  for (auto [c, control] : {std::pair{cboFont, TextControl::Font}, std::pair{cboFontSize, TextControl::FontSize},
                            std::pair{cboStyle, TextControl::Style}, std::pair{cboOrientation, TextControl::Orientation},
                            std::pair{cboResolution, TextControl::Resolution},
                            std::pair{cboCurvature, TextControl::Curvature}})
    c->DropDown = [this, control = control] { handle(control, TextEvent::DropDown); };
  // The button doesn't go through handle, so the fields are read here first; otherwise the tool
  // would work with the values of the last round.
  connect(cmdPlaceText, &QPushButton::clicked, this, [this] {
    read_fields();
    tool_.cmdPlaceText_Click();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { tool_.cmdCancel_Click(); });
  tool_.fields_changed = [this] { show_fields(); };
}

// The tool is unloaded in the body, while the widgets that fields_changed writes to still exist,
// and not again after Form_Unload. The map is emptied because a later window may get the same
// address.
frmText::~frmText() {
  if (loaded_) tool_.Form_Unload();
  controls_of(this).clear();
}

void frmText::Form_Load() {
  tool_.Form_Load();
  // The tool itself is asked, so that the destructor unloads only what did get loaded.
  loaded_ = tool_.IsLoaded();
  show_fields();
}

void frmText::Form_Unload() {
  tool_.Form_Unload();
  loaded_ = false;
}

// A combo's edit line is a widget of its own and is entered under the same field. It exists only
// once the combo is editable, so setEditable has to come before watch.
void frmText::watch(QWidget* widget, TextControl control) {
  controls_of(this).insert(widget, control);
  widget->installEventFilter(this);
  if (auto* c = qobject_cast<QComboBox*>(widget); c && c->lineEdit()) {
    controls_of(this).insert(c->lineEdit(), control);
    c->lineEdit()->installEventFilter(this);
  }
}

bool frmText::eventFilter(QObject* watched, QEvent* event) {
  const auto it = controls_of(this).find(watched);
  if (it != controls_of(this).end()) {
    const TextControl control = it.value();
    switch (event->type()) {
      case QEvent::KeyPress: {
        // A key without text, such as an arrow, gives 0; a plain "a" gives 97. The filter runs
        // before the widget gets the key, so the tool sees the text as it was before it.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        handle(control, TextEvent::KeyPress, static_cast<int16_t>(t.isEmpty() ? 0 : t.at(0).unicode()));
        break;
      }
      case QEvent::FocusIn:
        // After a list closes or the program comes back to the front, FocusIn arrives again though
        // the field was never left; the flag is still up then, so GotFocus isn't repeated.
        if (!inside_[control]) {
          inside_[control] = true;
          if (control == TextControl::Text) handle(control, TextEvent::GotFocus);
        }
        break;
      case QEvent::FocusOut: {
        // Opening a list or switching to another program is not leaving the field.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason) break;
        // A combo and its edit field are one field: leaving one for the
        // other is no leaving, and leaving both is reported once.
        QWidget* now = QApplication::focusWidget();
        // Qt has already set the new focus widget when FocusOut arrives. A widget that isn't in
        // the map, such as a button, yields -1, which stands for no field.
        if (now && controls_of(this).value(now, TextControl(-1)) == control) break;
        if (!inside_[control]) break;
        // Lowered before the tool is called, so a focus change caused by the handling isn't
        // reported as a second leaving.
        inside_[control] = false;
        // Validate comes first and handle writes its result back to the widgets, so LostFocus
        // reads the values as Validate left them.
        handle(control, TextEvent::Validate);
        if (control == TextControl::FontSize || control == TextControl::Orientation || control == TextControl::Text)
          handle(control, TextEvent::LostFocus);
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmText::handle(TextControl control, TextEvent what, int16_t key) {
  if (showing_) return;
  read_fields();
  tool_.event(control, what, key);
  show_fields();
}

// Font and style travel as list positions, -1 when nothing is selected; size, angle and the other
// entries travel as typed, without a check that they are numbers.
void frmText::read_fields() {
  TextToolFields& f = tool_.f;
  f.txtText = s(txtText->toPlainText());
  f.cboFont = cboFont->currentIndex();
  f.cboStyle = cboStyle->currentIndex();
  f.cboFontSize = s(cboFontSize->currentText());
  f.cboOrientation = s(cboOrientation->currentText());
  f.cboResolution = s(cboResolution->currentText());
  f.cboCurvature = s(cboCurvature->currentText());
  f.txtTrackingDelta = s(txtTrackingDelta->text());
  f.chkMirrorX = chkMirrorX->isChecked();
  f.chkMirrorY = chkMirrorY->isChecked();
}

void frmText::show_fields() {
  if (showing_) return;
  showing_ = true;
  const TextToolFields& f = tool_.f;
  std::vector<QWidget*> widgets{cboFont, cboFontSize, cboStyle, cboOrientation, cboResolution, cboCurvature,
                                txtTrackingDelta, chkMirrorX, chkMirrorY, txtText};
  // The blockers stop the widgets' own signals, while showing_ stops what comes through the event
  // filter. They are lifted when quiet goes out of scope.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (QWidget* w : widgets) quiet.push_back(std::make_unique<QSignalBlocker>(w));
  // Lists come before selections, because an index is only good for the list it was made for.
  set_list(cboFont, f.cboFont_list);
  set_list(cboFontSize, kFontSizes);
  set_list(cboStyle, kStyles);
  set_list(cboOrientation, kOrientations);
  set_list(cboResolution, kResolutions);
  set_list(cboCurvature, f.cboCurvature_list);
  if (cboFont->currentIndex() != f.cboFont) cboFont->setCurrentIndex(f.cboFont);
  if (cboStyle->currentIndex() != f.cboStyle) cboStyle->setCurrentIndex(f.cboStyle);
  // Equal text is not written again, since that would move the caret while the user is typing.
  auto edit = [](QComboBox* c, const std::string& t) {
    if (c->currentText() != q(t)) c->setEditText(q(t));
  };
  edit(cboFontSize, f.cboFontSize);
  edit(cboOrientation, f.cboOrientation);
  edit(cboResolution, f.cboResolution);
  edit(cboCurvature, f.cboCurvature);
  if (txtTrackingDelta->text() != q(f.txtTrackingDelta)) txtTrackingDelta->setText(q(f.txtTrackingDelta));
  chkMirrorX->setChecked(f.chkMirrorX);
  chkMirrorY->setChecked(f.chkMirrorY);
  // setPlainText resets the caret and drops the undo history, so it runs only for a text that
  // differs.
  if (txtText->toPlainText() != q(f.txtText)) txtText->setPlainText(q(f.txtText));
  showing_ = false;
}

// The frames are of one size, so the index alone gives the place: with a height of 133 pixels the
// second starts at 133, over the help at 138.
void frmText::LayoutVertically() {
  for (size_t i = 0; i < fraText.size(); ++i) fraText[i]->move(0, static_cast<int>(i) * fraText[i]->height());
}

void frmText::LayoutHorizontally() {
  for (size_t i = 0; i < fraText.size(); ++i) fraText[i]->move(static_cast<int>(i) * fraText[i]->width(), 0);
}

void frmText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int n = static_cast<int>(fraText.size());
  if ((n - 1) * fraText[0]->width() > width())
    LayoutVertically();
  else
    LayoutHorizontally();
}

}  // namespace engraving
