// music_fetch.cpp: the page's prerendered music: music/music-<key>.mp3 fetched from the page's
// server when a song first needs it, decoded by the browser (music_fetch.js, on the page's main
// thread, where the browser's audio lives) straight into the samples' buffer, while the song's
// load waits on its own thread and tells the download's progress. A song the build has no music for
// (the player's own) is synthesised by the page from its MIDI bytes instead (music_fetch.js).
#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "game/song/prerendered_music.h"
#include "web/music/prerendered_source.h"

namespace glyph {
namespace {

// Shared with music_fetch.js, which reads and writes it as 32-bit words: keep the order.
struct MusicFetch {
  std::atomic<int32_t> state{0};     // 0 under way, 1 decoded into the buffer, 2 failed
  std::atomic<int32_t> received{0};  // bytes downloaded
  std::atomic<int32_t> total{0};     // the download's size, 0 while unknown
  std::atomic<int32_t> cancel{0};    // set here: the page stops as soon as it can
  char message[256] = {};            // why it failed, UTF-8
  const uint8_t* midi = nullptr;     // the playable MIDI, for a song the page synthesises
  int32_t midiSize = 0;
  int32_t gainThousandths = 0;       // the synthesiser's gain
};
static_assert(sizeof(std::atomic<int32_t>) == 4, "music_fetch.js reads 32-bit words");
static_assert(offsetof(MusicFetch, midi) == 272 && sizeof(const uint8_t*) == 4, "music_fetch.js reads the MIDI's place at 272");

// Run on the page's main thread: starts the download and returns at once.
EM_JS(void, glyph_fetch_music, (const char* url, MusicFetch* fetch, float* samples, int frames, int rate), {
  Module.glyphrunFetchMusic(url, fetch, samples, frames, rate);
});

}  // namespace

Result<PcmAudio> LoadPrerenderedMusic(const std::vector<uint8_t>& playable, size_t frames, const RenderOptions& options,
                                      const ProgressFn& progress) {
  // The page's main thread answers only between frames: waiting for it there would never end.
  if (emscripten_is_main_runtime_thread()) return MakeError("the page fetches a song's music off its main thread only");
  const std::string url = "music/" + PrerenderedMusicName(playable, options.sampleRate, ".mp3");
  PcmAudio audio;
  audio.sampleRate = options.sampleRate;
  audio.channels = 2;
  audio.samples.assign(frames * 2, 0.0f);
  MusicFetch fetch;
  fetch.midi = playable.data();
  fetch.midiSize = int32_t(playable.size());
  fetch.gainThousandths = int32_t(std::lround(options.gain * 1000));
  emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VIIIII, glyph_fetch_music, url.c_str(), &fetch,
                                              audio.samples.data(), int(frames), options.sampleRate);
  // The page writes into `fetch` and the samples until it says it is done, cancelled or not.
  while (fetch.state.load() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (options.cancelled && options.cancelled()) fetch.cancel.store(1);
    const int32_t total = fetch.total.load();
    if (progress && total > 0) progress(double(fetch.received.load()) / double(total));
  }
  if (fetch.state.load() != 1) return MakeError(url + ": " + fetch.message);
  if (progress) progress(1.0);
  return audio;
}

}  // namespace glyph
