// The songs' game scenes: each places its shipped level from the resource store, obstacles make
// their entrance ahead of the run, and a screenshot shows them on the road.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/textures.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/core/level_limits.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/game_scenes.h"
#include "game/level/level_generator.h"
#include "game/level/level_store.h"
#include "game/level/placement_report.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

class GameScene : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
    SetGameSceneAudio(false);  // placement only: no song rendering here
    RegisterGameScenes();
  }
  void TearDown() override {
    SetGameSceneAudio(true);
    Folders::Configure("", "", "");
  }
  LevelGenerator* Load() {
    EXPECT_TRUE(world->scenes().LoadSceneNow(GetParam()));
    world->Step();  // the generator starts and places the level
    return world->FindObjectOfType<LevelGenerator>();
  }
  test::HeadlessWorld world;
};

TEST_P(GameScene, PlacesItsShippedLevel) {
  LevelGenerator* generator = Load();
  ASSERT_NE(generator, nullptr);
  const GameSceneSettings& settings = *FindGameScene(GetParam());
  auto level = Resources::Load<LevelData>(LevelResourceName(settings.song().levelFile));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(generator->Level.Obstacles.size(), level->Obstacles.size());

  PlacementSettings s;
  s.lines = settings.lines;
  s.filter = settings.filter;
  const PlacementReport expected = PlaceLevel(*level, s);
  std::vector<GameObject*> placed;
  GameObject* goal = nullptr;
  for (const auto& item : generator->SpawnedItems) {
    ASSERT_TRUE(item);
    if (item->CompareTag("Goal")) goal = item.get();
    else placed.push_back(item.get());
  }
  ASSERT_EQ(placed.size(), expected.placed.size());
  ASSERT_GT(placed.size(), 50u);
  for (size_t i = 0; i < placed.size(); ++i) {
    const EnemyTag* tag = placed[i]->GetComponent<EnemyTag>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(placed[i]->tag, "Obstacle");
    EXPECT_EQ(tag->index, expected.placed[i].index);
    const ObstacleData& entry = level->Obstacles[static_cast<size_t>(tag->index)];
    EXPECT_EQ(tag->Shape, entry.Obstacle);
    EXPECT_FLOAT_EQ(placed[i]->transform().position().z, 7 * entry.note_data->timeAppear);
  }
  ASSERT_NE(goal, nullptr);
  EXPECT_FLOAT_EQ(goal->transform().position().z, *expected.goal);
  EXPECT_EQ(world->FindGameObjectsWithTag("Goal").size(), 1u);
}

TEST_P(GameScene, NearObstaclesEnterFarOnesWait) {
  LevelGenerator* generator = Load();
  world->RunFor(1);
  int entered = 0, waiting = 0;
  for (const auto& item : generator->SpawnedItems) {
    auto* animator = item->GetComponent<Animator>();
    if (!animator) continue;  // the goal
    const bool in = animator->GetBool("Enter");
    if (item->transform().position().z < 30) {
      EXPECT_TRUE(in) << item->name << " at " << item->transform().position().z;
    }
    if (item->transform().position().z > 40) {
      EXPECT_FALSE(in) << item->name;
    }
    entered += in;
    waiting += !in;
  }
  EXPECT_GE(entered, 1);
  EXPECT_GT(waiting, 40);
}

// The zones travel with the figure: an obstacle far down the road enters once the figure is
// within 40 units of it (coins wait until it is nearer).
struct Runner : Component {
  void FixedUpdate() override { transform().localPosition.z += 7 * Time::fixedDeltaTime(); }
};

TEST_P(GameScene, ObstaclesEnterAsTheFigureComesNear) {
  LevelGenerator* generator = Load();
  GameObject* far = nullptr;
  for (const auto& item : generator->SpawnedItems)
    if (item->GetComponent<EnemyTag>() && item->GetComponent<EnemyTag>()->Shape != SHAPE::COIN &&
        item->transform().position().z > 80) {
      far = item.get();
      break;
    }
  ASSERT_NE(far, nullptr);
  GameObject* figure = world->CreateObject("Figure");
  figure->tag = "Player";
  figure->AddComponent<Runner>();
  const float z = far->transform().position().z;
  world->RunUntil([&] { return figure->transform().position().z >= z - 42; }, 60);
  EXPECT_FALSE(far->GetComponent<Animator>()->GetBool("Enter"));
  world->RunUntil([&] { return figure->transform().position().z >= z - 38; }, 5);
  EXPECT_TRUE(far->GetComponent<Animator>()->GetBool("Enter"));
}

// A screenshot of the scene's start: the near obstacles stand on the road. Hiding the placed
// objects must change a good part of the picture.
TEST_P(GameScene, ScreenshotShowsObstaclesOnTheRoad) {
  LevelGenerator* generator = Load();
  world->RunFor(1);
  const auto dir = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(dir);
  const auto with = dir / (GetParam() + ".png");
  const auto without = dir / (GetParam() + "-empty.png");
  ASSERT_TRUE(world->SaveScreenshot(with));
  generator->WorldParent->gameObject()->SetActive(false);
  ASSERT_TRUE(world->SaveScreenshot(without));
  auto a = LoadPng(with);
  auto b = LoadPng(without);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  ASSERT_EQ(a->rgba.size(), b->rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < a->rgba.size(); i += 4)
    differing += a->rgba[i] != b->rgba[i] || a->rgba[i + 1] != b->rgba[i + 1] || a->rgba[i + 2] != b->rgba[i + 2];
  EXPECT_GT(differing, a->rgba.size() / 4 / 500) << "the obstacles cover under 0.2% of " << with;
  std::filesystem::remove(without);
}

INSTANTIATE_TEST_SUITE_P(Songs, GameScene, ::testing::Values("Level1", "Level2", "Level3"));

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// The scene's background preparation loads the song's audio (rendered once into the cache) and
// the build hands it to the generator, so the song and its obstacles come from one MIDI file.
TEST(GameSceneAudio, PreparationLoadsTheSongForTheGenerator) {
  test::HeadlessWorld world;  // its own persistent-data folder: the render cache starts empty
  Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
  RegisterGameScenes();
  const GameSceneSettings& settings = *FindGameScene("Level1");
  SceneDefinition scene = GameSceneDefinition(settings);
  float last = 0;
  scene.prepare([&last](float p) {
    EXPECT_GE(p, last);
    last = p;
  });
  EXPECT_FLOAT_EQ(last, 1);
  auto clip = AudioClip::Find(SongClipName(settings.song()));
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(world->scenes().LoadSceneNow("Level1"));  // prepared already: no second render
  world->Step();
  LevelGenerator* generator = world->FindObjectOfType<LevelGenerator>();
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->LevelSong, clip);
  EXPECT_TRUE(generator->MyAudioSource->isSongClock);
  const int goal = generator->GoalEntryIndex();
  EXPECT_GT(clip->length(), generator->Level.Obstacles[static_cast<size_t>(goal)].note_data->timeAppear);
  Folders::Configure("", "", "");
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// A game scene whose level places nothing to draw, or has no level at all, is refused before it
// is prepared or built: the scene before it stays, so no run, grade or unlock can follow.
TEST(GameSceneCheck, ALevelThatPlacesNoObstacleIsRefusedLikeAMissingOne) {
  test::HeadlessWorld world;
  Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
  SetGameSceneAudio(false);
  RegisterGameScenes();
  const GameSceneSettings& settings = *FindGameScene("Level1");
  const std::string name = LevelResourceName(settings.song().levelFile);
  auto entry = [](float time, int line, SHAPE shape, bool skip = false) {
    ObstacleData e;
    e.note_data->timeAppear = time;
    e.note_data->stringIndex = line;
    e.Obstacle = shape;
    e.skip = skip;
    return e;
  };
  struct Case {
    const char* name;
    std::vector<ObstacleData> entries;
  };
  const Case cases[] = {
      {"no entries", {}},
      {"a single entry", {entry(1, 0, SHAPE::SEVEN)}},
      {"only coins", {entry(0, 0, SHAPE::SEVEN), entry(1, 1, SHAPE::COIN), entry(2, 2, SHAPE::COIN), entry(3, 0, SHAPE::SEVEN)}},
      {"every obstacle skipped", {entry(0, 0, SHAPE::SEVEN), entry(1, 1, SHAPE::SEVEN, true), entry(3, 0, SHAPE::SEVEN)}},
  };
  const auto original = Resources::Load<LevelData>(name);
  ASSERT_NE(original, nullptr);
  for (const Case& c : cases) {
    LevelData level;
    level.Obstacles = c.entries;
    Resources::Register<LevelData>(name, level);
    Status refused = world->scenes().LoadSceneNow("Level1");
    ASSERT_FALSE(refused.ok()) << c.name;
    EXPECT_NE(refused.message().find("places no obstacle"), std::string::npos) << c.name << ": " << refused.message();
    EXPECT_EQ(world->FindObjectOfType<LevelGenerator>(), nullptr) << c.name;
    auto later = world->scenes().LoadSceneAsync("Level1");
    EXPECT_TRUE(later->isDone()) << c.name;
    EXPECT_EQ(later->error(), refused.message());
  }
  Resources::Register<int>(name, 0);  // no level record under the name
  Status missing = world->scenes().LoadSceneNow("Level1");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find(settings.song().levelFile), std::string::npos) << missing.message();
  Resources::Register<LevelData>(name, *original);
  EXPECT_TRUE(world->scenes().LoadSceneNow("Level1").ok());
  SetGameSceneAudio(true);
  Folders::Configure("", "", "");
}

// The road is laid by counting its bands, bounded by the level limits, never by adding to a float.
TEST(GameSceneCheck, TheRoadOfTheLongestLevelIsBounded) {
  test::HeadlessWorld world;
  Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
  SetGameSceneAudio(false);
  RegisterGameScenes();
  const GameSceneSettings& settings = *FindGameScene("Level1");
  const std::string name = LevelResourceName(settings.song().levelFile);
  const auto original = Resources::Load<LevelData>(name);
  LevelData level = *original;
  level.Obstacles.back().note_data->timeAppear = static_cast<float>(kMaxLevelSeconds);
  Resources::Register<LevelData>(name, level);
  ASSERT_TRUE(world->scenes().LoadSceneNow("Level1").ok());
  GameObject* road = world->Find("Road");
  ASSERT_NE(road, nullptr);
  size_t bands = 0;
  for (Transform* child : road->transform().children()) bands += child->gameObject()->name == "Beat Band";
  EXPECT_EQ(bands, static_cast<size_t>(kMaxLevelSeconds) + 7);  // one a second, to the road's end
  Resources::Register<LevelData>(name, *original);
  SetGameSceneAudio(true);
  Folders::Configure("", "", "");
}

}  // namespace
}  // namespace glyph
