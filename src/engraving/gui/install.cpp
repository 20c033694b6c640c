/*
 * Connects the text tool to the main window and to Qt's event queue. install_hooks sets the poster
 * and registers OpenTextTool, which builds the window and its screen layer when there is none and
 * otherwise just shows the band again.
 */
#include "engraving/gui/install.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include "display/gui/picture_widget.h"
#include "engraving/gui/frm_text.h"
#include "engraving/gui/screen_layer.h"
#include "support/errors.h"
#include "support/event_queue.h"
#include "support/gui/main_window_host.h"
#include "support/procedures.h"

namespace engraving {
namespace {

// Posted work runs from Qt's event queue.
class QtEventPoster : public support::EventPoster {
 public:
  // Queued even when called on the interface thread, so post returns before the work runs.
  // Exceptions are caught because none may escape into Qt's event loop.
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

// Becomes null by itself when the window is deleted, so the next opening builds a new one.
QPointer<frmText> the_tool;

}  // namespace

frmText* text_tool_window() { return the_tool.data(); }

void OpenTextTool() {
  support::MainWindowHost* w = support::main_window_host();
  if (!w) return;
  if (!the_tool) {
    new ScreenLayer(qobject_cast<display::PictureWidget*>(w->drawing()), w->window());
    auto* tool = new frmText;
    w->host_window("barText", tool);
    the_tool = tool;
    tool->Form_Load();
    // A band that closes takes no placement with it.
    w->watch_bands(tool, [](const QString& band, QWidget*, bool opened) {
      if (!opened && band == "barText" && the_tool) the_tool->tool().cmdCancel_Click();
    });
  }
  w->set_band_visible("barText", true);
  QApplication::processEvents();
  the_tool->txtText->setFocus();
}

void install_hooks() {
  // Static, because only its address is handed over.
  static QtEventPoster poster;
  support::set_event_poster(&poster);
  support::register_procedure("frmMain.OpenTextTool", OpenTextTool);
}

}  // namespace engraving
