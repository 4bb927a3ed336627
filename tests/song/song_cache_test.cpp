// The render cache: a hit gives the same samples without rendering; a corrupt file is rendered anew;
// keys follow the MIDI bytes and the settings; unreadable songs are errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#include "engine/audio_stream.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "game/song/note_generation.h"
#include "game/song/song_cache.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {
using test::MidiBuilder;
namespace fs = std::filesystem;

// Follows a song from a MIDI file on disk to samples, first by rendering and then by reading back
// the cache file that the render left. The key computed from the MIDI bytes and these options
// names the cache file and is checked again when it is opened. Each test starts with an empty
// temporary folder, so its first load is a miss and a second load with the same options can be a
// hit. The damage tests change the cache file between loads, and the last ones cover refusals:
// unreadable songs, folders that cannot be written and songs that are too long.
RenderOptions FastOptions() {
  RenderOptions o;
  std::error_code ec;
  // Set only if the file is there; otherwise the field keeps its default. The error_code form
  // reports a failed lookup as false instead of throwing.
  if (fs::is_regular_file("/usr/share/sounds/sf2/TimGM6mb.sf2", ec)) o.soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  return o;
}

// The pitch changes the bytes but not the timing, so two songs can differ in their notes alone.
std::vector<uint8_t> ShortSong(int pitch = 60) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("Short");
  b.AddTrack().Name("Lead").Note(0, 480, 0, pitch, 100).Note(480, 240, 0, pitch + 7, 100);
  return b.Build();
}

// GoogleTest builds a new fixture for each test, so no cache file carries over from one to the
// next.
class SongCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also skips the test body, which could not render without a soundfont.
    if (DefaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    midiPath_ = dir_ / "short.mid";
    const auto bytes = ShortSong();
    // The length is passed explicitly because MIDI data contains zero bytes, which would end a C
    // string early.
    ASSERT_TRUE(WriteFileAtomic(midiPath_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
  }
  Result<PcmAudio> Load(SongLoadInfo* info, int* progressCalls = nullptr) {
    // The lambda copies the pointer, not the count, so the calls add up in the caller's variable;
    // null means nobody is counting. The cache folder is not made by the fixture: the first load
    // has to create it.
    return LoadOrRenderSong(midiPath_, dir_ / "cache", [=](double) { if (progressCalls) ++*progressCalls; },
                            FastOptions(), info);
  }
  test::TempDir dir_;
  fs::path midiPath_;
};

TEST_F(SongCache, SecondLoadComesFromTheCacheWithTheSameSamples) {
  SongLoadInfo first, second;
  int renderProgress = 0;
  auto a = Load(&first, &renderProgress);
  ASSERT_TRUE(a.ok()) << a.message();
  EXPECT_FALSE(first.fromCache);
  // More than a start and an end report, so progress did arrive while rendering.
  EXPECT_GT(renderProgress, 2);
  EXPECT_TRUE(fs::exists(first.cacheFile));
  EXPECT_EQ(first.cacheFile.parent_path(), dir_ / "cache");
  auto b = Load(&second);
  ASSERT_TRUE(b.ok()) << b.message();
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.cacheFile, first.cacheFile);
  EXPECT_EQ(b->sampleRate, a->sampleRate);
  EXPECT_EQ(b->channels, a->channels);
  EXPECT_EQ(b->samples, a->samples);  // bit for bit
  // Nothing but the cache file is left in the folder (no temporaries).
  int files = 0;
  // The bool adds 1 for each regular file.
  for (const auto& e : fs::directory_iterator(dir_ / "cache")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SongCache, CorruptCacheIsRenderedAgain) {
  SongLoadInfo info;
  auto original = Load(&info);
  ASSERT_TRUE(original.ok()) << original.message();
  // The undamaged bytes serve twice: as the start of each damaged copy and as what the repaired
  // file must equal.
  auto bytes = ReadFileBytes(info.cacheFile);
  ASSERT_TRUE(bytes.ok());
  // The first damage keeps the size and the header, so only a check of the content can find it.
  // The others change the length or the first byte.
  const std::vector<std::function<void(std::vector<uint8_t>&)>> damages = {
      [](auto& b) { b[b.size() / 2] ^= 0x40; },  // a flipped bit in the samples
      [](auto& b) { b.resize(b.size() - 3); },     // cut short
      [](auto& b) { b[0] = 'X'; },                 // not our magic
      [](auto& b) { b.resize(10); },               // a stub
  };
  for (size_t i = 0; i < damages.size(); ++i) {
    auto damaged = *bytes;
    damages[i](damaged);
    ASSERT_TRUE(WriteFileAtomic(info.cacheFile, std::string_view(reinterpret_cast<const char*>(damaged.data()), damaged.size())).ok());
    // A new capture for each round, so a warning from an earlier round cannot satisfy this one.
    LogCapture capture;
    SongLoadInfo again;
    auto audio = Load(&again);
    ASSERT_TRUE(audio.ok()) << audio.message();
    EXPECT_FALSE(again.fromCache) << "damage " << i;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "rendering short.mid again")) << "damage " << i;
    EXPECT_EQ(audio->samples, original->samples);
    // This also needs the renderer to be repeatable: the same song and options must give the same
    // file, byte for byte.
    EXPECT_EQ(*ReadFileBytes(info.cacheFile), *bytes) << "the cache file is whole again";
  }
}

TEST_F(SongCache, TheSongClipStreamsFromTheCacheFile) {
  SongLoadInfo rendered, cached;
  // Even the call that has to render returns a clip that streams, so both clips can be held to the
  // same checks below.
  auto first = LoadSongClip(midiPath_, dir_ / "cache", "short", {}, FastOptions(), &rendered);
  ASSERT_TRUE(first.ok()) << first.message();
  EXPECT_FALSE(rendered.fromCache);
  auto clip = LoadSongClip(midiPath_, dir_ / "cache", "short", {}, FastOptions(), &cached);
  ASSERT_TRUE(clip.ok()) << clip.message();
  EXPECT_TRUE(cached.fromCache);
  auto audio = Load(nullptr);
  ASSERT_TRUE(audio.ok());
  // Both clips stream: no samples held, the same length as the samples read whole.
  for (const auto& c : {*first, *clip}) {
    EXPECT_NE(c->stream, nullptr);
    EXPECT_TRUE(c->samples.empty());
    EXPECT_EQ(c->name, "short");
    EXPECT_EQ(c->frames(), static_cast<int64_t>(audio->Frames()));
    EXPECT_EQ(c->sampleRate, audio->sampleRate);
  }
  // Read counts frames but fills interleaved samples, so the buffer needs frames times channels
  // floats. The size of the whole-read samples is just that.
  std::vector<float> streamed(audio->samples.size());
  ASSERT_EQ((*clip)->stream->Read(0, (*clip)->frames(), streamed.data()), (*clip)->frames());
  EXPECT_EQ(streamed, audio->samples);  // bit for bit
}

// Opening checks the header, the size, the tables and the first block at once; a later block is
// checked when the read ahead first reaches it: it plays as silence, is told once, and the file goes
// so the next load renders the song again.
TEST_F(SongCache, ADamagedCacheFileIsNotStreamed) {
  SongLoadInfo info;
  ASSERT_TRUE(Load(&info).ok());
  const auto bytes = *ReadFileBytes(info.cacheFile);
  const std::string key = info.cacheFile.stem().string().substr(5);
  auto whole = OpenSongCache(info.cacheFile, key, "short");
  ASSERT_TRUE(whole.ok()) << whole.message();
  const int64_t frames = (*whole)->frames();
  ASSERT_GT(frames, 3 * 16384) << "the fixture needs blocks after the first";
  const size_t samplesAt = bytes.size() - static_cast<size_t>(frames) * 4;
  EXPECT_FALSE(OpenSongCache(info.cacheFile, "0123456789abcdef", "short").ok());
  struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    bool opens;
  };
  const std::vector<Damage> damages = {
      {"the frame count", [](auto& b) { b[20] ^= 0x01; }, false},
      {"a block digest", [](auto& b) { b[52 + 3] ^= 0x40; }, false},
      {"the first block", [=](auto& b) { b[samplesAt + 100] ^= 0x40; }, false},
      {"cut short", [](auto& b) { b.resize(b.size() - 3); }, false},
      {"a stub", [](auto& b) { b.resize(10); }, false},
      {"the third block", [=](auto& b) { b[samplesAt + 2 * 16384 * 4 + 10] ^= 0x40; }, true},
  };
  for (const Damage& d : damages) {
    auto damaged = bytes;
    d.apply(damaged);
    ASSERT_TRUE(WriteFileAtomic(info.cacheFile, std::string_view(reinterpret_cast<const char*>(damaged.data()), damaged.size())).ok());
    LogCapture log;
    auto clip = OpenSongCache(info.cacheFile, key, "short");
    ASSERT_EQ(clip.ok(), d.opens) << d.name;
    if (!clip) continue;
    std::vector<float> read(static_cast<size_t>(frames) * 2, 1.0f);
    ASSERT_EQ((*clip)->stream->Read(0, frames, read.data()), frames);
    const auto silent = [&](int64_t block) {
      return std::all_of(read.begin() + block * 16384 * 2, read.begin() + (block + 1) * 16384 * 2, [](float v) { return v == 0.0f; });
    };
    EXPECT_TRUE(silent(2)) << d.name << ": the damaged block never plays";
    EXPECT_FALSE(silent(1)) << d.name;
    EXPECT_EQ(log.Count(LogLevel::Warning, "fails its checksum at block 2"), 1) << d.name;
    EXPECT_FALSE(fs::exists(info.cacheFile)) << d.name;
    SongLoadInfo again;
    ASSERT_TRUE(LoadSongClip(midiPath_, dir_ / "cache", "short", {}, FastOptions(), &again).ok());
    EXPECT_FALSE(again.fromCache) << d.name;
    EXPECT_EQ(*ReadFileBytes(info.cacheFile), bytes) << d.name << ": the cache file is whole again";
  }
}

// Anything but a regular file where the cache file belongs (a FIFO nobody writes, a folder) is a
// miss: the song is rendered and the cache file written in its place, and no load waits on it.
TEST_F(SongCache, WhatIsNotARegularFileAtTheCachesPlaceIsAMiss) {
  SongLoadInfo info;
  ASSERT_TRUE(PrepareSongCache(midiPath_, dir_ / "cache", {}, FastOptions(), &info).ok());
  const auto original = ReadFileBytes(info.cacheFile);
  ASSERT_TRUE(original.ok());
  const std::vector<std::pair<const char*, std::function<void()>>> places = {
      {"fifo", [&] { ASSERT_EQ(::mkfifo(info.cacheFile.c_str(), 0644), 0); }},
      {"folder", [&] { fs::create_directory(info.cacheFile); }},
  };
  for (const auto& [name, make] : places) {
    for (int load = 0; load < 2; ++load) {  // the clip for playing, and the music prepared ahead
      fs::remove(info.cacheFile);
      make();
      LogCapture capture;
      auto loaded = std::async(std::launch::async, [&]() -> Status {
        if (load == 1) return PrepareSongCache(midiPath_, dir_ / "cache", {}, FastOptions());
        auto clip = LoadSongClip(midiPath_, dir_ / "cache", "short", {}, FastOptions());
        return clip ? Status() : Status(clip.error());
      });
      if (loaded.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << name << " load " << load << " waits on the cache file";
        // Let the blocked open through, so the test can end.
        const int writer = ::open(info.cacheFile.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
      Status st = loaded.get();
      EXPECT_TRUE(st.ok() || fs::is_directory(info.cacheFile)) << name << ": " << st.message();
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not a file; rendering short.mid again")) << name;
      if (fs::is_directory(info.cacheFile)) continue;  // a folder is not replaced: rendered each time
      EXPECT_TRUE(fs::is_regular_file(info.cacheFile)) << name;
      EXPECT_EQ(*ReadFileBytes(info.cacheFile), *original) << name;
    }
  }
}

// A cache file of the earlier format (one checksum over the samples, no block digests) is rendered again.
TEST_F(SongCache, ACacheOfAnOlderFormatIsRenderedAgain) {
  SongLoadInfo info;
  auto original = Load(&info);
  ASSERT_TRUE(original.ok());
  auto bytes = *ReadFileBytes(info.cacheFile);
  bytes[8] = 1;  // the version
  ASSERT_TRUE(WriteFileAtomic(info.cacheFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
  LogCapture log;
  SongLoadInfo again;
  auto audio = Load(&again);
  ASSERT_TRUE(audio.ok());
  EXPECT_FALSE(again.fromCache);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has an older format; rendering short.mid again"));
  EXPECT_EQ(audio->samples, original->samples);
}

// A render streams into its file: the file's temporary holds the raw render, then its 16-bit
// samples; what is left is the cache file alone, and its samples are the in-memory render's.
TEST_F(SongCache, TheStreamedRenderWritesWhatTheMemoryRenderMakes) {
  const auto midi = ShortSong();
  auto memory = RenderSong(midi, FastOptions());
  ASSERT_TRUE(memory.ok());
  SongLoadInfo info;
  ASSERT_TRUE(PrepareSongCache(midiPath_, dir_ / "cache", {}, FastOptions(), &info).ok());
  EXPECT_FALSE(info.fromCache);
  EXPECT_TRUE(VerifySongCache(info.cacheFile, info.cacheFile.stem().string().substr(5)).ok());
  auto read = ReadSongCache(info.cacheFile, info.cacheFile.stem().string().substr(5));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->samples, memory->samples);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "cache")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A song file's name reaches the log quoted: control characters never go to the terminal raw.
TEST_F(SongCache, TheSongsFileNameIsQuotedInItsMessages) {
  const fs::path odd = dir_ / "esc\x1b[2J.mid";
  fs::copy_file(midiPath_, odd);
  SongLoadInfo info;
  ASSERT_TRUE(PrepareSongCache(odd, dir_ / "cache", {}, FastOptions(), &info).ok());
  ASSERT_TRUE(WriteFileAtomic(info.cacheFile, "not a cache").ok());
  LogCapture capture;
  ASSERT_TRUE(PrepareSongCache(odd, dir_ / "cache", {}, FastOptions()).ok());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "rendering esc\\x1b[2J.mid again"));
  for (const LogLine& line : capture.Lines()) EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << line.text;
}

// The cache's total bound removes only the files it may (the player's own songs' music), the
// least recently played first, and only as many as the bound needs.
TEST(SongCacheBound, TheLeastRecentlyPlayedRemovableMusicGoesFirst) {
  test::TempDir dir;
  const auto file = [&](const std::string& name, int ageSeconds) {
    const fs::path path = dir.path() / ("song-" + name + ".pcm");
    EXPECT_TRUE(WriteFileAtomic(path, std::string(100, 'x')).ok());
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    return path;
  };
  struct Case {
    uint64_t limit;
    std::vector<std::string> removed;
  };
  // Four files of 100 bytes: "other" is played last, "builtin" is not the bound's to remove.
  for (const Case& c : {Case{400, {}}, Case{300, {"old"}}, Case{250, {"old", "new"}}, Case{150, {"old", "new", "other"}},
                        Case{0, {"old", "new", "other"}}}) {
    const fs::path old = file("old", 300), recent = file("new", 100), builtIn = file("builtin", 900), other = file("other", 50);
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "notes.txt", std::string(1000, 'y')).ok());  // not a song file: not counted
    MarkSongCachePlayed(other);
    const auto removed = BoundSongCache(dir.path(), c.limit, {recent, old, other});
    std::vector<std::string> names;
    for (const fs::path& p : removed) names.push_back(p.stem().string().substr(5));
    EXPECT_EQ(names, c.removed) << c.limit;
    EXPECT_TRUE(fs::exists(builtIn)) << "never removable";
  }
}

TEST_F(SongCache, KeyFollowsTheSongAndTheSettings) {
  const auto song = ShortSong();
  const RenderOptions o = FastOptions();
  const std::string key = SongCacheKey(song, o);
  EXPECT_EQ(key.size(), 16u);
  EXPECT_EQ(SongCacheKey(song, o), key);
  EXPECT_NE(SongCacheKey(ShortSong(61), o), key);
  RenderOptions louder = o;
  louder.gain = 0.9;
  EXPECT_NE(SongCacheKey(song, louder), key);
  RenderOptions longer = o;
  longer.tailSeconds = 3;
  EXPECT_NE(SongCacheKey(song, longer), key);
  RenderOptions other = o;
  other.soundfont = "/usr/share/sounds/sf2/another.sf2";
  EXPECT_NE(SongCacheKey(song, other), key);
  RenderOptions slower = o;
  slower.tempoPercent = 75;
  EXPECT_NE(SongCacheKey(song, slower), key);
  EXPECT_EQ(SongCachePath("/c", key), fs::path("/c") / ("song-" + key + ".pcm"));
}

TEST_F(SongCache, ACacheOfAnotherKeyIsNotUsed) {
  SongLoadInfo info;
  ASSERT_TRUE(Load(&info).ok());
  // The file is whole and sits at its proper path. It is refused because the key asked for is not
  // the one it was written with, so the name alone is not relied on.
  EXPECT_FALSE(ReadSongCache(info.cacheFile, "0123456789abcdef").ok());
}

TEST_F(SongCache, UnreadableSongsAreErrors) {
  SongLoadInfo info;
  // Two stages of failure: here the file cannot be read at all, and further down it can be read
  // but is not MIDI. Each message must say which.
  auto missing = LoadOrRenderSong(dir_ / "missing.mid", dir_ / "cache", {}, FastOptions(), &info);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("missing.mid"), std::string::npos) << missing.message();
  ASSERT_TRUE(WriteFileAtomic(dir_ / "text.mid", "just text").ok());
  auto text = LoadOrRenderSong(dir_ / "text.mid", dir_ / "cache", {}, FastOptions(), &info);
  ASSERT_FALSE(text.ok());
  EXPECT_NE(text.message().find("not a Standard MIDI File"), std::string::npos) << text.message();
  // A failed load must leave no cache file at the path it reports.
  EXPECT_FALSE(fs::exists(info.cacheFile));
}

// A cache that cannot be written: the song still plays, rendered each time, and the player is told
// once (not at every load).
TEST_F(SongCache, ACacheThatCannotBeWrittenIsSaidOnce) {
  // A regular file in the place of a parent folder makes creating the folder fail, whatever rights
  // the user running the tests has.
  ASSERT_TRUE(WriteFileAtomic(dir_ / "blocker", "a file where the cache folder belongs").ok());
  // Opened before both loops, so the counts run on: 1 after the first loop and 2 after the second.
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    SongLoadInfo info;
    auto audio = LoadOrRenderSong(midiPath_, dir_ / "blocker" / "cache", {}, FastOptions(), &info);
    ASSERT_TRUE(audio.ok()) << audio.message();
    EXPECT_FALSE(info.fromCache);
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "The song cache cannot be written"), 1);
  // The game's streaming load says it the same way, once for its folder.
  for (int i = 0; i < 2; ++i) {
    // Another folder name under the same blocker, so the streaming load has a report of its own to
    // make.
    auto clip = LoadSongClip(midiPath_, dir_ / "blocker" / "streamed", "Songs/short", {}, FastOptions());
    ASSERT_TRUE(clip.ok()) << clip.message();
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "The song cache cannot be written"), 2);
}

// A valid song whose notes last for days (a slow tempo, one tick a quarter, a very long note) is
// refused before anything is rendered or placed.
TEST(SongLength, ASongLongerThanALevelIsRefused) {
  MidiBuilder b(1, 1);
  // 0xFFFFFF microseconds a quarter, about 16.8 s, is the slowest tempo that MIDI can hold, and
  // with one tick to the quarter the note of 0x0FFFFFFF ticks lasts some 4.5 billion seconds.
  b.AddTrack().Tempo(0, 0xFFFFFF);
  b.AddTrack().Name("Lead").Note(0, 0x0FFFFFFF, 0, 60, 100);
  const std::vector<uint8_t> days = b.Build();
  // There is no soundfont check in front of this test, so the length has to be what is refused
  // even where no soundfont is installed.
  auto render = RenderSong(days, FastOptions());
  ASSERT_FALSE(render.ok());
  EXPECT_NE(render.message().find("longer than the 14400 s"), std::string::npos) << render.message();
  auto notes = NoteGeneration::ReadNotes(days, NoteTab::Medium);
  ASSERT_FALSE(notes.ok());
  EXPECT_NE(notes.message().find("longer than the 14400 s"), std::string::npos) << notes.message();
  // Four hours to the note's end is still a song.
  MidiBuilder fine(1, 480);
  // 480 * 2 * 14000 ticks are 28000 quarters, or 14000 s at the default 120 BPM. The note ends at
  // 14000.5 s, under the limit of 14400.
  fine.AddTrack().Name("Lead").Note(0, 480, 0, 60, 100).Note(480 * 2 * 14000, 480, 0, 62, 100);
  EXPECT_TRUE(NoteGeneration::ReadNotes(fine.Build(), NoteTab::Medium).ok());
}

TEST(SongCacheFolder, LivesInThePersistentDataFolder) {
  test::TempDir dir;
  // The path is shared by the whole process, so it is put back at the end. EXPECT rather than
  // ASSERT in between makes sure that the last line is reached on a mismatch.
  const fs::path before = Folders::PersistentDataPath();
  Folders::SetPersistentDataPath(dir.path());
  EXPECT_EQ(DefaultSongCacheDir(), dir.path() / "cache");
  Folders::SetPersistentDataPath(before);
}

}  // namespace
}  // namespace glyph
