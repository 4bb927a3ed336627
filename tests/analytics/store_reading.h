// store_reading.h: reading an analytics store back in the tests, through its own SQL.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/analytics/sqlite_db.h"

namespace glyph::test {

// Reads a store back as plain rows or as one number, opening a read-only connection for each call,
// so that a test inspects what was written without changing it. ReadEvents returns events in id
// order, so tests can index them.
struct EventRow {
  int64_t id = 0;
  std::string name, backend, session, params;
  int64_t batch = 0;
};

inline std::vector<EventRow> ReadEvents(const std::filesystem::path& path) {
  std::vector<EventRow> rows;
  auto db = SqliteDb::Open(path, SqliteDb::Mode::ReadOnly);
  EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.message());
  if (!db) return rows;
  auto stmt = (*db)->Prepare("SELECT id, name, backend, session, params, batch FROM events ORDER BY id");
  EXPECT_TRUE(stmt.ok());
  if (!stmt) return rows;
  while (true) {
    auto more = stmt->Step();
    // A failed step ends the loop just as the last row does, keeping the rows read so far.
    if (!more || !*more) break;
    rows.push_back({stmt->ColumnInt(0), stmt->ColumnText(1), stmt->ColumnText(2), stmt->ColumnText(3),
                    stmt->ColumnText(4), stmt->ColumnInt(5)});
  }
  return rows;
}

// Gives -1 when the store cannot be opened or the query fails, so use it for queries whose own
// answer cannot be -1.
inline int64_t QueryOne(const std::filesystem::path& path, const std::string& sql) {
  auto db = SqliteDb::Open(path, SqliteDb::Mode::ReadOnly);
  if (!db) return -1;
  auto value = (*db)->QueryInt(sql);
  return value ? *value : -1;
}

}  // namespace glyph::test
