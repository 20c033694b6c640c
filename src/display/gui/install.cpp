/*
 * Ties the display to one window: a table of command names and functions goes into the procedure
 * registry, and two helper objects made for the window put themselves in place as blink clock and
 * print control in their constructors and withdraw in their destructors. The window is also
 * remembered here as the parent for the printer dialog. Installing therefore comes before the
 * printer options command, or the dialog gets a null parent.
 */
#include "display/gui/install.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "display/blink.h"
#include "display/gui/print_preview_control.h"
#include "display/print.h"
#include "display/view_commands.h"
#include "platform/gui/printer_settings.h"
#include "support/errors.h"
#include "support/procedures.h"

namespace display {

namespace {

// QPointer turns null by itself when the window is destroyed, so no dangling parent reaches the
// printer dialog.
QPointer<QWidget> the_window;

// Blinks wait on single-shot timers of the window: the window goes on
// serving its events between two draws, and a blink dies with the window.
class TimerBlinkClock : public QObject, public BlinkClock {
 public:
  explicit TimerBlinkClock(QObject* parent) : QObject(parent) { set_blink_clock(this); }
  ~TimerBlinkClock() override { set_blink_clock(nullptr); }
  // With the clock as context object, Qt drops a waiting step once the clock is destroyed.
  void after(int ms, std::function<void()> step) override { QTimer::singleShot(ms, this, std::move(step)); }
};

class InstalledPrintControl : public PrintPreviewControl {
 public:
  explicit InstalledPrintControl(QWidget* window) : PrintPreviewControl(window) { set_print_control(this); }
  ~InstalledPrintControl() override {
    // Clears the slot only while it still holds this control, so one put in place later stays.
    if (print_control() == this) set_print_control(nullptr);
  }
};

}  // namespace

void install_display_commands(QWidget* window) {
  the_window = window;
  // Not kept in a variable: the window, as QObject parent, deletes it.
  new TimerBlinkClock(window);
  new InstalledPrintControl(window);
  const std::pair<const char*, void (*)()> procedures[] = {
      {"frmMain.mnuViewReDraw_Click", frmMain::mnuViewReDraw_Click},
      {"frmMain.mnuViewCenter_Click", frmMain::mnuViewCenter_Click},
      {"frmMain.mnuViewZoomIn_Click", frmMain::mnuViewZoomIn_Click},
      {"frmMain.mnuViewZoomOut_Click", frmMain::mnuViewZoomOut_Click},
      {"frmMain.mnuViewFullView_Click", frmMain::mnuViewFullView_Click},
      {"frmMain.FullViewTool", frmMain::FullViewTool},
      {"frmMain.mnuViewShowEndMark_Click", frmMain::mnuViewShowEndMark_Click},
      {"frmMain.mnuViewShowPartTemp_Click", frmMain::mnuViewShowPartTemp_Click},
      {"frmMain.mnuViewShowToolPath_Click", frmMain::mnuViewShowToolPath_Click},
      {"frmMain.mnuViewToolRadOutline_Click", frmMain::mnuViewToolRadOutline_Click},
      {"frmMain.mnuFilePrint_Click", frmMain::mnuFilePrint_Click},
      {"frmMain.mnuPrintPreview_Click", frmMain::mnuPrintPreview_Click},
      {"frmMain.mnuOptionsPrinter_Click", frmMain::mnuOptionsPrinter_Click},
  };
  for (const auto& [name, procedure] : procedures) support::register_procedure(name, procedure);
}

}  // namespace display

namespace frmMain {

void mnuOptionsPrinter_Click() {
  try {
    dlgPrinterOptions::dlgPrinterOptions(display::the_window);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsPrinter_Click");
  }
}

}  // namespace frmMain
