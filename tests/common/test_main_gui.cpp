#include <QApplication>

#include "common/test_support.inc"
#include "shell/help.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  install_test_support();
  // The start-up's splash does not hold the tests up (its own test sets a time).
  shell::set_splash_seconds(0);
  int rc = RUN_ALL_TESTS();
  remove_test_home();
  return rc;
}
