// A song's one load of its music: a clip already in the audio store is taken without reading the
// file; else it comes through the cache and is registered; at a tempo it is a render of its own;
// errors are the cache's and register nothing.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/files.h"
#include "game/song/song_music.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;
using test::MidiBuilder;

// Exercises LoadSongMusic against a two-note MIDI file written for each test, comparing the
// returned clip with what AudioClip::Find gives for the requested name. The fixture builds
// requests that share one song and one cache folder, and each test changes the clip name, tempo,
// file or callbacks it needs. Registered clips outlive a single load, so a test's outcome depends
// on which names are already taken. Without a soundfont the tests are skipped.
class SongMusicLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DefaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    MidiBuilder b(1, 480);
    b.AddTrack().Name("Short");
    // At 480 ticks a quarter and MIDI's default 120 BPM, the second note ends at tick 720, which
    // is 0.75 s; the tempo test counts on this length.
    b.AddTrack().Name("Lead").Note(0, 480, 0, 60, 100).Note(480, 240, 0, 67, 100);
    const auto bytes = b.Build();
    ASSERT_TRUE(WriteFileAtomic(dir_ / "short.mid", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
  }
  // Registering null clears the name, so a later test's Find gives null again. A test that loads
  // under a new name must add it to this list.
  void TearDown() override {
    for (const char* name : {"Songs/test-short", "Songs/test-short@50"}) AudioClip::Register(name, nullptr);
  }
  SongMusicRequest Request(const std::string& clip = "Songs/test-short") {
    SongMusicRequest r;
    r.midiFile = dir_ / "short.mid";
    r.clipName = clip;
    r.cacheDir = dir_ / "cache";
    if (fs::is_regular_file("/usr/share/sounds/sf2/TimGM6mb.sf2")) r.render.soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    return r;
  }
  test::TempDir dir_;
};

TEST_F(SongMusicLoad, RendersOnceRegistersAndThenTakesTheRegisteredClip) {
  std::vector<float> reported;
  SongMusicRequest request = Request();
  request.progress = [&reported](float f) { reported.push_back(f); };
  auto first = LoadSongMusic(request);
  ASSERT_TRUE(first.ok()) << first.message();
  // This flag tells whether the clip was in the store before the call, so it is false here even
  // though Find returns the clip just below.
  EXPECT_FALSE(first->registered);
  EXPECT_FALSE(first->load.fromCache);
  EXPECT_TRUE(fs::exists(first->load.cacheFile));
  EXPECT_EQ(AudioClip::Find("Songs/test-short"), first->clip);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 1.0f);

  // Registered now: the file is not even read again.
  fs::remove(dir_ / "short.mid");
  // The same request, with its callback, is used again, so the first load's fractions must go
  // before the exact comparison below.
  reported.clear();
  auto second = LoadSongMusic(request);
  ASSERT_TRUE(second.ok()) << second.message();
  EXPECT_TRUE(second->registered);
  EXPECT_EQ(second->clip, first->clip);
  EXPECT_TRUE(second->load.cacheFile.empty());
  EXPECT_EQ(reported, std::vector<float>{1.0f});
}

TEST_F(SongMusicLoad, AtATempoItIsAClipOfItsOwnBesideTheSongs) {
  auto normal = LoadSongMusic(Request());
  ASSERT_TRUE(normal.ok()) << normal.message();
  // The name has to differ: under the song's own name the load would return the clip registered
  // above, at normal speed.
  SongMusicRequest slowed = Request("Songs/test-short@50");
  slowed.render.tempoPercent = 50;
  auto practice = LoadSongMusic(slowed);
  ASSERT_TRUE(practice.ok()) << practice.message();
  EXPECT_FALSE(practice->registered);
  EXPECT_EQ(AudioClip::Find("Songs/test-short@50"), practice->clip);
  EXPECT_EQ(AudioClip::Find("Songs/test-short"), normal->clip) << "the song's own clip stays";
  // The tempo is part of the cache key, so the two renders do not overwrite each other.
  EXPECT_NE(practice->load.cacheFile, normal->load.cacheFile);
  // 0.75 s of notes at half the tempo: 0.75 s more, the same tail.
  EXPECT_NEAR(practice->clip->length() - normal->clip->length(), 0.75, 0.01);
}

TEST_F(SongMusicLoad, ErrorsRegisterNothing) {
  const struct {
    const char* what;
    std::function<void(SongMusicRequest&)> change;
    const char* says;
  } cases[] = {
      {"a missing file", [this](SongMusicRequest& r) { r.midiFile = dir_ / "missing.mid"; }, "missing.mid"},
      {"not MIDI", [this](SongMusicRequest& r) {
         // A failed ASSERT leaves only this lambda, not the test's loop.
         ASSERT_TRUE(WriteFileAtomic(dir_ / "text.mid", "hello").ok());
         r.midiFile = dir_ / "text.mid";
       }, "text.mid"},
      {"a cancelled render", [](SongMusicRequest& r) { r.render.cancelled = [] { return true; }; }, "cancelled"},
  };
  for (const auto& c : cases) {
    // A fresh request for each case keeps one case's change out of the next.
    SongMusicRequest request = Request();
    c.change(request);
    auto music = LoadSongMusic(request);
    ASSERT_FALSE(music.ok()) << c.what;
    EXPECT_NE(music.message().find(c.says), std::string::npos) << c.what << ": " << music.message();
    EXPECT_EQ(AudioClip::Find("Songs/test-short"), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace glyph
