// song_synth.cpp (web): a built-in song's music is the one the desktop tools rendered ahead
// (web/music/prerendered_source.h), played into the sink as the synthesiser would have made it:
// its samples are under the peak limit already, so the render's scale leaves them as they are. The
// page synthesises a player's own song itself, at any tempo, with a smaller soundfont
// (web/page/music_fetch.js).
#include "game/song/song_synth.h"

#include <algorithm>
#include <cmath>

#include "web/music/prerendered_source.h"

namespace glyph {

bool SynthesizesMusic(bool ownSong) { return ownSong; }

Result<float> SynthesizeInto(const std::vector<uint8_t>& playable, const std::filesystem::path&, size_t frames,
                             RenderSink& sink, const RenderOptions& options, const ProgressFn& progress) {
  // Getting the music (a download on the page) is most of the wait; the sink takes the rest.
  constexpr double kLoadShare = 0.9;
  auto audio = LoadPrerenderedMusic(playable, frames, options, [&progress](double f) {
    if (progress) progress(kLoadShare * std::clamp(f, 0.0, 1.0));
  });
  if (!audio) return audio.error();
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
    if (progress) progress(kLoadShare + (1 - kLoadShare) * double(done) / double(frames));
  }
  if (frames == 0 && progress) progress(1.0);
  return peak;
}

std::string_view SynthSoundNote() { return "sound: the web's smaller soundfont"; }

}  // namespace glyph
