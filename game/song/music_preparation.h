// music_preparation.h: the built-in songs' music rendered into the song cache after start-up, one
// song at a time on the background queue (whose worker the window's game runs at the lowest
// priority), so a player rarely waits for a song's first start. A song already cached and valid is
// left as it is. A song the player chooses meanwhile is loaded by its scene at once: a background
// render steps aside for it between blocks, and when the worker is rendering that very song the
// scene waits for its file instead of rendering it a second time (render_flights.h). What is left
// can be cancelled; a cancelled render writes nothing, so the cache stays valid.
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/song/song_render.h"

namespace glyph {

class BackgroundQueue;

struct SongToPrepare {
  std::string title;            // what the player reads
  std::filesystem::path midi;
  RenderOptions options;        // as the song's scene renders it, so both mean the same cache file
};

enum class PreparationState {
  Waiting,    // queued
  Checking,   // its cache file is being looked at
  Rendering,
  WasReady,   // the cache already held it
  Rendered,
  Failed,     // it could not be rendered or written (logged); its scene will say so too
  Cancelled,  // left when the rest was cancelled, or stopped by the program's end
};

struct PreparationStatus {
  std::vector<PreparationState> songs;  // in the order they were given
  int current = -1;                     // the song being rendered now, or -1
  std::string currentTitle;
  double fraction = 0;                  // of that render
  bool cancelled = false;
  int Count(PreparationState state) const;
  bool Finished() const;                // nothing waits or runs any more
};

class MusicPreparation {
 public:
  static MusicPreparation& Get();  // on the process's background queue
  explicit MusicPreparation(BackgroundQueue& queue);
  ~MusicPreparation();             // cancels what is left
  MusicPreparation(const MusicPreparation&) = delete;
  MusicPreparation& operator=(const MusicPreparation&) = delete;

  // Queues one job per song, in the given order, behind what the queue holds. Once: a second call
  // while songs are listed is ignored.
  void Start(std::vector<SongToPrepare> songs, const std::filesystem::path& cacheDir);
  // Drops the songs not begun and stops the render under way between two of its blocks, unless a
  // player waits for that one (its scene loads it).
  void CancelRemaining();
  PreparationStatus Status() const;
  bool Started() const;

  // Renders nobody asked for (the player's own songs' music rendered in the background too) are
  // welcome unless declined for the whole run (`glyphrun play --no-prepare-music`) or stopped by
  // CancelRemaining (S on the loading scene). Such a render asks between its blocks, through the
  // state below, which it keeps: a job still running at the program's end outlives this object.
  struct WelcomeState {
    std::atomic<bool> declined{false}, stopped{false};
    std::atomic<int> others{0};  // other background renders queued or under way (the own songs')
    bool welcome() const { return !declined && !stopped; }
  };
  std::shared_ptr<WelcomeState> welcome() const { return welcome_; }
  bool Welcome() const { return welcome_->welcome(); }
  void Decline() { welcome_->declined = true; }
  // Other background renders queued or under way, so S has something to stop when the built-in
  // songs are done.
  int OtherRendersPending() const { return welcome_->others; }
  // "Preparing music 3 of 7" while songs are left (3: the song under way or next, of every song
  // listed); empty once all are done or the rest was cancelled.
  std::string StatusLine() const;

 private:
  struct Shared;
  BackgroundQueue& queue_;
  std::shared_ptr<Shared> shared_;  // the jobs hold it too: they may outlive this object
  std::shared_ptr<WelcomeState> welcome_ = std::make_shared<WelcomeState>();
};

}  // namespace glyph
