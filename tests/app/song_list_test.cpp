// The song list the game starts on: our songs in the table's order with their difficulty and best
// grade, the pattern mode only once unlocked, and playing through a background load that carries
// the choice into the song's scene.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/app/run_driver.h"
#include "game/player/player_controller.h"
#include "game/app/run_dresser.h"
#include "game/app/song_list_scene.h"
#include "game/level/level_customization_manager.h"
#include "game/level/level_generator.h"
#include "game/level/song_table.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "game/shell/scene_loader.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class SongListTest : public test::AppTest {
 protected:
  SongListController* Open() {
    World& w = OpenScene(std::string(kSongListScene));
    return w.FindObjectOfType<SongListController>();
  }
  static int StarsShown(const SongListController::Row& row) {
    int n = 0;
    for (GameObject* star : row.stars) n += star->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(SongListTest, TheListShowsEverySongWithItsDifficulty) {
  SongListController* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "LevelSelect");
  ASSERT_EQ(list->rows.size(), SongTable().size());
  for (size_t i = 0; i < list->rows.size(); ++i) {
    const auto& row = list->rows[i];
    EXPECT_EQ(row.song, &SongTable()[i]);
    EXPECT_EQ(row.best->text, "not cleared yet");
    EXPECT_EQ(StarsShown(row), 0);
    EXPECT_EQ(row.modeText->text, "PANEL");
    EXPECT_FALSE(row.modeButton->interactable);
  }
  // The difficulty labels, as the table gives them.
  bool hard = false;
  for (Text* t : world->FindObjectsOfType<Text>())
    hard = hard || t->text == "HARD";
  EXPECT_TRUE(hard);
}

TEST_F(SongListTest, BestGradesAndThePatternModeComeFromTheSave) {
  {
    // An earlier start cleared the first song with a perfect run and a good one on the second.
    OpenScene(std::string(kSongListScene));
    PlayerData::Instance->UpdateLevelScore("Level01", 40, 44, RANK::PERFECT, true);
    PlayerData::Instance->UpdateLevelScore("Vidodi_Quennaro", 12, 30, RANK::GOOD, false);
    world.reset();
  }
  SongListController* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(StarsShown(list->rows[0]), 3);
  EXPECT_EQ(list->rows[0].best->text, "best PERFECT   combo 40   score 44");
  EXPECT_EQ(StarsShown(list->rows[1]), 2);
  EXPECT_EQ(StarsShown(list->rows[2]), 0);
  // PATTERN for the first song only.
  list->ToggleMode(0);
  list->ToggleMode(1);
  EXPECT_EQ(list->rows[0].mode, LEVEL_OBSTACLES::PATTERN);
  EXPECT_EQ(list->rows[0].modeText->text, "PATTERN");
  EXPECT_EQ(list->rows[1].mode, LEVEL_OBSTACLES::PANEL);
  EXPECT_EQ(list->rows[1].modeNote->text, "PATTERN: clear PERFECT");
  list->ToggleMode(0);
  EXPECT_EQ(list->rows[0].mode, LEVEL_OBSTACLES::PANEL);
}

TEST_F(SongListTest, PlayingCarriesTheChoiceAndTravelsToTheSongsSceneThroughTheLoadingScene) {
  SongListController* list = Open();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(LoadSongAudio("Accord_Quennaro", GLYPH_TEST_SONG_CACHE));
  // Keys: down twice to the third song, then Space. The list goes with its scene at the end of
  // the frame that plays, so what the press did is read from the carrier after that frame.
  for (KeyCode key : {KeyCode::Down, KeyCode::Down}) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }
  EXPECT_EQ(list->selected, 2);
  Ref<SongListController> shown = list;
  Input::QueueKeyDown(KeyCode::Space);
  world->Step();
  Input::QueueKeyUp(KeyCode::Space);
  EXPECT_FALSE(shown) << "the song list is left for the loading scene";
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->GetSongName(), "Accord Quennaro");
  EXPECT_EQ(carrier->GetDifficulty(), DIFFICULTY_TAG::HARD);
  EXPECT_EQ(carrier->GetObstacleType(), LEVEL_OBSTACLES::PANEL);
  ASSERT_TRUE(StepUntilLoaded([this] { return world->scenes().GetActiveScene().name == "LoadingScene"; }));
  EXPECT_EQ(SceneLoader::TargetScene, "Level3");
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level3");
  world->Step();
  GameController* run = RunSceneParts::Instance->hud.controller;
  EXPECT_EQ(run->Song_Name, "Accord Quennaro");
  EXPECT_EQ(run->Level_Name, "Accord_Quennaro");
  EXPECT_EQ(run->Difficulty(), DIFFICULTY_TAG::HARD);
  EXPECT_NE(RunSceneParts::Instance->generator->LevelSong, nullptr);  // the music is there
}

TEST_F(SongListTest, ASecondPressBeforeTheListIsLeftChangesNothing) {
  SongListController* list = Open();
  ASSERT_NE(list, nullptr);
  list->Play(2);
  ASSERT_TRUE(list->loading());
  list->Play(0);
  EXPECT_EQ(list->selected, 2);
  ASSERT_NE(LevelCustomizationManager::Instance, nullptr);
  EXPECT_EQ(LevelCustomizationManager::Instance->GetSongName(), "Accord Quennaro");
}

TEST_F(SongListTest, WithoutACarrierTheChoiceIsLoggedAndNotCarried) {
  LogCapture log;
  ASSERT_EQ(LevelCustomizationManager::Instance, nullptr);
  WriteSongChoice(SongTable().front(), LEVEL_OBSTACLES::PATTERN);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No level customization instance"));
}

// Plays the scene's run with `driver` until `done`, a frame at a time.
bool Drive(World& world, RunDriver& driver, const std::function<bool(GameController&)>& done) {
  for (int frame = 0; frame < 60 * 400; ++frame) {
    RunSceneParts* parts = RunSceneParts::Instance;
    if (!parts) return false;
    if (done(*parts->hud.controller)) return true;
    driver.BeforeFrame(*parts);
    world.Step();
  }
  return false;
}

TEST_F(SongListTest, ASecondRunFromTheListStartsFresh) {
  ASSERT_TRUE(LoadSongAudio("Level01", GLYPH_TEST_SONG_CACHE));
  SongListController* list = Open();
  list->Play(0);
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  RunDriver perfect(BotKind::Perfect, 1, RevivePolicy::Never);
  ASSERT_TRUE(Drive(*world, perfect, [](GameController& run) { return run.IS_GAME_CLEAR(); }));
  GameController* first = GameController::Instance;
  EXPECT_EQ(first->CalculatePlayerRanking(), RANK::PERFECT);
  // Back to the list once the result is up, and the same song again, drawing nothing.
  world->RunFor(3);
  Input::QueueKeyDown(KeyCode::Space);
  world->Step();
  Input::QueueKeyUp(KeyCode::Space);
  world->Step();
  ASSERT_TRUE(StepUntilLoaded([this] { return world->scenes().GetActiveScene().name == kSongListScene; }));
  world->Step();  // the list's start
  EXPECT_EQ(Time::timeScale(), 1);
  list = world->FindObjectOfType<SongListController>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rows[0].best->text.rfind("best PERFECT", 0), 0u);
  list->Play(0);
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  RunDriver missAll(BotKind::MissAll, 1, RevivePolicy::Never);
  ASSERT_TRUE(Drive(*world, missAll, [](GameController& run) { return run.IS_GAME_OVER(); }));
  GameController* second = GameController::Instance;
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second->LIVES(), 0);
  EXPECT_EQ(second->CurrentScore(), 0);
  EXPECT_EQ(RunSceneParts::Instance->player->contacts.hit, 3);
  EXPECT_TRUE(second->pattern_mode_unlocked);  // read from the first run's save
}

}  // namespace
}  // namespace glyph
