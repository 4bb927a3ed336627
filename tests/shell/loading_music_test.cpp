// The loading scene shows what is left of the music prepared in the background and S cancels
// that rest; with nothing left it shows neither the line nor its key.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/background_queue.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_names.h"
#include "game/song/music_preparation.h"
#include "tests/support/headless_world.h"
#include "tests/support/midi_builder.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Holds the first of two background song renders at a known point, so that what the loading scene
// shows can be checked without racing the worker. The fixture registers a target scene whose load
// does not finish by itself, which keeps the loading scene active throughout. The test waits for
// the render to report that it is held, steps the world to read the texts, presses S, and only
// then lets the render go. The mutex guards the two flags shared with the worker.
SceneDefinition Marker(std::string_view name) {
  SceneDefinition s;
  s.name = std::string(name);
  s.build = [](World&) {};
  return s;
}

class LoadingMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from here, so the test body does not run, but TearDown still does.
    if (DefaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    SceneManager::ClearRegistry();
    SceneManager::Register(LoadingSceneDefinition());
    SceneManager::Register(Marker(kLevelSelectScene));
    SceneDefinition slow = Marker("Slow");  // a load that lasts until the test ends
    // This loop ends only on cancellation, which is why the test has to finish with CancelLoads.
    slow.prepare = [](const std::function<void(float)>&) {
      while (!SceneManager::PreparationCancelled()) std::this_thread::sleep_for(1ms);
    };
    SceneManager::Register(slow);
    SceneLoader::TargetScene = "Slow";
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    SceneLoader::TargetScene.clear();
  }
  fs::path Song(const std::string& name, int pitch) {
    test::MidiBuilder b(1, 480);
    b.AddTrack().Name(name);
    b.AddTrack().Name("Lead").Note(0, 480, 0, pitch, 100).Note(480, 480, 0, pitch + 4, 100);
    const auto bytes = b.Build();
    const fs::path path = world.dataDir() / (name + ".mid");
    EXPECT_TRUE(WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
    return path;
  }
  // "(none)" marks a missing object or Text component, so an expected "" means that the text is
  // there and was emptied.
  std::string Shown(const std::string& name) {
    GameObject* o = world->Find(name);
    Text* text = o ? o->GetComponent<Text>() : nullptr;
    return text ? text->text : "(none)";
  }

  test::HeadlessWorld world;
};

TEST_F(LoadingMusicTest, ShowsWhatIsLeftAndSCancelsIt) {
  // The first song's render waits at its second block until the test lets it go.
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, open = false;
  RenderOptions holding;
  // The counter belongs to the callback, while the mutex, condition variable and flags are reached
  // by reference. Call 1 passes and call 2 blocks. Both return false, so this callback never asks
  // for a cancel itself.
  holding.cancelled = [&, calls = 0]() mutable {
    if (++calls != 2) return false;
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    // Waiting releases the mutex, so the test can see held and later set open.
    changed.wait_for(lock, 120s, [&] { return open; });
    return false;
  };
  // Locals are destroyed in reverse order, so the queue and the preparation go before the mutex
  // and flags the callback uses.
  BackgroundQueue queue;
  MusicPreparation preparation(queue);
  preparation.Start({{"One", Song("one", 60), holding}, {"Two", Song("two", 64), {}}}, world.dataDir() / "cache");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 120s, [&] { return held; }));
  }

  ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kLoadingScene)));
  auto* loader = world->FindObjectOfType<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  loader->preparation = &preparation;
  world->Step();
  EXPECT_EQ(Shown("Music"), "Preparing music 1 of 2");
  EXPECT_NE(Shown("Hint").find("S: stop preparing music"), std::string::npos) << Shown("Hint");
  EXPECT_NE(Shown("Hint").find("Esc: back to the song selection"), std::string::npos);

  Input::QueueKeyDown(KeyCode::S);
  world->Step();
  EXPECT_TRUE(preparation.Status().cancelled);
  world->Step();
  EXPECT_EQ(Shown("Music"), "");
  EXPECT_EQ(Shown("Hint"), "Esc: back to the song selection") << "the key of this moment only";
  EXPECT_EQ(world->scenes().GetActiveScene().name, kLoadingScene) << "the load itself goes on";
  {
    // The render is released only after the checks, so the music line vanished because of the
    // cancel and not because the song had ended.
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  queue.Drain();
  EXPECT_EQ(preparation.Status().songs, (std::vector<PreparationState>{PreparationState::Cancelled, PreparationState::Cancelled}));
  world->scenes().CancelLoads();
}

}  // namespace
}  // namespace glyph
