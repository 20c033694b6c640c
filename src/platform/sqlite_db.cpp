/*
 * Reads a database file whole into memory, hands the bytes to SQLite as a read-only database, and
 * runs prepared queries on it. A statement borrows the connection's raw handle, so it has to be
 * destroyed before the database that opened it. The usual course is to construct, bind, step and
 * read columns of the current row; read_all does the stepping and copies everything out. Errors
 * from SQLite and from reading the file both surface as SqliteError.
 */
#include "platform/sqlite_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/plain_file.h"

namespace platform {
namespace {

// The speeds-and-feeds database of every material and tool is well under a
// megabyte.
constexpr ReadLimit kDatabaseRead{64u << 20, "a speeds-and-feeds database"};

// The message is the connection's latest error, so this has to run before another call on the same
// connection replaces it.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// For example, a"b becomes "a""b", quotes included.
std::string quote_identifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

SqliteDatabase::SqliteDatabase(const std::string& path) {
  // The file is read whole as every file of the program is (SQLite would
  // open a pipe in its place and wait on it for ever), and the database is
  // then read from memory.
  FileBytes bytes;
  try {
    bytes = read_bytes(path, kDatabaseRead);
  } catch (const FileRefused& e) {
    throw SqliteError(e.what());
  } catch (const std::system_error& e) {
    throw SqliteError("cannot open " + path + ": " + e.code().message());
  }
  const std::string_view view = bytes;
  const int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
  // The buffer has to come from SQLite's allocator because FREEONCLOSE below hands it over to be
  // freed by SQLite, even when deserializing fails. Asking for at least 1 byte keeps an empty file
  // from looking like a failed allocation, since a request for 0 bytes returns null.
  auto* data = rc == SQLITE_OK ? static_cast<unsigned char*>(sqlite3_malloc64(std::max<size_t>(view.size(), 1))) : nullptr;
  if (data) std::memcpy(data, view.data(), view.size());
  const int loaded = !data ? SQLITE_NOMEM
                           : sqlite3_deserialize(db_, "main", data, static_cast<sqlite3_int64>(view.size()),
                                                 static_cast<sqlite3_int64>(view.size()),
                                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (loaded != SQLITE_OK) {
    std::string message = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(loaded));
    // A constructor that throws never runs the destructor, so the connection is closed here, and
    // again in the handler below.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(message);
  }
  // SQLite reads the file lazily; reading the schema now tells a file that
  // is not a database from one that is.
  try {
    // Declared inside the try so that the statement is finalized before the handler closes the
    // connection; SQLite refuses to close one with statements outstanding.
    SqliteStatement probe(*this, "SELECT count(*) FROM sqlite_master");
    probe.step();
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

// The source is left with a null handle, which closes harmlessly and makes a new statement on it
// throw.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    sqlite3_close(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

bool SqliteDatabase::has_table(std::string_view name) const {
  // The comparison is case-sensitive, though SQL itself matches table names in any case; views
  // don't count.
  SqliteStatement q(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  q.bind(1, name);
  return q.step();
}

SqliteStatement::SqliteStatement(const SqliteDatabase& db, std::string_view sql) : db_(db.handle()) {
  if (!db_) throw SqliteError("no open database");
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
    fail(db_, "cannot prepare query");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before step.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_, "cannot bind parameter");
  return *this;
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "query failed");
}

int SqliteStatement::column_count() const { return sqlite3_column_count(stmt_); }

std::string SqliteStatement::column_name(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

bool SqliteStatement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string SqliteStatement::text(int column) const {
  // Fetched before the length, because this call may convert the value and the byte count has to
  // describe the converted text.
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, column)) : std::string();
}

int SqliteRows::column(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> SqliteRows::value(size_t row, std::string_view name) const {
  const int c = column(name);
  // A row past the end also gives nothing.
  if (c < 0 || row >= rows.size()) return std::nullopt;
  return rows[row][c];
}

// Column names are taken before stepping, so a result without rows still has them. Reading goes on
// from where the statement stands.
SqliteRows read_all(SqliteStatement& statement) {
  SqliteRows result;
  const int n = statement.column_count();
  for (int c = 0; c < n; ++c) result.columns.push_back(statement.column_name(c));
  while (statement.step()) {
    auto& row = result.rows.emplace_back();
    for (int c = 0; c < n; ++c) {
      // Asked before text(), since the type SQLite reports is undefined once a value has been
      // converted.
      if (statement.is_null(c))
        row.emplace_back();
      else
        row.emplace_back(statement.text(c));
    }
  }
  return result;
}

}  // namespace platform
