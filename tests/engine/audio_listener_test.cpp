// The master volume and the global pause, and the voices above them (an ad's own sound).
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Each case sets the master volume, the global pause and a source's two exemptions, and states
// whether the source should be heard. The test plays a constant tone under those settings, mixes
// one short block and looks at a single sample.
struct ListenerCase {
  const char* label;
  float master;
  bool paused;
  bool ignoreVolume, ignorePause;
  bool heard;
};

class AudioListenerTest : public ::testing::TestWithParam<ListenerCase> {
 protected:
  // Volume, pause and voices are global, so they are put back here even when a test fails.
  void TearDown() override {
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
    AudioMixer::Instance().StopAll();
  }
};

TEST_P(AudioListenerTest, AVoiceIsHeardUnlessTheListenerHoldsIt) {
  const ListenerCase& c = GetParam();
  test::HeadlessWorld world;
  AudioMixer::Instance().StopAll();
  auto clip = AudioClip::FromSamples("tone", 44100, 2, std::vector<float>(44100 * 2, 0.5f));
  auto* source = world->CreateObject("Ad")->AddComponent<AudioSource>();
  source->clip = clip;
  source->ignoreListenerVolume = c.ignoreVolume;
  source->ignoreListenerPause = c.ignorePause;
  source->Play();
  // Set after Play, so the listener has to act on a voice that has already started.
  AudioListener::SetVolume(c.master);
  AudioListener::SetPause(c.paused);
  std::vector<float> out(256 * 2);
  AudioMixer::Instance().Mix(out.data(), 256, 44100, 0);
  // The clip is a constant 0.5, so 0.25 lies midway between heard and silent.
  EXPECT_EQ(out[10] > 0.25f, c.heard);
}

// Each exemption lifts only its own hold: ignoring the volume does not get a voice past the pause.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioListenerTest,
    ::testing::Values(ListenerCase{"normal", 1, false, false, false, true},
                      ListenerCase{"muted", 0, false, false, false, false},
                      ListenerCase{"paused", 1, true, false, false, false},
                      ListenerCase{"above_volume", 0, false, true, false, true},
                      ListenerCase{"above_pause", 1, true, false, true, true},
                      ListenerCase{"above_volume_not_pause", 1, true, true, false, false},
                      ListenerCase{"above_both", 0, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace glyph
