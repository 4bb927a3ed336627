// The song list under a full-screen ad of our network, with the game's real ad services: the
// keys, the wheel and the pointer are the ad's alone while it shows (Escape closes it, never the
// game), and an interstitial asked for on leaving a run keeps the game's sound paused after the
// song list builds under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/ads/interstitial_manager.h"
#include "game/ads/network/house_ad_network.h"
#include "game/ads/video_add_unit.h"
#include "game/level/song_table.h"
#include "game/selection/level_button.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/selection_scene.h"
#include "game/shell/go_to_scene_button.h"
#include "game/shell/scene_names.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class UnderAnAdTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    HouseAdNetwork::Reset();
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
  }
  void TearDown() override {
    world.reset();
    HouseAdNetwork::Reset();
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
    test::AppTest::TearDown();
  }
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) world->Step();
    return done();
  }
  void Press(KeyCode key) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }
  LevelButton* Card(const std::string& key) {
    for (LevelButton* b : world->FindObjectOfType<CardList>()->AllCards())
      if (b->level_id == key) return b;
    ADD_FAILURE() << "no card " << key;
    return nullptr;
  }
};

TEST_F(UnderAnAdTest, TheUnlockVideoTakesEveryKeyAndItsEscapeClosesOnlyTheVideo) {
  OpenScene(std::string(kSelectionScene));
  auto* screen = world->FindObjectOfType<LevelSelectionManager>();
  auto* list = world->FindObjectOfType<CardList>();
  ASSERT_TRUE(StepUntil([&] { return screen->AddManager->ServiceAvailable(); }));
  LevelButton* videoCard = Card("Kelvara_Dusk");
  videoCard->OnIconPress();  // selects it and asks for its video
  ASSERT_TRUE(StepUntil([] { return HouseAdNetwork::showing(); }));
  const int shownFirst = list->firstShown();

  Press(KeyCode::Down);
  Press(KeyCode::Space);
  Input::QueueScroll(-3);
  world->Step();
  EXPECT_EQ(screen->Selected(), videoCard);
  EXPECT_EQ(list->firstShown(), shownFirst);
  EXPECT_TRUE(HouseAdNetwork::showing());

  Press(KeyCode::Escape);
  EXPECT_FALSE(HouseAdNetwork::showing());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(videoCard->Button_status, LEVEL_BUTTON_STATUS::VIDEO_LOCKED);  // closed early: no reward
  EXPECT_EQ(screen->Selected(), videoCard);
  // The ad gone, the keys are the list's again.
  Press(KeyCode::Down);
  EXPECT_NE(screen->Selected(), videoCard);
}

// The interstitial of MENU opens while the loading scene shows; the song list that builds under
// it must not let the game's sound go on before the ad closes.
TEST_F(UnderAnAdTest, TheInterstitialOfMenuKeepsTheSoundPausedUntilItCloses) {
  OpenScene(SongTable().front().scene);
  ASSERT_TRUE(StepUntil([] { return HouseAdNetwork::IsInterstitialReady(); }));
  GoToSceneButton* menu = nullptr;
  for (GoToSceneButton* b : world->FindObjectsOfType<GoToSceneButton>(true))
    if (b->gameObject()->name == "MenuButton") menu = b;
  ASSERT_NE(menu, nullptr);
  menu->GoToScene(std::string(kLevelSelectScene));
  ASSERT_TRUE(StepUntil([] { return HouseAdNetwork::showing(); }));
  EXPECT_TRUE(AudioListener::pause());
  ASSERT_TRUE(StepUntilLoaded([&] { return world->scenes().GetActiveScene().name == kLevelSelectScene; }));
  world->Step();
  ASSERT_TRUE(HouseAdNetwork::showing());
  EXPECT_TRUE(AudioListener::pause());
  ASSERT_TRUE(StepUntil([] { return !HouseAdNetwork::showing(); }));
  EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace glyph
