// The run's shared state and events across game scenes, and the song/mode carrier.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "game/level/level_customization_manager.h"
#include "game/run/game_controller.h"
#include "game/core/game_utility.h"
#include "game/core/pause_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Follows the run's events for as long as it lives, as the game's subscribers do.
struct Listener : Component {
  // Counts raises, so a handler that ran twice for one event would show as 2.
  int started = 0;
  std::vector<bool> paused;
  Subscription<> onStart;
  Subscription<bool> onPause;
  // Subscribing happens in Start, so events raised before it has run are not counted; the tests
  // step the world after loading and before raising. The handlers capture this, so the
  // subscriptions are members that end with the component.
  void Start() override {
    onStart = Subscription<>(GameController::OnGameStarted, [this] { ++started; });
    onPause = Subscription<bool>(PauseController::OnAudioPaused, [this](bool p) { paused.push_back(p); });
  }
};

// Runs anew for each load, so each scene gets its own figure, controller and listener.
void BuildGameScene(World& w) {
  GameObject* figure = w.CreateObject("Figure");
  figure->tag = "Player";
  w.CreateObject("Controller")->AddComponent<GameController>();
  w.CreateObject("Listener")->AddComponent<Listener>();
}

class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is static and outlives a test, so it is emptied before registering and again in
    // TearDown, leaving no scene behind for the next test.
    SceneManager::ClearRegistry();
    SceneManager::Register({"Level1", BuildGameScene, {}});
    SceneManager::Register({"Level2", BuildGameScene, {}});
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  test::HeadlessWorld world;
};

TEST_F(RunStateTest, SecondSceneBringsAFreshControllerAndOldHandlersAreGone) {
  ASSERT_TRUE(world->scenes().LoadSceneNow("Level1").ok());
  world->Step();
  GameController* first = GameController::Instance;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->Player, nullptr);
  // All three flags are raised so that the false values read after the scene change can come from
  // a new controller alone.
  first->GameStarted = first->IsGameOver = first->GameCleared = true;
  Listener* firstListener = world->FindObjectOfType<Listener>();
  GameController::OnGameStarted.Raise();
  EXPECT_EQ(firstListener->started, 1);

  // Unlike LoadSceneNow, this load is carried out by a following step.
  world->scenes().LoadScene("Level2");
  world->Step();
  GameController* second = GameController::Instance;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->GameStarted);
  EXPECT_FALSE(second->IS_GAME_OVER());
  EXPECT_FALSE(second->IS_GAME_CLEAR());
  // One more step lets the new Listener's Start subscribe before the handlers are counted; a
  // leftover handler would make the count 2.
  world->Step();
  EXPECT_EQ(GameController::OnGameStarted.Count(), 1u);  // only the new scene's listener
  GameController::OnGameStarted.Raise();
  EXPECT_EQ(world->FindObjectOfType<Listener>()->started, 1);
}

TEST_F(RunStateTest, PauseEventCarriesTheFlag) {
  ASSERT_TRUE(world->scenes().LoadSceneNow("Level1").ok());
  world->Step();
  // Both values are sent, in order, so a handler that ignored its argument would fail.
  PauseController::OnAudioPaused.Raise(true);
  PauseController::OnAudioPaused.Raise(false);
  EXPECT_EQ(world->FindObjectOfType<Listener>()->paused, (std::vector<bool>{true, false}));
}

TEST_F(RunStateTest, NoCarrierMeansEasyWithAWarning) {
  // Capturing begins before the load, so a warning logged at any point from there on is seen.
  LogCapture log;
  ASSERT_TRUE(world->scenes().LoadSceneNow("Level1").ok());
  world->Step();
  EXPECT_EQ(GameController::Instance->Difficulty(), DIFFICULTY_TAG::EASY);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No level customization instance, difficulty will display easy"));
}

TEST_F(RunStateTest, CarrierSurvivesScenesAndASecondCopyRemovesItself) {
  // The carrier is created before the game objects, so it already exists when the controller is
  // added.
  SceneManager::Register({"WithCarrier", [](World& w) {
                            w.CreateObject("Carrier")->AddComponent<LevelCustomizationManager>();
                            BuildGameScene(w);
                          }, {}});
  ASSERT_TRUE(world->scenes().LoadSceneNow("WithCarrier").ok());
  auto* carrier = LevelCustomizationManager::Instance;
  ASSERT_NE(carrier, nullptr);
  // HARD differs from the EASY fallback, so the later check cannot pass by falling back.
  carrier->SetDifficulty(DIFFICULTY_TAG::HARD);
  carrier->SetSongName("Divevidav");
  carrier->SetObstacleType(LEVEL_OBSTACLES::PATTERN);
  world->scenes().LoadScene("WithCarrier");  // brings a second carrier
  world->Step();
  world->Step();
  // The first carrier must be the one that stays, since it holds the settings; the newcomer gives
  // way.
  EXPECT_EQ(LevelCustomizationManager::Instance, carrier);
  EXPECT_EQ(world->FindObjectsOfType<LevelCustomizationManager>().size(), 1u);
  EXPECT_EQ(GameController::Instance->Difficulty(), DIFFICULTY_TAG::HARD);
  EXPECT_EQ(GameController::Instance->SongName(), "Divevidav");
  EXPECT_EQ(carrier->GetObstacleType(), LEVEL_OBSTACLES::PATTERN);
}

TEST(Vocabulary, FixedNumbersAndNames) {
  EXPECT_EQ(static_cast<int>(SHAPE::COIN), 18);
  EXPECT_EQ(static_cast<int>(SHAPE::U), 17);
  // NONE is a rank below BAD, so a first result of any listed rank can replace it.
  EXPECT_EQ(static_cast<int>(RANK::NONE), -1);
  EXPECT_TRUE(IsBetter(RANK::BAD, RANK::NONE));
  EXPECT_FALSE(IsBetter(RANK::GOOD, RANK::PERFECT));
  EXPECT_EQ(ToString(SHAPE::HOOK_SIDE), "HOOK_SIDE");
  EXPECT_EQ(ShapeFromString("U_INVERTED"), SHAPE::U_INVERTED);
  EXPECT_EQ(RankFromString("NONE"), RANK::NONE);
  EXPECT_EQ(FilterModeFromString("ONE_EACH_TWO_SELECTED"), FILTER_MODE::ONE_EACH_TWO_SELECTED);
  // An unknown name gives an empty optional instead of a default shape.
  EXPECT_FALSE(ShapeFromString("TRIANGLE").has_value());
  EXPECT_EQ(GameConstants::PlayerSpeed, 7.0f);
  EXPECT_EQ(GameConstants::OcclusionDistance, 40.0f);
  EXPECT_TRUE(IsCoin(static_cast<SHAPE>(18)));
}

TEST(GameUtility, RandomElement) {
  // A fixed seed makes the draws the same on each run.
  Random::Seed(7);
  std::vector<int> one{42};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GameUtility::GetRandomElementInArray(one), 42);
  std::vector<int> three{1, 2, 3};
  std::set<int> seen;
  // With even odds, 200 draws miss a given element with chance (2/3)^200, so a set smaller than 3
  // means an element is out of reach.
  for (int i = 0; i < 200; ++i) seen.insert(GameUtility::GetRandomElementInArray(three));
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace glyph
