// song_render.h: renders a song's MIDI file to PCM offline with FluidSynth and a General MIDI
// soundfont (no audio driver), skipping the "GLYPH CHART" track. Also the WAV encoder for tools.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/result.h"

namespace glyph {

// Interleaved float samples. Rendered audio is quantised to 16-bit steps (q / 32767), so it survives
// the 16-bit cache file unchanged.
struct PcmAudio {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<float> samples;  // frame after frame, channel after channel
  size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
  float Peak() const;  // the largest |sample|
};

struct RenderOptions {
  std::filesystem::path soundfont;  // empty: DefaultSoundfont()
  int sampleRate = 44100;
  double gain = 0.8;          // FluidSynth's synth.gain (its default 0.2 is quiet)
  double tailSeconds = 2.0;   // rendered after the last note ends, for release and reverb
  double peakLimit = 0.98;    // louder renders are scaled down to this peak: never clips
  bool skipChart = true;      // leave out the "GLYPH CHART" track
  // The song's notes at this percent of their tempo, same pitch (practice): the file's tempo events
  // scaled before it is rendered (midi_tempo.h). The song-length limit applies at its own tempo.
  int tempoPercent = 100;
  // Asked between blocks: true stops the render with an error (a cancelled scene load). Not part
  // of the cache key.
  std::function<bool()> cancelled;
  // A render nobody waits for (the music prepared after start-up): between its blocks it steps
  // aside while a render somebody waits for runs. Not part of the cache key.
  bool background = false;
};

// Fraction done, 0 to 1; called from the rendering thread, a hundred times at most.
using ProgressFn = std::function<void(double fraction)>;

// GLYPHRUN_SOUNDFONT when set, else Debian's FluidR3_GM.sf2, else TimGM6mb.sf2, else default-GM.sf2;
// empty when none exists.
std::filesystem::path DefaultSoundfont();

// The same file without its "GLYPH CHART" track chunk (the header's track count lowered by one).
// The bytes unchanged when there is no chart track; an error when the file is not readable MIDI.
Result<std::vector<uint8_t>> WithoutChartTrack(std::span<const uint8_t> midi);

// Where a render's blocks go as they are made (a file, so a render's memory stays a few blocks).
class RenderSink {
 public:
  virtual ~RenderSink() = default;
  // Before the first block: the song's length in frames, known from its notes.
  virtual Status Begin(int sampleRate, int channels, size_t frames) = 0;
  // Interleaved stereo frames as the synthesiser made them, before the scale to the peak limit.
  virtual Status Block(const float* samples, size_t frames) = 0;
};

// Renders the whole song into `sink`: its length is the end of its last sounding note plus the
// tail. Returns the render's peak (the largest |sample|); a sink's error stops the render.
Result<float> RenderSongInto(const std::vector<uint8_t>& midi, RenderSink& sink, const RenderOptions& options = {},
                             const ProgressFn& progress = {});
// The scale that brings a render with this peak under the limit (1 when it is under already), and
// a raw sample scaled and kept to 16-bit steps: the samples a render's audio holds.
float RenderScale(float peak, double peakLimit);
inline int16_t QuantiseSample(float raw, float scale) {
  return static_cast<int16_t>(std::lround(std::clamp(raw * scale, -1.0f, 1.0f) * 32767.0f));
}

// Renders the whole song in memory (RenderSongInto, scaled and kept to 16-bit steps).
Result<PcmAudio> RenderSong(const std::vector<uint8_t>& midi, const RenderOptions& options = {},
                            const ProgressFn& progress = {});

// A RIFF/WAVE file with 16-bit PCM samples.
std::vector<uint8_t> EncodeWav(const PcmAudio& audio);

}  // namespace glyph
