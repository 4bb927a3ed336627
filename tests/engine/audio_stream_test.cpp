// A clip streamed from a file of 16-bit samples mixes exactly as the same samples held in memory:
// from the start, after a jump, and looping past its end, across the blocks it reads ahead.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio.h"
#include "engine/audio_stream.h"
#include "engine/files.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

constexpr int kHeader = 7;  // bytes before the samples, as in a cache file

// `frames` frames of a tone quantised to 16 bits; written to `path` after a header.
std::vector<float> WriteTone(const std::filesystem::path& path, int channels, int frames) {
  std::vector<float> samples;
  std::string bytes(kHeader, 'h');
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const auto q = static_cast<int16_t>(std::lround(std::sin(f * 0.01 + c) * 20000));
      samples.push_back(static_cast<float>(q) / 32767.0f);
      bytes.push_back(static_cast<char>(static_cast<uint16_t>(q) & 0xff));
      bytes.push_back(static_cast<char>(static_cast<uint16_t>(q) >> 8));
    }
  }
  EXPECT_TRUE(WriteFileAtomic(path, bytes).ok());
  return samples;
}

// What the mixer makes of a clip: `blocks` device buffers, after starting at `from` seconds.
std::vector<float> Mixed(const std::shared_ptr<AudioClip>& clip, bool loop, double from, int blocks) {
  AudioMixer& mixer = AudioMixer::Instance();
  mixer.StopAll();
  const int voice = mixer.StartVoice(clip, 0.8f, loop, false);
  if (from > 0) mixer.SetPosition(voice, from);
  std::vector<float> out(static_cast<size_t>(blocks) * 1024 * 2);
  for (int b = 0; b < blocks; ++b) mixer.Mix(out.data() + static_cast<size_t>(b) * 2048, 1024, 44100, b * 1024 / 44100.0);
  mixer.StopAll();
  return out;
}

TEST(AudioStreamTest, AStreamedClipMixesAsTheSameSamplesInMemory) {
  test::TempDir dir;
  struct Case {
    int channels, frames;
    bool loop;
    double from;
  };
  // Longer than a block read ahead, so refills and the wrap of a loop are crossed.
  const Case cases[] = {{2, 40000, false, 0}, {1, 40000, false, 0}, {2, 30000, true, 0.5}, {2, 50000, false, 0.9}};
  for (const Case& c : cases) {
    const auto path = dir / "tone.pcm";
    auto samples = WriteTone(path, c.channels, c.frames);
    auto stream = PcmFileStream::Open(path, kHeader, c.channels, c.frames);
    ASSERT_TRUE(stream.ok()) << stream.message();
    auto streamed = AudioClip::FromStream("tone", 44100, std::move(*stream));
    auto held = AudioClip::FromSamples("tone", 44100, c.channels, samples);
    EXPECT_TRUE(streamed->samples.empty());
    EXPECT_EQ(streamed->frames(), held->frames());
    EXPECT_EQ(Mixed(streamed, c.loop, c.from, 60), Mixed(held, c.loop, c.from, 60))
        << c.channels << " channels, loop " << c.loop << ", from " << c.from;
  }
}

TEST(AudioStreamTest, OpeningAFileThatCannotHoldTheSamplesFails) {
  test::TempDir dir;
  WriteTone(dir / "tone.pcm", 2, 100);
  EXPECT_TRUE(PcmFileStream::Open(dir / "tone.pcm", kHeader, 2, 100).ok());
  EXPECT_FALSE(PcmFileStream::Open(dir / "tone.pcm", kHeader, 2, 101).ok());  // shorter than said
  EXPECT_FALSE(PcmFileStream::Open(dir / "missing.pcm", 0, 2, 1).ok());
  EXPECT_FALSE(PcmFileStream::Open(dir.path(), 0, 2, 0).ok());  // a folder
}

}  // namespace
}  // namespace glyph
