#pragma once
// A small speeds-and-feeds database written by a test, for the cases the
// shipped one does not hold: the worked example (100 ft/min, chip loads 2
// and 4), a material named with an apostrophe, a table whose name needs
// quoting, a category not used for milling, a category naming a missing
// table, and an empty table.
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_database {

inline constexpr const char* kCategory = "Test Metals";
inline constexpr const char* kMaterial = "Fisher's Alloy";  // 100 ft/min, 2..4
inline constexpr const char* kHardMaterial = "Hard Alloy";  // two rows: 200 CD, 150 A

inline const char* kSql = R"SQL(
PRAGMA synchronous = OFF;
CREATE TABLE MaterialCategory ("Material Category" TEXT, Milling INTEGER, "Table #" INTEGER, "Table Name" TEXT);
INSERT INTO MaterialCategory VALUES
  ('Test Metals', 1, 2, 'Test "Table"'),
  ('Turning Only', 0, 1, 'Test "Table"'),
  ('Ghost', 1, 3, 'NoSuchTable'),
  ('Empty', 1, 4, 'EmptyTable');
CREATE TABLE MaterialCodes (ConditionCode TEXT, Description TEXT);
INSERT INTO MaterialCodes VALUES ('CD', 'Cold Drawn'), ('A', 'Annealed');
CREATE TABLE "Test ""Table""" (
  Material TEXT, Hardness INTEGER, "Material Condition" TEXT,
  Tool_End_HSS REAL, FeedMin_End_HSS REAL, FeedMax_End_HSS REAL,
  Tool_Face_Cobalt REAL, FeedMin_Face_Cobalt REAL, FeedMax_Face_Cobalt REAL,
  Tool_End_Carbide REAL, FeedMin_End_Carbide REAL, FeedMax_End_Carbide REAL);
INSERT INTO "Test ""Table""" VALUES
  ('Fisher''s Alloy', 100, 'CD', 100, 2, 4, 150, 3, 5, NULL, NULL, NULL),
  ('Hard Alloy', 200, 'CD', 50, 1, 2, NULL, NULL, NULL, 120, 1, 3),
  ('Hard Alloy', 150, 'A', 60, 1, 3, NULL, NULL, NULL, 140, 1, 3);
CREATE TABLE EmptyTable (Material TEXT, Hardness INTEGER, Tool_End_HSS REAL);
)SQL";

// Writes the database to path (replacing any file there) and returns path.
inline std::string make(const std::string& path) {
  std::filesystem::remove(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, kSql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(message);
  return path;
}

}  // namespace test_database
