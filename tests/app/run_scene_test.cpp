// A dressed game scene: one camera, one figure, the road pieces, the panel and the displays; the
// desktop's keys start, pause, revive and leave the run like the pointer and the controls do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"
#include "game/app/run_dresser.h"
#include "game/app/run_shortcuts.h"
#include "game/display/shape_chart.h"
#include "game/selection/selection_scene.h"
#include "game/player/drawing_controller.h"
#include "game/player/player_controller.h"
#include "game/road/road_loop.h"
#include "game/road/road_piece.h"
#include "game/road/road_renderer.h"
#include "game/run/game_controller.h"
#include "game/shell/go_to_scene_button.h"
#include "game/shell/scene_loader.h"
#include "game/shell/settings_controller.h"
#include "game/core/pause_controller.h"
#include "game/display/revive_countdown.h"
#include "tests/app/app_fixture.h"
#include "tests/support/click.h"

namespace glyph {
namespace {

class RunSceneTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenScene("Level1");
    parts = RunSceneParts::Instance;
    ASSERT_NE(parts, nullptr);
    run = parts->hud.controller;
  }
  void Press(KeyCode key) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }
  RunSceneParts* parts = nullptr;
  GameController* run = nullptr;
};

TEST_F(RunSceneTest, TheSceneHoldsOneRunWithItsCameraRoadPanelAndDisplays) {
  int cameras = 0;
  for (Camera* c : world->FindObjectsOfType<Camera>()) cameras += c->gameObject()->tag == "MainCamera" ? 1 : 0;
  EXPECT_EQ(cameras, 1);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->transform().parent()->gameObject()->name, "CameraRig");
  EXPECT_EQ(world->FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(run->Player, parts->player->gameObject());
  EXPECT_EQ(world->FindObjectsOfType<RoadLoop>().size(), 1u);
  EXPECT_EQ(world->FindObjectsOfType<RoadRenderer>().size(), 1u);  // the stand-in flat road is gone
  EXPECT_EQ(DrawingController::Instance, parts->panel);
  EXPECT_NE(world->Find("GameCanvas"), nullptr);
  EXPECT_EQ(run->shakeController, parts->shake);
  EXPECT_EQ(run->Level_Name, "Level01");
}

// Each RETRY and MENU says where it stands; the interstitial's rules (which show one from every
// panel of a run) decide from that.
TEST_F(RunSceneTest, EveryWayOutOfTheRunSaysItsPanelToTheInterstitialRules) {
  struct Panel {
    GameObject* panel;
    InterstitialPlacement placement;
  };
  const Panel panels[] = {{parts->hud.pause->PausePanel, InterstitialPlacement::RunPaused},
                          {run->GameClearPanel, InterstitialPlacement::RunCleared},
                          {parts->hud.countdown->GameOverPanel, InterstitialPlacement::RunOver}};
  std::vector<Button*> buttons = parts->hud.retryButtons;
  buttons.insert(buttons.end(), parts->hud.menuButtons.begin(), parts->hud.menuButtons.end());
  ASSERT_EQ(buttons.size(), 6u);
  for (Button* button : buttons) {
    auto* go = button->GetComponent<GoToSceneButton>();
    ASSERT_NE(go, nullptr);
    int found = 0;
    for (const Panel& p : panels) {
      for (Transform* t = &button->transform(); t; t = t->parent()) {
        if (t != &p.panel->transform()) continue;
        ++found;
        EXPECT_EQ(go->placement, p.placement) << p.panel->name;
      }
    }
    EXPECT_EQ(found, 1) << button->gameObject()->name;
    EXPECT_TRUE(InterstitialManager::ShowsAt(go->placement));
  }
}

TEST_F(RunSceneTest, SpaceStartsTheRunAndEscapeOrPPausesAndResumes) {
  Press(KeyCode::Space);
  EXPECT_TRUE(run->GameStarted);
  Press(KeyCode::Escape);
  EXPECT_TRUE(parts->hud.pause->IS_PAUSED());
  EXPECT_EQ(Time::timeScale(), 0);
  // Space does not run on from the pause.
  Press(KeyCode::Space);
  EXPECT_TRUE(parts->hud.pause->IS_PAUSED());
  Press(KeyCode::P);
  EXPECT_FALSE(parts->hud.pause->IS_PAUSED());
  EXPECT_EQ(Time::timeScale(), 1);
}

// The game-over card and the result screen put their buttons where the dots are: the drawing
// panel (and its NEXT card) steps aside while either is up, and comes back for the revived run.
TEST_F(RunSceneTest, TheDrawingPanelStepsAsideForTheGameOverCardAndTheResult) {
  GameObject* panel = parts->panel->gameObject();
  ASSERT_TRUE(panel->activeInHierarchy());
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));  // nothing drawn
  world->Step();
  EXPECT_FALSE(panel->activeInHierarchy());
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IsWaitingForRevive() && !HouseAdNetwork::showing(); }, 10));
  Press(KeyCode::Space);
  ASSERT_FALSE(run->IS_GAME_OVER());
  EXPECT_TRUE(panel->activeInHierarchy());
  run->GameClearPanel->SetActive(true);  // as the end of the song shows it
  world->Step();
  EXPECT_FALSE(panel->activeInHierarchy());
}

// The press that starts the run, and the one that continues it after a revive, are no drawings:
// released on no dot they show no cross. Any other release on no dot is a wrong attempt.
// The start's press, a later tap on nothing, and the continue's press after a revive, each made
// by `tap`: only the tap shows the cross, and the continue's press runs on with three lives.
void CheckStartTapAndContinue(World& world, GameController& run, Animator& reaction, const std::function<void()>& tap) {
  tap();
  ASSERT_TRUE(run.GameStarted);
  EXPECT_FALSE(reaction.GetBool("Incorrect"));
  world.RunFor(0.5);
  tap();
  EXPECT_TRUE(reaction.GetBool("Incorrect"));
  ASSERT_TRUE(world.RunUntil([&run] { return run.IS_GAME_OVER(); }, 60));
  run.BeginReviveProccess();
  world.RunFor(0.5);
  ASSERT_FALSE(reaction.GetBool("Incorrect"));
  tap();
  ASSERT_FALSE(run.IS_GAME_OVER());
  EXPECT_FALSE(run.IsWaitingForRevive());
  EXPECT_EQ(run.lives, GameConstants::StartingLives);
  EXPECT_FALSE(reaction.GetBool("Incorrect"));
}

TEST_F(RunSceneTest, TheStartAndContinuePressesShowNoCross) {
  Animator* reaction = parts->panel->drawingPanelAnimator;
  ASSERT_NE(reaction, nullptr);
  CheckStartTapAndContinue(*world, *run, *reaction, [this] {
    Input::QueuePointerDown(RunShortcuts::kRoadTapPoint);
    world->Step();
    Input::QueuePointerUp(RunShortcuts::kRoadTapPoint);
    world->Step();
  });
}

// A quick click: its press and its release come in the same frame.
TEST_F(RunSceneTest, AQuickClickStartsAndContinuesWithoutACross) {
  Animator* reaction = parts->panel->drawingPanelAnimator;
  ASSERT_NE(reaction, nullptr);
  CheckStartTapAndContinue(*world, *run, *reaction, [this] {
    Input::QueuePointerDown(RunShortcuts::kRoadTapPoint);
    Input::QueuePointerUp(RunShortcuts::kRoadTapPoint);
    world->Step();
  });
}

TEST_F(RunSceneTest, EscapeBeforeTheFirstTapDoesNotPause) {
  Press(KeyCode::Escape);
  EXPECT_FALSE(parts->hud.pause->IS_PAUSED());
  EXPECT_FALSE(run->GameStarted);
}

TEST_F(RunSceneTest, AtGameOverSpaceAsksForTheReviveAndThenRunsOn) {
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));  // nothing drawn
  Press(KeyCode::Space);
  // The revive comes with the video watched to its end; the ad closes, then the press runs on.
  ASSERT_TRUE(world->RunUntil([] { return HouseAdNetwork::showing(); }, 2));
  ASSERT_TRUE(world->RunUntil([this] { return run->IsWaitingForRevive() && !HouseAdNetwork::showing(); }, 10));
  EXPECT_EQ(HouseAdNetwork::stats().rewardedRewarded, 1);
  Press(KeyCode::Space);
  EXPECT_FALSE(run->IS_GAME_OVER());
  EXPECT_EQ(run->LIVES(), GameConstants::StartingLives);
  EXPECT_TRUE(run->ReviveUsed);
}

// The revive offer has its own buttons and counts down on real time: Escape and P do not pause
// over it, and the offer still runs out into the final panel.
TEST_F(RunSceneTest, EscapeOrPOverTheReviveOfferDoesNotPause) {
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));
  ASSERT_TRUE(parts->hud.countdown->RevivePanel->activeInHierarchy());
  Press(KeyCode::Escape);
  EXPECT_FALSE(parts->hud.pause->IS_PAUSED());
  Press(KeyCode::P);
  EXPECT_FALSE(parts->hud.pause->IS_PAUSED());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(parts->hud.pause->PausePanel->activeSelf());
  auto* shortcuts = world->FindObjectOfType<RunShortcuts>();
  EXPECT_TRUE(world->RunUntil([shortcuts] { return shortcuts->AtEndScreen(); }, 10));
}

// The final panel's keys and buttons wait half a second of real time after it appears (a press
// meant for the countdown lands on nothing), then R presses RETRY and M or Escape presses MENU.
TEST_F(RunSceneTest, TheFinalGameOverPanelTakesItsKeysAfterAMoment) {
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));
  auto* shortcuts = world->FindObjectOfType<RunShortcuts>();
  ASSERT_NE(shortcuts, nullptr);
  ASSERT_TRUE(world->RunUntil([shortcuts] { return shortcuts->AtEndScreen(); }, 10));
  world->Step();
  EXPECT_EQ(shortcuts->hint->text, "R: retry   ·   M or Esc: song list");
  for (KeyCode key : {KeyCode::Space, KeyCode::R, KeyCode::M, KeyCode::Escape}) Press(key);
  test::Click(*world, *parts->hud.retryButtons[0]);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level1");
  world->RunFor(0.5);
  Press(KeyCode::Space);  // a tap on the road, no key of the panel
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level1");
  Press(KeyCode::M);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "LoadingScene");  // on the way to the list
  EXPECT_EQ(SceneLoader::TargetScene, kSelectionScene);
  EXPECT_EQ(RunSceneParts::Instance, nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
}

// A click on RETRY belongs to RETRY, however long the panel has been up: the song starts again.
TEST_F(RunSceneTest, RetryOnTheFinalGameOverPanelPlaysTheSongAgain) {
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));
  auto* shortcuts = world->FindObjectOfType<RunShortcuts>();
  ASSERT_TRUE(world->RunUntil([shortcuts] { return shortcuts->AtEndScreen(); }, 10));
  world->RunFor(3);
  Button* retry = parts->hud.retryButtons[0];
  ASSERT_TRUE(retry->isActiveAndEnabled());
  test::Click(*world, *retry);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "LoadingScene");
  EXPECT_EQ(SceneLoader::TargetScene, "Level1");
}

// A press begun while the panel's buttons were held does not click once they are free.
TEST_F(RunSceneTest, APressBegunDuringTheHeldMomentNeverClicks) {
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));
  auto* shortcuts = world->FindObjectOfType<RunShortcuts>();
  ASSERT_TRUE(world->RunUntil([shortcuts] { return shortcuts->AtEndScreen(); }, 10));
  Button* retry = parts->hud.retryButtons[0];
  const Vec2 at = retry->GetComponent<RectTransform>()->ScreenRect().Center();
  Input::QueuePointerDown(at);
  world->Step();
  world->RunFor(0.7);
  ASSERT_TRUE(retry->interactable);
  Input::QueuePointerUp(at);
  world->Step();
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level1");
}

TEST_F(RunSceneTest, WhilePausedRRetriesAndMOrBackspaceLeaveForTheSongList) {
  for (KeyCode key : {KeyCode::R, KeyCode::M, KeyCode::Backspace}) {
    SCOPED_TRACE(static_cast<int>(key));
    world.reset();
    OpenScene("Level1");
    parts = RunSceneParts::Instance;
    run = parts->hud.controller;
    Press(KeyCode::Space);
    world->RunFor(1);
    Press(KeyCode::P);
    ASSERT_TRUE(parts->hud.pause->IS_PAUSED());
    EXPECT_EQ(world->FindObjectOfType<RunShortcuts>()->hint->text,
              "Esc or P: resume   ·   R: retry   ·   H: shapes   ·   M: song list");
    Press(key);
    EXPECT_EQ(world->scenes().GetActiveScene().name, "LoadingScene");
    EXPECT_EQ(SceneLoader::TargetScene, key == KeyCode::R ? std::string("Level1") : std::string(kSelectionScene));
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

// With the settings open over the pause panel the hint says what the keys do there: Escape closes
// the settings (and the run stays paused), R and M do nothing.
TEST_F(RunSceneTest, WithTheSettingsOpenTheHintNamesTheirKeys) {
  Press(KeyCode::Space);
  world->RunFor(1);
  Press(KeyCode::P);
  ASSERT_TRUE(parts->hud.pause->IS_PAUSED());
  ASSERT_NE(parts->hud.settings, nullptr);
  parts->hud.settings->OpenSettingsPanel();
  world->Step();
  auto* shortcuts = world->FindObjectOfType<RunShortcuts>();
  EXPECT_EQ(shortcuts->hint->text, "Esc: close the settings");
  Press(KeyCode::R);
  Press(KeyCode::M);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level1");
  Press(KeyCode::Escape);
  EXPECT_FALSE(parts->hud.settings->isOpen());
  EXPECT_TRUE(parts->hud.pause->IS_PAUSED());
  EXPECT_EQ(shortcuts->hint->text, "Esc or P: resume   ·   R: retry   ·   H: shapes   ·   M: song list");
}

// The shape chart lies over the pause panel: H (or the panel's SHAPES button) opens it only while
// paused; while it is open the game stays paused (P, Escape and Space do not run on, Escape and H
// close only the chart), and the pause panel is there again under it.
TEST_F(RunSceneTest, WhilePausedHShowsTheShapeChartAndTheGameStaysPausedUnderIt) {
  ShapeChart* chart = parts->hud.chart;
  ASSERT_NE(chart, nullptr);
  PauseController* pause = parts->hud.pause;
  Press(KeyCode::Space);
  world->RunFor(1);
  Press(KeyCode::H);  // running: H is no key of the run
  EXPECT_FALSE(chart->isOpen());
  EXPECT_FALSE(pause->IS_PAUSED());
  Press(KeyCode::P);
  ASSERT_TRUE(pause->IS_PAUSED());
  const float z = run->Player->transform().position().z;
  Press(KeyCode::H);
  ASSERT_TRUE(chart->isOpen());
  for (KeyCode key : {KeyCode::P, KeyCode::Space, KeyCode::Backspace}) Press(key);
  world->RunFor(1);
  EXPECT_TRUE(chart->isOpen());
  EXPECT_TRUE(pause->IS_PAUSED());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(run->Player->transform().position().z, z);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level1");
  EXPECT_EQ(world->FindObjectOfType<RunShortcuts>()->hint->text, "");  // the chart's card names its keys
  Press(KeyCode::Escape);
  EXPECT_FALSE(chart->isOpen());
  EXPECT_TRUE(pause->IS_PAUSED());
  EXPECT_TRUE(pause->PausePanel->activeInHierarchy());
  // The panel's button opens it too; H closes it; then P resumes as ever.
  test::Click(*world, *parts->hud.chartButton);
  EXPECT_TRUE(chart->isOpen());
  Press(KeyCode::H);
  EXPECT_FALSE(chart->isOpen());
  EXPECT_TRUE(pause->IS_PAUSED());
  Press(KeyCode::P);
  EXPECT_FALSE(pause->IS_PAUSED());
}

TEST_F(RunSceneTest, TheRoadAheadIsLaidAndTheRoadFarBehindCleared) {
  world.reset();
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  size_t most = 0;
  while (sim->runSeconds() < 60) {
    sim->Step();
    const float z = sim->parts().player->transform().position().z;
    bool under = false, ahead = false;
    const auto pieces = sim->world().FindObjectsOfType<RoadLoop>();
    for (RoadLoop* piece : pieces) {
      const float start = piece->transform().position().z;
      under = under || (start <= z && z < start + kRoadPieceLength);
      ahead = ahead || start + kRoadPieceLength >= z + 40;  // as far as obstacles show
    }
    ASSERT_TRUE(under && ahead) << "at z " << z;
    most = std::max(most, pieces.size());
  }
  EXPECT_GT(sim->parts().player->transform().position().z, 400);  // seven pieces run
  EXPECT_LE(most, 4u);
}

}  // namespace
}  // namespace glyph
