// tutorial_scene.h: the "Tutorial" scene: a short game scene of its own, with a calm looping track
// (its obstacles are not tied to its notes, so putting the figure back needs no resync) and its own
// level, four teaching panels on zones along the road, a fade panel, and the finish zone that
// leads into the first song.
#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/result.h"
#include "engine/scene_manager.h"
#include "game/level/level_data.h"
#include "game/level/song_table.h"
#include "game/song/song_render.h"
#include "game/core/vocabulary.h"

namespace glyph {

class World;

// The tutorial's road, in world units along z (the figure starts at 0 and runs 7 a second).
struct TutorialLayout {
  struct Zone {
    float z;
    int panel;
  };
  struct Entry {
    float z;
    SHAPE shape;
  };
  std::vector<Zone> zones;        // where each panel shows
  std::vector<Entry> obstacles;   // gates and coins, in road order
  float finishZ = 0;              // the FinishTutorial zone
  float goalZ = 0;                // the level's goal (never reached: the finish comes first)
  float resetBehind = 10;         // a gate's ResetPoint stands this far before it
};
const TutorialLayout& TheTutorialLayout();

// The tutorial's level record, from the layout (first and last entries are the generator's
// unplaced bounds; the last sets the goal).
LevelData TutorialLevel();
// The tutorial's track: a song entry outside the song table (it is never listed or saved).
const SongEntry& TutorialSong();

// How the track is rendered: without a tail, so the loop ends on its bar line and starts again at once.
RenderOptions TutorialTrackOptions();
// Loads (or renders once into `cacheDir` and caches) the tutorial's track and registers its clip.
Status LoadTutorialTrack(const std::filesystem::path& cacheDir, const std::function<void(float)>& progress = {});

// Registers the level in the resource store and the "Tutorial" scene.
void RegisterTutorialScene();
SceneDefinition TutorialSceneDefinition();

}  // namespace glyph
