/*
 * Answers questions about materials and cutting conditions from an SQLite database and computes
 * spindle speeds and feeds. GetSpeedsFeedsDbPath picks the file and OpenSpeedsFeedsConnection
 * opens it. CategoryTable then turns a category into a MaterialTableName, which the row queries
 * take. SQLite cannot bind the name of a table or column, so those are quoted into the statement,
 * while the values compared go in as numbered parameters. The two formulas at the end use no
 * connection.
 */
#include "toolpath/speeds_feeds.h"

#include <cfloat>
#include <cmath>

#include "cnc/control_program.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace Utilities {
namespace {

using platform::quote_identifier;
using platform::SqliteStatement;

constexpr const char* kDbName = "SpeedsFeeds.db";

// The folder of the mill control program, with its trailing separator;
// "" when none is known.  A location file that cannot be read names none.
std::string control_folder() {
  std::string path;
  try {
    if (!cnc::read_location(path)) return cnc::installed_folder();
  } catch (...) {
    return "";
  }
  std::string dir, name;
  Tesk37_X::SplitPath(path, dir, name);
  return dir;
}

// A text column compared with a bound value as the original engine did:
// trailing blanks and letter case do not count.
std::string matches(std::string_view column, int parameter) {
  // With parameter 1, a stored "Steel  " equals a bound "steel". The parameter carries its own
  // number, so a statement may leave one condition out without renumbering the rest.
  return "rtrim(" + quote_identifier(column) + ") = rtrim(?" + std::to_string(parameter) + ") COLLATE NOCASE";
}

// No row and a NULL in the first column give the same answer, so callers cannot tell them apart.
std::optional<std::string> first_text(SqliteStatement& q) {
  if (!q.step() || q.is_null(0)) return std::nullopt;
  return q.text(0);
}

}  // namespace

SpeedsFeedsConnection::SpeedsFeedsConnection(const std::string& path) : db_(path) {}

std::vector<std::string> SpeedsFeedsConnection::MillingCategories() const {
  SqliteStatement q(db_,
                    "SELECT \"Material Category\" FROM MaterialCategory WHERE Milling <> 0 ORDER BY \"Table #\"");
  std::vector<std::string> out;
  while (q.step()) out.push_back(q.text(0));
  return out;
}

std::optional<MaterialTableName> SpeedsFeedsConnection::CategoryTable(const std::string& category) const {
  SqliteStatement q(db_, "SELECT \"Table Name\" FROM MaterialCategory WHERE " + matches("Material Category", 1) +
                             " AND Milling <> 0 LIMIT 1");
  q.bind(1, category);
  const auto named = first_text(q);
  if (!named) return std::nullopt;
  // The table as the schema spells it (names of tables ignore case).
  SqliteStatement t(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  // Looking the name up in the schema ensures that a MaterialTableName stands for a real table,
  // since the category row may name one that does not exist. Views are not accepted.
  t.bind(1, *named);
  const auto found = first_text(t);
  if (!found) return std::nullopt;
  return MaterialTableName(*found);
}

platform::SqliteRows SpeedsFeedsConnection::MaterialTable(const MaterialTableName& table) const {
  SqliteStatement q(db_, "SELECT * FROM " + quote_identifier(table.name()));
  return platform::read_all(q);
}

bool SpeedsFeedsConnection::HasHardnessColumn(const MaterialTableName& table) const {
  // Reads the whole table to learn its columns. An empty table answers false even when it has the
  // column; the letter case of "Hardness" must match here.
  const auto rows = MaterialTable(table);
  if (rows.rows.empty()) return false;
  for (const auto& c : rows.columns)
    if (vb::Trim(c) == "Hardness") return true;
  return false;
}

platform::SqliteRows SpeedsFeedsConnection::MaterialRows(const MaterialTableName& table,
                                                         const std::string& material) const {
  std::string sql = "SELECT * FROM " + quote_identifier(table.name()) + " WHERE " + matches("Material", 1);
  if (HasHardnessColumn(table)) {
    for (const auto& c : MaterialTable(table).columns)
      if (vb::Trim(c) == "Hardness") {
        // The column's name goes in as stored, with any blanks around it, because the trimmed name
        // would not be the same identifier.
        sql += " ORDER BY " + quote_identifier(c);
        break;
      }
  }
  SqliteStatement q(db_, sql);
  q.bind(1, material);
  return platform::read_all(q);
}

platform::SqliteRows SpeedsFeedsConnection::SpeedsRows(const MaterialTableName& table, const std::string& material,
                                                       const std::string& hardness,
                                                       const std::string& condition_code) const {
  std::string sql = "SELECT * FROM " + quote_identifier(table.name()) + " WHERE " + matches("Material", 1);
  // Each optional condition is tested twice, here and at its bind, and the two tests must stay
  // alike: a parameter in the text but not bound would be NULL and match no row.
  if (!hardness.empty()) sql += " AND " + matches("Hardness", 2);
  if (!condition_code.empty()) sql += " AND " + matches("Material Condition", 3);
  SqliteStatement q(db_, sql);
  q.bind(1, material);
  if (!hardness.empty()) q.bind(2, hardness);
  if (!condition_code.empty()) q.bind(3, condition_code);
  return platform::read_all(q);
}

std::optional<std::string> SpeedsFeedsConnection::ConditionDescription(const std::string& code) const {
  SqliteStatement q(db_, "SELECT Description FROM MaterialCodes WHERE " + matches("ConditionCode", 1) + " LIMIT 1");
  q.bind(1, code);
  return first_text(q);
}

std::optional<std::string> SpeedsFeedsConnection::ConditionCode(const std::string& description) const {
  SqliteStatement q(db_, "SELECT ConditionCode FROM MaterialCodes WHERE " + matches("Description", 1) + " LIMIT 1");
  q.bind(1, description);
  return first_text(q);
}

std::string GetSpeedsFeedsDbPath() {
  const std::string beside_control = control_folder() + kDbName;
  if (MWin32API::FileExists(beside_control)) return platform::resolve_path(beside_control);
  return platform::program_dir() + kDbName;
}

bool OpenSpeedsFeedsConnection(std::optional<SpeedsFeedsConnection>& conn, const std::string& path) {
  // The old connection goes first, so a failed opening never leaves the caller with the previous
  // database.
  conn.reset();
  try {
    conn.emplace(path);
    return true;
  } catch (...) {
    conn.reset();
    return false;
  }
}

float SpindleRpm(float SurfaceSpeed, float Diameter) {
  const float circumference = Diameter * 3.1415927f;
  if (circumference == 0.0f) support::vb_raise(support::vberr::DivisionByZero);
  // Feet per minute over inches per turn, so the factor 12 below completes the conversion: 300
  // ft/min at 0.5 in gives 190.986, times 12 is 2291.8, rounded to 2292.
  const float turns = SurfaceSpeed / circumference;
  return Tesk37_X::RoundTo(turns * 12.0f, 0);
}

float FeedRateFromChipLoad(float ChipLoad, int16_t Flutes, int32_t Rpm) {
  // Worked out in double so the size can be tested before narrowing to float: 0.002 in per tooth,
  // 4 flutes and 2292 rev/min give 18.336, returned as 18.3.
  const double product = static_cast<double>(ChipLoad) * Flutes * Rpm;
  if (!std::isfinite(product) || std::fabs(product) > FLT_MAX) return 0.0f;
  return Tesk37_X::RoundTo(static_cast<float>(product), 1);
}

}  // namespace Utilities
