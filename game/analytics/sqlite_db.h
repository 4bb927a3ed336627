// sqlite_db.h: a thin owner of an SQLite connection and its prepared statements. Every value
// reaches a statement through a bound parameter: names and values come from files, remote
// documents and the message inbox, so none is ever spliced into SQL text.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace glyph {

class SqliteStatement;

class SqliteDb {
 public:
  enum class Mode { ReadWriteCreate, ReadOnly };
  // Opens (or creates) the database file. Read-only opens never create and never write.
  static Result<std::unique_ptr<SqliteDb>> Open(const std::filesystem::path& path, Mode mode);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Runs SQL text that carries no outside values (schema, pragmas, BEGIN/COMMIT).
  Status Exec(std::string_view sql);
  Result<SqliteStatement> Prepare(std::string_view sql);
  // A pragma or query whose answer is one integer.
  Result<int64_t> QueryInt(std::string_view sql);
  int64_t LastInsertId() const;
  std::string LastError() const;
  sqlite3* handle() { return db_; }

 private:
  explicit SqliteDb(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// One prepared statement; Bind by 1-based index, Step, read columns, Reset to reuse.
class SqliteStatement {
 public:
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  ~SqliteStatement();

  SqliteStatement& Bind(int index, int64_t value);
  SqliteStatement& Bind(int index, double value);
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindNull(int index);
  // Steps once: true while a row is ready, false when done; an error otherwise.
  Result<bool> Step();
  // Steps to the end of a statement that returns no rows.
  Status Run();
  void Reset();

  int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  friend class SqliteDb;
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace glyph
