// sprite.cpp: the program's one table of sprite names.
#include "engine/sprite.h"

#include <mutex>
#include <ostream>
#include <set>

namespace glyph {
namespace {

// Made at first use and never destroyed: a name may be read until the program's very end (a
// renderer destroyed among the statics), and the texts must not move while any sprite holds one.
struct NameTable {
  std::mutex mutex;
  std::set<std::string, std::less<>> names;
};

NameTable& Table() {
  static NameTable* table = new NameTable;
  return *table;
}

const std::string* Keep(std::string_view text) {
  NameTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.names.find(text);
  if (it == table.names.end()) it = table.names.emplace(text).first;
  return &*it;
}

}  // namespace

SpriteName::SpriteName() {
  static const std::string* const empty = Keep({});
  text_ = empty;
}

SpriteName::SpriteName(std::string_view text) : text_(Keep(text)) {}

std::ostream& operator<<(std::ostream& out, const SpriteName& name) { return out << name.str(); }

}  // namespace glyph
