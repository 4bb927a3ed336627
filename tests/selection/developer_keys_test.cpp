// The developer's keys on the song selection: each opens its check of the services through the
// loading scene, and the check's Escape comes back to the songs.
#include <gtest/gtest.h>

#include "engine/background_queue.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "game/shell/scene_names.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class DeveloperKeysTest : public test::AppTest {
 protected:
  void TearDown() override {
    BackgroundQueue::Get().Drain();
    world.reset();
    test::AppTest::TearDown();
  }
  void Press(KeyCode key) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }
  std::string Active() const { return world->scenes().GetActiveScene().name; }
};

TEST_F(DeveloperKeysTest, EachKeyOpensItsCheckAndEscapeComesBack) {
  struct Case {
    KeyCode key;
    std::string_view scene;
  };
  for (const Case c : {Case{KeyCode::F10, kAdSampleScene}, Case{KeyCode::F12, kAnalyticsSampleScene}}) {
    SCOPED_TRACE(std::string(c.scene));
    BackgroundQueue::Get().Drain();
    world.reset();
    OpenScene(std::string(kLevelSelectScene));
    Press(c.key);
    ASSERT_TRUE(StepUntilLoaded([&] { return Active() == c.scene; }));
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntilLoaded([&] { return Active() == kLevelSelectScene; }));
  }
}

}  // namespace
}  // namespace glyph
