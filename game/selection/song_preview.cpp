// song_preview.cpp: finding the lively stretch, the fades, and the background cut.
#include "game/selection/song_preview.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/background_queue.h"
#include "engine/files.h"
#include "game/song/fade_ends.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace {

// Cuts a short faded clip from a song and registers it for playing. RequestPreview marks the song
// as pending and queues a job; the job calls ReadPreview, which prepares the cache file, picks the
// start and reads only that stretch, then registers the clip and clears the mark. CutPreview makes
// the same cut from a whole song in memory, and both paths choose the start through PreviewStart.
// The mutex guards the pending set, which the callers and the background job share.
std::mutex g_mutex;
// Songs queued or being made, not those whose clip exists.
std::set<std::string> g_pending;

}  // namespace

std::string PreviewClipName(const std::string& songFile) { return "Audio/" + songFile; }

// Adds the squares of all channels together for each block. A tail shorter than half a second is
// dropped: 10.3 seconds give 20 values.
std::vector<double> HalfSecondEnergies(const PcmAudio& song) {
  const size_t channels = static_cast<size_t>(std::max(1, song.channels));
  const size_t block = static_cast<size_t>(std::max(1, song.sampleRate)) / 2;
  std::vector<double> energy;
  // A sample rate of 1 or less makes `block` 0, and without the first test the loop would never
  // advance.
  for (size_t start = 0; block > 0 && start + block <= song.Frames(); start += block) {
    double e = 0;
    for (size_t i = start * channels; i < (start + block) * channels; ++i) e += double(song.samples[i]) * song.samples[i];
    energy.push_back(e);
  }
  return energy;
}

// Slides a window over the half-second energies and returns the start of the loudest one. At 44100
// Hz and 15 seconds the window is 30 blocks; a 60-second song has 120, so starts 12 to 90 are
// compared. A song no longer than the window starts at 0.
double PreviewStart(const std::vector<double>& energy, int sampleRate, uint64_t frames, double seconds) {
  const size_t rate = static_cast<size_t>(std::max(1, sampleRate));
  const size_t window = static_cast<size_t>(seconds * static_cast<double>(rate));
  if (frames <= window) return 0;
  // The window of whole half seconds with the most energy.
  const size_t block = rate / 2;
  const size_t span = window / block;
  const size_t first = energy.size() / 10;
  // Too little is left after the opening tenth: 16 seconds give 32 blocks, but 30 + 3 are needed,
  // so the preview starts at 0.
  if (energy.size() < span + first) return 0;
  double sum = 0;
  for (size_t i = first; i < first + span; ++i) sum += energy[i];
  double best = sum;
  size_t bestStart = first;
  for (size_t i = first + 1; i + span <= energy.size(); ++i) {
    // Moves the window by one block: the entering block is added and the leaving one subtracted,
    // so the span is not summed again.
    sum += energy[i + span - 1] - energy[i - 1];
    // The small margin keeps the earlier window on a tie.
    if (sum > best + 1e-9) {
      best = sum;
      bestStart = i;
    }
  }
  return static_cast<double>(bestStart * block) / static_cast<double>(rate);
}

double PreviewStart(const PcmAudio& song, double seconds) {
  return PreviewStart(HalfSecondEnergies(song), song.sampleRate, song.Frames(), seconds);
}

PcmAudio CutPreview(const PcmAudio& song, double seconds, double fade) {
  PcmAudio out;
  out.sampleRate = song.sampleRate;
  out.channels = song.channels;
  const size_t channels = static_cast<size_t>(std::max(1, song.channels));
  const size_t from = static_cast<size_t>(PreviewStart(song, seconds) * song.sampleRate);
  // The inner min keeps the unsigned subtraction from wrapping, and the outer one shortens the cut
  // to what remains of the song.
  const size_t frames = std::min(song.Frames() - std::min(from, song.Frames()),
                                 static_cast<size_t>(seconds * song.sampleRate));
  // Samples are interleaved, so frame positions are multiplied by the channel count.
  out.samples.assign(song.samples.begin() + static_cast<std::ptrdiff_t>(from * channels),
                     song.samples.begin() + static_cast<std::ptrdiff_t>((from + frames) * channels));
  // Each fade is held to half the clip so the two cannot overlap: a 2-second clip gets 1 second
  // each, not 1.5.
  FadeEnds(out.samples, song.channels, std::min(frames / 2, static_cast<size_t>(fade * song.sampleRate)));
  return out;
}

Result<PcmAudio> ReadPreview(const std::filesystem::path& midi, const std::filesystem::path& cacheDir,
                             const RenderOptions& render, double seconds, double fade) {
  SongLoadInfo info;
  // Must come first, since it fills in `info.cacheFile`, which the excerpt is read from.
  if (Status prepared = PrepareSongCache(midi, cacheDir, {}, render, &info); !prepared) return prepared.error();
  auto midiBytes = ReadFileBytes(midi);
  if (!midiBytes) return midiBytes.error();
  // The key comes from the file's bytes and the render options, not from its path.
  const std::string key = SongCacheKey(*midiBytes, render);
  // The stretch is chosen from the energies the cache file keeps beside its header: only the
  // preview's own blocks are read.
  auto excerpt = ReadSongCacheExcerpt(
      info.cacheFile, key,
      [seconds](const SongCacheSummary& song) { return PreviewStart(song.energies, song.sampleRate, song.frames, seconds); },
      seconds);
  if (!excerpt) return excerpt.error();
  PcmAudio out = std::move(excerpt->audio);
  FadeEnds(out.samples, out.channels, std::min(out.Frames() / 2, static_cast<size_t>(fade * out.sampleRate)));
  return out;
}

bool PreviewPending(const std::string& songFile) {
  std::lock_guard lock(g_mutex);
  return g_pending.count(songFile) > 0;
}

// A failed song can be requested again, because its mark is cleared as well.
void RequestPreview(const std::string& songFile, const std::filesystem::path& midi, const std::filesystem::path& cacheDir) {
  if (AudioClip::Find(PreviewClipName(songFile))) return;
  {
    std::lock_guard lock(g_mutex);
    // Checking and marking are one insert under the lock, so two callers cannot both queue the
    // same song. The lock is released before the job is queued.
    if (!g_pending.insert(songFile).second) return;
  }
  BackgroundQueue::Get().PushFront([songFile, midi, cacheDir] {
    RenderOptions render;
    render.cancelled = [] { return BackgroundQueue::Stopping(); };  // the program's end does not wait for it
    auto preview = ReadPreview(midi, cacheDir, render);
    if (preview) {
      const std::string name = PreviewClipName(songFile);
      // Registering comes before the mark is cleared; otherwise a request in between would find
      // neither clip nor mark and queue the work twice.
      AudioClip::Register(name, AudioClip::FromSamples(name, preview->sampleRate, preview->channels, std::move(preview->samples)));
    } else if (!BackgroundQueue::Stopping()) {
      Log::Warning("No preview of " + midi.string() + ": " + preview.message());
    }
    std::lock_guard lock(g_mutex);
    g_pending.erase(songFile);
  });
}

}  // namespace glyph
