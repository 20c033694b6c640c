#include "shell/application.h"

#include <QApplication>
#include <QMainWindow>

namespace shell {

int run(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ferrowen Mill");
  QMainWindow window;
  window.setWindowTitle("Ferrowen Mill");
  window.resize(1024, 768);
  window.show();
  return QApplication::exec();
}

}  // namespace shell
