#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"
#include "platform/program_folder.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::read_file;
using testing_support::write_file;

namespace {

TEST(ProgramFolder, HomeFromEnvironmentWithDrawingFolder) {
  EXPECT_EQ(platform::program_dir(), home() + "/");
  EXPECT_EQ(platform::drawing_dir(), home() + "/CNC/");
  EXPECT_TRUE(fs::is_directory(home() + "/CNC"));
  EXPECT_EQ(platform::data_dir().back(), '/');
}

TEST(ProgramFolder, RecreatesDrawingFolderWhenRemoved) {
  platform::program_dir();
  fs::remove_all(home() + "/CNC");
  platform::program_dir();
  EXPECT_TRUE(fs::is_directory(home() + "/CNC"));
}

TEST(ProgramFolder, SeedingNeverOverwrites) {
  const std::string from = home() + "/seed-from", to = home() + "/seed-to";
  write_file(from + "/tesk.def", "shipped def\r\n");
  write_file(from + "/tesk.cfg", "shipped cfg\r\n");
  write_file(from + "/Layouts/A.lay", "shipped layout\r\n");
  fs::create_directories(from + "/Empty");
  write_file(to + "/tesk.def", "user def\r\n");

  platform::seed_folder(from, to);
  EXPECT_EQ(read_file(to + "/tesk.def"), "user def\r\n");
  EXPECT_EQ(read_file(to + "/tesk.cfg"), "shipped cfg\r\n");
  EXPECT_EQ(read_file(to + "/Layouts/A.lay"), "shipped layout\r\n");
  EXPECT_TRUE(fs::is_directory(to + "/Empty"));

  // A second seeding changes nothing the user has changed since.
  write_file(to + "/tesk.cfg", "user cfg\r\n");
  platform::seed_folder(from, to);
  EXPECT_EQ(read_file(to + "/tesk.cfg"), "user cfg\r\n");
  for (const auto& e : fs::recursive_directory_iterator(to))
    EXPECT_EQ(e.path().string().find(".seeding"), std::string::npos) << e.path();

  // A missing source is no error.
  platform::seed_folder(home() + "/no-such-data", to);
  EXPECT_EQ(read_file(to + "/tesk.def"), "user def\r\n");
}

TEST(ResolvePath, BackslashesAndCase) {
  write_file(home() + "/Setups/Shop.MSU", "x");
  const std::string exact = home() + "/Setups/Shop.MSU";
  EXPECT_EQ(platform::resolve_path(exact), exact);
  EXPECT_EQ(platform::resolve_path(home() + "\\Setups\\Shop.MSU"), exact);
  EXPECT_EQ(platform::resolve_path(home() + "\\setups\\shop.msu"), exact);
  EXPECT_EQ(platform::resolve_path(home() + "/SETUPS/"), home() + "/Setups/");
  // Nothing matches: the name with "/" separators.
  EXPECT_EQ(platform::resolve_path(home() + "\\setups\\other.msu"), home() + "/setups/other.msu");
  EXPECT_EQ(platform::resolve_path("a\\b\\c.txt"), "a/b/c.txt");
  EXPECT_EQ(platform::resolve_path(""), "");
}

// Two names of a folder that differ only in case (PLATE.CDM and plate.cdm):
// a name that is neither goes to the one it is nearest in case, so the
// command line's "plate.cdm", whose extension is forced to "plate.CDM",
// opens plate.cdm and not PLATE.CDM; a tie goes to the first in byte order.
TEST(ResolvePath, OfTwoNamesDifferingInCaseTheNearestIsTaken) {
  const std::string dir = home() + "/Pair/";
  write_file(dir + "PLATE.CDM", "upper");
  write_file(dir + "plate.cdm", "lower");
  const struct {
    const char* asked;
    const char* found;
  } cases[] = {{"PLATE.CDM", "PLATE.CDM"}, {"plate.cdm", "plate.cdm"}, {"plate.CDM", "plate.cdm"},
               {"PLATE.cdm", "PLATE.CDM"}, {"Plate.cdm", "plate.cdm"},  {"pLATE.CDM", "PLATE.CDM"},
               {"PLAte.cdm", "plate.cdm"}, {"plaTE.CDM", "PLATE.CDM"}, {"pLATE.cdm", "PLATE.CDM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(platform::resolve_path(dir + c.asked), dir + c.found);
  }
  // The folder's own case counts the same way.
  write_file(home() + "/pair/PLATE.CDM", "other folder");
  EXPECT_EQ(platform::resolve_path(home() + "/PAIr/plate.CDM"), dir + "plate.cdm");
}

}  // namespace
