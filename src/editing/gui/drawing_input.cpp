/*
 * Carries mouse, key and focus events from the drawing widget to the program's drawing handlers,
 * in the codes and drawing coordinates they expect. One object filters the widget's events, owns
 * the snap timer and fills the hooks through which other code starts that timer, asks where the
 * pointer is or moves it. It also watches the main window's bands and passes on just real changes
 * of visibility. install_drawing_input() creates the object, and the main window owns it.
 */
#include "editing/gui/drawing_input.h"

#include <QCursor>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "display/gui/picture_widget.h"
#include "editing/grid_buttons.h"
#include "editing/keys.h"
#include "editing/mouse_input.h"
#include "editing/origin_scale.h"
#include "editing/state.h"
#include "support/gui/main_window_host.h"
#include "support/procedures.h"

namespace editing {

namespace {

// Adds up one bit for each button, so it serves both for the single button of a press and for the
// set held during a move.
int16_t button_code(Qt::MouseButtons b) {
  return static_cast<int16_t>((b & Qt::LeftButton ? mbLeft : 0) | (b & Qt::RightButton ? mbRight : 0) |
                              (b & Qt::MiddleButton ? mbMiddle : 0));
}

// Modifiers other than Shift, Ctrl and Alt are dropped.
int16_t shift_code(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? ssShift : 0) | (m & Qt::ControlModifier ? ssCtrl : 0) |
                              (m & Qt::AltModifier ? ssAlt : 0));
}

// 0 means that the drawing has no use for the key, and eventFilter() then lets the event go on.
int16_t released_key(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Insert: return frmMain::kKeyInsert;
    case Qt::Key_Delete: return frmMain::kKeyDelete;
    case Qt::Key_F1: return frmMain::kKeyF1;
    case Qt::Key_F3: return frmMain::kKeyF3;
    case Qt::Key_F12: return frmMain::kKeyF12;
    default: return 0;
  }
}

// A child of the main window, so it is destroyed with it. The hooks and the band watcher call back
// into this object.
class DrawingInput : public QObject {
 public:
  // The host's drawing must be a PictureWidget: the cast gives null for anything else, and the
  // pointer is used at once.
  DrawingInput(support::MainWindowHost& host, frmMain::ProcedureRunner run, KeyUp form_key_up)
      : QObject(host.window()),
        window_(host.window()),
        picture_(qobject_cast<display::PictureWidget*>(host.drawing())),
        run_(std::move(run)),
        form_key_up_(std::move(form_key_up)) {
    picture_->setMouseTracking(true);  // the cursor read-out follows the pointer
    picture_->installEventFilter(this);

    // Fires once, 375 ms after the latest start; starting it while it runs begins the wait again.
    tmrGridSnap_.setSingleShot(true);
    tmrGridSnap_.setInterval(375);
    connect(&tmrGridSnap_, &QTimer::timeout, this, [] { frmMain::tmrGridSnap_Timer(); });
    auto& hooks = drawing_input_hooks();
    hooks.grid_snap_timer = [this](bool on) {
      if (on)
        tmrGridSnap_.start();
      else
        tmrGridSnap_.stop();
    };
    // Asks for the pointer's present position, so it needs no mouse event. It compares positions
    // only, and is also true where another window covers the drawing.
    hooks.pointer_over_drawing = [this] { return picture_->rect().contains(picture_->mapFromGlobal(QCursor::pos())); };
    pointer_hooks().msetpos = [this](float x, float y) {
      // Rounds to the nearest pixel, so 10.6 becomes 11 where a plain cast would give 10. The
      // cursor is set in screen coordinates, hence the mapping below.
      const QPoint at(static_cast<int>(std::lround(picture_->PixelX(x))),
                      static_cast<int>(std::lround(picture_->PixelY(y))));
      QCursor::setPos(picture_->mapToGlobal(at));
    };

    // Bands shown or hidden together with the main window did not open or
    // close by themselves: only a band whose own visibility changed blocks.
    for (const QString& name : host.band_names())
      if (QWidget* b = host.band(name)) open_[name] = b->isVisibleTo(window_);
    // Starts after the present states are noted, so that the first notice of a known band has
    // something to be compared with.
    host.watch_bands(this, [this](const QString& name, QWidget* b, bool opening) { band(name, b, opening); });
  }

  // The hooks hold lambdas that use this object, so they are emptied before it goes.
  ~DrawingInput() override {
    auto& hooks = drawing_input_hooks();
    hooks.grid_snap_timer = nullptr;
    hooks.pointer_over_drawing = nullptr;
    pointer_hooks().msetpos = nullptr;
  }

 protected:
  // Returning true ends an event here, and the picture widget does not see it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:  // the second press of a double click
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        // A picture disabled by a redraw loses the mouse input meanwhile.
        if (picture_->isEnabled()) mouse(static_cast<QMouseEvent*>(event));
        // Mouse events end here even while the picture is disabled, so they are lost and not kept
        // for later.
        return true;
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        int16_t code = released_key(key->key());
        if (code == 0) return QObject::eventFilter(watched, event);
        // A key held down sends repeated releases. They are swallowed, and the handler runs once,
        // at the real release.
        if (!key->isAutoRepeat()) {
          int16_t shift = shift_code(key->modifiers());
          frmMain::picDrawing_KeyUp(code, shift, run_, form_key_up_);
        }
        return true;
      }
      case QEvent::FocusIn:
        // With the keys on the drawing no edit field holds them, however
        // the field lost them (its window may have been inactive then, so
        // that it never heard of it).
        editing::main_fields().KeyboardCaptured = 0;
        return QObject::eventFilter(watched, event);
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  QWidget* window_;
  display::PictureWidget* picture_;
  frmMain::ProcedureRunner run_;
  KeyUp form_key_up_;
  QTimer tmrGridSnap_;
  QHash<QString, bool> open_;

  // Converts the pixel position to drawing coordinates and calls the handler for the event; the
  // default branch is the release, the one type left that eventFilter() sends here.
  void mouse(QMouseEvent* e) {
    float X = static_cast<float>(picture_->UserX(e->position().x()));
    float Y = static_cast<float>(picture_->UserY(e->position().y()));
    const int16_t shift = shift_code(e->modifiers());
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: frmMain::picDrawing_MouseDown(button_code(e->button()), shift, X, Y); break;
      // A move has no button of its own, so the held buttons are passed; press and release pass
      // the one that changed.
      case QEvent::MouseMove: frmMain::picDrawing_MouseMove(button_code(e->buttons()), shift, X, Y); break;
      default: frmMain::picDrawing_MouseUp(button_code(e->button()), shift, X, Y); break;
    }
  }

  // Compares the band's state with the stored one and reports a difference. If a band is stored as
  // open and is still open after the main window was hidden and shown again, nothing is reported.
  // Without a widget the notice itself gives the new state.
  void band(const QString& name, QWidget* b, bool opening) {
    const bool now = b ? b->isVisibleTo(window_) : opening;
    // A band not seen before is taken to have been in the opposite state, so its first opening
    // counts as a change.
    const bool before = open_.value(name, !opening);
    open_[name] = now;
    if (before == now) return;
    if (opening)
      band_opened();
    else
      band_closed();
  }
};

}  // namespace

// The new object needs no delete, as the main window is its parent. It keeps both callbacks and
// passes them on with each key release it handles.
void install_drawing_input(support::MainWindowHost& host, frmMain::ProcedureRunner run, KeyUp form_key_up) {
  new DrawingInput(host, std::move(run), std::move(form_key_up));
  // The names are the same ones that the handlers use in their error reports.
  support::register_procedure("frmMain.Vgrid_ButtonClick", frmMain::Vgrid_ButtonClick);
  support::register_procedure("frmMain.Cgrid_ButtonClick", frmMain::Cgrid_ButtonClick);
  support::register_procedure("frmMain.OSnap_ButtonClick", frmMain::OSnap_ButtonClick);
}

}  // namespace editing
