// headless_world.cpp: set-up and tear-down of a test world.
#include "tests/support/headless_world.h"

#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/random.h"

namespace glyph::test {

// Resets the process-wide prefs, input, audio and random state around each test world, switching
// the data folder before the prefs reload.
HeadlessWorld::HeadlessWorld() {
  Folders::SetPersistentDataPath(dir_.path());
  PlayerPrefs::Reload();
  Input::Reset();
  AudioListener::SetPause(false);
  AudioListener::SetVolume(1);
  Random::Seed(1234);
  world_ = std::make_unique<World>();
}

HeadlessWorld::~HeadlessWorld() {
  // The world goes first, while its folder still exists: dir_ is destroyed after this body.
  world_.reset();
  Input::Reset();
  PlayerPrefs::Reload();
}

}  // namespace glyph::test
