// The mix the player hears: every effect at its game level sits at the music's loudness (never
// more than 3 dB above it) for every shipped song, and the busiest moment of a run (the music at
// its loudest with a hit, a stroke, a coin and a wrong stroke over it) never passes -1 dBFS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_levels.h"
#include "engine/audio_stream.h"
#include "game/audio/sfx.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

// Every sample of a clip, read from its stream when it is streamed.
std::vector<float> AllSamples(const AudioClip& clip) {
  if (!clip.stream) return clip.samples;
  std::vector<float> out(static_cast<size_t>(clip.frames()) * clip.channels);
  const int64_t read = clip.stream->Read(0, clip.frames(), out.data());
  out.resize(static_cast<size_t>(read) * clip.channels);
  return out;
}

class MixTest : public test::AppTest {
 protected:
  std::shared_ptr<AudioClip> Song(const SongEntry& song) {
    EXPECT_TRUE(LoadSongAudio(song.key, GLYPH_TEST_SONG_CACHE));
    return AudioClip::Find(SongClipName(song));
  }
};

TEST_F(MixTest, NoEffectIsMoreThanThreeDecibelsAboveAnySongsMusic) {
  for (const SongEntry& song : SongTable()) {
    auto music = Song(song);
    ASSERT_NE(music, nullptr) << song.key;
    const std::vector<float> samples = AllSamples(*music);
    ASSERT_FALSE(samples.empty()) << song.key;
    const double musicDb = RmsDb(samples);
    for (int i = 0; i < kSoundEffectCount; ++i) {
      auto effect = SynthesizeSoundEffect(static_cast<SoundEffect>(i));
      std::vector<float> played(effect->samples);
      const float volume = EffectVolume(*effect);
      for (float& v : played) v *= volume;
      const double effectDb = LoudestWindowDb(played, effect->sampleRate, effect->channels);
      EXPECT_LE(effectDb, musicDb + 3.0) << effect->name << " over " << song.key;
      EXPECT_GE(effectDb, musicDb - 6.0) << effect->name << " lost under " << song.key;
    }
  }
}

TEST_F(MixTest, TheBusiestMomentNeverPassesMinusOneDecibel) {
  const SongEntry& song = SongTable().front();
  auto music = Song(song);
  ASSERT_NE(music, nullptr);
  // The music's loudest half second, every effect starting over it at once.
  const int rate = music->sampleRate;
  const size_t half = static_cast<size_t>(rate / 2) * 2;
  const std::vector<float> samples = AllSamples(*music);
  ASSERT_FALSE(samples.empty());
  size_t loudest = 0;
  double loudestDb = -1e9;
  for (size_t at = 0; at + half <= samples.size(); at += half / 2) {
    const double db = RmsDb(std::span<const float>(samples).subspan(at, half));
    if (db > loudestDb) loudestDb = db, loudest = at;
  }
  AudioMixer& mixer = AudioMixer::Instance();
  mixer.StopAll();
  AudioListener::SetVolume(1);
  const int voice = mixer.StartVoice(music, 1, false, false);
  mixer.SetPosition(voice, static_cast<double>(loudest / 2) / rate);
  for (SoundEffect e : {SoundEffect::Hit, SoundEffect::Correct, SoundEffect::Coin, SoundEffect::Wrong, SoundEffect::Clear}) {
    auto clip = SynthesizeSoundEffect(e);
    mixer.StartVoice(clip, EffectVolume(*clip), false, false);
  }
  std::vector<float> block(1024 * 2);
  float peak = 0;
  for (int b = 0; b < rate / 1024; ++b) {  // a second of output
    mixer.Mix(block.data(), 1024, rate, b * 1024.0 / rate);
    for (float v : block) peak = std::max(peak, std::fabs(v));
  }
  mixer.StopAll();
  EXPECT_LE(AmplitudeToDb(peak), AudioMixer::kCeilingDb + 1e-4);
  EXPECT_GT(AmplitudeToDb(peak), -12.0);  // the music still plays out loud
}

}  // namespace
}  // namespace glyph
