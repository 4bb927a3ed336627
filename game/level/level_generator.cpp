// level_generator.cpp: placing a level, playing its song, and the authoring reads.
#include "game/level/level_generator.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/level_customization_manager.h"
#include "game/obstacles/obstacles_manager.h"
#include "game/core/player_options.h"
#include "game/core/practice.h"
#include "game/obstacles/gates_ahead.h"
#include "game/core/run_events.h"

namespace glyph {

// Places before it subscribes, from the fields as they are now, so the level, lines, filter, goal
// and catalogue must be set by then.
void LevelGenerator::Start() {
  currentColor = 0;
  GenerateFilteredLevel();
  onGameStarted_ = Subscription<>(RunEvents::OnGameStarted, [this] { PlaySong(); });
  onGameLost_ = Subscription<>(RunEvents::OnGameLost, [this] { PauseAudio(); });
  onRevive_ = Subscription<>(RunEvents::OnRevive, [this] { UnPauseAudio(); });
  onAudioPaused_ = Subscription<bool>(RunEvents::OnAudioPaused, [this](bool paused) { ManagePause(paused); });
}

void LevelGenerator::OnDestroy() {
  onGameStarted_.Reset();
  onGameLost_.Reset();
  onRevive_.Reset();
  onAudioPaused_.Reset();
}

// --- The song -------------------------------------------------------------------------------

SongPlayback LevelGenerator::Song() const { return SongPlayback(MyAudioSource, LevelSong, loopSong); }

void LevelGenerator::PlaySong() {
  const SongPlayback song = Song();
  if (!song.hasSource()) {
    Log::Error("LevelGenerator has no audio source: the song cannot play");
    return;
  }
  if (!song.hasClip()) {
    Log::Warning("LevelGenerator has no song clip: the run plays in silence");
    return;
  }
  // The audio offset becomes either a wait before the music or a place inside it to begin: `delay`
  // above zero takes the first way, otherwise `from` is added to the start.
  const SongStart start = song.Cue(AudioOffsetSeconds());
  // A practice starts its slowed music where its figure stands; a delay is of real seconds, and
  // game time runs at the practice's speed.
  const std::optional<PracticeSettings>& practice = ActivePractice();
  const double at = practice ? PracticeMusicSeconds(*practice, PracticeRunStart(*practice)) : 0.0;
  if (start.delay > 0) {
    // At speed 50 a delay of 0.2 real seconds is 0.1 of game time, 0.2 * 50 / 100.
    const float delay = practice ? start.delay * static_cast<float>(practice->speed) / 100.0f : start.delay;
    // Calls Song() again instead of keeping `song`, so the source and clip used are those set when
    // the delay ends.
    Invoke([this, at] { Song().StartAt(at); }, delay);
    return;
  }
  song.StartAt(at + start.from);
}

// songSeconds counts in the song at its normal tempo, so a practice first converts it to a place
// in its own rendered music. The offset is then added in the music's seconds and the result held
// at the start: 0.1 with an offset of -0.25 would be -0.15 and becomes 0. Unlike PlaySong it
// doesn't log when there is nothing to play.
void LevelGenerator::RestartSongAt(double songSeconds) {
  const SongPlayback song = Song();
  if (!song.hasSource() || !song.hasClip()) return;
  const std::optional<PracticeSettings>& practice = ActivePractice();
  const double at = practice ? PracticeMusicSeconds(*practice, songSeconds) : songSeconds;
  song.MoveTo(std::max(0.0, at + AudioOffsetSeconds()));
}

void LevelGenerator::PauseAudio() { Song().Pause(); }

void LevelGenerator::UnPauseAudio() { Song().Resume(); }

void LevelGenerator::ManagePause(bool isPaused) {
  if (isPaused) PauseAudio();
  else UnPauseAudio();
}

// Obstacles, a goal set by a note and the road's length up to it come from this, so a note at time
// t stands where a figure that starts at 0 and moves at PlayerSpeed is after t seconds.
float LevelGenerator::GetZPosition(float note_time) { return GameConstants::PlayerSpeed * note_time; }

// --- Placement ------------------------------------------------------------------------------

bool LevelGenerator::IsLineOn(int line) const {
  const std::array<bool, 5> lines{line_0, line_1, line_2, line_3, line_4};
  return line >= 0 && line < 5 && lines[static_cast<size_t>(line)];
}

void LevelGenerator::SetLine(int line, bool on) {
  std::array<bool*, 5> lines{&line_0, &line_1, &line_2, &line_3, &line_4};
  if (line >= 0 && line < 5) *lines[static_cast<size_t>(line)] = on;
}

LEVEL_OBSTACLES LevelGenerator::ObstacleMode() const {
  // The player's choice wins over debug_obstacle_type, which counts only while no carrier exists,
  // such as when a game scene is run by itself.
  if (LevelCustomizationManager::Instance) return LevelCustomizationManager::Instance->GetObstacleType();
  return debug_obstacle_type;
}

int LevelGenerator::GoalEntryIndex() const { return GoalEntryOf(Level); }

// The entry with the latest note, or -1 when no entry has one. Ties go to the later entry because
// of >=: times 3, 7, 7, 5 give index 2.
int GoalEntryOf(const LevelData& level) {
  int best = -1;
  float bestTime = 0;
  const auto& entries = level.Obstacles;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].note_data) continue;
    float t = entries[i].note_data->timeAppear;
    if (best < 0 || t >= bestTime) {
      best = static_cast<int>(i);
      bestTime = t;
    }
  }
  return best;
}

template <class Visit>
void ForEachEntryToPlace(const LevelData& level, int line, FILTER_MODE filter, bool customGoal, Visit visit) {
  const auto& entries = level.Obstacles;
  const int count = static_cast<int>(entries.size());
  const int goalEntry = GoalEntryOf(level);
  bool alternate = false;  // lives for this line only
  for (int i = 0; i < count; ++i) {
    const ObstacleData& entry = entries[static_cast<size_t>(i)];
    if (i == 0 || i == count - 1) continue;  // the first and the last entry are never placed
    if (!entry.note_data || entry.note_data->stringIndex != line) continue;
    // Left out before the alternation below, so neither the goal's entry nor those of other lines
    // use up a turn.
    if (!customGoal && i == goalEntry) continue;  // the goal stands there
    switch (filter) {
      case FILTER_MODE::ONE_EACH_TWO_SELECTED:
        // The turn is taken before the skip mark is looked at. With three entries on the line and
        // the first marked skip, the first uses the turn but isn't placed, the second is passed
        // over and the third is placed.
        if (alternate) {
          alternate = false;
          continue;
        }
        alternate = true;
        if (entry.skip) continue;
        break;
      case FILTER_MODE::SELECTED:
        if (entry.skip) continue;
        break;
      case FILTER_MODE::ONE_EACH_TWO:
        if (alternate) {
          alternate = false;
          continue;
        }
        alternate = true;
        break;
      case FILTER_MODE::NONE:
        break;
    }
    visit(i);
  }
}

std::vector<int> EntriesToPlace(const LevelData& level, int line, FILTER_MODE filter, bool customGoal) {
  std::vector<int> out;
  ForEachEntryToPlace(level, line, filter, customGoal, [&out](int i) { out.push_back(i); });
  return out;
}

// Counts over the same visits SpawnLevel makes, which keeps CheckGameSceneLevel in step with the
// real placement. A practice's stretch is left out of account, and coins are not obstacles.
int ObstaclesPlaced(const LevelData& level, const std::array<bool, 5>& lines, FILTER_MODE filter, bool customGoal) {
  int obstacles = 0;
  for (int line = 0; line < 5; ++line) {
    if (!lines[static_cast<size_t>(line)]) continue;
    for (int i : EntriesToPlace(level, line, filter, customGoal))
      if (level.Obstacles[static_cast<size_t>(i)].Obstacle != SHAPE::COIN) ++obstacles;
  }
  return obstacles;
}

void LevelGenerator::GenerateFilteredLevel() {
  ClearLevel();
  GoalSpawned = false;
  GatesAhead::PlacementChanged();  // whoever keeps the gates in road order reads them again
  // The first line that is on also places the goal, through GoalSpawned; with no line on there is
  // no goal either.
  for (int line = 0; line < 5; ++line) {
    if (IsLineOn(line)) SpawnLevel(line);
  }
}

// Without a custom goal the level must have an entry with a note, since GoalEntryIndex's -1 can't
// be used as an index here. SpawnLevel tests that before it calls.
void LevelGenerator::SpawnGoal() {
  float distance = 0;
  if (UseCustomGoalPosition) {
    distance = custom_goalPosition;
  } else {
    // With several lines the level is grouped by line, so the list's last entry is not the
    // song's last note: the goal stands at the latest note of all.
    distance = GetZPosition(Level.Obstacles[static_cast<size_t>(GoalEntryIndex())].note_data->timeAppear);
  }
  // Placed where it stands as it is made: physics measures a resting collider where it is enabled.
  GameObject* goal = world().Instantiate(Goal, WorldParent, "Goal", {0, 0, distance}, true);
  GoalSpawned = true;
  SpawnedItems.emplace_back(goal);
}

void LevelGenerator::ColourInstance(GameObject& instance) {
  Transform* tagSprite = instance.transform().Find("TAG Sprite");
  if (!tagSprite) return;
  if (obstacleColors.empty()) {
    Log::Error("LevelGenerator has no obstacle colours for \"TAG Sprite\"");
    return;
  }
  if (currentColor < 0 || currentColor >= static_cast<int32_t>(obstacleColors.size())) currentColor = 0;
  const Color colour = obstacleColors[static_cast<size_t>(currentColor)];
  if (auto* sprite = tagSprite->gameObject()->GetComponent<SpriteRenderer>()) sprite->color = colour;
  if (Transform* glow = tagSprite->Find("Glow")) {
    if (auto* glowSprite = glow->gameObject()->GetComponent<SpriteRenderer>())
      glowSprite->color = Color{colour.r, colour.g, colour.b, 0.2f};
  } else {
    Log::Error("\"TAG Sprite\" of " + instance.name + " has no \"Glow\" under it");
  }
  // Three colours go 0, 1, 2, 0 over the objects as they are placed, on from one line to the next.
  // GenerateFilteredLevel doesn't set the count back, so a level placed again goes on from where
  // it was.
  currentColor += 1;
  if (currentColor > static_cast<int32_t>(obstacleColors.size()) - 1) currentColor = 0;
}

void LevelGenerator::SpawnLevel(int line) {
  const auto& entries = Level.Obstacles;
  const int goalEntry = GoalEntryIndex();
  if (!GoalSpawned) {
    if (!UseCustomGoalPosition && goalEntry < 0) {
      Log::Error("Level has no obstacles and no custom goal position: nothing placed");
      return;
    }
    SpawnGoal();
  }
  if (!MyObstaclesManager) {
    Log::Error("LevelGenerator has no obstacle catalogue: no obstacles placed");
    return;
  }
  const LEVEL_OBSTACLES mode = ObstacleMode();
  // A practice places only its stretch: nothing before its start, nothing from its end on.
  const std::optional<PracticeSettings>& practice = ActivePractice();
  // The stretch is cut after the filter has chosen, so the alternation runs over the whole level
  // and a practice meets the same gates as a full run. The start is included and the end is not:
  // from 10 to 20 places a note at 10 and drops one at 20.
  ForEachEntryToPlace(Level, line, LevelFilterMode, UseCustomGoalPosition, [&](int i) {
    const ObstacleData& entry = entries[static_cast<size_t>(i)];
    if (practice && (entry.note_data->timeAppear < practice->from ||
                     (practice->to && entry.note_data->timeAppear >= *practice->to)))
      return;
    const Template& tmpl = entry.Obstacle == SHAPE::COIN ? MyObstaclesManager->GetObstacle(SHAPE::COIN)
                                                         : MyObstaclesManager->GetObstacle(entry.Obstacle, mode);
    // Made where it stands: physics measures a resting collider where it is enabled, and a gate
    // moved afterwards would be seen at its place only once a mover came near where it was made.
    GameObject* instance = world().Instantiate(tmpl, WorldParent, "", {0, 0, GetZPosition(entry.note_data->timeAppear)}, true);
    ColourInstance(*instance);
    if (auto* tag = instance->GetComponent<EnemyTag>()) {
      // The index into Level.Obstacles is the way back: SynchWithLevel uses it to find the entry
      // that this object came from.
      tag->index = i;
      tag->skip = entry.skip;
    }
    SpawnedItems.emplace_back(instance);
  });
}

void LevelGenerator::ClearLevel() {
  GoalSpawned = false;
  std::vector<GameObject*>& placed = clearing_;  // kept: a long level's list is not made anew each time
  placed.clear();
  for (Ref<GameObject>& item : SpawnedItems) {
    if (GameObject* object = item.get()) placed.push_back(object);
  }
  world().DestroyImmediate(placed);  // one pass over the parent's children, not one per object
  // The list is a member, so it would otherwise keep pointers to destroyed objects.
  placed.clear();
  SpawnedItems.clear();
}

// Reads edits made on the placed objects' tags back into Level, then places it afresh. The reading
// must come first, as ClearLevel destroys the tags. Entries with no living object keep what they
// had.
void LevelGenerator::SynchWithLevel() {
  const auto count = static_cast<int32_t>(Level.Obstacles.size());
  for (const Ref<GameObject>& item : SpawnedItems) {
    GameObject* object = item.get();  // a placed object destroyed since (met, removed) is passed over
    if (!object) continue;
    const EnemyTag* tag = object->GetComponent<EnemyTag>();
    if (!tag) continue;
    if (tag->index < 0 || tag->index >= count) {
      // Placed from another level than the one loaded now: its index means nothing here.
      Log::Warning("Placed obstacle with index " + std::to_string(tag->index) + " lies outside the level (" +
                   std::to_string(count) + " entries); not synchronised");
      continue;
    }
    ObstacleData& entry = Level.Obstacles[static_cast<size_t>(tag->index)];
    entry.Obstacle = tag->Shape;
    entry.skip = tag->skip;
  }
  ClearLevel();
  GenerateFilteredLevel();
}

bool LevelGenerator::CanSync() const {
  for (const Ref<GameObject>& item : SpawnedItems) {
    if (item) return true;
  }
  return false;
}

// --- Reading a song file (authoring) --------------------------------------------------------

std::optional<std::vector<uint8_t>> LevelGenerator::LoadFile(const std::string& filePath) {
  if (filePath.empty()) return std::nullopt;
  auto bytes = ReadFileBytes(filePath);  // a folder or a FIFO is no file: nothing, never a wait
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// May return before the file is read: SongData changes only once the coroutine has passed the
// bytes to LoadContent, so FilterSongLines called straight after can still work on the old notes.
void LevelGenerator::Load() {
  std::string url = Folders::StreamingAssetsPath().string() + "/" + fileName;
  StartCoroutine(LoadFileForAndroid(std::move(url), [this](const std::vector<uint8_t>& bytes) {
    Log::Warning("Size Of File:" + std::to_string(bytes.size()));
    LoadContent(bytes);
  }));
}

// Both parameters are taken by value because the coroutine can outlive the call; references could
// dangle after the co_await.
Routine LevelGenerator::LoadFileForAndroid(std::string url, BytesCallback callback) {
  loading_ = true;
  auto request = WebRequest::Get(url);
  co_await request->Send();
  loading_ = false;
  if (request->result != WebRequest::Result::Success) {
    // A missing or unreadable song file: nothing goes to the reader, SongData stays as it was.
    const bool named = request->error.find(url) != std::string::npos;
    Log::Error("Could not read the song file" + (named ? ": " + request->error : " " + url + ": " + request->error));
    co_return;
  }
  callback(request->bytes);
}

void LevelGenerator::LoadContent(const std::vector<uint8_t>& data) {
  NoteGeneration::GetNotes(
      std::span<const uint8_t>(data.data(), data.size()), DifficultyLevel,
      [this](const NoteList* notes, float /*bpn*/) {
        Log::Warning("Here is the result of Content Tool");
        Log::Warning(
            "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line index "
            "(max=5 line)");
        if (!notes) {
          Log::Warning("Content load failed");
          return;
        }
        std::ostringstream listing;
        listing << "ID\tIndex\t TimeAppear:";
        for (const auto& note : *notes) {
          listing << '\n' << note->noteOrder << '\t' << note->stringIndex << '\t' << note->timeAppear;
        }
        Log::Warning(listing.str());
        // Reached only when notes came back, so a failed read keeps the earlier song.
        SongData = *notes;
      },
      [](const std::string& message) { Log::Error("Error:" + message); });
}

void LevelGenerator::FilterSongLines() {
  FilteredSong.clear();
  bool any = false;
  for (int line = 0; line < 5; ++line) {
    if (!IsLineOn(line)) continue;
    any = true;
    Log::Info("generating notes for line " + std::to_string(line));
    for (const auto& note : NoteGeneration::Filter(SongData, static_cast<NoteLine>(line + 1))) {
      FilteredSong.push_back(*note);
    }
  }
  if (!any) {
    Log::Info("generating all notes");
    for (const auto& note : NoteGeneration::Filter(SongData, NoteLine::All)) FilteredSong.push_back(*note);
  }
}

}  // namespace glyph
