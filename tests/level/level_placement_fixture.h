// level_placement_fixture.h: a headless world with a level generator, a small catalogue of marker
// templates and helpers to write levels and read back what was placed.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/transform.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/level_generator.h"
#include "game/obstacles/obstacles_manager.h"
#include "tests/support/headless_world.h"

namespace glyph::test {

// Builds the stage for the placement tests: a world without a window, a catalogue of marker
// templates and a generator wired to both. A test describes its level as short Entry rows, which
// MakeLevel turns into LevelData. Start hands that to the generator and runs the first frame, in
// which the level is placed. Placed, PlacedIndices, GoalObject and GoalCount then read the
// generator's SpawnedItems, telling the goal from obstacles by its tag.
struct Entry {
  float time;
  int line;
  bool skip = false;
  SHAPE shape = SHAPE::SEVEN;
};

inline LevelData MakeLevel(const std::vector<Entry>& entries) {
  LevelData level;
  int order = 0;
  for (const Entry& e : entries) {
    ObstacleData d;
    d.note_data->timeAppear = e.time;
    d.note_data->stringIndex = e.line;
    // Follows the position in the list, so noteOrder equals the entry's index whatever its time.
    d.note_data->noteOrder = order++;
    d.Obstacle = e.shape;
    d.skip = e.skip;
    level.Obstacles.push_back(d);
  }
  return level;
}

// A marker template: tag "Obstacle", an EnemyTag, a name telling shape and mode, and optionally
// the coloured "TAG Sprite" / "Glow" children.
inline Template Marker(SHAPE shape, LEVEL_OBSTACLES mode, bool coloured, bool glow = true) {
  // Captures by value because the template is run later, when an obstacle is placed and the
  // arguments of Marker are gone.
  return [=](GameObject& root) {
    root.name = std::string(ToString(shape)) + "/" + std::string(ToString(mode));
    root.tag = "Obstacle";
    root.AddComponent<EnemyTag>(shape);
    // Leaves before the children are made, so the object has no "TAG Sprite" to colour, as the
    // coin needs.
    if (!coloured) return;
    GameObject* tagSprite = root.world().CreateObject("TAG Sprite", &root.transform());
    tagSprite->AddComponent<SpriteRenderer>();
    if (glow) root.world().CreateObject("Glow", &tagSprite->transform())->AddComponent<SpriteRenderer>();
  };
}

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = world->CreateObject("Level");
    catalogue = root->AddComponent<ObstaclesManager>();
    // The order and the gaps matter to the tests: the first row is the fallback for shapes without
    // a template, COIN exists in PATTERN only, and HOOK is absent.
    catalogue->ObstaclesPrefas = {
        {Marker(SHAPE::SEVEN, LEVEL_OBSTACLES::PANEL, true), SHAPE::SEVEN, LEVEL_OBSTACLES::PANEL},
        {Marker(SHAPE::X, LEVEL_OBSTACLES::PANEL, true), SHAPE::X, LEVEL_OBSTACLES::PANEL},
        {Marker(SHAPE::SEVEN, LEVEL_OBSTACLES::PATTERN, true), SHAPE::SEVEN, LEVEL_OBSTACLES::PATTERN},
        {Marker(SHAPE::X, LEVEL_OBSTACLES::PATTERN, true), SHAPE::X, LEVEL_OBSTACLES::PATTERN},
        {Marker(SHAPE::COIN, LEVEL_OBSTACLES::PATTERN, false), SHAPE::COIN, LEVEL_OBSTACLES::PATTERN},
    };
    worldParent = world->CreateObject("World");
    generator = root->AddComponent<LevelGenerator>();
    generator->MyObstaclesManager = catalogue;
    generator->WorldParent = &worldParent->transform();
    // The goal gets a tag and no EnemyTag, so code that reads an index must leave it out first.
    generator->Goal = [](GameObject& g) { g.tag = "Goal"; };
    generator->obstacleColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  }

  // Runs the first frame: the generator starts and places the level.
  void Start(const std::vector<Entry>& entries, std::initializer_list<int> lines,
             FILTER_MODE mode = FILTER_MODE::NONE) {
    generator->Level = MakeLevel(entries);
    for (int line : lines) generator->SetLine(line, true);
    generator->LevelFilterMode = mode;
    // The settings above must be in place by now, since this step places the level.
    world->Step();
  }

  std::vector<GameObject*> Placed(bool withGoal = false) const {
    std::vector<GameObject*> out;
    for (const auto& item : generator->SpawnedItems) {
      GameObject* o = item.get();
      // An item whose object was destroyed gives null and is passed over, so the result can be
      // shorter than SpawnedItems.
      if (o && (withGoal || o->tag != "Goal")) out.push_back(o);
    }
    return out;
  }
  std::vector<int> PlacedIndices() const {
    std::vector<int> out;
    // Placed() without the goal is needed here, because GetComponent<EnemyTag>() is used
    // unchecked.
    for (GameObject* o : Placed()) out.push_back(o->GetComponent<EnemyTag>()->index);
    return out;
  }
  GameObject* GoalObject() const {
    for (GameObject* o : Placed(true))
      if (o->tag == "Goal") return o;
    return nullptr;
  }
  int GoalCount() const {
    int n = 0;
    for (GameObject* o : Placed(true)) n += o->tag == "Goal";
    return n;
  }

  HeadlessWorld world;
  LogCapture log;
  // These four point to objects owned by the world and are not cleared when a test destroys one of
  // them.
  GameObject* root = nullptr;
  GameObject* worldParent = nullptr;
  ObstaclesManager* catalogue = nullptr;
  LevelGenerator* generator = nullptr;
};

}  // namespace glyph::test
