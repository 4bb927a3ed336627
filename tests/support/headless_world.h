// headless_world.h: a fresh headless world per test, with its own persistent-data folder and a
// clean input state, so tests never see each other's objects, prefs or saves.
#pragma once
#include <memory>

#include "engine/world.h"
#include "tests/support/temp_dir.h"

namespace glyph::test {

class HeadlessWorld {
 public:
  HeadlessWorld();
  ~HeadlessWorld();
  World& operator*() { return *world_; }
  World* operator->() { return world_.get(); }
  World& world() { return *world_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::unique_ptr<World> world_;
};

}  // namespace glyph::test
