// End to end: the shipped sample drawing, opened with the shipped setup and
// post-processor, written by Make CNC File.
#include <gtest/gtest.h>

#include <filesystem>

#include "cnc/make_cnc.h"
#include "cnc/post_processor.h"
#include "cnc_fixture.h"
#include "document/drawing_file.h"
#include "document/setup.h"
#include "document/units.h"
#include "platform/program_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(SampleEndToEnd, SamplePlateBecomesItsProgram) {
  const auto saved_hook = document::setup_hooks().load_xsetup;
  document::set_after_setup_read(frmMain::load_xsetup);
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});

  auto& s = document::settings();
  s.programdir = platform::program_dir();
  ASSERT_TRUE(frmMain::load_defaults());
  frmMain::applydefaults();
  frmMain::readcfg();
  frmMain::set_num_formats();
  document::setup_hooks().load_xsetup = saved_hook;

  const std::string dir = testing_support::home() + "/sample/";
  fs::create_directories(dir);
  for (const char* name : {"PLATE.CDM", "PLATE.TPM"}) {
    fs::copy_file(platform::data_dir() + "samples/" + name, dir + name, fs::copy_options::overwrite_existing);
  }
  s.selecteddir = dir;
  s.selectedname = "PLATE.CDM";
  ASSERT_TRUE(frmMain::load_Drawing());

  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&shown](const std::string& path) { shown.push_back(path); };
  frmMain::mnuCAMMakeCNCFile_Click();

  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_TRUE(testing_support::ui().reports.empty());
  ASSERT_EQ(shown, std::vector<std::string>{dir + "PLATE.CNC"});
  EXPECT_EQ(testing_support::read_file(dir + "PLATE.CNC"), cnc_test::golden("sample_plate.cnc"));
}

}  // namespace
