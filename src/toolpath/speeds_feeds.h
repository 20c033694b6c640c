#pragma once
// The speeds-and-feeds database "SpeedsFeeds.db" (SQLite) and the cutting
// formulas of the tool chest.
//
// The database holds:
//   MaterialCategory  "Material Category", Milling (non-zero: used),
//                     "Table #" (list order), "Table Name" (its table)
//   <material table>  Material, Hardness (optional), "Material Condition",
//                     Tool_<kind>_<tool material> (ft/min) and
//                     FeedMin_/FeedMax_<kind>_<tool material> (0.001 in per
//                     tooth) for the kinds End, Face and Slot
//   MaterialCodes     ConditionCode, Description
//
// Text is compared the way the original database engine compared it:
// trailing blanks and ASCII letter case do not count.  Every value goes in
// as a bound parameter; a material table is named only by a
// MaterialTableName, which only a MaterialCategory row found in the
// database can give.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlite_db.h"

namespace Utilities {

// The name of a material table that exists in the database it came from.
class MaterialTableName {
 public:
  const std::string& name() const { return name_; }

 private:
  friend class SpeedsFeedsConnection;
  explicit MaterialTableName(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

// One open connection; closed when the object goes.
class SpeedsFeedsConnection {
 public:
  // Throws platform::SqliteError when the file is missing or no database.
  explicit SpeedsFeedsConnection(const std::string& path);

  // The categories used for milling in "Table #" order (a name repeated in
  // consecutive rows comes back repeated).
  std::vector<std::string> MillingCategories() const;
  // The material table of a milling category; nothing when no row names
  // one or when the table it names is not in the database.
  std::optional<MaterialTableName> CategoryTable(const std::string& category) const;
  // Every row of the material table, in stored order.
  platform::SqliteRows MaterialTable(const MaterialTableName& table) const;
  // The table has rows and a column named "Hardness" (blanks around the
  // name not counting).
  bool HasHardnessColumn(const MaterialTableName& table) const;
  // The rows of one material, by hardness when the table has that column.
  platform::SqliteRows MaterialRows(const MaterialTableName& table, const std::string& material) const;
  // The rows of one material with the given hardness and condition code;
  // an empty hardness or code is not compared.
  platform::SqliteRows SpeedsRows(const MaterialTableName& table, const std::string& material,
                                  const std::string& hardness, const std::string& condition_code) const;
  // The description of a condition code, and the code of a description;
  // nothing when no row has it.
  std::optional<std::string> ConditionDescription(const std::string& code) const;
  std::optional<std::string> ConditionCode(const std::string& description) const;

 private:
  platform::SqliteDatabase db_;
};

// The database file: "SpeedsFeeds.db" in the folder of the mill control
// program when that folder holds one, else in the program folder (whether
// or not it is there).  The control program's folder is the folder of the
// executable that the location file names (cnc::read_location); without
// that file, the control's install folder (cnc::installed_folder).  A
// location that names no folder ("< NO PATH ASSIGNED >") or cannot be read
// tests the bare file name in the current folder.
std::string GetSpeedsFeedsDbPath();

// Replaces conn with a new connection to the file at path; true when it is
// open.  A failure is not reported: conn is left empty.
bool OpenSpeedsFeedsConnection(std::optional<SpeedsFeedsConnection>& conn, const std::string& path);

// Spindle speed (rev/min) for a surface speed (ft/min) and diameter (in):
// RoundTo(SurfaceSpeed / (Diameter * 3.1415927) * 12, 0) in single
// precision.  A zero diameter raises error 11 (division by zero).
float SpindleRpm(float SurfaceSpeed, float Diameter);

// Feed (in/min) for a chip load (in per tooth), flutes and spindle speed:
// RoundTo(ChipLoad * Flutes * Rpm, 1); a product too large for a single
// gives 0.
float FeedRateFromChipLoad(float ChipLoad, int16_t Flutes, int32_t Rpm);

}  // namespace Utilities
