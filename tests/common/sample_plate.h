#pragma once
// Opens a copy of the shipped sample plate (PLATE.CDM with its PLATE.TPM),
// or of another drawing, in a folder of the test's, under the shipped
// defaults, setup, configuration and post-processor, with the clock
// stopped, as the program would at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cnc/post_processor.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/setup.h"
#include "document/units.h"
#include "platform/program_folder.h"
#include "support/clock.h"

namespace testing_support {

// Copies the shipped sample plate (PLATE.CDM with its PLATE.TPM) into `dir`.
inline void copy_sample_plate(const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  for (const char* name : {"PLATE.CDM", "PLATE.TPM"})
    fs::copy_file(platform::data_dir() + "samples/" + name, dir + name, fs::copy_options::overwrite_existing);
}

// Reads the shipped defaults, setup, configuration and post-processor, as
// the program does at start-up, with the clock stopped.
inline void load_shipped_setup() {
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  const auto saved_hook = document::setup_hooks().load_xsetup;
  document::set_after_setup_read(frmMain::load_xsetup);
  auto& s = document::settings();
  s.programdir = platform::program_dir();
  ASSERT_TRUE(frmMain::load_defaults("Start-up"));
  frmMain::applydefaults();
  frmMain::readcfg();
  frmMain::set_num_formats();
  document::setup_hooks().load_xsetup = saved_hook;
}

// Opens the drawing `name` (".CDM") and its path file (".TPM") from
// `from`, copied into `dir`.
inline void open_drawing_copy(const std::string& from, const std::string& name, const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  const std::string stem = name.substr(0, name.rfind('.'));
  for (const std::string& file : {stem + ".CDM", stem + ".TPM"})
    fs::copy_file(from + file, dir + file, fs::copy_options::overwrite_existing);
  auto& s = document::settings();
  s.selecteddir = dir;
  s.selectedname = name;
  ASSERT_TRUE(frmMain::load_Drawing());
}

inline void open_sample_plate(const std::string& dir) {
  ASSERT_NO_FATAL_FAILURE(load_shipped_setup());
  ASSERT_NO_FATAL_FAILURE(open_drawing_copy(platform::data_dir() + "samples/", "PLATE.CDM", dir));
}

}  // namespace testing_support
