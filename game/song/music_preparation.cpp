// music_preparation.cpp: one job per song on the background queue, and what they report.
#include "game/song/music_preparation.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/background_queue.h"
#include "engine/log.h"
#include "game/song/render_flights.h"
#include "game/song/song_cache.h"

namespace glyph {

struct MusicPreparation::Shared {
  mutable std::mutex mutex;
  std::vector<SongToPrepare> songs;  // fixed once started
  std::filesystem::path cacheDir;
  std::vector<PreparationState> states;
  int current = -1;
  double fraction = 0;
  std::atomic<bool> cancelled{false};

  bool StopAsked() const { return cancelled.load() || BackgroundQueue::Stopping(); }
  void Prepare(size_t index);
};

int PreparationStatus::Count(PreparationState state) const {
  return static_cast<int>(std::count(songs.begin(), songs.end(), state));
}

bool PreparationStatus::Finished() const {
  return Count(PreparationState::Waiting) + Count(PreparationState::Checking) + Count(PreparationState::Rendering) == 0;
}

MusicPreparation& MusicPreparation::Get() {
  static MusicPreparation preparation(BackgroundQueue::Get());
  return preparation;
}

MusicPreparation::MusicPreparation(BackgroundQueue& queue) : queue_(queue), shared_(std::make_shared<Shared>()) {}

MusicPreparation::~MusicPreparation() { CancelRemaining(); }

bool MusicPreparation::Started() const {
  std::lock_guard lock(shared_->mutex);
  return !shared_->songs.empty();
}

void MusicPreparation::Start(std::vector<SongToPrepare> songs, const std::filesystem::path& cacheDir) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->songs.empty()) return;
    shared_->songs = std::move(songs);
    shared_->states.assign(shared_->songs.size(), PreparationState::Waiting);
    shared_->cacheDir = cacheDir;
  }
  for (size_t i = 0; i < shared_->songs.size(); ++i) queue_.Push([shared = shared_, i] { shared->Prepare(i); });
}

void MusicPreparation::Shared::Prepare(size_t index) {
  {
    std::lock_guard lock(mutex);
    if (StopAsked()) {
      states[index] = PreparationState::Cancelled;
      return;
    }
    states[index] = PreparationState::Checking;
  }
  const SongToPrepare& song = songs[index];  // songs never change once started
  SongLoadInfo info;  // its cache file is set before the render begins
  RenderOptions options = song.options;
  options.background = true;
  // The program's end stops every render; a cancel of what is left spares the render a player
  // now waits for (the song chosen while the worker had it under way).
  options.cancelled = [this, &info, own = song.options.cancelled] {
    if (BackgroundQueue::Stopping()) return true;
    if (cancelled && RenderFlights::Get().Waiters(info.cacheFile) == 0) return true;
    return own && own();
  };
  const auto progress = [this, index](double fraction) {
    if (fraction >= 1) return;  // a cached song says 1 at once: it was never rendered here
    std::lock_guard lock(mutex);
    states[index] = PreparationState::Rendering;
    current = static_cast<int>(index);
    this->fraction = fraction;
  };
  const glyph::Status prepared = PrepareSongCache(song.midi, cacheDir, progress, options, &info);
  std::lock_guard lock(mutex);
  if (current == static_cast<int>(index)) current = -1;
  if (prepared) {
    states[index] = info.fromCache ? PreparationState::WasReady : PreparationState::Rendered;
  } else if (StopAsked()) {  // what it rendered is dropped: nothing was written
    states[index] = PreparationState::Cancelled;
  } else {
    states[index] = PreparationState::Failed;
    Log::Warning("The music of " + song.title + " could not be prepared: " + prepared.message());
  }
}

void MusicPreparation::CancelRemaining() {
  std::lock_guard lock(shared_->mutex);
  shared_->cancelled = true;
  welcome_->stopped = true;
  for (PreparationState& state : shared_->states)
    if (state == PreparationState::Waiting) state = PreparationState::Cancelled;
}

PreparationStatus MusicPreparation::Status() const {
  std::lock_guard lock(shared_->mutex);
  PreparationStatus status;
  status.songs = shared_->states;
  status.current = shared_->current;
  if (status.current >= 0) status.currentTitle = shared_->songs[static_cast<size_t>(status.current)].title;
  status.fraction = shared_->fraction;
  status.cancelled = shared_->cancelled;
  return status;
}

std::string MusicPreparation::StatusLine() const {
  const PreparationStatus status = Status();
  if (status.cancelled) return {};
  // The song under way, else the next one (the worker may be cutting a preview meanwhile).
  int at = status.current;
  for (size_t i = 0; at < 0 && i < status.songs.size(); ++i)
    if (status.songs[i] == PreparationState::Waiting || status.songs[i] == PreparationState::Checking) at = static_cast<int>(i);
  if (at < 0) return {};
  return "Preparing music " + std::to_string(at + 1) + " of " + std::to_string(status.songs.size());
}

}  // namespace glyph
