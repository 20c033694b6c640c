#include "shell/application.h"

#include <QApplication>
#include <QMainWindow>

#include "platform/gui/qt_ui.h"
#include "support/ui.h"

namespace shell {

int run(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ferrowen Mill");
  platform::QtUi ui;
  support::set_ui(&ui);
  QMainWindow window;
  window.setWindowTitle("Ferrowen Mill");
  window.resize(1024, 768);
  window.show();
  int rc = QApplication::exec();
  support::set_ui(nullptr);
  return rc;
}

}  // namespace shell
