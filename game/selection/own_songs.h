// own_songs.h: the player's own songs: every MIDI file in the persistent-data folder's songs/, and
// any file opened with `glyphrun play FILE.mid`. Each is charted when it is found (title, a level
// for each of EASY, MEDIUM and HARD, registered in the resource store under its card's key,
// "Levels/midi:<name>/EASY", "Levels/midi:<name>", "Levels/midi:<name>/HARD"), or, when the song
// summaries (own_song_summaries.h) know the file as it is, listed from them and charted when one of
// its levels is first loaded; its music is rendered with FluidSynth into the song cache on the
// background queue; the one generic game scene ("OwnSong") plays whichever was chosen last.
// Thread-safe: the screen reads while the queue works.
#pragma once
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "game/selection/own_song_summaries.h"
#include "game/song/music_preparation.h"
#include "game/song/song_cache.h"

namespace glyph {

inline constexpr std::string_view kOwnSongScene = "OwnSong";

enum class OwnSongState {
  Unreadable,  // not a song we can play: `error` says why
  Charted,     // its level is ready; its music is not rendered yet
  Rendering,   // the music is being rendered (`progress`)
  Ready,       // playable: the music is in the song cache
};

struct OwnSong {
  std::string key;                // "midi:" + the file's name without its extension
  std::filesystem::path path;
  std::string title;              // escaped; the file's name for an unreadable file
  std::string error;              // the reader's one-line error; empty when readable
  OwnSongState state = OwnSongState::Charted;
  float progress = 0;             // of the render, 0 to 1
  double lengthSeconds = 0;
};

class OwnSongLibrary {
 public:
  static OwnSongLibrary& Get();

  // The folder the game looks in: the persistent-data folder's songs/.
  static std::filesystem::path Folder();
  // Finds the MIDI files of `folder` (in name order) and charts the new ones the song summaries do
  // not know; known files keep what they had. A missing folder holds none and is not made here
  // (listing writes nothing); the selection screen makes it so players find where to put their songs.
  void Scan(const std::filesystem::path& folder);
  // The song summaries' file read by Scan (SongSummariesPath() unless a test names another).
  void UseSummaries(const std::filesystem::path& file);
  static std::filesystem::path SongSummariesPath();  // the song cache's "song-summaries.txt"
  // Writes what the last Scan charted into the summaries' file, for the next start.
  void SaveSummaries();
  // Adds one file wherever it lies; returns its key. A file whose key is taken by another path is
  // an error; an unreadable file is added as an unreadable song and its key returned.
  Result<std::string> Add(const std::filesystem::path& file);

  // Every song known, in screen order (the songs/ folder's by name, then files added on their own).
  std::vector<OwnSong> Songs() const;
  // A key here is a song's ("midi:NAME", its MEDIUM card) or one of its cards' ("midi:NAME/EASY").
  std::optional<OwnSong> Find(const std::string& key) const;
  // The card's table entry and scene settings for the game scene; null when unknown or unreadable.
  const SongEntry* Entry(const std::string& key) const;
  const GameSceneSettings* Settings(const std::string& key) const;

  // Queues the render of every charted song whose music is not in the cache yet, unless renders
  // nobody asked for are not welcome (MusicPreparation::Welcome); each stops between its blocks
  // when they stop being welcome, and its card waits to be chosen.
  void RenderInBackground(const std::filesystem::path& cacheDir);
  // The music cache's total bound (MusicCacheLimitBytes, read on the main thread): after each
  // render of a song of the player's, the music of the others played longest ago goes first, and
  // their cards wait to be chosen again.
  void SetCacheLimit(uint64_t bytes) { cacheLimit_ = bytes; }
  // The preparation whose welcome these renders follow (MusicPreparation::Get(); tests give another).
  void FollowPreparation(MusicPreparation& preparation);
  // Loads (or renders, with progress) the song's music and registers its clip: what the game
  // scene's preparation does. Blocks; any thread. `forPractice`: the practice's music instead
  // (AskForPracticeMusic), which leaves the song's own state as it is.
  Status Prepare(const std::string& key, const std::filesystem::path& cacheDir,
                 const std::function<void(float)>& progress = {}, bool forPractice = false);

  // The song the generic game scene plays next.
  void Choose(const std::string& key);
  std::string Chosen() const;

  // Forgets every song (tests).
  void Clear();

 private:
  struct Record {
    OwnSong song;
    std::array<SongEntry, 3> entries;  // a card a difficulty: EASY, MEDIUM, HARD
    std::array<GameSceneSettings, 3> settings;
    bool inFolder = false;
    bool charted = false;  // its levels are registered, not only their makers
    std::optional<OwnSongStamp> stamp;  // the file as it was listed, for its summary
    std::filesystem::path cacheFile;  // its music, once rendered or found
  };
  struct Found {
    Record* record = nullptr;
    size_t difficulty = 1;  // index into the record's entries
  };
  // The record of a song's key or of one of its cards' keys; with mutex_ held.
  Found FindRecord(const std::string& key) const;
  // With mutex_ held: the cache kept within its bound, sparing `keep` and the chosen song.
  void BoundCache(const std::filesystem::path& cacheDir, const std::string& keep);
  // With mutex_ held. A `refusal` lists the file as unreadable for that reason, unread. A file the
  // summaries know is listed from its summary, its levels made when first loaded.
  Record& Chart(const std::filesystem::path& file, bool inFolder, const std::string& key, const std::string& refusal = {});
  // With mutex_ held: reads and charts the record's file (again), its levels registered.
  void ChartLevels(Record& record, const std::string& refusal = {});
  // The levels' maker: charts the song of `key` unless it is already.
  void ChartOnLoad(const std::string& key);
  void Render(const std::string& key, const std::filesystem::path& cacheDir, const MusicPreparation::WelcomeState& welcome);

  mutable std::mutex mutex_;
  std::atomic<MusicPreparation*> preparation_{nullptr};
  std::atomic<uint64_t> cacheLimit_{kDefaultMusicCacheBytes};
  std::map<std::string, std::unique_ptr<Record>> records_;  // never erased but by Clear: entries stay put
  std::vector<std::string> order_;
  std::string chosen_;
  std::optional<std::filesystem::path> summariesFile_;    // named by a test; else SongSummariesPath()
  std::optional<std::filesystem::path> summariesLoaded_;  // the file summaries_ was read from
  OwnSongSummaries summaries_;
};

// The generic game scene of the player's songs.
SceneDefinition OwnSongSceneDefinition();

}  // namespace glyph
