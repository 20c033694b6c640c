#include "shell/application.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <clocale>

#include "cnc/gui/install.h"
#include "editing/gui/install.h"
#include "editing/gui/pick_install.h"
#include "engraving/gui/install.h"
#include "platform/allocator.h"
#include "support/gui/qt_ui.h"
#include "pocketing/gui/install.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/ui.h"

namespace shell {

QString instance_lock_path() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + "/ferrowen.lock";
}

bool refuse_second_instance(QLockFile& lock) {
  lock.setStaleLockTime(0);  // a lock left by a crashed run is taken over
  if (lock.tryLock(0)) return false;
  support::msg_box("Ferrowen is already running!!!\nOnly one instance of this program can be running at one time.",
                   support::MsgButtons::OK, support::MsgIcon::Critical, "User Error");
  return true;
}

void install_commands() {
  cnc::install_hooks();
  editing::install_commands();
  editing::install_pick_commands();
  engraving::install_hooks();
  pocketing::install_hooks();
}

int run(int argc, char** argv) {
  // Before anything large is allocated: the allocator keeps what commands
  // free for the next ones (see platform/allocator.h).
  platform::tune_allocator();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ferrowen Mill");
  // Qt hands the user's locale to the C library.  Drawings, setups, DXF
  // files and programs always carry a decimal point, and the C library's
  // number readers (dxflib's among them) must read "1.5" as 1.5 under a
  // locale that writes 1,5.
  std::setlocale(LC_NUMERIC, "C");
  support::QtUi ui;
  support::set_ui(&ui);
  install_commands();

  int rc = 0;
  QLockFile lock(instance_lock_path());
  if (refuse_second_instance(lock)) {
    rc = 1;
  } else {
    std::string command_line;
    for (int i = 1; i < argc; ++i) command_line += (i > 1 ? " " : "") + std::string(argv[i]);
    MainWindow window;
    if (frmMain::Form_Initialize(command_line))
      rc = QApplication::exec();
    else
      rc = 1;  // the setup file is missing (the user was told) or the terms were declined
  }
  support::set_ui(nullptr);
  return rc;
}

}  // namespace shell
