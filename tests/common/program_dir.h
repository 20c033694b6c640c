#pragma once
// A program folder of the running test's own, made empty and set as the
// program folder (document::settings().programdir), for tests that write
// and read the files kept there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "document/settings.h"

namespace testing_support {

// <home>/<area>/<suite>.<test> with its trailing "/", emptied.
inline std::string fresh_program_dir(const std::string& area) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path dir = std::filesystem::path(home()) / area / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  document::settings().programdir = dir.string() + "/";
  return document::settings().programdir;
}

}  // namespace testing_support
