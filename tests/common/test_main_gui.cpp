#include <QApplication>

#include "common/test_support.inc"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  install_test_support();
  int rc = RUN_ALL_TESTS();
  remove_test_home();
  return rc;
}
