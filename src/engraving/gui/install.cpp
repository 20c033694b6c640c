#include "engraving/gui/install.h"

#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

#include "display/gui/picture_widget.h"
#include "editing/main_window_events.h"
#include "editing/state.h"
#include "engraving/gui/frm_text.h"
#include "engraving/gui/screen_layer.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/event_queue.h"

namespace engraving {
namespace {

// Posted work runs from Qt's event queue.
class QtEventPoster : public support::EventPoster {
 public:
  void post(std::function<void()> work) override {
    QMetaObject::invokeMethod(
        qApp,
        [work = std::move(work)] {
          try {
            work();
          } catch (...) {
            HuntERR31::Report("support.post_event");
          }
        },
        Qt::QueuedConnection);
  }
};

int16_t vb_shift(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

int16_t vb_buttons(Qt::MouseButtons b) {
  return static_cast<int16_t>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                              (b & Qt::MiddleButton ? 4 : 0));
}

// The drawing picture's mouse while text is placed: moves and left releases
// are raised to the text tool with the pointer's drawing coordinates and a
// right release ends the pending action, as the drawing's mouse handlers do
// for pending action 30; this stands in for those handlers until the
// drawing has them.  (The picture relays the wheel itself.)
class PictureMouse : public QObject {
 public:
  explicit PictureMouse(display::PictureWidget* picture) : QObject(picture), picture_(picture) {
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != picture_ || editing::AppState().pendingaction() != editing::paPlaceText) return false;
    switch (event->type()) {
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        frmMain::RaiseMouseMove(vb_buttons(e->buttons()), vb_shift(e->modifiers()), x_of(e), y_of(e));
        return true;
      }
      case QEvent::MouseButtonPress:
        editing::main_fields().KeyboardCaptured = 0;
        return true;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
          frmMain::RaiseMouseUp(1, vb_shift(e->modifiers()), x_of(e), y_of(e));
        } else if (e->button() == Qt::RightButton) {
          editing::AppState().pendingaction(editing::paNone);
          editing::AppState().RevertOSnapFeatures();
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  QPointer<display::PictureWidget> picture_;
  float x_of(QMouseEvent* e) const {
    return picture_->ScaleLeft() + picture_->ScaleX(static_cast<float>(e->position().x()), 3, 0);
  }
  float y_of(QMouseEvent* e) const {
    return picture_->ScaleTop() + picture_->ScaleY(static_cast<float>(e->position().y()), 3, 0);
  }
};

QPointer<frmText> the_tool;

}  // namespace

frmText* text_tool_window() { return the_tool.data(); }

void OpenTextTool() {
  shell::MainWindow* w = shell::main_window();
  if (!w) return;
  if (!the_tool) {
    auto* picture = w->picDrawing();
    new ScreenLayer(picture, w);
    new PictureMouse(picture);
    auto* tool = new frmText;
    w->abMain().host_window("barText", tool);
    the_tool = tool;
    tool->Form_Load();
    // A band that closes takes no placement with it.
    QObject::connect(&w->abMain(), &shell::ToolbarControl::bandClose, tool, [](const QString& band) {
      if (band == "barText" && the_tool) the_tool->tool().cmdCancel_Click();
    });
  }
  w->abMain().set_band_visible("barText", true);
  QApplication::processEvents();
  the_tool->txtText->setFocus();
}

void install_hooks() {
  static QtEventPoster poster;
  support::set_event_poster(&poster);
  frmMain::register_procedure("frmMain.OpenTextTool", OpenTextTool);
}

}  // namespace engraving
