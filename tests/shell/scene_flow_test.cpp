// The app's scene flow on the headless back end: the splash decides between the tutorial and the
// selection scene, every travel goes through the loading scene (time runs again, one second of
// game time, then the background load), the persistent components survive and copies destroy
// themselves, Esc gives a load up, Reload, and the on-screen log's order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/level/level_customization_manager.h"
#include "game/progress/player_data.h"
#include "game/shell/audio_manager.h"
#include "game/shell/log_display.h"
#include "game/shell/persistent_components.h"
#include "game/shell/reload.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"
#include "game/shell/splash_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// A scene that only marks where the flow went.
SceneDefinition Marker(std::string_view name) {
  SceneDefinition s;
  s.name = std::string(name);
  s.build = [n = s.name](World& w) { w.CreateObject("in " + n); };
  return s;
}

std::atomic<bool> g_slowStop{false};

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::ClearRegistry();
    SceneManager::Register(SplashSceneDefinition());
    SceneManager::Register(LoadingSceneDefinition());
    SceneManager::Register(Marker(kLevelSelectScene));
    SceneManager::Register(Marker(kTutorialScene));
    // A target whose preparation takes as long as it is let (a song rendering its music).
    SceneDefinition slow = Marker("Slow");
    slow.prepare = [](const std::function<void(float)>& progress) {
      for (int i = 0; i < 4000 && !g_slowStop && !SceneManager::PreparationCancelled(); ++i) {
        progress(0.3f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    SceneManager::Register(slow);
    SceneLoader::TargetScene.clear();
    g_slowStop = false;
  }
  void TearDown() override {
    g_slowStop = true;
    SceneManager::ClearRegistry();
    SceneLoader::TargetScene.clear();
  }

  std::string Active() { return world->scenes().GetActiveScene().name; }
  // Steps until the named scene is active (by the machine's clock: background loads run on a worker).
  bool StepUntilScene(std::string_view name, double wallSeconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (Active() != name) {
      if (std::chrono::steady_clock::now() > end) return false;
      world->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
  // Every scene entered while stepping, in order.
  std::vector<std::string> ScenesUntil(std::string_view last) {
    std::vector<std::string> seen{Active()};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.back() != last && std::chrono::steady_clock::now() < end) {
      world->Step();
      if (Active() != seen.back()) seen.push_back(Active());
    }
    return seen;
  }

  test::HeadlessWorld world;
};

TEST_F(SceneFlowTest, FirstStartGoesToTheTutorialAfterThreeSecondsAndSetsTheKeyAndTheCarrier) {
  ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kSplashScene)));
  ASSERT_NE(SceneNavigator::Instance, nullptr);
  ASSERT_NE(LevelCustomizationManager::Instance, nullptr);
  ASSERT_NE(PlayerData::Instance, nullptr);
  ASSERT_NE(AudioManager::Instance, nullptr);
  world->RunFor(2.9);
  EXPECT_EQ(Active(), kSplashScene);
  EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_first_open"));
  world->RunFor(0.2);
  EXPECT_EQ(Active(), kLoadingScene);
  EXPECT_EQ(PlayerPrefs::GetInt("tutorial_first_open"), 1);
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  EXPECT_EQ(carrier->GetSongName(), "Tutorial");
  EXPECT_EQ(carrier->GetDifficulty(), DIFFICULTY_TAG::EASY);
  EXPECT_EQ(carrier->GetObstacleType(), LEVEL_OBSTACLES::PANEL);
  EXPECT_EQ(ScenesUntil(kTutorialScene), (std::vector<std::string>{"LoadingScene", "Tutorial"}));
  // The persistent components came along.
  EXPECT_EQ(LevelCustomizationManager::Instance, carrier);
  EXPECT_NE(SceneNavigator::Instance, nullptr);
  EXPECT_NE(PlayerData::Instance, nullptr);
}

TEST_F(SceneFlowTest, LaterStartsGoToTheSelectionScene) {
  PlayerPrefs::SetInt("tutorial_first_open", 1);
  PlayerPrefs::Reload();  // as read by a new start
  ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kSplashScene)));
  EXPECT_EQ(ScenesUntil(kLevelSelectScene), (std::vector<std::string>{"Splash", "LoadingScene", "LevelSelect"}));
  EXPECT_FALSE(LevelCustomizationManager::Instance->SongName.has_value());
  EXPECT_EQ(world->FindObjectOfType<SplashController>(), nullptr);
}

TEST_F(SceneFlowTest, TravelResetsTheTimeScaleAndTheLoadingSceneShowsOneSecondOfGameTimeFirst) {
  for (float scale : {0.0f, 0.4f}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kLevelSelectScene)));
    CreatePersistentComponents(*world);
    Time::SetTimeScale(scale);  // a paused or slowed scene travels
    SceneNavigator::Instance->TravelToScene(std::string(kTutorialScene));
    EXPECT_EQ(SceneLoader::TargetScene, "Tutorial");
    ASSERT_TRUE(StepUntilScene(kLoadingScene));
    world->Step();  // the loader's start
    EXPECT_EQ(Time::timeScale(), 1.0f);
    const double entered = Time::time();
    ASSERT_TRUE(StepUntilScene(kTutorialScene));
    EXPECT_GE(Time::time() - entered, 1.0 - 1e-6);
    EXPECT_LT(Time::time() - entered, 1.1);
  }
}

TEST_F(SceneFlowTest, ASecondNavigatorDestroysItselfAndTheFirstKeepsWorking) {
  CreatePersistentComponents(*world);
  SceneNavigator* first = SceneNavigator::Instance;
  GameObject* copy = world->CreateObject("Another Navigator");
  Ref<GameObject> copyRef(copy);
  copy->AddComponent<SceneNavigator>();
  EXPECT_FALSE(copyRef);  // gone at once
  EXPECT_EQ(SceneNavigator::Instance, first);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // Entering the first scene again adds no copies of anything.
  ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kSplashScene)));
  EXPECT_EQ(world->FindObjectsOfType<SceneNavigator>().size(), 1u);
  EXPECT_EQ(world->FindObjectsOfType<PlayerData>().size(), 1u);
  first->TravelToScene(std::string(kLevelSelectScene));
  EXPECT_TRUE(StepUntilScene(kLevelSelectScene));
}

TEST_F(SceneFlowTest, EscInTheLoadingSceneGivesTheLoadUpAndGoesToTheSelectionScene) {
  CreatePersistentComponents(*world);
  SceneNavigator::Instance->TravelToScene("Slow");
  ASSERT_TRUE(StepUntilScene(kLoadingScene));
  world->RunFor(1.2);  // the load has begun and is under way
  auto* loader = world->FindObjectOfType<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->loading());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (loader->ProgressBar->fillAmount == 0 && std::chrono::steady_clock::now() < end) world->Step();
  EXPECT_NEAR(loader->ProgressBar->fillAmount, 0.27f, 1e-4);  // 0.3 of the preparation's share
  Input::QueueKeyDown(KeyCode::Escape);
  // Through the loading scene again (same name), to the selection scene.
  EXPECT_EQ(ScenesUntil(kLevelSelectScene), (std::vector<std::string>{"LoadingScene", "LevelSelect"}));
  world->RunFrames(30);
  EXPECT_EQ(Active(), kLevelSelectScene);  // the cancelled load never lands
  EXPECT_EQ(world->Find("in Slow"), nullptr);
}

TEST_F(SceneFlowTest, ATargetThatIsNotInTheBuildLeavesThePlayerInTheLoadingScene) {
  CreatePersistentComponents(*world);
  LogCapture log;
  SceneNavigator::Instance->TravelToScene("Nowhere");
  world->RunFor(3);
  EXPECT_EQ(Active(), kLoadingScene);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Nowhere'"));
}

TEST_F(SceneFlowTest, ReloadStartsTheSceneItStartedInAgainWithoutTheLoadingScene) {
  ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kTutorialScene)));
  auto* reload = world->CreateObject("Retry")->AddComponent<Reload>();
  world->Step();
  EXPECT_EQ(reload->currentScene, 3);
  GameObject* before = world->Find("in Tutorial");
  reload->ReloadScene();
  EXPECT_EQ(ScenesUntil(kTutorialScene), (std::vector<std::string>{"Tutorial"}));
  world->Step();
  EXPECT_NE(world->Find("in Tutorial"), nullptr);
  EXPECT_NE(world->Find("in Tutorial"), before);
}

TEST_F(SceneFlowTest, WithoutANavigatorATravelLogsAnErrorAndStays) {
  LogCapture log;
  TravelTo("LevelSelect");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No SceneNavigator"));
}

TEST(LogDisplay, ShowsTheNewestLineOnTop) {
  test::HeadlessWorld world;
  GameObject* o = world->CreateObject("Log");
  auto* display = o->AddComponent<LogDisplay>();
  display->m_text = o->AddComponent<Text>();
  display->Log("a", "INFO");
  display->LogError("b");
  EXPECT_EQ(display->m_text->text, "[ERROR] b\n[INFO] a\n");
}

// A log with a box of its own shows the newest lines that fit and keeps every line.
TEST(LogDisplay, ShowsOnlyTheNewestLinesItIsGivenRoomFor) {
  test::HeadlessWorld world;
  GameObject* o = world->CreateObject("Log");
  auto* display = o->AddComponent<LogDisplay>();
  display->m_text = o->AddComponent<Text>();
  display->m_shownLines = 2;
  display->Log("a", "INFO");
  EXPECT_EQ(display->m_text->text, "[INFO] a\n");
  display->Log("b", "INFO");
  display->Log("c", "INFO");
  EXPECT_EQ(display->m_text->text, "[INFO] c\n[INFO] b\n");
  EXPECT_EQ(display->m_stringBuilder, "[INFO] c\n[INFO] b\n[INFO] a\n");
}

}  // namespace
}  // namespace glyph
