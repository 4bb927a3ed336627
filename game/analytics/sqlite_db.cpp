// sqlite_db.cpp: the connection and statement wrappers over the system's SQLite library.
#include "game/analytics/sqlite_db.h"

#include <sqlite3.h>

namespace glyph {

Result<std::unique_ptr<SqliteDb>> SqliteDb::Open(const std::filesystem::path& path, Mode mode) {
  sqlite3* db = nullptr;
  // Without the CREATE flag, a read-only open of a file that does not exist is an error.
  const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX turns off SQLite's own lock on the connection: the connection and its statements must
  // not be used by two threads at the same time.
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and the detailed message lives
    // in it; the handle is null only when it could not be allocated. The message is copied first,
    // because the failed handle must still be closed.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return MakeError(path.string() + ": " + message);
  }
  // A store another process holds for a moment (a checkpoint, a writer's commit) is waited for
  // briefly instead of failing at once.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);
  return std::unique_ptr<SqliteDb>(new SqliteDb(db));
}

// The v2 close tolerates statements that are still alive: SQLite keeps the connection until the
// last of them is finalized.
SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

Status SqliteDb::Exec(std::string_view sql) {
  char* error = nullptr;
  // sqlite3_exec needs a terminated string, which a string_view does not promise, so the text is
  // copied. It may hold several statements; they run in order and stop at the first failure,
  // without undoing the earlier ones.
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : LastError();
    // The error text belongs to SQLite and is freed here, after the copy; freeing null does
    // nothing.
    sqlite3_free(error);
    return MakeError(message);
  }
  return {};
}

Result<SqliteStatement> SqliteDb::Prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed along, so the text needs no terminator. Only the first statement in it is
  // compiled, and anything after that is ignored.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
    return MakeError(LastError());
  return SqliteStatement(db_, stmt);
}

Result<int64_t> SqliteDb::QueryInt(std::string_view sql) {
  auto stmt = Prepare(sql);
  if (!stmt) return stmt.error();
  auto row = stmt->Step();
  if (!row) return row.error();
  // A query that yields no row is an error here, not 0. A NULL answer does read as 0, and rows
  // after the first are not looked at.
  if (!*row) return MakeError("no answer to " + std::string(sql));
  return stmt->ColumnInt(0);
}

int64_t SqliteDb::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
std::string SqliteDb::LastError() const { return sqlite3_errmsg(db_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  // The source gives up the statement, so that only one of the two objects finalizes it.
  other.stmt_ = nullptr;
}
SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // The statement held so far is released before it is overwritten; the self-assignment test
    // keeps an object from finalizing the statement it is about to keep.
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}
SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}
SqliteStatement& SqliteStatement::Bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}
SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before the
  // statement is stepped.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}
SqliteStatement& SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

Result<bool> SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return MakeError(sqlite3_errmsg(db_));
}

Status SqliteStatement::Run() {
  for (;;) {
    auto row = Step();
    if (!row) {
      // Resets after a failure as well, so the statement can be bound and run again.
      Reset();
      return row.error();
    }
    if (!*row) break;
  }
  Reset();
  return {};
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset alone keeps the bound values. Clearing them means that a parameter not bound
  // again for the next use is NULL, not a value left from the last one.
  sqlite3_clear_bindings(stmt_);
}

int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SqliteStatement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  // The byte count is asked for after the text, so it is the length of the UTF-8 form. Using it
  // keeps any zero bytes inside the text; NULL becomes an empty string.
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
}
// NULL reads as 0 or "" through the other getters, so this tells it apart. Ask before reading the
// column in another type, since a conversion leaves the reported type undefined.
bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace glyph
