#include "editing/gui/prop_list_control.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

#include "support/gui/window_parts.h"
#include "support/ui.h"

namespace editing_gui {
namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The list area: the canvas the rows paint into.  Painting happens only in
// the paint event (the list lays the rows out and paints them then); a row
// painted at another time asks for a paint event.
class ListArea : public QWidget, public PropListCanvas {
 public:
  explicit ListArea(PropListControl& owner) : QWidget(&owner), owner_(&owner) {
    setObjectName("tabBox");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
  }

  int32_t twips_per_pixel_x() const override { return twips_per_pixel(logicalDpiX()); }
  int32_t twips_per_pixel_y() const override { return twips_per_pixel(logicalDpiY()); }
  int32_t inner_width() const override { return width() * twips_per_pixel_x(); }
  int32_t inner_height() const override { return height() * twips_per_pixel_y(); }
  int32_t text_width(const std::string& text, bool bold) const override {
    return metrics(bold).horizontalAdvance(q(text)) * twips_per_pixel_x();
  }
  int32_t text_height(const std::string&, bool bold) const override {
    return metrics(bold).height() * twips_per_pixel_y();
  }
  void clear() override {
    if (!painter_) return update();
    painter_->fillRect(rect(), palette().color(QPalette::Base));
  }
  void box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t outline, int32_t fill) override {
    if (!painter_) return update();
    // Both corners belong to the box, as the outline of the next cell or
    // row shares its edge.
    const QRect r = QRect(QPoint(px(x0), py(y0)), QPoint(px(x1), py(y1))).normalized();
    painter_->fillRect(r, colour(fill));
    painter_->setPen(colour(outline));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
  }
  void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t c) override {
    if (!painter_) return update();
    painter_->setPen(colour(c));
    painter_->drawLine(px(x0), py(y0), px(x1), py(y1));
  }
  void print(int32_t x, int32_t y, const std::string& text, int32_t c, bool bold) override {
    if (!painter_) return update();
    QFont f = font();
    f.setBold(bold);
    painter_->setFont(f);
    painter_->setPen(colour(c));
    painter_->drawText(QRect(px(x), py(y), width(), height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       q(text));
  }

  // The owner is going: from now on the area tells it nothing (the focus
  // leaving a dying window would otherwise reach an owner half destroyed).
  void detach() { owner_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter_ = &painter;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (owner_) owner_->list().tabBox_Paint();
    painter_ = nullptr;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!owner_) return;
    const QPointF p = event->position();
    owner_->list().tabBox_MouseUp(static_cast<float>(p.x() * twips_per_pixel_x()),
                                  static_cast<float>(p.y() * twips_per_pixel_y()));
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (owner_) owner_->list().tabBox_KeyDown(key_code(event->key()));
    event->accept();
  }
  void wheelEvent(QWheelEvent* event) override {
    if (owner_ && owner_->VScroll->isEnabled()) QApplication::sendEvent(owner_->VScroll, event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    if (owner_) owner_->focus_moved_in();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    if (owner_) owner_->focus_moved_out();
  }

 private:
  static int32_t twips_per_pixel(int dpi) { return dpi > 0 ? qRound(1440.0 / dpi) : 15; }
  QFontMetrics metrics(bool bold) const {
    QFont f = font();
    f.setBold(bold);
    return QFontMetrics(f);
  }
  int px(int32_t twips) const { return qRound(static_cast<double>(twips) / twips_per_pixel_x()); }
  int py(int32_t twips) const { return qRound(static_cast<double>(twips) / twips_per_pixel_y()); }
  // Colour values are red + 256 * green + 65536 * blue; system colours
  // take the window's palette.
  QColor colour(int32_t c) const {
    if (!is_system_colour(c)) return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    switch (system_colour_index(c)) {
      case 0: return palette().color(QPalette::Mid);
      case 2: return palette().color(QPalette::Highlight);
      case 5: return palette().color(QPalette::Base);
      case 9: return palette().color(QPalette::HighlightedText);
      case 19: return palette().color(QPalette::Disabled, QPalette::Text);
      default: return palette().color(QPalette::Text);
    }
  }
  // The list's key codes: the arrows 37 to 40, Home 36, End 35.
  static int key_code(int key) {
    switch (key) {
      case Qt::Key_Left: return 37;
      case Qt::Key_Up: return 38;
      case Qt::Key_Right: return 39;
      case Qt::Key_Down: return 40;
      case Qt::Key_Home: return 36;
      case Qt::Key_End: return 35;
      default: return key & 0xFFFF;
    }
  }

  PropListControl* owner_;
  QPainter* painter_ = nullptr;
};

// The in-place edit field: Enter commits, every other key stays here (Esc
// has no meaning of its own), and leaving the field commits.
class FieldEdit : public QLineEdit {
 public:
  FieldEdit(PropListControl& owner, QWidget* parent) : QLineEdit(parent), owner_(&owner) {
    setObjectName("txtField");
    setFrame(false);
    hide();
  }
  // The owner is going: leaving the field then commits nothing and tells
  // nobody.
  void detach() { owner_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && owner_) {
      owner_->commit_on_enter();
    } else {
      QLineEdit::keyPressEvent(event);
    }
    event->accept();
  }
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (owner_) owner_->focus_moved_in();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (!owner_) return;
    // Another window coming to the front or a menu opening is no leaving.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
      owner_->commit_on_leaving();
    owner_->focus_moved_out();
  }

 private:
  PropListControl* owner_;
};

}  // namespace editing_gui

using editing_gui::FieldEdit;
using editing_gui::ListArea;

PropListControl::PropListControl(QWidget* parent) : QWidget(parent) {
  setObjectName("PropList");
  cboObject = new QComboBox(this);
  cboObject->setObjectName("cboObject");
  TabStrip = new QTabBar(this);
  TabStrip->setObjectName("TabStrip");
  TabStrip->addTab("Alphabetic");
  TabStrip->addTab("Categorized");
  TabStrip->setDrawBase(false);
  area_ = new ListArea(*this);
  tabBox = area_;
  VScroll = new QScrollBar(Qt::Vertical, area_);
  VScroll->setObjectName("VScroll");
  VScroll->setFocusPolicy(Qt::NoFocus);
  field_ = new FieldEdit(*this, area_);
  txtField = field_;
  VScroll->raise();
  picDesc = new QFrame(this);
  picDesc->setObjectName("picDesc");
  picDesc->setFrameShape(QFrame::StyledPanel);
  lblName = new QLabel(picDesc);
  lblName->setObjectName("lblName");
  QFont bold = lblName->font();
  bold.setBold(true);
  lblName->setFont(bold);
  lblDescription = new QLabel(picDesc);
  lblDescription->setObjectName("lblDescription");
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  list_ = std::make_unique<PropList>(*area_);
  list_->set_view(this);
  list_->RequestCapture = [this] {
    if (focus_within()) request_capture();
  };
  list_->ReleaseCapture = [this] { release_capture(); };

  connect(cboObject, &QComboBox::activated, this, [this](int index) { list_->cboObject_Click(index); });
  connect(TabStrip, &QTabBar::tabBarClicked, this, [this](int tab) {
    if (tab >= 0) list_->TabStrip_Click(tab);
  });
  connect(VScroll, &QScrollBar::valueChanged, this, [this](int value) { list_->VScroll_Change(value); });

  setMinimumSize(180, 220);
  ArrangeControls();
}

PropListControl::~PropListControl() {
  // The parts outlive this body (Qt deletes them with the base widget, and
  // hiding or deleting a focused part moves the focus): they must not call
  // back into a window whose list is gone.  The owner lets the keyboard go
  // itself: no signal from a half-gone widget.
  area_->detach();
  field_->detach();
  QB::DisconnectParts(this);
  list_->set_view(nullptr);
  list_->RequestCapture = nullptr;
  list_->ReleaseCapture = nullptr;
}

QString PropListControl::field_text() const { return field_->text(); }

void PropListControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeControls();
}

void PropListControl::ArrangeControls() {
  const int32_t tpp = area_->twips_per_pixel_x();
  auto px = [tpp](int32_t twips) { return qRound(static_cast<double>(twips) / tpp); };
  const int w = width(), h = height();
  cboObject->setVisible(list_->ShowObjectCombo());
  TabStrip->setVisible(list_->ShowTabs());
  lblDescription->setVisible(list_->ShowDescription());

  const int combo_h = cboObject->sizeHint().height();
  cboObject->setGeometry(px(45), px(45), w - px(90), combo_h);
  const int strip_top = list_->ShowObjectCombo() ? px(45) + combo_h + px(45) : px(45);
  const int strip_h = std::max(h - (strip_top + px(30) + px(PropList::kDescriptionHeight)), 0);
  const int left = px(45), strip_w = std::max(w - px(90), 0);
  // The list area takes the tab strip's client area: below the tabs, or the
  // whole strip while the tabs are hidden.
  const int tabs_h = list_->ShowTabs() ? TabStrip->sizeHint().height() : 0;
  TabStrip->setGeometry(left, strip_top, strip_w, tabs_h);
  area_->setGeometry(left, strip_top + tabs_h, strip_w, std::max(strip_h - tabs_h, 0));
  picDesc->setGeometry(left, strip_top + strip_h + px(15), strip_w, px(PropList::kDescriptionHeight - 15));
  const int name_h = lblName->sizeHint().height();
  lblName->setGeometry(2, 2, picDesc->width() - 4, name_h);
  lblDescription->setGeometry(2, 2 + name_h, picDesc->width() - 4, std::max(picDesc->height() - 4 - name_h, 0));
  const int bar_w = VScroll->sizeHint().width();
  VScroll->setGeometry(area_->width() - bar_w, 0, bar_w, area_->height());
  list_->list_area_resized(area_->inner_width());
  area_->update();
}

void PropListControl::combo_changed() {
  const QSignalBlocker block(cboObject);
  const auto& c = list_->combo();
  // Objects are added one at a time, each telling the window: only the new
  // entries go in, so listing n selected entities costs n, not n squared.
  if (c.generation != combo_generation_ || static_cast<size_t>(cboObject->count()) > c.entries.size()) {
    cboObject->clear();
    combo_generation_ = c.generation;
  }
  if (static_cast<size_t>(cboObject->count()) < c.entries.size()) {
    QStringList added;
    for (auto i = static_cast<size_t>(cboObject->count()); i < c.entries.size(); ++i)
      added << editing_gui::q(c.entries[i]);
    cboObject->addItems(added);
  }
  cboObject->setCurrentIndex(c.index);
}

void PropListControl::scroll_bar_changed() {
  const QSignalBlocker block(VScroll);
  const auto& s = list_->scroll_bar();
  VScroll->setEnabled(s.enabled);
  if (s.enabled) VScroll->setRange(s.min, s.max);
  VScroll->setValue(s.value);
  area_->update();
}

void PropListControl::edit_field_changed() {
  const auto& f = list_->edit_field();
  const double tx = area_->twips_per_pixel_x(), ty = area_->twips_per_pixel_y();
  field_->setGeometry(qRound(f.left / tx), qRound(f.top / ty), qRound(f.width / tx), qRound(f.height / ty));
  if (f.visible && f.text_set != text_set_) {
    text_set_ = f.text_set;
    field_->setText(editing_gui::q(f.text));
    field_->setCursorPosition(0);
  }
  if (f.visible != field_->isVisible()) {
    // Hiding the field moves the focus on: keep it in the list.
    const bool had_focus = field_->hasFocus();
    field_->setVisible(f.visible);
    if (had_focus && !f.visible) area_->setFocus(Qt::OtherFocusReason);
  }
  area_->update();
}

void PropListControl::description_changed() {
  lblName->setText(editing_gui::q(list_->description_name()));
  lblDescription->setText(editing_gui::q(list_->description_text()));
}

void PropListControl::switches_changed() { ArrangeControls(); }

void PropListControl::commit_on_enter() {
  if (!list_ || !list_->edit_field().visible) return;
  committing_ = true;
  const bool taken = list_->txtField_Commit(field_->text().toStdString());
  committing_ = false;
  if (taken) {
    area_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The field shows the row's value again, selected for the next try.
  field_->selectAll();
  support::ui().beep();
  tell_refusal(list_->refusal());
}

void PropListControl::commit_on_leaving() {
  // Hiding the field after a commit moves the focus too: that is no second
  // commit.
  if (!list_ || committing_ || !list_->edit_field().visible || !field_->isVisible()) return;
  // A field left as it was shown holds the row's value: nothing to write
  // (written again, a value worked out from others would move by its
  // rounding, and a value refused a moment ago is not told twice).
  if (field_->text().toStdString() == list_->edit_field().text) return;
  committing_ = true;
  const bool taken = list_->txtField_Commit(field_->text().toStdString());
  committing_ = false;
  if (taken) return;
  support::ui().beep();
  // Told once the focus has settled, not from inside the focus change.
  QTimer::singleShot(0, this, [this, why = list_->refusal()] { tell_refusal(why); });
}

void PropListControl::tell_refusal(const std::string& why) {
  if (!why.empty()) support::msg_box(why, support::MsgButtons::OK, support::MsgIcon::Exclamation, "Properties");
}

bool PropListControl::focus_within() const {
  const QWidget* f = QApplication::focusWidget();
  return f && (f == this || isAncestorOf(f));
}

void PropListControl::focus_moved_in() {
  if (list_ && list_->edit_field().visible) request_capture();
}

void PropListControl::focus_moved_out() {
  // The focus widget is already the new one.
  if (!focus_within()) release_capture();
}

void PropListControl::request_capture() {
  captured_ = true;
  emit RequestCapture();
}

void PropListControl::release_capture() {
  if (!captured_) return;
  captured_ = false;
  emit ReleaseCapture();
}
