// The figure's contacts on a small road: right and wrong shapes, coins, god mode, the tutorial's
// obstacles, the goal, invulnerability after a hit and after a revive, and the figure's shape.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/folders.h"
#include "engine/time.h"
#include "game/display/goal_bar.h"
#include "game/display/run_hud.h"
#include "game/level/game_scenes.h"
#include "game/player/figure_body.h"
#include "game/display/revive_countdown.h"
#include "game/obstacles/enemy_tag.h"
#include "game/core/object_pooler.h"
#include "game/pictures/shape_sprites.h"
#include "game/player/drawing_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_figure.h"
#include "game/player/player_movement.h"
#include "game/progress/haptics.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "game/run/run_controllers.h"
#include "game/tutorial/tutorial_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Fixture with one figure drawing VERTICAL_LINE and a bare GameController, no level. Tests place
// gates ahead of the figure, set GameStarted through Start and move the figure by distance with
// RunUnits. The pointers refer to objects living in `world`; the fixture owns none of them.
class PlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The haptic counters are static and outlive a test, so they are zeroed here; otherwise a
    // pulse from an earlier test would upset the exact counts below.
    Haptics::ResetCounters();
    run = world->CreateObject("GameController")->AddComponent<GameController>();
    figure = world->CreateObject("Figure");
    player = AddPlayerController(*figure, {SHAPE::VERTICAL_LINE, 3, false});
    world->Step();
    animator = player->myAnimator;
  }

  // An obstacle (or coin) demanding `shape`, `ahead` units in front of the figure.
  GameObject* Gate(SHAPE shape, float ahead, const char* name = "Gate") {
    GameObject* o = world->CreateObject(name);
    o->tag = "Obstacle";
    // `ahead` is measured from where the figure stands at the call, not from the start of the
    // road, so a test can run a while and still ask for a gate 1 unit away.
    o->transform().localPosition = {0, 0, figure->transform().position().z + ahead};
    // The box is 0.2 deep around its centre, so a gate 1 unit ahead has its near face at 0.9 and
    // is met before the figure has gone the full unit.
    o->AddComponent<BoxCollider>()->size = {4, 3, 0.2f};
    o->AddComponent<EnemyTag>(shape);
    // The name decides whether the gate becomes a tutorial obstacle. It is wrapped in std::string
    // because comparing two char pointers would compare addresses, not text.
    if (std::string(name) == "TutorialGate") {
      // A tutorial gate carries its marker, with the point the figure is put back to.
      GameObject* point = world->CreateObject("ResetPoint");
      point->transform().localPosition = o->transform().localPosition - Vec3{0, 0, 10};
      o->AddComponent<TutorialObstacle>()->ResetPoint = &point->transform();
    }
    return o;
  }
  GameObject* Goal(float ahead) {
    GameObject* o = world->CreateObject("Goal");
    o->tag = "Goal";
    o->transform().localPosition = {0, 0, figure->transform().position().z + ahead};
    // Half of the 0.5 depth lies before the centre: Goal(2) is reachable from 1.75 units on, well
    // within the 2.3 units its test runs.
    o->AddComponent<BoxCollider>()->size = {6, 4, 0.5f};
    return o;
  }
  void Start() {
    // Sets the flag directly, with no input involved; ShippedLevelRunTest::Build sends a press and
    // a release instead.
    run->GameStarted = true;
  }
  // Runs until the figure has gone `units` further.
  void RunUnits(float units) { world->RunFor(units / GameConstants::PlayerSpeed); }
  // Collects the pooled effects of one tag that are active right now. A finished effect
  // deactivates itself and drops out of the result, so call this soon after the contact. An empty
  // Ref in the pool is skipped before it is dereferenced.
  std::vector<GameObject*> ShownEffects(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& item : player->particles_pooler->Pool)
      if (item.tag == tag && item.Object && item.Object->activeSelf()) out.push_back(item.Object.get());
    return out;
  }

  test::HeadlessWorld world;
  GameController* run = nullptr;
  GameObject* figure = nullptr;
  PlayerController* player = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PlayerControllerTest, RightShapeScoresAndShowsThePassEffectAtTheSpawnPoint) {
  Start();
  // Held through a Ref because a passed gate is destroyed: the Ref then tests false, where a raw
  // pointer would dangle.
  Ref<GameObject> gate(Gate(SHAPE::VERTICAL_LINE, 1));
  RunUnits(1.5);
  EXPECT_FALSE(gate);
  EXPECT_EQ(run->score, 1);
  EXPECT_EQ(run->comboCount, 1);
  EXPECT_EQ(run->lives, GameConstants::StartingLives);
  auto effects = ShownEffects("correct");
  ASSERT_EQ(effects.size(), 1u);
  // A pass effect is scaled to 2 and a coin effect to 3, which tells the two apart beyond their
  // pool tags.
  EXPECT_EQ(effects[0]->transform().localScale, Vec3(2, 2, 2));
  // Placed at the spawn point (0.4 ahead of the figure) where the figure met the gate.
  EXPECT_NEAR(effects[0]->transform().position().z, 0.4f + 0.7f, 0.1f);
  // Pooled: it returns to the pool by deactivating itself.
  world->RunFor(1);
  EXPECT_TRUE(ShownEffects("correct").empty());
}

// Distances add up along the road: after 1.2 units the gate at 1 is met, at 4.5 the one at 4, at
// 8.5 the one at 8, at 16.5 the window is over, and at 19 the gate at 18 is met.
TEST_F(PlayerControllerTest, WrongShapeCostsALifeAndGivesTwoSecondsOfInvulnerability) {
  Start();
  Ref<GameObject> first(Gate(SHAPE::X, 1));
  Ref<GameObject> right(Gate(SHAPE::VERTICAL_LINE, 4));
  Ref<GameObject> wrong(Gate(SHAPE::U, 8));
  Ref<GameObject> later(Gate(SHAPE::U, 18));  // 2.5 s after the hit
  // Starts from a combo of 4 so that the zero expected after the hit shows a reset and not merely
  // the initial value.
  run->comboCount = 4;
  RunUnits(1.2);
  EXPECT_FALSE(first);
  EXPECT_EQ(run->lives, GameConstants::StartingLives - 1);
  EXPECT_EQ(run->comboCount, 0);
  EXPECT_TRUE(player->invulnerable);
  EXPECT_TRUE(animator->GetBool("Invulnerable"));
  EXPECT_EQ(Haptics::pulsesDelivered(), 1);
  // Within the window everything met is swept away with an effect and changes nothing.
  RunUnits(3.3);
  EXPECT_FALSE(right);
  EXPECT_TRUE(ShownEffects("correct").empty());  // a new copy, not a pooled effect
  EXPECT_EQ(world->FindObjectsOfType<ParticleSystem>().size(), 1u);
  RunUnits(4);
  EXPECT_FALSE(wrong);
  EXPECT_EQ(run->lives, GameConstants::StartingLives - 1);
  // The gate at 4 demanded the figure's own shape, yet it was swept and not scored:
  // invulnerability is decided before the shapes matter.
  EXPECT_EQ(run->score, 0);
  // After two seconds of game time the window is over.
  RunUnits(8);
  EXPECT_FALSE(player->invulnerable);
  EXPECT_FALSE(animator->GetBool("Invulnerable"));
  EXPECT_EQ(animator->speed, 1);
  EXPECT_EQ(run->lives, GameConstants::StartingLives - 1);
  RunUnits(2.5);
  EXPECT_FALSE(later);
  EXPECT_EQ(run->lives, GameConstants::StartingLives - 2);
  // The tallies account for all four gates: the first and the last are hits, the two between are
  // swept, and none is a pass.
  EXPECT_EQ(player->contacts.hit, 2);
  EXPECT_EQ(player->contacts.swept, 2);
  EXPECT_EQ(player->contacts.passed, 0);
}

TEST_F(PlayerControllerTest, InvulnerabilityCountsGameTimeAndSpeedsTheAnimationUp) {
  LogCapture log;
  // Starts the window without a collision. The flag is expected before any frame has run, so the
  // coroutine must raise it in its first part, ahead of its first wait.
  player->StartCoroutine(player->Invulnerabililty(2));
  EXPECT_TRUE(player->invulnerable);
  world->RunFor(1);
  // Halfway through the two seconds the animation runs at one and a half times its normal speed of
  // 1.
  EXPECT_NEAR(animator->speed, 1.5f, 0.03f);
  Time::SetTimeScale(0);
  world->RunFor(5);
  EXPECT_TRUE(player->invulnerable);  // frozen game time holds the window
  Time::SetTimeScale(1);
  // One second passed before the freeze and the five frozen ones count for nothing, so 1.05 more
  // brings game time to 2.05, just beyond the window.
  world->RunFor(1.05);
  EXPECT_FALSE(player->invulnerable);
  // The trailing dot matches any speed from 1.0 up to 2, and more than 50 matches show that the
  // speed is logged repeatedly as it changes, not once.
  EXPECT_GT(log.Count(LogLevel::Info, "Animation speed is 1."), 50);
}

TEST_F(PlayerControllerTest, CoinsWhateverTheShapeAndNothingWhileInvulnerable) {
  Start();
  Ref<GameObject> coin(Gate(SHAPE::COIN, 1));
  RunUnits(1.5);
  EXPECT_FALSE(coin);
  EXPECT_EQ(run->obtainedCurrency, 1);
  // No text is attached to the controller here, so the coin has to be counted without a display to
  // write to.
  EXPECT_EQ(run->coinText, nullptr);
  auto effects = ShownEffects("coin");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->transform().localScale, Vec3(3, 3, 3));
  EXPECT_EQ(run->comboCount, 0);

  player->StartCoroutine(player->Invulnerabililty(2));
  Ref<GameObject> second(Gate(SHAPE::COIN, 1));
  RunUnits(1.5);
  EXPECT_FALSE(second);
  // The second coin disappears like the first but adds nothing, so the total stays at 1.
  EXPECT_EQ(run->obtainedCurrency, 1);
}

TEST_F(PlayerControllerTest, GodModeScoresAWrongShapeLikeARightOne) {
  // The fixture builds the figure with god mode off, so the flag is turned on here, before the
  // first contact.
  player->god_mode = true;
  Start();
  Gate(SHAPE::X, 1);
  // A tutorial gate scores too in god mode, although in TutorialObstacles even the right shape
  // leaves the score at 0.
  Gate(SHAPE::U, 3, "TutorialGate");
  RunUnits(4);
  EXPECT_EQ(run->score, 2);
  EXPECT_EQ(run->comboCount, 2);
  EXPECT_EQ(run->lives, GameConstants::StartingLives);
  EXPECT_FALSE(player->invulnerable);
}

TEST_F(PlayerControllerTest, TutorialObstacles) {
  GameObject* lessonObject = world->CreateObject("Tutorial");
  GameObject* panel = world->CreateObject("Panel", &lessonObject->transform());
  auto* lesson = lessonObject->AddComponent<TutorialController>();
  lesson->Tutorials = {panel};
  LogCapture log;
  Start();
  Ref<GameObject> right(Gate(SHAPE::VERTICAL_LINE, 1, "TutorialGate"));
  RunUnits(1.5);
  EXPECT_FALSE(right);
  EXPECT_EQ(run->score, 0);  // a tutorial pass does not score
  EXPECT_EQ(run->comboCount, 0);
  EXPECT_EQ(ShownEffects("correct").size(), 1u);

  // The panel is made active first, so that finding it inactive after the miss proves the miss hid
  // it.
  panel->SetActive(true);
  world->Step();
  EXPECT_FALSE(lesson->fading());
  Ref<GameObject> wrong(Gate(SHAPE::Z, 1, "TutorialGate"));
  RunUnits(1.5);
  EXPECT_TRUE(wrong);  // the obstacle stays to be met again
  EXPECT_TRUE(lesson->fading());  // the tutorial's fade took over the figure
  EXPECT_FALSE(panel->activeSelf());  // and every panel is hidden
  EXPECT_EQ(run->lives, GameConstants::StartingLives);
  EXPECT_FALSE(player->invulnerable);
  // A miss in the tutorial costs no life and opens no window, but it still gives the haptic pulse
  // of an ordinary hit.
  EXPECT_EQ(Haptics::pulsesDelivered(), 1);
}

TEST_F(PlayerControllerTest, GoalStopsTheFigureAtOnceAndClearsTwoSecondsLater) {
  Start();
  Goal(2);
  RunUnits(2.3);
  EXPECT_FALSE(player->movement_controller->canMove);
  const float stoppedAt = figure->transform().position().z;
  world->RunFor(1.5);
  // Exact equality is intended: a stopped figure must not drift at all while the clear is pending.
  EXPECT_EQ(figure->transform().position().z, stoppedAt);
  // The checks bracket the delay: 1.5 s after the stop was seen there is no clear yet, and 0.6 s
  // later there is.
  EXPECT_FALSE(run->IS_GAME_CLEAR());
  world->RunFor(0.6);
  EXPECT_TRUE(run->IS_GAME_CLEAR());
}

TEST_F(PlayerControllerTest, GoalWithNoLivesLeftStopsTheFigureWithoutAClear) {
  Start();
  // With one life left the single wrong gate uses up the last one, and the goal is touched while
  // game over is still pending.
  run->lives = 1;
  Gate(SHAPE::X, 1);
  Goal(3);  // reached 0.3 s after the last life, before game over
  RunUnits(4);
  EXPECT_FALSE(player->movement_controller->canMove);
  // Three seconds outlast the two-second delay of a clear, so its absence cannot be just a late
  // arrival.
  world->RunFor(3);
  EXPECT_TRUE(run->IS_GAME_OVER());
  EXPECT_FALSE(run->IS_GAME_CLEAR());
}

TEST_F(PlayerControllerTest, ReviveWindowAndTheAnimationWhileTheReviveWaits) {
  Start();
  run->lives = 1;
  Gate(SHAPE::X, 1);
  RunUnits(1.5);
  world->RunFor(0.6);  // game over 0.5 s after the last life
  ASSERT_TRUE(run->IS_GAME_OVER());
  // Game over stops the 2-second window: the flag goes off, the rest keeps its value.
  EXPECT_FALSE(animator->GetBool("Invulnerable"));
  EXPECT_TRUE(player->invulnerable);
  // The speed is noted to show that it stays put: the 3 s that follow are longer than the whole
  // window, so a coroutine still running would have ended it and set the speed back to 1.
  const float speed = animator->speed;
  EXPECT_GT(speed, 1.2f);
  world->RunFor(3);
  EXPECT_TRUE(player->invulnerable);
  EXPECT_EQ(animator->speed, speed);

  run->CallReviveVideo();
  EXPECT_TRUE(animator->GetBool("Invulnerable"));  // already on while the revive waits
  // The press is what ends the wait: after it the run is no longer over and the revive's own
  // window starts counting.
  Input::QueuePointerDown({10, 10});
  world->Step();
  Input::QueuePointerUp({10, 10});
  ASSERT_FALSE(run->IS_GAME_OVER());
  // Checks both sides of the end of the window: still on 0.1 s before invulnerability_time, off
  // 0.1 s after it.
  world->RunFor(player->invulnerability_time - 0.1);
  EXPECT_TRUE(player->invulnerable);
  world->RunFor(0.2);
  EXPECT_FALSE(player->invulnerable);
  EXPECT_FALSE(animator->GetBool("Invulnerable"));
  EXPECT_EQ(animator->speed, 1);
}

TEST_F(PlayerControllerTest, NoHapticPulseWithVibrationsOff) {
  PlayerData* data = world->CreateObject("PlayerData")->AddComponent<PlayerData>();
  data->GameData.vibrationsOff = true;
  Start();
  Gate(SHAPE::X, 1);
  RunUnits(1.5);
  // Confirms that the hit took place; without this, zero pulses could simply mean that the gate
  // was never met.
  EXPECT_EQ(run->lives, GameConstants::StartingLives - 1);
  EXPECT_EQ(Haptics::pulsesDelivered(), 0);
}

TEST_F(PlayerControllerTest, DrawnShapeIsTakenAndShown) {
  EXPECT_EQ(player->myRenderer->sprite.name, ShapeGlyphSprite(SHAPE::VERTICAL_LINE));
  // Raises the event directly, without a drawing panel. The new shape and sprite are expected at
  // once, with no frame between.
  DrawingController::OnShapeChanged.Raise(SHAPE::HOOK);
  EXPECT_EQ(player->CurrentShape, SHAPE::HOOK);
  EXPECT_TRUE(player->CompareShape(SHAPE::HOOK));
  EXPECT_EQ(player->myRenderer->sprite.name, ShapeGlyphSprite(SHAPE::HOOK));
  // The transformation animation plays and lowers its flag at its end.
  EXPECT_TRUE(animator->GetBool("Change"));
  world->RunFor(0.5);
  EXPECT_FALSE(animator->GetBool("Change"));
  // The same shape again still plays it.
  DrawingController::OnShapeChanged.Raise(SHAPE::HOOK);
  EXPECT_TRUE(animator->GetBool("Change"));
  // A shape missing from the table changes the shape but not the picture.
  player->Transformations.clear();
  DrawingController::OnShapeChanged.Raise(SHAPE::C);
  EXPECT_EQ(player->CurrentShape, SHAPE::C);
  EXPECT_EQ(player->myRenderer->sprite.name, ShapeGlyphSprite(SHAPE::HOOK));
}

TEST_F(PlayerControllerTest, DestroyedFigureHearsNoMoreEvents) {
  const size_t before = DrawingController::OnShapeChanged.Count();
  world->DestroyImmediate(figure);
  // The figure accounts for one listener. The raises that follow carry no expectation: they pass
  // if no handler reaches into the destroyed figure.
  EXPECT_EQ(DrawingController::OnShapeChanged.Count(), before - 1);
  DrawingController::OnShapeChanged.Raise(SHAPE::X);
  GameController::OnRevive.Raise();
  GameController::OnGameLost.Raise();
  GameController::OnReviveBegin.Raise();
}

TEST_F(PlayerControllerTest, ObstacleWithoutItsTagIsReportedAndIgnored) {
  LogCapture log;
  Start();
  GameObject* o = Gate(SHAPE::X, 1);
  // Removes the component but leaves the "Obstacle" tag string and the collider, so the figure
  // still makes contact and has to cope with finding no shape to compare.
  world->Destroy(o->GetComponent<EnemyTag>());
  RunUnits(1.5);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "carries no EnemyTag"));
  EXPECT_EQ(run->lives, GameConstants::StartingLives);
}

// A whole shipped level with the game's own obstacles, figure and displays.
class ShippedLevelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder, the audio switch and the scene registration are global state, not part of
    // the world, so they are set before Build; TearDown reconfigures the folders and turns audio
    // back on for later tests.
    Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
    SetGameSceneAudio(false);
    RegisterGameScenes();
  }
  void TearDown() override {
    SetGameSceneAudio(true);
    Folders::Configure("", "", "");
  }
  // Builds the first scene of the table with player and HUD. The HUD is given the scene's own
  // controller object, so tests read the run through hud.controller. `godMode` chooses between a
  // run that takes hits and one where any shape passes.
  void Build(bool godMode) {
    world->CreateObject("PlayerData")->AddComponent<PlayerData>();
    const GameSceneSettings& scene = GameSceneTable().front();
    GameSceneContext context = BuildGameScene(*world, scene);
    GameObject* figure = world->CreateObject("Figure");
    AddFigureBody(*figure);
    player = AddPlayerController(*figure, {SHAPE::VERTICAL_LINE, 3, godMode});
    RunHudOptions options;
    options.levelName = scene.song().key;
    options.controllerObject = context.runObject;
    hud = BuildRunHud(*world, options);
    world->Step();
    Input::QueuePointerDown({400, 500});
    world->Step();
    // The release is only queued here; it is handled in the first frame the test itself runs.
    Input::QueuePointerUp({400, 500});
  }
  test::HeadlessWorld world;
  PlayerController* player = nullptr;
  RunHud hud;
};

TEST_F(ShippedLevelRunTest, DrawingNothingEndsTheRunAfterExactlyThreeHits) {
  Build(false);
  GameController* run = hud.controller;
  // Nothing is drawn, so the figure keeps its vertical line and the wrong gates wear its lives
  // down. The limit of 300 makes a run that never ends fail here instead of hanging.
  ASSERT_TRUE(world->RunUntil([run] { return run->IS_GAME_OVER(); }, 300));
  EXPECT_EQ(player->contacts.hit, GameConstants::StartingLives);
  EXPECT_EQ(run->LIVES(), 0);
  EXPECT_TRUE(run->GameOverPanel->activeSelf());
  const float share = hud.progress->GetDistancePercentage();
  EXPECT_GT(share, 0);
  EXPECT_LT(share, 1);
  EXPECT_EQ(hud.countdown->PercentageText->text, GameOverTimer::PercentText(share));
  world->RunFor(6);  // the offer runs out; the figure stands
  EXPECT_TRUE(hud.countdown->GameOverPanel->activeSelf());
  EXPECT_FALSE(run->IS_GAME_CLEAR());
  // Checked again after the wait, since a figure that kept moving would meet more gates and raise
  // the count.
  EXPECT_EQ(player->contacts.hit, GameConstants::StartingLives);
}

TEST_F(ShippedLevelRunTest, EveryGatePassedClearsThePerfectRunAndSavesIt) {
  Build(true);
  GameController* run = hud.controller;
  ASSERT_TRUE(world->RunUntil([run] { return run->IS_GAME_CLEAR(); }, 600));
  EXPECT_EQ(run->CalculatePlayerRanking(), RANK::PERFECT);
  EXPECT_EQ(player->contacts.hit, 0);
  // Guards the equalities below, which would hold trivially at zero if the level had no gates.
  EXPECT_GT(player->contacts.passed, 10);
  EXPECT_EQ(run->score, player->contacts.passed);
  // The longest combo equals the number of passes only if nothing broke the chain from the first
  // gate to the last.
  EXPECT_EQ(run->maxComboCount, player->contacts.passed);
  EXPECT_EQ(run->obtainedCurrency, player->contacts.coins);
  EXPECT_NEAR(hud.progress->GetDistancePercentage(), 1, 0.01f);  // stopped at the goal's edge
  const std::string& key = run->Level_Name;
  EXPECT_EQ(PlayerData::Instance->GetLevelBestRank(key), RANK::PERFECT);
  EXPECT_TRUE(PlayerData::Instance->GetPatternObstacleUnlocked(key));
  EXPECT_EQ(PlayerData::Instance->GetCurrency(), static_cast<float>(player->contacts.coins));
}

}  // namespace
}  // namespace glyph
