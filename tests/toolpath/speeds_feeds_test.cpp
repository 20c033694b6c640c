/*
 * Checks the cutting-speed formulas, the SQLite lookups of materials and cutting data, and the
 * search for the database file. The lookups form a chain: a category name yields an optional
 * table, that table with a material, hardness and condition code yields rows, and cells come back
 * as optional text. The ShippedDatabase tests read the file under FERROWEN_DATA_DIR, while the
 * MadeDatabase ones write their own through test_database::make. The DatabaseLocation tests need
 * no valid database in most places, because they compare the path that the search returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "common/test_support.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "toolpath/speeds_feeds.h"
#include "toolpath/test_database.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::write_file;
using Utilities::SpeedsFeedsConnection;

namespace {

// FERROWEN_DATA_DIR has to expand to a string literal, because it is joined to the file name by
// literal concatenation.
const std::string kShipped = FERROWEN_DATA_DIR "/SpeedsFeeds.db";

// Keeps row order and duplicates, so comparing the result also checks the order of the query. A
// missing material turns into "<null>" and shows up in the failure message.
std::vector<std::string> materials_of(const platform::SqliteRows& rows) {
  std::vector<std::string> out;
  for (size_t r = 0; r < rows.rows.size(); ++r) out.push_back(rows.value(r, "Material").value_or("<null>"));
  return out;
}

TEST(CuttingFormulas, WorkedExampleAndLimits) {
  // 100 / (0.5 * 3.1415927) * 12 = 763.94; 0.002 * 2 * 764 = 3.056; 0.004 * 2 * 764 = 6.112.
  EXPECT_EQ(Utilities::SpindleRpm(100, 0.5f), 764.0f);
  // Exact comparison works because the feed is rounded to one decimal. The two chip loads cover
  // both directions: 3.056 goes up to 3.1 and 6.112 goes down to 6.1.
  EXPECT_EQ(Utilities::FeedRateFromChipLoad(0.002f, 2, 764), 3.1f);
  EXPECT_EQ(Utilities::FeedRateFromChipLoad(0.004f, 2, 764), 6.1f);
  // 600 / (0.5 * 3.1415927) * 12 = 4583.66
  EXPECT_EQ(Utilities::SpindleRpm(600, 0.5f), 4584.0f);
  // Zero speed or chip load is ordinary input with a result of 0; a zero diameter is the divisor
  // and raises instead.
  EXPECT_EQ(Utilities::SpindleRpm(0, 0.5f), 0.0f);
  EXPECT_EQ(Utilities::FeedRateFromChipLoad(0, 4, 5000), 0.0f);
  // Too large for a single: 0.
  EXPECT_EQ(Utilities::FeedRateFromChipLoad(std::numeric_limits<float>::max(), 2, 1000), 0.0f);
  // The error number matters here as well as the type, hence a catch block that inspects it.
  try {
    Utilities::SpindleRpm(100, 0);
    FAIL() << "a zero diameter must raise";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, support::vberr::DivisionByZero);
  }
}

TEST(SqliteLayer, QuotesIdentifiersAndRefusesFilesThatAreNoDatabase) {
  EXPECT_EQ(platform::quote_identifier("Table #"), "\"Table #\"");
  // A quote inside a name is doubled, so a"b stays one identifier.
  EXPECT_EQ(platform::quote_identifier("a\"b"), "\"a\"\"b\"");

  std::optional<SpeedsFeedsConnection> conn;
  EXPECT_FALSE(Utilities::OpenSpeedsFeedsConnection(conn, home() + "/missing.db"));
  EXPECT_FALSE(conn);
  // SQLite's default open mode creates a missing file, so this would catch a change of the open
  // flags.
  EXPECT_FALSE(fs::exists(home() + "/missing.db"));  // opening never creates a file
  // SQLite does not read the header until the first access, so a bare open would accept this file.
  // Refusing it takes a read while opening.
  write_file(home() + "/text.db", "this is no database, just text that is long enough to look like a header\n");
  EXPECT_FALSE(Utilities::OpenSpeedsFeedsConnection(conn, home() + "/text.db"));
  EXPECT_FALSE(conn);
  ASSERT_TRUE(Utilities::OpenSpeedsFeedsConnection(conn, kShipped));
  EXPECT_TRUE(conn);
  // A failed open replaces an open connection with none.
  EXPECT_FALSE(Utilities::OpenSpeedsFeedsConnection(conn, home() + "/missing.db"));
  EXPECT_FALSE(conn);
}

TEST(ShippedDatabase, CategoriesTablesAndConditions) {
  SpeedsFeedsConnection db(kShipped);
  // The comparison includes order. "Alluminum" is the spelling stored in the data and serves as
  // the lookup key, so correcting it here alone breaks the match.
  EXPECT_EQ(db.MillingCategories(),
            (std::vector<std::string>{"Alluminum Alloys", "Free Machining Carbon Steels", "Carbon And Alloy Steels",
                                      "Stainless Steels", "Cast Irons", "Copper Alloys", "Plastics"}));
  struct Case { const char* category; const char* table; };
  // A null table marks a category that must not be found.
  const Case cases[] = {
      {"Alluminum Alloys", "Aluminum"},
      {"Alluminum Alloys ", "Aluminum"},  // a trailing blank does not count
      {"alluminum alloys", "Aluminum"},   // nor does letter case
      {"Stainless Steels", "StainlessSteel"},
      {"Plastics", "Plastic"},
      {"Unobtainium", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    const auto table = db.CategoryTable(c.category);
    if (!c.table) {
      EXPECT_FALSE(table);
    } else {
      ASSERT_TRUE(table);
      EXPECT_EQ(table->name(), c.table);
    }
  }
  // Descriptions map to codes and codes back to descriptions. Both ways ignore a trailing blank,
  // and an unknown text gives no value.
  EXPECT_EQ(db.ConditionCode("Cold Drawn"), "CD");
  EXPECT_EQ(db.ConditionCode("Cold Drawn "), "CD");
  EXPECT_EQ(db.ConditionCode("Quenched And Tempered"), "QT");
  EXPECT_EQ(db.ConditionCode("Frozen"), std::nullopt);
  EXPECT_EQ(db.ConditionDescription("STA"), "Solution Treated And Aged");
  EXPECT_EQ(db.ConditionDescription("AC "), "As Cast");
  EXPECT_EQ(db.ConditionDescription("ZZ"), std::nullopt);
}

TEST(ShippedDatabase, MaterialsAndTheirRows) {
  SpeedsFeedsConnection db(kShipped);
  const auto cast = db.CategoryTable("Cast Irons");
  ASSERT_TRUE(cast);
  // The table comes back row by row, not as distinct names: gray cast iron appears once for
  // hardness 190 and once for 230.
  EXPECT_EQ(materials_of(db.MaterialTable(*cast)),
            (std::vector<std::string>{"Gray Cast Iron", "Gray Cast Iron", "Ductile Cast Iron"}));
  EXPECT_TRUE(db.HasHardnessColumn(*cast));
  const auto gray = db.MaterialRows(*cast, "Gray Cast Iron ");
  ASSERT_EQ(gray.rows.size(), 2u);
  EXPECT_EQ(gray.value(0, "Hardness"), "190");
  EXPECT_EQ(gray.value(1, "Hardness"), "230");

  // The default material of a new setup: cold drawn 5000-7000 series.
  const auto alu = db.CategoryTable("Alluminum Alloys");
  ASSERT_TRUE(alu);
  const std::string wrought = "Wrought Aluminum Alloys 5000 6000 7000 Series";
  EXPECT_EQ(db.MaterialRows(*alu, wrought).rows.size(), 2u);
  // An empty hardness leaves that filter out, so the condition code alone narrows the material's
  // two rows to one.
  const auto row = db.SpeedsRows(*alu, wrought, "", "CD");
  ASSERT_EQ(row.rows.size(), 1u);
  EXPECT_EQ(row.value(0, "Tool_End_HSS"), "600.0");
  EXPECT_EQ(row.value(0, "FeedMin_End_HSS"), "2.0");
  EXPECT_EQ(row.value(0, "FeedMax_End_HSS"), "6.0");
  EXPECT_EQ(row.value(0, "Tool_Face_HSS"), "660.0");
  EXPECT_EQ(row.value(0, "FeedMax_Slot_Carbide"), "4.5");
  EXPECT_EQ(row.value(0, "Tool_End_Cobalt"), std::nullopt);
  // Hardness compared as text, trailing blanks ignored; no hardness and no
  // condition: by the material alone.
  EXPECT_EQ(db.SpeedsRows(*alu, wrought, "95 ", "STA").rows.size(), 1u);
  // Hardness has to match exactly; 96 does not fall back to the neighbouring 95.
  EXPECT_EQ(db.SpeedsRows(*alu, wrought, "96", "").rows.size(), 0u);
  EXPECT_EQ(db.SpeedsRows(*alu, wrought, "", "").rows.size(), 2u);

  // Plastics have no Brinell hardness.
  const auto plastic = db.CategoryTable("Plastics");
  ASSERT_TRUE(plastic);
  EXPECT_EQ(db.MaterialRows(*plastic, "Acetal").value(0, "Hardness"), std::nullopt);
}

TEST(ShippedDatabase, EveryCategoryHasRowsForEveryToolColumn) {
  SpeedsFeedsConnection db(kShipped);
  for (const auto& category : db.MillingCategories()) {
    SCOPED_TRACE(category);
    const auto table = db.CategoryTable(category);
    ASSERT_TRUE(table);
    const auto rows = db.MaterialTable(*table);
    // Without this check an empty table would pass, since the row loop below would not run.
    ASSERT_FALSE(rows.rows.empty());
    for (const char* kind : {"End", "Face", "Slot"})
      for (const char* tool : {"HSS", "Carbide"}) {
        const std::string key = std::string(kind) + "_" + tool;
        for (size_t r = 0; r < rows.rows.size(); ++r) {
          // The "0" default turns a missing value into a failed greater-than-zero check, where
          // stod on empty text would throw.
          const double speed = std::stod(rows.value(r, "Tool_" + key).value_or("0"));
          const double lo = std::stod(rows.value(r, "FeedMin_" + key).value_or("0"));
          const double hi = std::stod(rows.value(r, "FeedMax_" + key).value_or("0"));
          EXPECT_GT(speed, 0) << key;
          EXPECT_GT(lo, 0) << key;
          EXPECT_GE(hi, lo) << key;
        }
      }
  }
}

TEST(MadeDatabase, ValuesAreBoundNeverSpliced) {
  SpeedsFeedsConnection db(test_database::make(home() + "/bound.db"));
  const auto table = db.CategoryTable(test_database::kCategory);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->name(), "Test \"Table\"");  // a name that needs quoting
  // An apostrophe in the material is just a character.
  const auto row = db.SpeedsRows(*table, test_database::kMaterial, "100", "CD");
  ASSERT_EQ(row.rows.size(), 1u);
  EXPECT_EQ(row.value(0, "Tool_End_HSS"), "100.0");
  // A value shaped like SQL finds nothing and changes nothing.
  for (const char* sneaky : {"x') OR (1=1", "x' OR '1'='1", "'; DROP TABLE MaterialCodes; --"}) {
    // Spliced between quotes, the second text would read 'x' OR '1'='1' and match rows it should
    // not.
    SCOPED_TRACE(sneaky);
    EXPECT_TRUE(db.SpeedsRows(*table, sneaky, "", "").rows.empty());
    EXPECT_FALSE(db.CategoryTable(sneaky));
    EXPECT_EQ(db.ConditionCode(sneaky), std::nullopt);
  }
  // Still finding this code shows that MaterialCodes survived the DROP TABLE text above.
  EXPECT_EQ(db.ConditionCode("Annealed"), "A");
  // Rows of a material come by hardness.
  const auto hard = db.MaterialRows(*table, test_database::kHardMaterial);
  ASSERT_EQ(hard.rows.size(), 2u);
  // The 200 row is inserted before the 150 row, so 150 in first place comes from sorting.
  EXPECT_EQ(hard.value(0, "Hardness"), "150");
}

TEST(MadeDatabase, CategoriesThatNameNoUsableTable) {
  SpeedsFeedsConnection db(test_database::make(home() + "/categories.db"));
  // Not for milling: neither listed nor found.
  EXPECT_EQ(db.MillingCategories(), (std::vector<std::string>{"Test Metals", "Ghost", "Empty"}));
  // This category names a table that exists, so the refusal comes from its milling flag.
  EXPECT_FALSE(db.CategoryTable("Turning Only"));
  // Its table is not in the database.
  EXPECT_FALSE(db.CategoryTable("Ghost"));
  // An empty table counts as lacking the hardness column.
  const auto empty = db.CategoryTable("Empty");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(db.HasHardnessColumn(*empty));
  EXPECT_TRUE(db.MaterialRows(*empty, "Anything").rows.empty());
}

// Rebuilds an empty control folder before each test, so a database copy left by an earlier test
// cannot satisfy the search. The folder path ends in a slash, and tests append file names to it
// directly.
class DatabaseLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = home() + "/control/";
    fs::remove_all(control_);
    fs::remove(home() + "/qrx_loc.dat");
    fs::create_directories(control_);
  }
  void TearDown() override { fs::remove(home() + "/qrx_loc.dat"); }
  std::string control_;
};

TEST_F(DatabaseLocation, ProgramFolderCopyIsSeededFromTheShippedOne) {
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), platform::program_dir() + "SpeedsFeeds.db");
  // The path alone says nothing about the file's content, so the copy is opened and queried.
  SpeedsFeedsConnection db(Utilities::GetSpeedsFeedsDbPath());
  EXPECT_TRUE(db.CategoryTable("Alluminum Alloys"));
}

TEST_F(DatabaseLocation, BesideTheControlProgramNamedInTheLocationFile) {
  // Plain text is enough, because the search looks for the file without opening it as a database.
  write_file(control_ + "SpeedsFeeds.db", "the control program's copy");
  // The last path component, zelcore, is dropped and its folder is used; no such program file
  // needs to exist. The upper-case file name must be found just like the lower-case one in the
  // other tests.
  write_file(home() + "/QRX_LOC.DAT", control_ + "zelcore\r\n");
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), control_ + "SpeedsFeeds.db");
  // A quoted path with a comma after it.
  write_file(home() + "/QRX_LOC.DAT", "\"" + control_ + "zelcore\",other\r\n");
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), control_ + "SpeedsFeeds.db");
}

TEST_F(DatabaseLocation, LocationFolderWithoutTheFileFallsBackToTheProgramFolder) {
  write_file(home() + "/qrx_loc.dat", control_ + "zelcore\r\n");
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), platform::program_dir() + "SpeedsFeeds.db");
}

TEST_F(DatabaseLocation, UnreadableLocationFileNamesNoFolder) {
  // A damaged location file (a NUL byte) is ignored like a missing folder:
  // the bare name in the current folder, then the program folder's copy.
  write_file(control_ + "SpeedsFeeds.db", "the control program's copy");
  // The explicit length of 10 (7 letters, the NUL, CR and LF) keeps the bytes after the NUL, where
  // a plain literal would end. The control folder does hold a copy, so getting the program
  // folder's path shows that the location was ignored.
  write_file(home() + "/qrx_loc.dat", control_ + std::string("zelcore\0\r\n", 10));
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), platform::program_dir() + "SpeedsFeeds.db");
}

TEST_F(DatabaseLocation, NoPathAssignedTestsTheBareNameInTheCurrentFolder) {
  write_file(home() + "/qrx_loc.dat", "< NO PATH ASSIGNED >\r\n");
  // The current folder belongs to the whole process, so it is restored at the end. The checks
  // between are EXPECT, which carry on after a failure and still reach that line.
  const fs::path before = fs::current_path();
  fs::current_path(control_);
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), platform::program_dir() + "SpeedsFeeds.db");
  write_file(control_ + "SpeedsFeeds.db", "a copy in the current folder");
  // The bare name wins over the program folder once the file exists. It is relative, so it is
  // valid only while the current folder stays the same.
  EXPECT_EQ(Utilities::GetSpeedsFeedsDbPath(), "SpeedsFeeds.db");
  fs::current_path(before);
}

}  // namespace
