// song_synth.cpp (web): no synthesiser in the page. A song's music is the one the desktop tools
// rendered ahead (prerendered_music.h), played into the sink as the synthesiser would have made it:
// its samples are under the peak limit already, so the render's scale leaves them as they are.
#include "game/song/song_synth.h"

#include <algorithm>
#include <cmath>

#include "game/song/prerendered_music.h"
#include "game/song/song_cache.h"

namespace glyph {

Result<float> SynthesizeInto(const std::vector<uint8_t>& playable, const std::filesystem::path&, size_t frames,
                             RenderSink& sink, const RenderOptions& options, const ProgressFn& progress) {
  const auto file = PrerenderedMusicDir() / PrerenderedMusicName(playable, options.sampleRate);
  auto audio = ReadSongCache(file, PrerenderedMusicKey(playable, options.sampleRate));
  if (!audio) return MakeError("this build renders no music, and its prerendered music cannot be read: " +
                               audio.message());
  if (audio->channels != 2 || audio->Frames() != frames)
    return MakeError(file.string() + ": prerendered for another length or layout (" +
                     std::to_string(audio->Frames()) + " frames, the song has " + std::to_string(frames) + ")");
  if (Status begun = sink.Begin(options.sampleRate, 2, frames); !begun) return begun.error();
  constexpr size_t kBlock = 1 << 16;
  float peak = 0;
  for (size_t done = 0; done < frames;) {
    if (options.cancelled && options.cancelled()) return MakeError("the render was cancelled");
    const size_t n = std::min(kBlock, frames - done);
    const float* block = audio->samples.data() + done * 2;
    for (size_t i = 0; i < n * 2; ++i) peak = std::max(peak, std::fabs(block[i]));
    if (Status taken = sink.Block(block, n); !taken) return taken.error();
    done += n;
    if (progress) progress(double(done) / double(frames));
  }
  if (frames == 0 && progress) progress(1.0);
  return peak;
}

}  // namespace glyph
