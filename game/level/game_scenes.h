// game_scenes.h: each song's game scene: its generator settings and how the scene is built. The
// scene's build takes the packed level record from the resource store; its background preparation
// loads (or renders once) the song's audio so the loading scene can show progress.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"
#include "engine/scene_manager.h"
#include "game/level/level_data.h"
#include "game/song/note_generation.h"
#include "game/level/song_table.h"
#include "game/core/vocabulary.h"

namespace glyph {

struct SongMusicRequest;

class Camera;
class GameObject;
class LevelGenerator;
class World;

// A game scene's generator settings, authored with the song's level.
struct GameSceneSettings {
  std::string scene;                 // the song's scene (SongEntry::scene)
  NoteTab tab = NoteTab::Medium;     // the chart tab the level was made from
  std::array<bool, 5> lines{};       // line_0..line_4
  std::array<bool, 5> coins{};       // is_coin_0..is_coin_4
  FILTER_MODE filter = FILTER_MODE::NONE;
  std::vector<Color> obstacleColors;
  bool useCustomGoal = false;
  float customGoal = 0;
  const SongEntry* entry = nullptr;  // a song outside the table (a player's own, the tutorial's track)

  const SongEntry& song() const;     // `entry`, else the song table's entry of this scene
};

const std::vector<GameSceneSettings>& GameSceneTable();
const GameSceneSettings* FindGameScene(std::string_view scene);

// What a built game scene holds, for the parts of the game that dress it further.
struct GameSceneContext {
  const GameSceneSettings* settings = nullptr;
  LevelGenerator* generator = nullptr;
  GameObject* level = nullptr;         // holds the catalogue, the generator and the song's player
  GameObject* worldParent = nullptr;   // parent of every placed object
  GameObject* appearanceZones = nullptr;
  Camera* camera = nullptr;
  GameObject* runObject = nullptr;     // "GameController": where the run's dresser puts its controllers
};
// Other parts of the game (the figure, the UI) add what they put in every game scene.
using GameSceneDresser = std::function<void(World& world, GameSceneContext& context)>;
void AddGameSceneDresser(GameSceneDresser dresser);

// A level generator with the game's catalogue and goal in an otherwise empty world: what the game
// scene places, and what the authoring tool places to show a designer. Placement happens at the
// world's next frame (the generator's start).
LevelGenerator* AddLevelGenerator(World& world, GameObject* parent, GameObject* worldParent);
void ApplySettings(LevelGenerator& generator, const GameSceneSettings& settings);

// Builds the whole game scene: camera, road, the run controller's object, level, entrance zones,
// the dressers.
GameSceneContext BuildGameScene(World& world, const GameSceneSettings& settings);
SceneDefinition GameSceneDefinition(const GameSceneSettings& settings);
// Whether the scene's level can be played: its record registered (else the level file's error)
// and at least one obstacle placed on the scene's lines. The scene definition's check.
Status CheckGameSceneLevel(const GameSceneSettings& settings);
// Registers the shipped levels and every song's game scene. Call once at start-up.
void RegisterGameScenes();

// Whether a scene's preparation loads the song's audio (tests and tools that only place turn it off).
void SetGameSceneAudio(bool load);
bool GameSceneAudio();
// The audio clip name of a song (its save key).
std::string SongClipName(const SongEntry& song);
// A song of the song table's music, from `cacheDir` (the data folder's cache when empty) through
// the song's one load (song_music.h), registered as SongClipName: what the song's scene prepares.
Status LoadGameSceneMusic(const SongEntry& song, const std::filesystem::path& cacheDir = {},
                          const std::function<void(float)>& progress = {});
// A practice's music: the song's notes rendered at the practice's tempo, kept under a name of its
// own beside the song's music (SongClipName + "@" + speed).
std::string PracticeClipName(const SongEntry& song, int speed);
// The clip a song's scene plays: its music, or during a practice (ActivePractice) its practice music.
std::string GameSceneClipName(const SongEntry& song);
// Makes a request for a song's music ask for its practice music during a practice. Read while a
// scene is prepared, when no screen can change the practice.
void AskForPracticeMusic(SongMusicRequest& request, const SongEntry& song);

}  // namespace glyph
