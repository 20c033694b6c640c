#pragma once
// A small layer over the SQLite C library: a read-only connection and a
// prepared statement, each closed by its destructor on every path.
//
// Values reach SQL only as bound parameters; names that cannot be bound (a
// table named in another table) go in through quote_identifier after the
// caller made sure the name exists.  Failures throw SqliteError.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "name" with every embedded double quote doubled: an SQL identifier that
// stands for exactly this name.
std::string quote_identifier(std::string_view name);

class SqliteDatabase {
 public:
  // Opens an existing database file for reading.  A missing file, or one
  // that is not an SQLite database, throws SqliteError.
  explicit SqliteDatabase(const std::string& path);
  ~SqliteDatabase();
  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* handle() const { return db_; }
  // True when the database holds a table of exactly this name.
  bool has_table(std::string_view name) const;

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(const SqliteDatabase& db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Binds text to parameter ?index (1-based).
  SqliteStatement& bind(int index, std::string_view text);
  // The next row; false when there is none.
  bool step();

  int column_count() const;
  std::string column_name(int column) const;
  // The column of the current row is NULL.
  bool is_null(int column) const;
  // The column of the current row as text ("" for NULL).
  std::string text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A whole result: its column names and every row's values as text (NULL as
// nothing), read in one go so that the statement is finished at once.
struct SqliteRows {
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;

  // The position of the column of exactly this name; -1 when missing.
  int column(std::string_view name) const;
  // The value of a column of a row; nothing when the column is missing or
  // the value is NULL.
  std::optional<std::string> value(size_t row, std::string_view name) const;
};

SqliteRows read_all(SqliteStatement& statement);

}  // namespace platform
