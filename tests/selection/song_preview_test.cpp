// A song's preview: fifteen seconds of its liveliest stretch, faded in and out, never from the
// quiet opening.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/files.h"
#include "game/selection/song_preview.h"
#include "game/song/song_cache.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// `seconds` of mono audio at 1 kHz: quiet, with a loud stretch from `loudFrom` for `loudFor`.
PcmAudio Song(double seconds, double loudFrom, double loudFor) {
  PcmAudio a;
  a.sampleRate = 1000;
  a.channels = 2;
  for (int f = 0; f < int(seconds * 1000); ++f) {
    const double t = f / 1000.0;
    const float v = (t >= loudFrom && t < loudFrom + loudFor) ? 0.8f : 0.05f;
    const float s = v * float(std::sin(f * 0.3));
    a.samples.push_back(s);
    a.samples.push_back(s);
  }
  return a;
}

TEST(SongPreview, StartsAtTheLoudestStretch) {
  EXPECT_NEAR(PreviewStart(Song(120, 60, 20)), 60, 5.5);  // a chorus from 60 s to 80 s
  // A loud opening does not count: the first tenth is left out.
  const double start = PreviewStart(Song(120, 0, 10));
  EXPECT_GE(start, 12);
  // A song shorter than the preview is played whole.
  EXPECT_EQ(PreviewStart(Song(10, 2, 2)), 0);
}

TEST(SongPreview, IsFifteenSecondsFadedInAndOut) {
  const PcmAudio song = Song(120, 60, 30);
  const PcmAudio preview = CutPreview(song);
  ASSERT_EQ(preview.Frames(), 15000u);
  EXPECT_EQ(preview.channels, 2);
  EXPECT_EQ(preview.samples[0], 0.0f);                          // silent at its first frame
  EXPECT_LT(std::fabs(preview.samples.back()), 0.01f);         // and at its last
  float middle = 0;
  for (size_t f = 7000; f < 8000; ++f) middle = std::max(middle, std::fabs(preview.samples[f * 2]));
  EXPECT_GT(middle, 0.7f);                                      // full loudness between the fades
  EXPECT_EQ(CutPreview(Song(6, 0, 6)).Frames(), 6000u);
}

// Through the song's cache file the preview is the same cut, chosen from the energies the file keeps
// beside its header, and read from its own blocks alone.
TEST(SongPreview, ReadFromTheCacheItIsTheCutOfTheWholeSong) {
  if (DefaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  test::MidiBuilder b(1, 480);
  b.AddTrack().Name("Preview");
  auto& lead = b.AddTrack().Name("Lead");
  for (int beat = 0; beat < 80; ++beat)  // 40 s at 120 bpm, loud from 22 s to 32 s
    lead.Note(uint32_t(beat) * 480, 240, 0, 60 + beat % 12, beat >= 44 && beat < 64 ? 120 : 20);
  const auto midi = b.Build();
  test::TempDir dir;
  const auto file = dir.path() / "preview.mid";
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(midi.data()), midi.size())).ok());
  auto whole = LoadOrRenderSong(file, dir.path() / "cache");
  ASSERT_TRUE(whole.ok()) << whole.message();
  const PcmAudio expected = CutPreview(*whole);
  auto preview = ReadPreview(file, dir.path() / "cache");
  ASSERT_TRUE(preview.ok()) << preview.message();
  EXPECT_GT(PreviewStart(*whole), 15.0);
  EXPECT_EQ(preview->sampleRate, expected.sampleRate);
  EXPECT_EQ(preview->samples, expected.samples);  // bit for bit
}

}  // namespace
}  // namespace glyph
