// sqlite_db.cpp (web): no SQLite in the page yet: every open fails with the reason, so the analytics
// store reports itself unusable once and the game plays on without it.
#include "game/analytics/sqlite_db.h"

namespace glyph {
namespace {
// Gives the database classes bodies that store nothing. Opening a database returns an error, so
// callers get no object to work with, and the other calls that can report failure give the same
// reason, kept once here. The rest return neutral values, or the statement itself so that chained
// binds still work.
constexpr const char* kNoStore = "this web build has no SQLite store";
}  // namespace

Result<std::unique_ptr<SqliteDb>> SqliteDb::Open(const std::filesystem::path& path, Mode) {
  // The path is put before the reason, so the message tells which store was asked for.
  return MakeError(path.string() + ": " + kNoStore);
}
SqliteDb::~SqliteDb() = default;
Status SqliteDb::Exec(std::string_view) { return MakeError(kNoStore); }
Result<SqliteStatement> SqliteDb::Prepare(std::string_view) { return MakeError(kNoStore); }
Result<int64_t> SqliteDb::QueryInt(std::string_view) { return MakeError(kNoStore); }
int64_t SqliteDb::LastInsertId() const { return 0; }
std::string SqliteDb::LastError() const { return kNoStore; }

// Both members are copied and the source keeps its own; the destructor below has no code that
// would release them twice.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {}
SqliteStatement& SqliteStatement::operator=(SqliteStatement&&) noexcept { return *this; }
SqliteStatement::~SqliteStatement() = default;
SqliteStatement& SqliteStatement::Bind(int, int64_t) { return *this; }
SqliteStatement& SqliteStatement::Bind(int, double) { return *this; }
SqliteStatement& SqliteStatement::Bind(int, std::string_view) { return *this; }
SqliteStatement& SqliteStatement::BindNull(int) { return *this; }
Result<bool> SqliteStatement::Step() { return MakeError(kNoStore); }
Status SqliteStatement::Run() { return MakeError(kNoStore); }
void SqliteStatement::Reset() {}
int64_t SqliteStatement::ColumnInt(int) const { return 0; }
double SqliteStatement::ColumnDouble(int) const { return 0; }
std::string SqliteStatement::ColumnText(int) const { return {}; }
// Answers NULL for every column, which agrees with the zero and empty text of the readers above.
bool SqliteStatement::ColumnIsNull(int) const { return true; }

}  // namespace glyph
