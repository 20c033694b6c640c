/*
 * Runs a test suite without a QApplication, keeping its result through the cleanup.
 */
#include "common/test_support.inc"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  install_test_support();
  int rc = RUN_ALL_TESTS();
  remove_test_home();
  return rc;
}
