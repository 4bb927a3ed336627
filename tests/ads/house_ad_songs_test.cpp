// What a house ad promotes and plays: another song than the one in play, varied from ad to ad and
// the same from run to run headless; and a few seconds of that song's music, heard through the
// mixer at the master volume 0 whether the song's clip streams from its cache file or only the
// cache file is there.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/files.h"
#include "engine/folders.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/ads_context.h"
#include "game/ads/network/house_ad_songs.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "game/song/song_cache.h"
#include "tests/ads/ad_fixture.h"

namespace glyph {
namespace {

// ---- the choice ----
SongEntry Song(const char* key) {
  SongEntry s;
  s.key = key;
  s.displayName = std::string("Title of ") + key;
  return s;
}

struct PickCase {
  const char* name;
  std::vector<const char*> songs;
  const char* playing;
  const char* last;
  std::set<std::string> allowed;  // what any draw may give
};

class PickHouseAdSongTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickHouseAdSongTest, NeverTheSongInPlayNorTheLastWhileAnotherIsLeft) {
  std::vector<SongEntry> songs;
  for (const char* k : GetParam().songs) songs.push_back(Song(k));
  std::set<std::string> seen;
  for (uint32_t draw = 0; draw < 12; ++draw) {
    const HouseAdSong picked = PickHouseAdSong(songs, GetParam().playing, GetParam().last, draw);
    EXPECT_TRUE(GetParam().allowed.count(picked.key)) << picked.key << " at draw " << draw;
    EXPECT_EQ(picked.title, "Title of " + picked.key);
    seen.insert(picked.key);
  }
  EXPECT_EQ(seen, GetParam().allowed);  // every allowed song comes up
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickHouseAdSongTest,
    ::testing::Values(PickCase{"NothingInPlay", {"A", "B", "C"}, "", "", {"A", "B", "C"}},
                      PickCase{"OthersThanThePlayed", {"A", "B", "C"}, "A", "", {"B", "C"}},
                      PickCase{"NotTwiceRunning", {"A", "B", "C"}, "A", "B", {"C"}},
                      PickCase{"TwoSongsTheOtherOneAgain", {"A", "B"}, "A", "B", {"B"}},
                      PickCase{"OneSongItself", {"A"}, "A", "A", {"A"}},
                      PickCase{"UnknownSongInPlay", {"A", "B"}, "none", "", {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the network's ads ----
class HouseAdSongsTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    AdNetworkSettings s = Quick();
    s.videoSeconds = 3;
    s.musicSeconds = 1;
    HouseAdNetwork::SetSettingsForTests(s);
    ForgetClips();
  }
  void TearDown() override {
    AudioMixer::Instance().StopAll();
    ForgetClips();
    AdTest::TearDown();
  }
  static void ForgetClips() {
    for (const SongEntry& song : SongTable()) {
      AudioClip::Register(SongClipName(song), nullptr);
      AudioClip::Register("HouseAd/" + song.key, nullptr);
    }
  }

  // Shows one rewarded video about `songId` to its end; returns the promoted song's key.
  std::string ShowVideo(IVideoAds* video, const std::string& songId) {
    EXPECT_TRUE(RunUntil([video] { return video->RewardedVideoAvailability(); }));
    video->Context().SongId = songId;
    video->ShowRewardedVideo();
    EXPECT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
    const std::string key = HouseAdNetwork::onScreen().songKey;
    HouseAdNetwork::CloseAd();
    return key;
  }

  std::vector<std::string> Promoted(int ads, const std::string& playing) {
    MakeContainer(AdRows());
    IVideoAds* video = Bootstrap::GetService<IVideoAds>();
    std::vector<std::string> keys;
    for (int i = 0; i < ads; ++i) keys.push_back(ShowVideo(video, playing));
    return keys;
  }
};

TEST_F(HouseAdSongsTest, AVideoInARunPromotesOtherSongsInTurnTheSameEveryRun) {
  ASSERT_GE(SongTable().size(), 3u);
  const std::vector<std::string> first = Promoted(8, "Level01");
  std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_FALSE(distinct.count("Level01"));
  EXPECT_GE(distinct.size(), 2u);
  for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]) << "ad " << i;
  // A second run with the same settings meets the same songs.
  world = std::make_unique<test::HeadlessWorld>();
  HouseAdNetwork::Reset();
  EXPECT_EQ(Promoted(8, "Level01"), first);
}

// The peak of what the mixer gives for a quarter of a second.
float MixedPeak() {
  std::vector<float> block(2 * 1024);
  float peak = 0;
  for (int b = 0; b < 11; ++b) {
    AudioMixer::Instance().Mix(block.data(), 1024, 44100, b * 1024.0 / 44100);
    for (float v : block) peak = std::max(peak, std::abs(v));
  }
  return peak;
}

// A tone the length of a short song in each song's cache file, so any promoted song has music.
void CacheATone(bool loadClips) {
  PcmAudio tone;
  tone.sampleRate = 44100;
  tone.channels = 2;
  for (int f = 0; f < 44100 * 4; ++f) {
    const float v = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440.0 * f / 44100.0));
    tone.samples.push_back(v);
    tone.samples.push_back(v);
  }
  for (const SongEntry& song : SongTable()) {
    auto midi = ReadFileBytes(Folders::StreamingAssetsPath() / song.midiFile);
    ASSERT_TRUE(midi.ok()) << song.midiFile;
    const std::string key = SongCacheKey(*midi, RenderOptions{});
    const auto path = SongCachePath(DefaultSongCacheDir(), key);
    ASSERT_TRUE(WriteSongCache(path, key, tone).ok());
    if (!loadClips) continue;
    // As a game scene loads its song: streamed from the cache file, no samples in memory.
    auto clip = OpenSongCache(path, key, SongClipName(song));
    ASSERT_TRUE(clip.ok());
    ASSERT_TRUE((*clip)->samples.empty());
    AudioClip::Register(SongClipName(song), *clip);
  }
}

class HouseAdMusicTest : public HouseAdSongsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HouseAdMusicTest, TheVideoPlaysThePromotedSongsMusicAtMasterVolumeZero) {
  CacheATone(GetParam());
  MakeContainer(AdRows());
  IVideoAds* video = Bootstrap::GetService<IVideoAds>();
  ASSERT_TRUE(RunUntil([video] { return video->RewardedVideoAvailability(); }));
  AudioListener::SetVolume(0);  // as the game does for a video
  video->Context().SongId = "Level01";
  video->ShowRewardedVideo();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  w().Step();  // the ad's view starts its music
  const std::string promoted = HouseAdNetwork::onScreen().songKey;
  auto music = AudioClip::Find("HouseAd/" + promoted);
  ASSERT_NE(music, nullptr) << promoted << ": the ad has no music";
  EXPECT_NEAR(music->length(), 1.0, 0.01);
  EXPECT_GT(MixedPeak(), 0.1f) << promoted;
}

INSTANTIATE_TEST_SUITE_P(Sources, HouseAdMusicTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SongClipStreamed" : "CacheFileOnly"; });

}  // namespace
}  // namespace glyph
