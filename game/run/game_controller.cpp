// game_controller.cpp: the rules of one run: score, combo, lives, game over, revive and clear.
#include "game/run/game_controller.h"

#include <string>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/video_add_unit.h"
#include "game/analytics/i_analytics.h"
#include "game/analytics/song_moments.h"
#include "game/core/practice.h"
#include "game/practice/practice_loop.h"
#include "game/services/bootstrap.h"
#include "game/shell/audio_manager.h"
#include "game/display/display_player_rank.h"
#include "game/display/message_controller.h"
#include "game/level/level_customization_manager.h"
#include "game/player/camera_shake.h"
#include "game/progress/player_data.h"
#include "game/core/pause_controller.h"

namespace glyph {
namespace {
constexpr Vec3 kPraisePosition{0.5f, 0.75f, 0};

// A press on one of the screen's controls (the pause button, the revive control) is that
// control's, not the start of the run or the press that completes a revive.
bool PressOnControl(World& world) {
  Graphic* hit = RaycastUi(world, Input::mousePosition());
  if (!hit) return false;
  auto* control = hit->gameObject()->GetComponentInParent<Selectable>();
  return control && control->interactable;
}
}  // namespace

GameController::~GameController() {
  if (Instance == this) Instance = nullptr;
}

void GameController::Awake() {
  Instance = this;
  RunState::Instance = this;
  Application::SetTargetFrameRate(60);
}

void GameController::Start() {
  if (ComboTextObj) ComboAnimator = ComboTextObj->GetComponent<Animator>();
  GetLevelStats();
  ShowScore();
  BreakCombo();
  ManageLivesOnScreen();
  Player = world().FindWithTag(kTagPlayer);
  if (!shakeController) shakeController = world().FindObjectOfType<CameraShake>();
  // The revive request: the scene's rewarded-video trigger sits on the game canvas.
  if (GameObject* canvas = world().Find(kNameGameCanvas)) {
    ad_controller = canvas->GetComponent<VideoAddUnit>();
    if (ad_controller) {
      adOwner_ = canvas;
      rewardToken_ = ad_controller->OnRewardWATCHED.Add([this] { BeginReviveProccess(); });
    }
  }
}

void GameController::OnDestroy() {
  if (ad_controller && rewardToken_ && adOwner_) ad_controller->OnRewardWATCHED.Remove(rewardToken_);
  rewardToken_ = 0;
  ad_controller = nullptr;
  if (Instance == this) Instance = nullptr;
  if (RunState::Instance == this) RunState::Instance = nullptr;
}

void GameController::GetLevelStats() {
  pattern_mode_unlocked = PlayerData::Instance && PlayerData::Instance->GetPatternObstacleUnlocked(Level_Name);
  if (auto* carrier = LevelCustomizationManager::Instance) {
    Current_Difficulty = carrier->GetDifficulty();
    Song_Name = carrier->GetSongName();
  } else {
    Current_Difficulty = DIFFICULTY_TAG::EASY;
    Log::Warning("No level customization instance, difficulty will display easy");
  }
}

void GameController::Update() {
  if (Input::GetKeyDown(KeyCode::M)) ShowGooPrompt(kPraisePosition, 0.1f);
  if (Input::GetMouseButtonDown(0) && !PressOnControl(world())) StartGame();
}

void GameController::StartGame() {
  if (GameStarted) return;
  // A press on the pause panel's controls does not start a paused run.
  if (pauseController && pauseController->IS_PAUSED()) return;
  OnGameStarted.Raise();
  GameStarted = true;
  if (ActivePractice()) LogPractice("practice_start");
  StartCoroutine(DismissStartPanel());
}

Routine GameController::DismissStartPanel() {
  if (StartPanel) {
    if (auto* animator = StartPanel->GetComponent<Animator>()) animator->SetTrigger("Play");
  }
  co_await WaitForSeconds(1.5);
  if (StartPanel) StartPanel->SetActive(!GameStarted);
}

void GameController::ShowScore() {
  if (ScoreCounter) ScoreCounter->text = std::to_string(score);
}

void GameController::IncreaseScore(int amount) {
  if (amount <= 0) return;
  score += amount;
  ShowScore();
}

void GameController::IncreaseCombo() {
  ++comboCount;
  if (comboCount >= 2 && ComboAnimator) ComboAnimator->SetBool("InCombo", true);
  if (ComoboCountText) ComoboCountText->text = std::to_string(comboCount);
  if (comboCount >= 2 && ComboAnimator) ComboAnimator->SetTrigger("ComboUp");
  if (comboConstant > 0 && comboCount % comboConstant == 0) ShowGooPrompt(kPraisePosition, 0.5f);
  if (comboCount > maxComboCount) maxComboCount = comboCount;
}

void GameController::BreakCombo() {
  if (ComboAnimator) ComboAnimator->SetBool("InCombo", false);
  comboCount = 0;
  if (ComoboCountText) ComoboCountText->text = std::to_string(comboCount);  // "0"
}

void GameController::AddCurrencyInLevel(int amount) {
  // A practice run pays nothing: its coins are taken, but none is counted.
  if (amount <= 0 || ActivePractice()) return;
  obtainedCurrency += amount;
  if (coinText) coinText->text = std::to_string(obtainedCurrency);
}

void GameController::ReduceLives(int amount) {
  // A practice run loses no life: the miss is marked where it happened and counted by the figure.
  if (ActivePractice()) {
    ++practiceMisses;
    if (shakeController) StartCoroutine(shakeController->Shake(0.3f, 0.2f));
    return;
  }
  lives -= amount;
  ManageLivesOnScreen();
  if (shakeController) StartCoroutine(shakeController->Shake(0.3f, 0.2f));
  // One game over for the lives that ran out, however many contacts follow within the half second.
  if (lives <= 0 && !endGamePending_) {
    endGamePending_ = true;
    Invoke([this] { EndGame(); }, 0.5f);
  }
}

void GameController::ManageLivesOnScreen() { ShowHearts(lives); }

void GameController::ShowHearts(int shown) {
  for (size_t i = 0; i < DisplayedLives.size(); ++i) {
    Image* heart = DisplayedLives[i];
    if (!heart) continue;
    const bool on = static_cast<int>(i) + 1 <= shown;
    heart->SetEnabled(on);
    if (Transform* glow = heart->transform().Find("HeartGlow")) {
      if (auto* image = glow->gameObject()->GetComponent<Image>()) image->SetEnabled(on);
    }
  }
}

void GameController::ShowMessage(const std::string& messageText, Vec3 Position) {
  if (messagesController) messagesController->WriteMessage(messageText, Position);
}

void GameController::ShowMessage(const std::string& messageText, Vec3 Position, float delay) {
  Invoke([this, messageText, Position] { ShowMessage(messageText, Position); }, delay);
}

void GameController::ShowGooPrompt(Vec3 Position, float delay) {
  Invoke(
      [this, Position] {
        if (messagesController) messagesController->DisplayGoodPerformanceMessage(Position);
      },
      delay);
}

void GameController::EndGame() {
  endGamePending_ = false;
  IsGameOver = true;
  // A clear that was under way when the last life went is called off; it starts again after a revive.
  if (FinishPanel) FinishPanel->SetActive(false);
  if (GameOverPanel) GameOverPanel->SetActive(true);
  OnGameLost.Raise();
}

void GameController::CallReviveVideo() {
  if (ad_controller && !adOwner_) ad_controller = nullptr;  // the trigger's object is gone
  if (!ad_controller || video_debug_mode) {
    BeginReviveProccess();
    return;
  }
  if (ad_controller->ServiceAvailable()) ad_controller->CallAd();
}

void GameController::BeginReviveProccess() {
  // Only a run that is over can be revived; a late reward after a revive grants nothing more.
  if (!IsGameOver || waitingForRevive_) return;
  waitingForRevive_ = true;
  if (GameOverPanel) GameOverPanel->SetActive(false);
  if (StartPanel) StartPanel->SetActive(true);
  // The prompt promises three fresh lives: the hearts say so at once, though the lives themselves
  // are given back at the press that continues the run.
  ShowHearts(3);
  OnReviveBegin.Raise();
  StartCoroutine(WaitForRevive());
}

Routine GameController::WaitForRevive() {
  // Real frames, not game time: the press may come while game time stands still. A press while
  // paused, or on a control, does not count; the revive waits for a press on the road. A quick
  // click is pressed and released within one frame, so a press begun this frame counts too.
  const auto pressed = [] { return Input::GetMouseButtonDown(0) || Input::GetMouseButton(0); };
  while (!(pressed() && !(pauseController && pauseController->IS_PAUSED()) && !PressOnControl(world())))
    co_await NextFrame();
  Revive();
}

void GameController::Revive() {
  StartCoroutine(DismissStartPanel());
  waitingForRevive_ = false;
  ReviveUsed = true;
  ++revivesUsed;
  lives = GameConstants::StartingLives;
  ManageLivesOnScreen();
  IsGameOver = false;
  OnRevive.Raise();
  // The figure reached the goal with no lives left: the clear it earned begins now.
  if (goalReached_ && !GameCleared && !clearing_) ClearGame(clearDelay_);
}

void GameController::ClearGame(float delay) {
  if (GameCleared || clearing_) return;
  goalReached_ = true;
  clearDelay_ = delay;
  if (IsGameOver || lives <= 0) {
    Log::Info("Goal reached with no lives left; the clear waits for a revive");
    return;
  }
  clearing_ = true;
  StartCoroutine(ClearGameAfter(delay));
}

Routine GameController::ClearGameAfter(float delay) {
  if (FinishPanel) FinishPanel->SetActive(true);
  co_await WaitForSeconds(delay);
  clearing_ = false;
  ClearGame();
}

void GameController::ClearGame() {
  if (GameCleared) return;
  // A run that is over (or whose last life just went) is not graded, paid or saved.
  if (IsGameOver || lives <= 0) {
    Log::Info("The run is over; nothing to clear");
    if (FinishPanel) FinishPanel->SetActive(false);
    return;
  }
  GameCleared = true;
  if (ActivePractice()) {
    // Practice is neither graded nor paid nor saved; its result is what was practised.
    if (practiceLoop) practiceLoop->ClosePass();
    if (pauseController) pauseController->FreezeTime();
    else Time::SetTimeScale(0);
    LogPractice("practice_result");
    OnPracticeEnded.Raise();
    return;
  }
  if (GameClearPanel) GameClearPanel->SetActive(true);
  const RANK rank = CalculatePlayerRanking();
  DisplayPlayerRank* display = GameClearPanel ? GameClearPanel->GetComponentInChildren<DisplayPlayerRank>(true) : nullptr;
  if (display) {
    display->StartCoroutine(display->ShowStarsDelay(rank, display->stars_delay));
    display->ShowBestCombo(maxComboCount);
    display->CountCoins(obtainedCurrency);
  } else if (PlayerData::Instance) {
    PlayerData::Instance->AddCurrency(static_cast<float>(obtainedCurrency));
  }
  const bool unlocks = lives >= GameConstants::StartingLives && !ReviveUsed && !pattern_mode_unlocked;
  if (unlocks && !assisted) {
    pattern_mode_unlocked = true;
    if (display) display->StartCoroutine(display->ShowPatternModeUnlocked());
    Log::Info("UnlockedPatternMode");
  }
  if (assisted) {
    if (display) display->ShowAssisted(unlocks);
    Log::Info(unlocks ? "Assisted run: pattern mode stays locked" : "Assisted run");
  }
  if (PlayerData::Instance) {
    PlayerData::Instance->UpdateLevelScore(Level_Name, maxComboCount, score, rank, pattern_mode_unlocked);
  } else {
    Log::Warning("No player data; the result of this run is not saved");
  }
  AudioManager::Play("clear");
  if (pauseController) pauseController->FreezeTime();
  else Time::SetTimeScale(0);
  OnGameCleared.Raise();
}

int GameController::PracticePasses() const {
  if (practiceLoop) return practiceLoop->CleanPasses();
  return GameCleared && practiceMisses == 0 ? 1 : 0;
}

std::vector<PracticePass> GameController::PracticePassList() const {
  return practiceLoop ? practiceLoop->passes() : std::vector<PracticePass>{};
}

void GameController::LogPractice(const char* event) const {
  const auto& practice = ActivePractice();
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  // A practice watched again carries no "item_source" to tell it from a new one: not logged.
  if (!practice || !analytics || RunAnalytics::Replayed()) return;
  AnalyticsParameters parameters = {{"song", Level_Name}, {"start", practice->from}, {"speed", int32_t(practice->speed)}};
  if (std::string_view(event) == "practice_result") {
    parameters.emplace_back("passes", int32_t(PracticePasses()));
    parameters.emplace_back("misses", int32_t(practiceMisses));
  }
  analytics->LogEvent(event, parameters);
}

RANK GameController::CalculatePlayerRanking() const {
  if (ReviveUsed) return RANK::BAD;
  return lives < GameConstants::StartingLives ? RANK::GOOD : RANK::PERFECT;
}

}  // namespace glyph
