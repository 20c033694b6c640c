// Where the machine-control programs are found: "qrx_loc.dat" and defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "cnc/control_program.h"
#include "common/test_support.h"
#include "platform/program_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks where the path of the control program comes from: a one-line location file in the program
// folder, or a default built from two install folders. The tests write that file through
// write_location or directly, then read it back or ask control_executable for the program to run,
// for a mill or a lathe. The location file is state shared by all of them, so TearDown removes it
// after each test and no path leaks into the next.
class ControlProgram : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove(cnc::location_file()); }
};

TEST_F(ControlProgram, LocationFileIsOneLine) {
  cnc::write_location("/opt/My Control/zelcore");
  EXPECT_EQ(testing_support::read_file(platform::program_dir() + "qrx_loc.dat"), "/opt/My Control/zelcore\r\n");
  // An empty path is stored as a marker text. read_location still returns true for it and hands
  // back the marker without its line end, so a caller has to recognise the marker itself.
  cnc::write_location("");
  EXPECT_EQ(testing_support::read_file(platform::program_dir() + "qrx_loc.dat"), "< NO PATH ASSIGNED >\r\n");
  std::string path;
  EXPECT_TRUE(cnc::read_location(path));
  EXPECT_EQ(path, "< NO PATH ASSIGNED >");
}

TEST_F(ControlProgram, LocationFileNameInAnyCase) {
  testing_support::write_file(platform::program_dir() + "QRX_LOC.DAT", "/x/zelcore\r\n");
  std::string path;
  EXPECT_TRUE(cnc::read_location(path));
  EXPECT_EQ(path, "/x/zelcore");
  fs::remove(platform::program_dir() + "QRX_LOC.DAT");
  // With the file gone under this spelling too, the read reports failure.
  EXPECT_FALSE(cnc::read_location(path));
}

TEST_F(ControlProgram, InstalledFolderIsTheFirstThatHoldsAFile) {
  const std::string first = testing_support::home() + "/first/", second = testing_support::home() + "/second/";
  // Folders left by an earlier run could hold a readme.txt and decide the first checks, so both
  // start out empty.
  fs::remove_all(first);
  fs::remove_all(second);
  fs::create_directories(first);
  fs::create_directories(second + "subfolder");  // a folder alone is not a file
  // With no file in either folder the installed folder is empty, yet the default executable still
  // falls back to the second folder.
  EXPECT_EQ(cnc::installed_folder(first, second), "");
  EXPECT_EQ(cnc::default_executable(first, second), second + "zelcore");
  testing_support::write_file(second + "readme.txt", "x");
  EXPECT_EQ(cnc::installed_folder(first, second), second);
  EXPECT_EQ(cnc::default_executable(first, second), second + "zelcore");
  // Once both folders hold a file, the order of the arguments decides and the first wins.
  testing_support::write_file(first + "readme.txt", "x");
  EXPECT_EQ(cnc::installed_folder(first, second), first);
  EXPECT_EQ(cnc::default_executable(first, second), first + "zelcore");
}

TEST_F(ControlProgram, ExecutableFromTheLocationFileOrTheDefault) {
  const std::string def = cnc::default_executable();
  // The marker counts as no path in any letter case, and a path ends at its first comma. For a
  // lathe both the folder name and the program name are swapped, whatever their case:
  // "/opt/stavelock/zelcore.bin" gives "/opt/Corvale/VARNOLT.bin", with the rest of the path and
  // the extension kept. A path without those names passes unchanged.
  struct Case {
    std::string file;  // "-" for no location file
    bool lathe;
    std::string expected;
  } cases[] = {
      {"-", false, def},
      {"", false, def},
      {"< no path assigned >\r\n", false, def},
      {"/srv/ctl/sender, with a comma\r\n", false, "/srv/ctl/sender"},
      {"/opt/Stavelock Pro/ZELCORE\r\n", true, "/opt/Corvale Pro/VARNOLT"},
      {"/opt/stavelock/zelcore.bin\r\n", true, "/opt/Corvale/VARNOLT.bin"},
      {"/home/me/bin/sender\r\n", true, "/home/me/bin/sender"},
  };
  for (const auto& c : cases) {
    fs::remove(cnc::location_file());
    if (c.file != "-") testing_support::write_file(platform::program_dir() + "qrx_loc.dat", c.file);
    EXPECT_EQ(cnc::control_executable(c.lathe), c.expected) << c.file;
  }
}

TEST_F(ControlProgram, LatheNameMatchesTheFileInAnyCase) {
  const std::string dir = testing_support::home() + "/Corvale Pro/";
  // The swap alone would give "VARNOLT", as in the cases above; the file on disk is in lower case,
  // and the result has to take that spelling.
  testing_support::write_file(dir + "varnolt", "#!/bin/sh\n");
  testing_support::write_file(platform::program_dir() + "qrx_loc.dat",
                              testing_support::home() + "/Stavelock Pro/zelcore\r\n");
  EXPECT_EQ(cnc::control_executable(true), dir + "varnolt");
}

}  // namespace
