// End to end: the shipped sample drawing, opened with the shipped setup and
// post-processor, written by Make CNC File.
#include <gtest/gtest.h>

#include "cnc/make_cnc.h"
#include "cnc_fixture.h"
#include "common/sample_plate.h"

namespace {

TEST(SampleEndToEnd, SamplePlateBecomesItsProgram) {
  const std::string dir = testing_support::home() + "/sample/";
  ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));

  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&shown](const std::string& path) { shown.push_back(path); };
  frmMain::mnuCAMMakeCNCFile_Click();

  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_TRUE(testing_support::ui().reports.empty());
  ASSERT_EQ(shown, std::vector<std::string>{dir + "PLATE.CNC"});
  EXPECT_EQ(testing_support::read_file(dir + "PLATE.CNC"), cnc_test::golden("sample_plate.cnc"));
}

}  // namespace
