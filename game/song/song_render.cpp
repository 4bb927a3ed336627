// song_render.cpp: a song's MIDI file made ready for the synthesiser (its length, the chart track left
// out, the soundfont found), the scale of a render and the WAV encoder.
#include "game/song/song_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/log.h"
#include "game/core/level_limits.h"
#include "game/song/midi_file.h"
#include "game/song/midi_tempo.h"
#include "game/song/note_generation.h"
#include "game/song/song_synth.h"

namespace glyph {
namespace fs = std::filesystem;

// Turns a song's MIDI bytes into sound, and sound into WAV bytes. RenderSongInto changes the tempo
// if asked, reads the notes to fix the length, strips the chart track, picks a soundfont and hands
// over to SynthesizeInto, which fills the caller's sink with unscaled samples and returns their
// peak. RenderSong takes the same path with a sink in memory; its scale needs the finished peak,
// so it is applied afterwards. EncodeWav stands apart and works on a PcmAudio already made.
float PcmAudio::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

namespace {

// Big-endian, as MIDI files store their numbers. Each byte is widened before its shift, since a
// first byte of 0x80 or more would not fit a signed int. Four bytes must be readable at p.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The end of the last sounding note of the tracks that are rendered.
double LastNoteEnd(const MidiFile& file, int skippedTrack) {
  double end = 0;
  for (size_t t = 0; t < file.tracks.size(); ++t) {
    if (int(t) == skippedTrack) continue;
    // The largest end, not the last note's: a long note struck early can outlast later ones. With
    // a skipped track of -1 every track counts.
    for (const auto& n : file.tracks[t].notes) end = std::max(end, n.time + n.duration);
  }
  return end;
}

}  // namespace

fs::path DefaultSoundfont() {
  std::error_code ec;
  // A path from the variable is returned without checking that it exists, so a wrong one ends in
  // SynthesizeInto's error and no system font quietly takes its place.
  if (const char* env = std::getenv("GLYPHRUN_SOUNDFONT"); env && *env) return fs::path(env);
  for (const char* candidate : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                "/usr/share/sounds/sf2/default-GM.sf2"}) {
    if (fs::is_regular_file(candidate, ec)) return fs::path(candidate);
  }
  return {};
}

Result<std::vector<uint8_t>> WithoutChartTrack(std::span<const uint8_t> midi) {
  MidiReadOptions cheap;
  cheap.notes = false;
  cheap.texts = false;
  auto file = ReadMidi(midi, cheap);
  if (!file) return file.error();
  const int chart = NoteGeneration::FindChartTrack(*file);
  std::vector<uint8_t> out(midi.begin(), midi.end());
  if (chart < 0 || file->tracks.size() < 2) return out;
  // The reader has checked every chunk header and length up to the last declared track.
  const size_t headerEnd = 8 + size_t(Be32(midi.data() + 4));
  out.assign(midi.begin(), midi.begin() + long(headerEnd));
  const uint16_t tracks = uint16_t(file->tracks.size() - 1);
  // Bytes 10 and 11 hold the track count, high byte first: 300 tracks less the chart are 299,
  // written as 1 and 43.
  out[10] = uint8_t(tracks >> 8);
  out[11] = uint8_t(tracks);
  size_t offset = headerEnd;
  int trackIndex = 0;
  while (offset + 8 <= midi.size()) {
    const size_t length = Be32(midi.data() + offset + 4);
    const size_t end = std::min(midi.size(), offset + 8 + length);
    const bool isTrack = std::memcmp(midi.data() + offset, "MTrk", 4) == 0;
    // Only MTrk chunks are numbered, so a chunk of another kind is copied and does not shift the
    // chart's index.
    if (!(isTrack && trackIndex == chart)) out.insert(out.end(), midi.begin() + long(offset), midi.begin() + long(end));
    if (isTrack) ++trackIndex;
    offset = end;
  }
  out.insert(out.end(), midi.begin() + long(offset), midi.end());
  return out;
}

Result<float> RenderSongInto(const std::vector<uint8_t>& original, RenderSink& sink, const RenderOptions& options,
                             const ProgressFn& progress) {
  // Declared out here because midi below may refer to it until the render ends.
  std::vector<uint8_t> atTempo;
  if (options.tempoPercent != 100) {
    auto scaled = MidiAtTempo(original, options.tempoPercent);
    if (!scaled) return MakeError("cannot render at " + std::to_string(options.tempoPercent) + " % of its tempo: " + scaled.message());
    atTempo = std::move(*scaled);
  }
  const std::vector<uint8_t>& midi = options.tempoPercent != 100 ? atTempo : original;
  auto file = ReadMidi(midi, {.notes = true, .texts = false});
  if (!file) return MakeError("cannot render: " + file.message());
  const int chart = options.skipChart ? NoteGeneration::FindChartTrack(*file) : -1;
  // The song's length limit holds at its own tempo: a practice's slower render of a song the game
  // plays is never refused for lasting longer.
  if (Status length = CheckSongLength(LastNoteEnd(*file, chart) * options.tempoPercent / 100.0, "the song"); !length)
    return MakeError("cannot render: " + length.message());
  std::vector<uint8_t> playable = midi;
  if (options.skipChart) {
    auto stripped = WithoutChartTrack(midi);
    if (!stripped) return stripped.error();
    playable = std::move(*stripped);
  }
  const fs::path soundfont = options.soundfont.empty() ? DefaultSoundfont() : options.soundfont;
  if (options.sampleRate < 8000 || options.sampleRate > 192000)
    return MakeError("sample rate " + std::to_string(options.sampleRate) + " is out of range");

  // The tail is added at full length whatever the tempo: notes ending at 10.5 s with a 2 s tail
  // make 12.5 s, which is 551250 frames at 44100 Hz.
  const double seconds = LastNoteEnd(*file, chart) + std::max(0.0, options.tailSeconds);
  const size_t frames = size_t(std::llround(seconds * options.sampleRate));
  return SynthesizeInto(playable, soundfont, frames, sink, options, progress);
}

// With a limit of 0.98 a peak of 1.4 gives 0.7, while a peak of 0.5 gives 1: quiet renders are not
// raised.
float RenderScale(float peak, double peakLimit) {
  // Never clip: a render that is too loud is scaled down to the limit.
  return peak > peakLimit && peak > 0 ? float(peakLimit / peak) : 1.0f;
}

Result<PcmAudio> RenderSong(const std::vector<uint8_t>& midi, const RenderOptions& options, const ProgressFn& progress) {
  struct Memory : RenderSink {
    PcmAudio audio;
    Status Begin(int sampleRate, int channels, size_t) override {
      audio.sampleRate = sampleRate;
      audio.channels = channels;
      return {};
    }
    Status Block(const float* samples, size_t frames) override {
      // Needs the channel count stored by Begin, as a frame is one sample per channel.
      audio.samples.insert(audio.samples.end(), samples, samples + frames * size_t(audio.channels));
      return {};
    }
  } memory;
  auto peak = RenderSongInto(midi, memory, options, progress);
  if (!peak) return peak.error();
  const float scale = RenderScale(*peak, options.peakLimit);
  for (float& s : memory.audio.samples) s = float(QuantiseSample(s, scale)) / 32767.0f;
  // A member is not moved out by a plain return; without std::move the whole song would be copied.
  return std::move(memory.audio);
}

std::vector<uint8_t> EncodeWav(const PcmAudio& audio) {
  const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  const auto u16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  const auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 are 36.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(uint32_t(audio.channels));
  u32(uint32_t(audio.sampleRate));
  u32(uint32_t(audio.sampleRate * audio.channels * 2));
  u16(uint32_t(audio.channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (float s : audio.samples) {
    // Undoes the division in RenderSong: q / 32767 comes back as the same q. Values outside -1 to
    // 1 are clamped first, or they would not fit 16 bits.
    const int16_t q = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(uint16_t(q));
  }
  return out;
}

}  // namespace glyph
