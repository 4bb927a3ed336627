// level_generator.h: the game scene's level: places every obstacle, coin and the goal of the
// scene's level along the road at PlayerSpeed × note time, and plays, pauses and resumes the song
// with the run's events (the playback itself is the song's: song/song_playback.h). For authoring
// it also reads a song file into notes, picks the notes of the chosen lines, and copies a
// designer's edits of placed obstacles back into the level.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/world.h"
#include "game/level/level_authoring.h"
#include "game/song/note_generation.h"
#include "game/song/song_playback.h"
#include "game/core/vocabulary.h"

namespace glyph {

class ObstaclesManager;
struct LevelData;

// The entry that sets the goal's distance: the greatest timeAppear, the last in list order among
// equals; -1 for an empty level.
int GoalEntryOf(const LevelData& level);
// The entries placement puts on `line`, in list order: never the first and the last entry, nor
// the goal's (unless the goal stands at a custom distance), and as the filter mode picks.
std::vector<int> EntriesToPlace(const LevelData& level, int line, FILTER_MODE filter, bool customGoal);
// How many obstacles (coins not counted) placement puts on the lines that are on.
int ObstaclesPlaced(const LevelData& level, const std::array<bool, 5>& lines, FILTER_MODE filter, bool customGoal);

class LevelGenerator : public Component, public LevelAuthoring {
 public:
  // Settings, fixed per scene (Level, levelFileName and is_coin_0..4 come from LevelAuthoring).
  AudioSource* MyAudioSource = nullptr;
  std::string fileName;                  // the song file inside the streaming-assets folder
  std::shared_ptr<AudioClip> LevelSong;
  bool loopSong = false;                 // a looping track that is not the run's clock (the tutorial)
  float custom_goalPosition = 0;
  bool UseCustomGoalPosition = false;
  NoteList SongData;                     // every note of the song file, in the reader's order
  NoteTab DifficultyLevel = NoteTab::SupperEasy;
  FILTER_MODE LevelFilterMode = FILTER_MODE::NONE;
  bool line_0 = false, line_1 = false, line_2 = false, line_3 = false, line_4 = false;
  ObstaclesManager* MyObstaclesManager = nullptr;
  Template Goal;                         // tagged "Goal"
  Transform* WorldParent = nullptr;      // parent of every placed object
  bool GoalSpawned = false;
  std::vector<Ref<GameObject>> SpawnedItems;  // the current placement, goal included, in order
  std::vector<Color> obstacleColors;
  int32_t currentColor = 0;
  LEVEL_OBSTACLES debug_obstacle_type = LEVEL_OBSTACLES::PANEL;

  void Start() override;
  void OnDestroy() override;

  // Run-time entry points: the run's events play, pause and resume the song through Song().
  void PlaySong();
  void PauseAudio();
  void UnPauseAudio();
  void ManagePause(bool isPaused);
  // Moves the playing song to a point of the song (seconds at its own tempo; a practice's slowed
  // music to its matching place), heard with the player's audio offset: a practice loop's new pass.
  void RestartSongAt(double songSeconds);
  static float GetZPosition(float note_time);
  // The scene's song on its audio source (MyAudioSource, LevelSong, loopSong), and its clock.
  SongPlayback Song() const;

  // Placement and authoring.
  void GenerateFilteredLevel();
  void SpawnLevel(int line);
  void ClearLevel();
  void SynchWithLevel();
  bool CanSync() const;
  void Load();
  using BytesCallback = std::function<void(const std::vector<uint8_t>& bytes)>;
  Routine LoadFileForAndroid(std::string url, BytesCallback callback);
  void LoadContent(const std::vector<uint8_t>& data);
  void FilterSongLines();
  static std::optional<std::vector<uint8_t>> LoadFile(const std::string& filePath);

  bool IsLineOn(int line) const;
  void SetLine(int line, bool on);
  // The entry that sets the goal's distance: the greatest timeAppear, the last in list order
  // among equals; -1 for an empty level.
  int GoalEntryIndex() const;
  // The obstacle mode placement uses: the carrier's, else debug_obstacle_type.
  LEVEL_OBSTACLES ObstacleMode() const;
  // Whether a song-content fetch started by Load is still running.
  bool loading() const { return loading_; }

 private:
  void SpawnGoal();
  void ColourInstance(GameObject& instance);

  Subscription<> onGameStarted_, onGameLost_, onRevive_;
  Subscription<bool> onAudioPaused_;
  bool loading_ = false;
  std::vector<GameObject*> clearing_;  // ClearLevel's list of what it destroys
};

}  // namespace glyph
