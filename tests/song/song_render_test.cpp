// The offline renderer: length = last note + tail, audible, never clipping, the chart left out,
// FluidSynth's log in ours, clear errors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "game/song/midi_file.h"
#include "game/song/note_generation.h"
#include "game/song/song_render.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {
using test::MidiBuilder;

// The smallest soundfont there is, for speed; the game itself prefers FluidR3.
RenderOptions FastOptions() {
  // If the file is not there the soundfont field keeps its default, and the fixture below skips
  // where no default can be found.
  RenderOptions o;
  std::error_code ec;
  if (std::filesystem::is_regular_file("/usr/share/sounds/sf2/TimGM6mb.sf2", ec))
    o.soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  return o;
}

// 1.5 s of piano at 120 BPM (notes end at 1.5 s), and a loud "chart" that must not be heard.
std::vector<uint8_t> TinySong(bool loudChart = true) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("Tiny").TempoBpm(0, 120);
  auto& piano = b.AddTrack();
  piano.Name("Piano").Program(0, 0, 0);
  piano.Note(0, 480, 0, 60, 110).Note(480, 480, 0, 64, 110).Note(960, 480, 0, 67, 110);
  // The chart track is present either way; the flag only decides whether it has a note.
  auto& chart = b.AddTrack();
  chart.Name("GLYPH CHART").Program(0, 1, 56);
  if (loudChart) chart.Note(0, 2400, 1, 62, 127);  // would sound to 2.5 s if rendered
  return b.Build();
}

double Rms(const PcmAudio& a, double from, double to) {
  // Samples are interleaved stereo. Multiplying by 2 after the cut to whole frames keeps both ends
  // on a left sample, and the end is held within the data. An empty range gives 0 instead of a
  // division by zero.
  const size_t begin = size_t(from * a.sampleRate) * 2, end = std::min(a.samples.size(), size_t(to * a.sampleRate) * 2);
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double(a.samples[i]) * a.samples[i];
  return end > begin ? std::sqrt(sum / double(end - begin)) : 0;
}

class SongRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DefaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  }
};

TEST_F(SongRender, LengthIsTheNotesPlusTheTailAndItIsAudible) {
  std::vector<double> fractions;
  auto audio = RenderSong(TinySong(), FastOptions(), [&](double f) { fractions.push_back(f); });
  ASSERT_TRUE(audio.ok()) << audio.message();
  EXPECT_EQ(audio->sampleRate, 44100);
  EXPECT_EQ(audio->channels, 2);
  // 3.5 s * 44100 = 154350 frames. Counting the chart note, which ends at 2.5 s, would give 4.5 s.
  EXPECT_EQ(audio->Frames(), size_t(std::llround((1.5 + 2.0) * 44100)));  // the chart's long note is not counted
  EXPECT_NEAR(audio->Seconds(), 3.5, 1e-4);
  EXPECT_GT(audio->Peak(), 0.05f);
  EXPECT_LE(audio->Peak(), 1.0f);
  EXPECT_GT(Rms(*audio, 0.0, 1.5), 0.01);
  EXPECT_LT(Rms(*audio, 3.3, 3.5), Rms(*audio, 0.0, 1.5) / 10) << "the tail should fade out";
  ASSERT_FALSE(fractions.empty());
  EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  // Room for one report at each whole percent from 0 to 100.
  EXPECT_LE(fractions.size(), 101u);
  for (float s : audio->samples) {
    // A sample on a 16-bit step is a whole number once multiplied by 32767, so writing it as
    // 16-bit data loses nothing.
    const float q = s * 32767.0f;
    ASSERT_EQ(q, std::round(q)) << "samples are kept on 16-bit steps";
  }
}

TEST_F(SongRender, AtATempoTheSameNotesLastLonger) {
  // 1.5 s of notes at 100 %: the tail stays 2 s whatever the tempo.
  const struct {
    int percent;
    double seconds;
  } cases[] = {{100, 3.5}, {75, 4.0}, {50, 5.0}};
  for (const auto& c : cases) {
    RenderOptions o = FastOptions();
    o.tempoPercent = c.percent;
    auto audio = RenderSong(TinySong(), o);
    ASSERT_TRUE(audio.ok()) << c.percent << ": " << audio.message();
    EXPECT_NEAR(audio->Seconds(), c.seconds, 1e-3) << c.percent;
    EXPECT_GT(Rms(*audio, c.seconds - 2.2, c.seconds - 2.0), 0.001) << c.percent << ": the last note still sounds";
  }
  // A file that counts time in frames cannot be slowed: the render says so.
  std::vector<uint8_t> smpte = TinySong();
  smpte[12] = 0xE7;  // division: -25 frames a second
  smpte[13] = 40;
  RenderOptions slow = FastOptions();
  slow.tempoPercent = 50;
  auto refused = RenderSong(smpte, slow);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("50 % of its tempo"), std::string::npos) << refused.message();
}

TEST_F(SongRender, TheLengthLimitHoldsAtTheSongsOwnTempo) {
  // One note ending three hours in: within the limit, so it renders at half its tempo too (six
  // hours of music); four and a half hours are refused at any tempo. The render is stopped at
  // its first block: only what it says before it begins is looked at.
  struct Case { double hours; int percent; bool refused; };
  for (const Case c : {Case{3, 100, false}, Case{3, 50, false}, Case{4.5, 100, true}, Case{4.5, 50, true}}) {
    MidiBuilder b(1, 480);
    const uint32_t ticks = static_cast<uint32_t>(c.hours * 3600 * 2 * 480);  // 120 BPM: two quarters a second
    b.AddTrack().Note(0, 480, 0, 60, 90).Note(ticks - 480, 480, 0, 62, 90);
    RenderOptions o = FastOptions();
    o.tempoPercent = c.percent;
    o.cancelled = [] { return true; };
    auto audio = RenderSong(b.Build(), o);
    ASSERT_FALSE(audio.ok());
    EXPECT_EQ(audio.message().find("four hours") != std::string::npos, c.refused)
        << c.hours << " h at " << c.percent << " %: " << audio.message();
  }
}

TEST_F(SongRender, TheChartTrackIsNotHeard) {
  // Only the chart sounds in this file: left out, the render is silent; kept, it is loud.
  MidiBuilder b(1, 480);
  // Velocity 1 is close to silence, yet it leaves the render a note outside the chart.
  b.AddTrack().Name("Quiet").Note(0, 480, 0, 60, 1);
  b.AddTrack().Name("GLYPH CHART").Note(0, 480, 0, 72, 127).Note(480, 480, 0, 74, 127);
  const auto bytes = b.Build();
  auto skipped = RenderSong(bytes, FastOptions());
  ASSERT_TRUE(skipped.ok()) << skipped.message();
  RenderOptions keep = FastOptions();
  keep.skipChart = false;
  auto kept = RenderSong(bytes, keep);
  ASSERT_TRUE(kept.ok()) << kept.message();
  // A ratio, because the absolute level depends on the soundfont in use.
  EXPECT_GT(kept->Peak(), 10 * skipped->Peak());
  EXPECT_LT(skipped->Peak(), 0.02f);
}

TEST_F(SongRender, LoudSongsAreScaledBelowThePeakLimit) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("Loud");
  auto& t = b.AddTrack();
  // Channel indices 0 to 8 stop short of the drum channel, 9. Eight pitches on each make 72 notes
  // at once, which together with the gain of 5 pushes the mix far over full scale.
  for (int ch = 0; ch < 9; ++ch)
    for (int p = 48; p < 72; p += 3) t.Program(0, ch, 30).Note(0, 960, ch, p, 127);
  RenderOptions o = FastOptions();
  o.gain = 5.0;
  auto audio = RenderSong(b.Build(), o);
  ASSERT_TRUE(audio.ok()) << audio.message();
  EXPECT_LE(audio->Peak(), 0.98f + 1e-4f);
  // The lower bound shows that the song was brought to just under the limit of 0.98, not turned
  // down further than needed.
  EXPECT_GT(audio->Peak(), 0.9f);
}

TEST_F(SongRender, UnreadableMidiIsAnError) {
  auto audio = RenderSong({'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'}, FastOptions());
  ASSERT_FALSE(audio.ok());
  EXPECT_NE(audio.message().find("not a Standard MIDI File"), std::string::npos) << audio.message();
}

TEST_F(SongRender, MissingSoundfontIsAnError) {
  RenderOptions o;
  // A soundfont that was asked for by name must not be replaced with the default one: the error
  // has to name this path.
  o.soundfont = "/nonexistent/gm.sf2";
  auto audio = RenderSong(TinySong(), o);
  ASSERT_FALSE(audio.ok());
  EXPECT_NE(audio.message().find("/nonexistent/gm.sf2"), std::string::npos) << audio.message();
}

TEST_F(SongRender, FluidSynthLogsGoToOurLog) {
  test::TempDir dir;
  // The file exists, so the failure comes from loading its content and not from a missing path,
  // and FluidSynth has something to complain about.
  ASSERT_TRUE(WriteFileAtomic(dir / "broken.sf2", "this is no soundfont").ok());
  LogCapture capture;
  RenderOptions o;
  o.soundfont = dir / "broken.sf2";
  auto audio = RenderSong(TinySong(), o);
  ASSERT_FALSE(audio.ok());
  EXPECT_NE(audio.message().find("cannot load the soundfont"), std::string::npos) << audio.message();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "FluidSynth: ")) << "FluidSynth's own error line";
}

// Needs no soundfont, since only MIDI chunks are handled, and so does not use the fixture.
TEST(SongRenderChart, WithoutChartTrackDropsOnlyThatChunk) {
  const auto bytes = TinySong();
  auto stripped = WithoutChartTrack(bytes);
  ASSERT_TRUE(stripped.ok()) << stripped.message();
  auto file = ReadMidi(*stripped);
  ASSERT_TRUE(file.ok()) << file.message();
  // The song has three tracks: tempo, piano and chart. With the chart gone the piano is still at
  // index 1, and the search for a chart gives -1.
  ASSERT_EQ(file->tracks.size(), 2u);
  EXPECT_EQ(file->tracks[1].name, "Piano");
  EXPECT_EQ(NoteGeneration::FindChartTrack(*file), -1);
  // No chart: the bytes come back as they were.
  MidiBuilder b(0, 480);
  b.AddTrack().Note(0, 10, 0, 60, 90);
  EXPECT_EQ(*WithoutChartTrack(b.Build()), b.Build());
  EXPECT_FALSE(WithoutChartTrack(std::vector<uint8_t>{1, 2, 3}).ok());
}

TEST(SongRenderWav, HeaderDescribes16BitStereo) {
  PcmAudio a;
  a.samples = {0.0f, 1.0f, -1.0f, 0.5f};
  const auto wav = EncodeWav(a);
  // A header of 44 bytes, then four samples of two bytes each. Only the samples were set, so the
  // rate and channel count checked below are the defaults of PcmAudio.
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
  EXPECT_EQ(wav[22], 2);      // channels
  // WAV numbers are little-endian, low byte first.
  EXPECT_EQ(wav[24], 0x44);   // 44100 = 0xAC44
  EXPECT_EQ(wav[25], 0xAC);
  EXPECT_EQ(wav[34], 16);     // bits per sample
  // Sample n starts at byte 44 + 2 * n, so +1.0 is at 46 and -1.0 at 48. -32767 is 0x8001, stored
  // as 01 80; full scale is the same size in both directions.
  EXPECT_EQ(wav[46], 0xFF);   // +1.0 -> 32767
  EXPECT_EQ(wav[47], 0x7F);
  EXPECT_EQ(wav[48], 0x01);   // -1.0 -> -32767
  EXPECT_EQ(wav[49], 0x80);
}

}  // namespace
}  // namespace glyph
