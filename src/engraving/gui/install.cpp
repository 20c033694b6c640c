#include "engraving/gui/install.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include "display/gui/picture_widget.h"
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

QPointer<frmText> the_tool;

}  // namespace

frmText* text_tool_window() { return the_tool.data(); }

void OpenTextTool() {
  shell::MainWindow* w = shell::main_window();
  if (!w) return;
  if (!the_tool) {
    auto* picture = w->picDrawing();
    new ScreenLayer(picture, w);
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
