// placement_report.cpp: one headless frame of a level generator, then its placement read back.
#include "game/level/placement_report.h"

#include "engine/backend.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/game_scenes.h"
#include "game/level/level_generator.h"

namespace glyph {

// Runs the real generator for one step in a throwaway world and reads back what it spawned. The
// settings must be on the generator before that step, because its start places the level from
// them. Afterwards the spawned items are split by tag into the goal's distance and the entry
// records, in spawn order. The world ends with this call, so the report carries copied values and
// no object pointers.
PlacementReport PlaceLevel(const LevelData& level, const PlacementSettings& settings) {
  World world(MakeHeadlessBackend());
  GameObject* holder = world.CreateObject("Level");
  GameObject* worldParent = world.CreateObject("World");
  LevelGenerator* generator = AddLevelGenerator(world, holder, worldParent);
  generator->Level = level;
  for (int line = 0; line < 5; ++line) generator->SetLine(line, settings.lines[static_cast<size_t>(line)]);
  generator->LevelFilterMode = settings.filter;
  generator->UseCustomGoalPosition = settings.customGoal.has_value();
  generator->custom_goalPosition = settings.customGoal.value_or(0);
  generator->debug_obstacle_type = settings.mode;
  generator->obstacleColors = {Color::White()};
  world.Step();  // the generator starts: the level is placed

  PlacementReport report;
  for (const Ref<GameObject>& item : generator->SpawnedItems) {
    GameObject* object = item.get();
    // The reference comes back null once its object is gone, so such an item is passed over.
    if (!object) continue;
    const float z = object->transform().position().z;
    if (object->CompareTag("Goal")) {
      report.goal = z;
      continue;
    }
    const EnemyTag* tag = object->GetComponent<EnemyTag>();
    if (!tag) continue;
    report.placed.push_back({tag->index, tag->Shape, tag->skip, z});
  }
  return report;
}

}  // namespace glyph
