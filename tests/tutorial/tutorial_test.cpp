// The tutorial scene on the headless back end: panels and their timers, the wrong-shape fade with
// its real-time steps under the slowed time (and under a pause), the finish into the first song,
// and the road's layout rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/analytics/analytics_suite.h"
#include "game/analytics/song_moments.h"
#include "game/app/run_dresser.h"
#include "game/app/run_driver.h"
#include "game/obstacles/enemy_tag.h"
#include "game/display/message_controller.h"
#include "game/level/level_customization_manager.h"
#include "game/pictures/hud_sprites.h"
#include "game/level/level_generator.h"
#include "game/player/drawing_controller.h"
#include "game/player/next_gate_hint.h"
#include "game/player/player_movement.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_names.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_scene.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class TutorialTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(LoadSongAudio("Tutorial", GLYPH_TEST_SONG_CACHE));
    OpenScene(std::string(kTutorialScene));
    lesson = TutorialController::Instance;
    ASSERT_NE(lesson, nullptr);
    parts = RunSceneParts::Instance;
    ASSERT_NE(parts, nullptr);
    figure = GameController::Instance->Player;
    ASSERT_NE(figure, nullptr);
    movement = figure->GetComponent<PlayerMovement>();
  }
  // Frames with the driver's hands until `done`, at most `seconds` of real time.
  bool DriveUntil(RunDriver& driver, const std::function<bool()>& done, double seconds = 60) {
    const double end = Time::unscaledTime() + seconds;
    while (!done()) {
      if (Time::unscaledTime() > end) return false;
      driver.BeforeFrame(*parts);
      world->Step();
    }
    return true;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (GameObject* panel : lesson->Tutorials) out.push_back(panel->activeSelf());
    return out;
  }
  float Z() const { return figure->transform().position().z; }

  TutorialController* lesson = nullptr;
  RunSceneParts* parts = nullptr;
  GameObject* figure = nullptr;
  PlayerMovement* movement = nullptr;
};

TEST_F(TutorialTest, PanelsStartHiddenAndEachShowsAloneUntilATimerHidesThemAll) {
  ASSERT_EQ(lesson->Tutorials.size(), 4u);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  for (GameObject* panel : lesson->Tutorials) panel->SetActive(true);
  lesson->ShowTutorial(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true}));  // later panels keep their state
  world->RunFor(5.4);
  EXPECT_TRUE(lesson->Tutorials[2]->activeSelf());
  world->RunFor(0.2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  // Timers are not cancelled: panel 2 shown 3 s after panel 1 goes with panel 1's timer.
  lesson->ShowTutorial(1);
  world->RunFor(3);
  lesson->ShowTutorial(2);
  world->RunFor(2.6);
  EXPECT_FALSE(lesson->Tutorials[2]->activeSelf());
  // An index outside the panels hides them all.
  lesson->ShowTutorial(3);
  lesson->ShowTutorial(9);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

// The lessons lie over the top of the road; the drawing panel and its NEXT card (the next gate's
// shape, over the dots' upper left corner) stay in sight beside them, a clear gap apart.
TEST_F(TutorialTest, ThePanelsLeaveTheDotsAndTheirNextCardInSight) {
  auto* hint = parts->panel->gameObject()->GetComponent<NextGateHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->card, nullptr);
  const Rect card = hint->card->GetComponent<RectTransform>()->ScreenRect();
  const Rect dots = parts->panel->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  constexpr float kGap = 10;
  auto apart = [](const Rect& a, const Rect& b) {
    return a.x + a.w + kGap <= b.x || b.x + b.w + kGap <= a.x || a.y + a.h + kGap <= b.y || b.y + b.h + kGap <= a.y;
  };
  for (GameObject* panel : lesson->Tutorials) {
    const Rect area = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(apart(area, card)) << panel->name << " bottom " << area.y + area.h << ", NEXT top " << card.y;
    EXPECT_TRUE(apart(area, dots)) << panel->name;
  }
}

TEST_F(TutorialTest, TheRoadKeepsItsPanelsApartAndAheadOfWhatTheyExplain) {
  const TutorialLayout& layout = TheTutorialLayout();
  for (size_t i = 1; i < layout.zones.size(); ++i)
    EXPECT_GE(layout.zones[i].z - layout.zones[i - 1].z, 39.0f) << "zone " << i;
  // The drawing, the wrong shape and the coins each come at least 4 s after their panel.
  const float explained[] = {layout.obstacles[0].z, layout.obstacles[2].z, layout.obstacles[3].z};
  for (int panel = 1; panel <= 3; ++panel)
    EXPECT_GE(explained[panel - 1] - layout.zones[static_cast<size_t>(panel)].z, 4 * GameConstants::PlayerSpeed);
  EXPECT_LT(layout.finishZ, layout.goalZ);
  // Every placed gate carries its marker with a reset point 10 units before it.
  world->Step();
  int gates = 0;
  for (Ref<GameObject>& item : parts->generator->SpawnedItems) {
    auto* tag = item ? item->GetComponent<EnemyTag>() : nullptr;
    if (!tag || tag->Shape == SHAPE::COIN) continue;
    ++gates;
    auto* marker = item->GetComponent<TutorialObstacle>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->ResetPoint, nullptr);
    EXPECT_FLOAT_EQ(item->transform().position().z - marker->ResetPoint->position().z, 10);
  }
  EXPECT_EQ(gates, 4);
}

// The start's panel waits with the player: it stays until the run starts, and goes a moment after;
// it shows the play sign, not a coin.
TEST_F(TutorialTest, TheStartsPanelStaysUntilTheRunStarts) {
  world->Step();  // the figure stands in the first panel's zone
  ASSERT_TRUE(lesson->Tutorials[0]->activeSelf());
  Transform* picture = lesson->Tutorials[0]->transform().Find("Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->gameObject()->GetComponent<Image>()->sprite.name, kHudPlay);
  world->RunFor(12);
  EXPECT_TRUE(lesson->Tutorials[0]->activeSelf());
  Input::QueueKeyDown(KeyCode::Space);
  world->Step();
  Input::QueueKeyUp(KeyCode::Space);
  world->Step();
  ASSERT_TRUE(GameController::Instance->GameStarted);
  EXPECT_TRUE(lesson->Tutorials[0]->activeSelf());
  world->RunFor(lesson->startPanelSeconds + 0.1);
  EXPECT_FALSE(lesson->Tutorials[0]->activeSelf());
}

// Back before a gate that was missed, the drawing lesson shows again, on every rewind.
TEST_F(TutorialTest, EachRewindShowsTheDrawingLessonAgain) {
  RunDriver missAll(BotKind::MissAll, 1, RevivePolicy::Never);
  for (int rewind = 0; rewind < 2; ++rewind) {
    SCOPED_TRACE(rewind);
    ASSERT_TRUE(DriveUntil(missAll, [this] { return lesson->fading(); }));
    EXPECT_FALSE(lesson->Tutorials[TutorialController::kDrawingLesson]->activeSelf());
    ASSERT_TRUE(DriveUntil(missAll, [this] { return !lesson->fading(); }, 10));
    EXPECT_TRUE(lesson->Tutorials[TutorialController::kDrawingLesson]->activeSelf());
  }
}

// A gate passed says "Well Done!" below the panels, never under one of them.
TEST_F(TutorialTest, TheWellDoneOfAGatePassedStandsClearOfThePanels) {
  GameController::Instance->ShowMessage("Well Done!", {0.5f, 0.65f, 0});
  world->RunFor(0.4);  // popped in to its size
  GameObject* message = nullptr;
  for (MessageObject* m : world->FindObjectsOfType<MessageObject>())
    if (m->gameObject()->activeInHierarchy()) message = m->gameObject();
  ASSERT_NE(message, nullptr);
  const Rect said = message->GetComponent<RectTransform>()->ScreenRect();
  for (GameObject* panel : lesson->Tutorials) {
    const Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(r.y + r.h, said.y) << panel->name;
  }
}

TEST_F(TutorialTest, AWrongShapeFadesPutsTheFigureBackAndSlowsTimeOnRealTime) {
  RunDriver missAll(BotKind::MissAll, 1, RevivePolicy::Never);
  ASSERT_TRUE(DriveUntil(missAll, [this] { return lesson->fading(); }));
  const double start = Time::unscaledTime();
  const float metAt = Z();
  const int lives = GameController::Instance->LIVES();
  EXPECT_FALSE(movement->canMove);  // stopped at once
  world->RunFor(1.4);
  EXPECT_NEAR(Z(), metAt, 1e-4);
  EXPECT_TRUE(lesson->FadePanel->activeSelf());
  world->RunFor(0.15);  // 1.5 s after the fade began: back at the gate's reset point
  EXPECT_NEAR(Z(), 70 - 10, 1e-3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
  EXPECT_FALSE(movement->canMove);
  world->RunUntil([this] { return Time::timeScale() == 1; }, 3);
  EXPECT_NEAR(Time::unscaledTime() - start, 2.6, 1.5 / 60);
  EXPECT_TRUE(movement->canMove);
  EXPECT_FALSE(lesson->FadePanel->activeSelf());
  EXPECT_EQ(GameController::Instance->LIVES(), lives);  // no life lost
  world->RunFor(0.5);
  EXPECT_GT(Z(), 60.5f);  // running again
}

// The first fade's slow motion leaves game time behind real time; the second fade's real-time
// steps still hold as long as the first's.
TEST_F(TutorialTest, ASecondWrongShapeFadesAsLongAsTheFirst) {
  RunDriver missAll(BotKind::MissAll, 1, RevivePolicy::Never);
  std::vector<double> lasted;
  for (int fade = 0; fade < 2; ++fade) {
    ASSERT_TRUE(DriveUntil(missAll, [this] { return lesson->fading(); })) << fade;
    const double start = Time::unscaledTime();
    ASSERT_TRUE(DriveUntil(missAll, [this] { return !lesson->fading(); }, 10)) << fade;
    lasted.push_back(Time::unscaledTime() - start);
  }
  EXPECT_NEAR(lasted[0], 2.6, 1.5 / 60);
  EXPECT_NEAR(lasted[1], lasted[0], 1.5 / 60);
}

TEST_F(TutorialTest, APauseDuringTheFadeKeepsTimeStoppedUntilTheResume) {
  RunDriver missAll(BotKind::MissAll, 1, RevivePolicy::Never);
  ASSERT_TRUE(DriveUntil(missAll, [this] { return lesson->fading(); }));
  PauseController* pause = parts->hud.pause;
  world->RunFor(0.5);
  pause->PauseGame();
  ASSERT_TRUE(pause->IS_PAUSED());
  world->RunFor(3);  // the whole fade passes under the pause panel
  EXPECT_FALSE(lesson->fading());
  EXPECT_EQ(Time::timeScale(), 0);  // neither the slow motion nor its end started time again
  const float z = Z();
  world->RunFor(1);
  EXPECT_EQ(Z(), z);  // the figure stays under the pause
  pause->PauseGame();
  EXPECT_EQ(Time::timeScale(), 1);
  world->RunFor(0.5);
  EXPECT_GT(Z(), z);
}

TEST_F(TutorialTest, TheFinishLeadsIntoTheFirstSongHalfASecondLaterAndOthersThanTheFigureChangeNothing) {
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  carrier->SetSongName("Tutorial");
  // Something else than the figure crossing the zones.
  GameObject* stray = world->CreateObject("Stray");
  stray->AddComponent<BoxCollider>()->size = {1, 1, 1};
  stray->AddComponent<Rigidbody>();
  world->Step();
  stray->transform().SetPosition({0, 0, TheTutorialLayout().zones[1].z});
  world->RunFor(0.1);
  stray->transform().SetPosition({0, 0, TheTutorialLayout().finishZ});
  world->RunFor(1);
  // (The standing figure itself is on the first zone, which shows how to start.)
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(world->scenes().GetActiveScene().name, kTutorialScene);

  RunDriver perfect(BotKind::Perfect, 1, RevivePolicy::Never);
  ASSERT_TRUE(DriveUntil(perfect, [this] { return lesson->FadePanel->activeSelf(); }, 60));
  EXPECT_NEAR(Z(), TheTutorialLayout().finishZ, 1);
  const double start = Time::unscaledTime();
  ASSERT_TRUE(world->RunUntil([this] { return world->scenes().GetActiveScene().name == kLoadingScene; }, 2));
  EXPECT_NEAR(Time::unscaledTime() - start, 0.5, 1.5 / 60);
  EXPECT_EQ(SceneLoader::TargetScene, kFirstSongScene);
  EXPECT_EQ(carrier->GetSongName(), "Divevidav");
  EXPECT_EQ(carrier->GetDifficulty(), DIFFICULTY_TAG::EASY);
  EXPECT_EQ(carrier->GetObstacleType(), LEVEL_OBSTACLES::PANEL);
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// The scene's services open the analytics store in the test's data folder: it closes with the
// test, so no later write goes to a folder that is gone (nor to an earlier test's store).
TEST_F(TutorialTest, TheAnalyticsStoreClosesWithTheTestsDataFolder) {
  WaitForAnalyticsCheck(10);
  ASSERT_TRUE(world->RunUntil([] { return AnalyticsStorage::Current() != nullptr; }, 1));
  const std::filesystem::path store = AnalyticsStorage::Current()->path();
  EXPECT_EQ(store.parent_path(), data.path());
  TearDown();
  EXPECT_EQ(AnalyticsStorage::Current(), nullptr);
}

}  // namespace
}  // namespace glyph
