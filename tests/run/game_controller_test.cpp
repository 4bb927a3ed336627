// The run's rules: start, score and combo with praise, lives and game over, revive, clear and grade,
// and the faults mended: no clear of a lost run, no song restarted by a resume while stopped.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/display/display_player_rank.h"
#include "game/display/message_controller.h"
#include "game/core/object_pooler.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "game/ads/ads_context.h"
#include "game/ads/video_add_unit.h"
#include "game/services/bootstrap.h"
#include "tests/support/headless_world.h"
#include "tests/support/fake_video_service.h"

namespace glyph {
namespace {

// Follows the run's events as the song and the figure do; `songPlaying` mirrors the level
// generator's song: it plays at the start, holds at game over and pause, goes on at revive and resume.
struct RunListener : Component {
  int started = 0, lost = 0, reviveBegin = 0, revived = 0;
  std::vector<bool> paused;
  bool songPlaying = false;
  // The callbacks capture this and write its counters, so the subscriptions are kept as members of
  // the same listener.
  Subscription<> a, b, c, d;
  Subscription<bool> e;
  void Awake() override {
    a = Subscription<>(GameController::OnGameStarted, [this] { ++started; songPlaying = true; });
    b = Subscription<>(GameController::OnGameLost, [this] { ++lost; songPlaying = false; });
    // A granted revive leaves songPlaying alone, because the run still waits for a press; the song
    // goes on at OnRevive.
    c = Subscription<>(GameController::OnReviveBegin, [this] { ++reviveBegin; });
    d = Subscription<>(GameController::OnRevive, [this] { ++revived; songPlaying = true; });
    // A payload of false turns songPlaying on whatever state the run is in, so a resume announced
    // while the run is stopped shows up as a song that plays when it should not.
    e = Subscription<bool>(PauseController::OnAudioPaused, [this](bool p) { paused.push_back(p); songPlaying = !p; });
  }
};

using test::FakeVideoService;

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  void Build(bool withVideo = false) {
    World& w = *world;
    GameObject* figure = w.CreateObject("Figure");
    figure->tag = "Player";
    GameObject* canvas = w.CreateObject("GameCanvas");
    canvas->AddComponent<Canvas>();
    if (withVideo) {
      Bootstrap::rowsForTests = &kNoRows;
      w.CreateObject("Bootstrap")->AddComponent<Bootstrap>();
      videoService = Bootstrap::Instance->AddService<FakeVideoService>();
      video = canvas->AddComponent<VideoAddUnit>();
    }

    GameObject* panelObject = w.CreateObject("MessagePanel", &canvas->transform());
    panelObject->AddComponent<RectTransform>()->Stretch();
    auto* pool = panelObject->AddComponent<ObjectPooler>();
    pool->ObjectsToPool.push_back({[](GameObject& o) { o.AddComponent<RectTransform>(); }, 1, "good_prompt"});
    pool->ObjectsToPool.push_back({[](GameObject& o) {
                                     o.AddComponent<RectTransform>();
                                     o.AddComponent<MessageObject>()->MessageText = o.AddComponent<Text>();
                                   },
                                   1, "message"});
    auto* messages = panelObject->AddComponent<MessageController>();
    messages->MessagesPooler = pool;
    messages->MessagePanel = &panelObject->transform();

    listener = w.CreateObject("Listener")->AddComponent<RunListener>();
    GameObject* object = w.CreateObject("Controller");
    pause = object->AddComponent<PauseController>();
    run = object->AddComponent<GameController>();
    run->Level_Name = "Level01";
    run->pauseController = pause;
    run->messagesController = messages;
    for (int i = 0; i < GameConstants::StartingLives; ++i) {
      GameObject* heart = w.CreateObject("Heart", &canvas->transform());
      run->DisplayedLives.push_back(heart->AddComponent<Image>());
      w.CreateObject("HeartGlow", &heart->transform())->AddComponent<Image>();
    }
    run->ScoreCounter = w.CreateObject("Score")->AddComponent<Text>();
    run->coinText = w.CreateObject("Coins")->AddComponent<Text>();
    run->ComboTextObj = w.CreateObject("Combo");
    run->ComboTextObj->AddComponent<Animator>();
    run->ComoboCountText = w.CreateObject("ComboCount")->AddComponent<Text>();
    run->StartPanel = w.CreateObject("StartPanel");
    run->StartPanel->AddComponent<Animator>();
    run->FinishPanel = Panel("FinishPanel");
    run->GameOverPanel = Panel("GameOverPanel");
    run->GameClearPanel = Panel("GameClearPanel");
    display = run->GameClearPanel->AddComponent<DisplayPlayerRank>();
    display->ModeUnlockedPanel = Panel("ModeUnlocked");
    display->AssistPanel = Panel("AssistPanel");
    display->AssistText = display->AssistPanel->AddComponent<Text>();
    for (int i = 0; i < 3; ++i) display->Stars.push_back(Panel("Star"));
    world->Step();
  }

  GameObject* Panel(const char* name) {
    GameObject* o = world->CreateObject(name);
    // Panels begin hidden, so an active panel later in a test proves that the run opened it.
    o->SetActive(false);
    return o;
  }

  void Tap() {
    Input::QueuePointerDown({640, 360});
    world->Step();
    Input::QueuePointerUp({640, 360});
    world->Step();
  }
  void Pass() {
    run->IncreaseScore(1);
    run->IncreaseCombo();
  }
  void Hit() {
    run->ReduceLives(1);
    run->BreakCombo();
  }
  bool HeartShown(int i) const { return run->DisplayedLives[static_cast<size_t>(i)]->enabled(); }
  bool GlowShown(int i) const {
    return run->DisplayedLives[static_cast<size_t>(i)]->transform().Find("HeartGlow")->gameObject()->GetComponent<Image>()->enabled();
  }
  void LoseAllLives() {
    for (int i = 0; i < GameConstants::StartingLives; ++i) Hit();
    world->RunFor(0.6);
  }
  // Grants the revive as a watched video does, then the player's press continues the run.
  void ReviveNow() {
    run->CallReviveVideo();
    Tap();
  }
  PlayerData* MakePlayerData() {
    GameObject* o = world->CreateObject("PlayerData");
    return o->AddComponent<PlayerData>();
  }

  test::HeadlessWorld world;
  GameController* run = nullptr;
  PauseController* pause = nullptr;
  RunListener* listener = nullptr;
  DisplayPlayerRank* display = nullptr;
  VideoAddUnit* video = nullptr;
  FakeVideoService* videoService = nullptr;
  static inline const std::vector<ServiceRow> kNoRows;
  // The pointer is static and would carry over into later tests, so it is reset even where Build
  // did not set it.
  void TearDown() override { Bootstrap::rowsForTests = nullptr; }
};

// The start event must be raised once for three taps, since raising it again would start the song
// again.
TEST_F(GameControllerTest, FirstTapStartsTheRunOnceAndLaterTapsDoNotRestartIt) {
  EXPECT_FALSE(run->GameStarted);
  EXPECT_EQ(run->Player, world->FindWithTag("Player"));
  EXPECT_EQ(run->ScoreCounter->text, "0");
  EXPECT_EQ(run->ComoboCountText->text, "0");
  Tap();
  EXPECT_TRUE(run->GameStarted);
  Tap();
  Tap();
  EXPECT_EQ(listener->started, 1);
  // The start panel plays "Play" and is hidden 1.5 s later.
  world->RunFor(1.6);
  EXPECT_FALSE(run->StartPanel->activeSelf());
}

// A run of passes split by wrong shapes. The expected prompts are the sum of the whole fives in
// each stretch, and the best is the longest stretch: 7, 3, 5 gives 1 + 0 + 1 = 2 prompts and a
// best of 7.
struct ComboCase {
  const char* name;
  std::vector<int> passesBetweenBreaks;
  int prompts;
  int best;
};

class PraiseTest : public GameControllerTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(PraiseTest, PraisePromptEveryFifthPassUntilTheComboBreaks) {
  const ComboCase& c = GetParam();
  // Prompts are counted by the position they log, so the capture must be open before the first
  // pass.
  LogCapture log;
  for (size_t i = 0; i < c.passesBetweenBreaks.size(); ++i) {
    // A break costs a life, so a case can have at most two breaks before the run ends. The longest
    // case here has two and keeps one life.
    if (i > 0) Hit();
    // No frame runs between the passes, so in the case of ten the prompts for the fifth and the
    // tenth pass are pending together and both must still appear.
    for (int p = 0; p < c.passesBetweenBreaks[i]; ++p) Pass();
  }
  world->RunFor(0.6);  // prompts show 0.5 s of game time after the combo step
  EXPECT_EQ(log.Count(LogLevel::Info, "(640.00, 540.00)"), c.prompts);
  EXPECT_EQ(run->maxComboCount, c.best);
}

INSTANTIATE_TEST_SUITE_P(Combos, PraiseTest,
                         ::testing::Values(ComboCase{"Five", {5}, 1, 5}, ComboCase{"Ten", {10}, 2, 10},
                                           ComboCase{"FourThenAWrongShapeThenFour", {4, 4}, 0, 4},
                                           ComboCase{"SevenThreeFive", {7, 3, 5}, 2, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, KeyMShowsAPraisePromptATenthOfASecondLater) {
  LogCapture log;
  Input::QueueKeyDown(KeyCode::M);
  world->Step();
  Input::QueueKeyUp(KeyCode::M);
  // The two waits stand on either side of the tenth of a second: about 0.05 s is too early, about
  // 0.15 s is past it.
  world->RunFor(0.05);
  EXPECT_EQ(log.Count(LogLevel::Info, "(640.00, 540.00)"), 0);
  world->RunFor(0.1);
  EXPECT_EQ(log.Count(LogLevel::Info, "(640.00, 540.00)"), 1);
}

TEST_F(GameControllerTest, ComboAnimationAndTexts) {
  Pass();
  auto* animator = run->ComboTextObj->GetComponent<Animator>();
  // One pass is not yet a combo; the animation begins with the second.
  EXPECT_FALSE(animator->GetBool("InCombo"));
  EXPECT_FALSE(animator->IsTriggerSet("ComboUp"));
  Pass();
  EXPECT_TRUE(animator->GetBool("InCombo"));
  // Read before any frame runs, while the trigger is still set on the animator.
  EXPECT_TRUE(animator->IsTriggerSet("ComboUp"));
  EXPECT_EQ(run->ComoboCountText->text, "2");
  EXPECT_EQ(run->ScoreCounter->text, "2");
  run->BreakCombo();
  EXPECT_FALSE(animator->GetBool("InCombo"));
  EXPECT_EQ(run->ComoboCountText->text, "0");
  EXPECT_EQ(run->CurrentScore(), 2);
}

TEST_F(GameControllerTest, NothingForZeroOrLess) {
  run->IncreaseScore(0);
  run->IncreaseScore(-3);
  run->AddCurrencyInLevel(0);
  EXPECT_EQ(run->score, 0);
  EXPECT_EQ(run->obtainedCurrency, 0);
  // The coin text stays empty until a coin is gained, unlike the score, which shows "0" from the
  // start. An amount of zero must not write it.
  EXPECT_EQ(run->coinText->text, "");
  run->AddCurrencyInLevel(1);
  run->AddCurrencyInLevel(1);
  EXPECT_EQ(run->coinText->text, "2");
}

TEST_F(GameControllerTest, ThreeWrongShapesEndTheRunHalfASecondLater) {
  Tap();
  Hit();
  EXPECT_TRUE(HeartShown(0) && HeartShown(1));
  EXPECT_FALSE(HeartShown(2));
  EXPECT_FALSE(GlowShown(2));
  Hit();
  Hit();
  EXPECT_EQ(run->LIVES(), 0);
  EXPECT_FALSE(HeartShown(0));
  EXPECT_FALSE(GlowShown(0));
  // At 0.45 s the lives are 0 but the run is not over yet; at 0.55 s it is. Code that asks about
  // the end of a run has to allow for this gap.
  world->RunFor(0.45);
  EXPECT_EQ(listener->lost, 0);
  EXPECT_FALSE(run->IS_GAME_OVER());
  world->RunFor(0.1);
  EXPECT_EQ(listener->lost, 1);
  EXPECT_TRUE(run->IS_GAME_OVER());
  EXPECT_TRUE(run->GameOverPanel->activeSelf());
  EXPECT_TRUE(run->GameStarted);  // stays set through game over
}

TEST_F(GameControllerTest, ReviveGivesThreeLivesAndAClearRanksBad) {
  Tap();
  LoseAllLives();
  run->CallReviveVideo();  // no video trigger in the scene: granted at once
  EXPECT_EQ(listener->reviveBegin, 1);
  EXPECT_FALSE(run->GameOverPanel->activeSelf());
  EXPECT_TRUE(run->StartPanel->activeSelf());
  EXPECT_TRUE(run->IS_GAME_OVER());  // waits for the press
  world->RunFrames(3);
  EXPECT_EQ(listener->revived, 0);
  Tap();
  EXPECT_EQ(listener->revived, 1);
  EXPECT_FALSE(run->IS_GAME_OVER());
  EXPECT_EQ(run->LIVES(), GameConstants::StartingLives);
  EXPECT_TRUE(HeartShown(0) && HeartShown(1) && HeartShown(2));
  EXPECT_TRUE(run->ReviveUsed);
  EXPECT_EQ(run->CalculatePlayerRanking(), RANK::BAD);
  // A second game over offers the revive again.
  LoseAllLives();
  ReviveNow();
  EXPECT_EQ(listener->revived, 2);
  EXPECT_EQ(run->revivesUsed, 2);
}

TEST_F(GameControllerTest, RankingTable) {
  struct Case {
    int lives;
    bool revived;
    RANK rank;
  };
  for (const Case& c : {Case{GameConstants::StartingLives, false, RANK::PERFECT}, Case{GameConstants::StartingLives - 1, false, RANK::GOOD}, Case{1, false, RANK::GOOD},
                        Case{GameConstants::StartingLives, true, RANK::BAD}, Case{1, true, RANK::BAD}}) {
    run->lives = c.lives;
    run->ReviveUsed = c.revived;
    EXPECT_EQ(run->CalculatePlayerRanking(), c.rank) << c.lives << " lives, revived " << c.revived;
  }
}

TEST_F(GameControllerTest, ClearAfterTheDelayGradesShowsAndFreezesTime) {
  Tap();
  for (int i = 0; i < 6; ++i) Pass();
  run->AddCurrencyInLevel(1);
  run->ClearGame(2);
  EXPECT_TRUE(run->FinishPanel->activeSelf());
  // The checks at 1.9 s and 2.1 s enclose the 2 s delay given to ClearGame.
  world->RunFor(1.9);
  EXPECT_FALSE(run->IS_GAME_CLEAR());
  world->RunFor(0.2);
  EXPECT_TRUE(run->IS_GAME_CLEAR());
  EXPECT_TRUE(run->GameClearPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  // The result freezes time without counting as a pause, so the pause panel and the audio event
  // stay out of it.
  EXPECT_FALSE(pause->IS_PAUSED());
  EXPECT_TRUE(run->pattern_mode_unlocked);
  // Stars on real time although game time is frozen.
  world->RunFor(2);
  for (GameObject* star : display->Stars) EXPECT_TRUE(star->activeSelf());
  EXPECT_TRUE(display->ModeUnlockedPanel->activeSelf());
  // The pause control is inert over the result: game time stays frozen.
  pause->PauseGame();
  EXPECT_EQ(Time::timeScale(), 0);
  // The time scale would be 0 after a pause as well, so the empty list is what proves that the
  // call did nothing.
  EXPECT_TRUE(listener->paused.empty());
}

TEST_F(GameControllerTest, FirstPerfectClearSavesBestsAndUnlocksPatternModeOnce) {
  PlayerData* data = MakePlayerData();
  ASSERT_EQ(PlayerData::Instance, data);
  {
    // The capture has its own scope, so the second run's log is counted afresh.
    LogCapture log;
    Tap();
    for (int i = 0; i < 4; ++i) Pass();
    run->AddCurrencyInLevel(5);
    run->ClearGame(2);
    world->RunFor(2.1);
    EXPECT_EQ(log.Count(LogLevel::Info, "UnlockedPatternMode"), 1);
  }
  EXPECT_TRUE(data->GetPatternObstacleUnlocked("Level01"));
  EXPECT_EQ(data->GetLevelBestRank("Level01"), RANK::PERFECT);
  EXPECT_EQ(data->GetLevelBestComobo("Level01"), 4);
  EXPECT_EQ(data->GetLevelBestScore("Level01"), 4);
  EXPECT_EQ(data->GetCurrency(), 5);

  // A new game scene reads the flag and does not unlock (or announce) it again.
  world->DestroyImmediate(run->gameObject());
  // The clear left the time scale at 0, so time is set running again for the new scene.
  Time::SetTimeScale(1);
  Build();
  EXPECT_TRUE(run->pattern_mode_unlocked);
  LogCapture log;
  Tap();
  run->ClearGame(2);
  // The clear takes 2 s, and the other 1.5 s gives the result time to show its panels, so a panel
  // still hidden means it was not called for.
  world->RunFor(3.5);
  EXPECT_TRUE(run->IS_GAME_CLEAR());
  EXPECT_EQ(log.Count(LogLevel::Info, "UnlockedPatternMode"), 0);
  EXPECT_FALSE(display->ModeUnlockedPanel->activeSelf());
}

// An assisted run is graded and saved as any other, but its perfect clear unlocks nothing and the
// result says why; the next perfect clear without the assist unlocks as usual.
TEST_F(GameControllerTest, AnAssistedPerfectClearSavesItsBestsButLeavesPatternModeLocked) {
  PlayerData* data = MakePlayerData();
  {
    LogCapture log;
    Tap();
    run->assisted = true;
    for (int i = 0; i < 4; ++i) Pass();
    run->ClearGame(2);
    world->RunFor(3.5);
    EXPECT_EQ(log.Count(LogLevel::Info, "UnlockedPatternMode"), 0);
  }
  // The assist does not lower the grade. The unlock is withheld on its own account, so the rank
  // alone cannot decide it.
  EXPECT_EQ(run->CalculatePlayerRanking(), RANK::PERFECT);
  EXPECT_FALSE(run->pattern_mode_unlocked);
  EXPECT_FALSE(data->GetPatternObstacleUnlocked("Level01"));
  EXPECT_EQ(data->GetLevelBestRank("Level01"), RANK::PERFECT);
  EXPECT_EQ(data->GetLevelBestScore("Level01"), 4);
  EXPECT_EQ(data->GetLevelBestComobo("Level01"), 4);
  EXPECT_FALSE(display->ModeUnlockedPanel->activeSelf());
  EXPECT_TRUE(display->AssistPanel->activeSelf());
  EXPECT_EQ(display->AssistText->text, "ASSIST ON: PATTERN MODE STAYS LOCKED");

  world->DestroyImmediate(run->gameObject());
  Time::SetTimeScale(1);
  Build();
  EXPECT_FALSE(run->assisted);  // a new run starts unassisted
  Tap();
  // No pass is needed: a run without a hit ranks perfect even with a score of 0, so this clear
  // unlocks the mode.
  run->ClearGame(2);
  world->RunFor(3.5);
  EXPECT_TRUE(data->GetPatternObstacleUnlocked("Level01"));
  EXPECT_TRUE(display->ModeUnlockedPanel->activeSelf());
  EXPECT_FALSE(display->AssistPanel->activeSelf());
}

TEST_F(GameControllerTest, GoodClearUnlocksNothing) {
  PlayerData* data = MakePlayerData();
  Tap();
  Pass();
  // One lost life of three is enough to turn PERFECT into GOOD.
  Hit();
  run->ClearGame(2);
  world->RunFor(2.1);
  EXPECT_EQ(run->CalculatePlayerRanking(), RANK::GOOD);
  EXPECT_FALSE(run->pattern_mode_unlocked);
  EXPECT_FALSE(data->GetPatternObstacleUnlocked("Level01"));
  EXPECT_EQ(data->GetLevelBestRank("Level01"), RANK::GOOD);
}

// The last life went just before the goal: the figure stands at the goal, the run is over, and
// nothing is graded, paid or saved until a revive lets the clear begin.
TEST_F(GameControllerTest, GoalReachedWithNoLivesLeftIsNotClearedUntilARevive) {
  PlayerData* data = MakePlayerData();
  Tap();
  run->AddCurrencyInLevel(3);
  for (int i = 0; i < GameConstants::StartingLives; ++i) Hit();
  world->RunFor(0.2);
  run->ClearGame(2);  // the goal contact, 0.2 s after the last life
  EXPECT_FALSE(run->FinishPanel->activeSelf());
  world->RunFor(3);
  EXPECT_TRUE(run->IS_GAME_OVER());
  EXPECT_FALSE(run->IS_GAME_CLEAR());
  EXPECT_FALSE(run->GameClearPanel->activeSelf());
  EXPECT_EQ(data->GetCurrency(), 0);
  EXPECT_EQ(data->GetLevelBestRank("Level01"), RANK::NONE);
  run->ClearGame();  // the final step does nothing while the run is over
  EXPECT_FALSE(run->IS_GAME_CLEAR());

  ReviveNow();
  EXPECT_TRUE(run->FinishPanel->activeSelf());
  world->RunFor(2.1);
  EXPECT_TRUE(run->IS_GAME_CLEAR());
  EXPECT_EQ(data->GetLevelBestRank("Level01"), RANK::BAD);
  EXPECT_EQ(data->GetCurrency(), 3);
  // A clear after a revive never unlocks the pattern mode, whatever the lives after the revive.
  EXPECT_EQ(run->LIVES(), GameConstants::StartingLives);
  EXPECT_FALSE(run->pattern_mode_unlocked);
  EXPECT_FALSE(data->GetPatternObstacleUnlocked("Level01"));
  world->RunFor(1.5);
  EXPECT_FALSE(display->ModeUnlockedPanel->activeSelf());
}

// The clear was under way when the last life went (an obstacle at the goal): game over calls it off.
TEST_F(GameControllerTest, ClearUnderWayIsCalledOffByGameOver) {
  Tap();
  run->ClearGame(2);
  for (int i = 0; i < GameConstants::StartingLives; ++i) Hit();
  world->RunFor(2.5);
  EXPECT_TRUE(run->IS_GAME_OVER());
  EXPECT_FALSE(run->IS_GAME_CLEAR());
  EXPECT_FALSE(run->FinishPanel->activeSelf());
  ReviveNow();
  world->RunFor(2.1);
  EXPECT_TRUE(run->IS_GAME_CLEAR());
  EXPECT_EQ(run->CalculatePlayerRanking(), RANK::BAD);
}

// The clear's event comes once, with the result: not at the goal of a run whose lives are gone,
// not for the final step of a run that is over, and not again for a second clear.
TEST_F(GameControllerTest, TheClearIsRaisedOnceWhenTheRunIsCleared) {
  int cleared = 0;
  Subscription<> heard(GameController::OnGameCleared, [&] {
    ++cleared;
    EXPECT_TRUE(run->IS_GAME_CLEAR());
  });
  Tap();
  for (int i = 0; i < GameConstants::StartingLives; ++i) Hit();
  world->RunFor(0.2);
  run->ClearGame(2);
  world->RunFor(3);
  run->ClearGame();
  EXPECT_EQ(cleared, 0);
  ReviveNow();
  world->RunFor(2.1);
  EXPECT_EQ(cleared, 1);
  run->ClearGame();
  run->ClearGame(2);
  world->RunFor(3);
  EXPECT_EQ(cleared, 1);
}

// At game over the card has its own buttons: the pause control does nothing there. Pausing and
// resuming while a granted revive waits for its press must not restart the song: it goes on only
// with the revive.
TEST_F(GameControllerTest, ResumeWhileTheRunStandsKeepsTheSongPaused) {
  Tap();
  ASSERT_TRUE(listener->songPlaying);
  LoseAllLives();
  ASSERT_FALSE(listener->songPlaying);

  pause->PauseGame();
  EXPECT_FALSE(pause->IS_PAUSED());
  EXPECT_TRUE(listener->paused.empty());
  EXPECT_FALSE(listener->songPlaying);
  EXPECT_EQ(Time::timeScale(), 1);

  run->CallReviveVideo();
  // With the revive granted the pause control works again: this call pauses and the next resumes.
  // The resume must not raise false, which would set songPlaying.
  pause->PauseGame();
  world->RunFrames(2);
  pause->PauseGame();
  EXPECT_FALSE(listener->songPlaying);
  EXPECT_TRUE(run->IsWaitingForRevive());

  Tap();
  EXPECT_EQ(listener->revived, 1);
  EXPECT_TRUE(listener->songPlaying);
  pause->PauseGame();
  pause->PauseGame();
  // The first true is the pause made while waiting, whose resume was silent. The true and false
  // after it come from the pair made once the run went on.
  EXPECT_EQ(listener->paused, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(listener->songPlaying);
}

TEST_F(GameControllerTest, PressOnAPausedScreenDoesNotReviveOrStart) {
  pause->PauseGame();
  Tap();
  EXPECT_FALSE(run->GameStarted);
  // PauseGame toggles, so this resumes and the next tap counts. The tap made under the pause was
  // dropped, not saved up.
  pause->PauseGame();
  Tap();
  ASSERT_TRUE(run->GameStarted);
  LoseAllLives();
  run->CallReviveVideo();
  pause->PauseGame();
  Tap();
  EXPECT_EQ(listener->revived, 0);
  // The granted revive outlives the pause, so a press after the resume still uses it.
  pause->PauseGame();
  Tap();
  EXPECT_EQ(listener->revived, 1);
}

class ReviveRequestTest : public GameControllerTest {
 protected:
  // Replaces the base SetUp instead of extending it, so the scene is built once, with the video
  // parts.
  void SetUp() override { Build(true); }
};

TEST_F(ReviveRequestTest, VideoGrantsTheReviveOnlyWhenTheRewardArrives) {
  // Build does not assign ad_controller, so the controller has found the trigger in the scene by
  // itself.
  ASSERT_EQ(run->ad_controller, video);
  Tap();
  LoseAllLives();
  run->CallReviveVideo();
  EXPECT_EQ(videoService->shown, 1);
  EXPECT_EQ(listener->reviveBegin, 0);
  // Raised on the service, so the reward takes the full way through the trigger to the controller.
  videoService->rewarded.Raise("DefaultRewardedVideo", "Revive", 1);
  EXPECT_EQ(listener->reviveBegin, 1);
  Tap();
  EXPECT_EQ(listener->revived, 1);
}

// A reward that arrives while the run is not over (late, or twice) grants nothing.
TEST_F(ReviveRequestTest, RewardOutsideAGameOverGrantsNothing) {
  Tap();
  video->OnRewardWATCHED.Raise();
  EXPECT_EQ(listener->reviveBegin, 0);
  // The start panel may still be playing its exit this soon after the tap, so its being active
  // proves nothing unless the run also waits for a revive.
  EXPECT_FALSE(run->StartPanel->activeSelf() && run->IsWaitingForRevive());
  LoseAllLives();
  video->OnRewardWATCHED.Raise();
  // The second reward falls in the same game over, with a revive already granted, and must not
  // begin another.
  video->OnRewardWATCHED.Raise();
  EXPECT_EQ(listener->reviveBegin, 1);
  Tap();
  video->OnRewardWATCHED.Raise();
  EXPECT_EQ(listener->reviveBegin, 1);
  EXPECT_EQ(listener->revived, 1);
}

TEST_F(ReviveRequestTest, NoVideoAvailableChangesNothing) {
  Tap();
  LoseAllLives();
  videoService->available = false;
  run->CallReviveVideo();
  EXPECT_EQ(videoService->shown, 0);
  EXPECT_EQ(listener->reviveBegin, 0);
  // The game over card stays open, so the player is not left without a choice when no video can be
  // shown.
  EXPECT_TRUE(run->GameOverPanel->activeSelf());
}

TEST_F(ReviveRequestTest, DebugModeGrantsWithoutAVideo) {
  run->video_debug_mode = true;
  Tap();
  LoseAllLives();
  run->CallReviveVideo();
  EXPECT_EQ(videoService->shown, 0);
  EXPECT_EQ(listener->reviveBegin, 1);
  Tap();
  EXPECT_EQ(listener->revived, 1);
}

TEST_F(ReviveRequestTest, ControllerGoneUnsubscribesFromTheReward) {
  world->DestroyImmediate(run->gameObject());
  // The trigger outlives the controller, so a subscription left behind would call into a destroyed
  // object.
  video->OnRewardWATCHED.Raise();
  EXPECT_EQ(video->OnRewardWATCHED.Count(), 0u);
  EXPECT_EQ(listener->reviveBegin, 0);
}

}  // namespace
}  // namespace glyph
