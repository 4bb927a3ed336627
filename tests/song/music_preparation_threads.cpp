// Songs rendered on several threads at once: one render per song (a second load waits for the
// first one's file), a background render steps aside for a song a player waits for, and the
// music prepared after start-up (its order, skipping cached songs, cancelling, quitting). A small
// binary of its own (the song room, the engine, FluidSynth), so the thread sanitizer runs it.
// Renders are held at a block by the render's own cancel question, so nothing here depends on
// how fast the machine renders; waits are on conditions with generous bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/background_queue.h"
#include "engine/files.h"
#include "game/song/music_preparation.h"
#include "game/song/render_flights.h"
#include "game/song/song_cache.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kBound = 120s;  // far past any render here: reaching it is the failure

// Waits for `done` (asked every millisecond) up to kBound; false when it never came.
template <typename F>
bool WaitFor(F done) {
  const auto end = std::chrono::steady_clock::now() + kBound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A gate a render waits at (from its cancel question) until the test opens it.
class Gate {
 public:
  // The cancel question of a render that stops at its `at`-th block (1: before the first) until
  // the gate opens, or its queue shuts down. Never cancels by itself.
  std::function<bool()> HoldAt(int at) {
    return [this, at, calls = std::make_shared<int>(0)] {
      if (++*calls != at) return false;
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.notify_all();
      // Polled: the queue's shutdown is no notice to this gate.
      const auto end = std::chrono::steady_clock::now() + kBound;
      while (!open_ && !BackgroundQueue::Stopping() && std::chrono::steady_clock::now() < end)
        changed_.wait_for(lock, 5ms);
      return false;
    };
  }
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kBound, [this] { return held_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  ~Gate() { Open(); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false, open_ = false;
};

RenderOptions Fast() {
  RenderOptions o;
  std::error_code ec;
  if (fs::is_regular_file("/usr/share/sounds/sf2/TimGM6mb.sf2", ec)) o.soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  return o;
}

class SongThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DefaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  }
  // A song of `beats` quarter notes at 120 a minute; each pitch makes another song (another key).
  fs::path Song(const std::string& name, int pitch, int beats = 4) {
    test::MidiBuilder b(1, 480);
    b.AddTrack().Name(name);
    auto& lead = b.AddTrack().Name("Lead");
    for (int i = 0; i < beats; ++i) lead.Note(480 * i, 400, 0, pitch + (i % 5), 100);
    const auto bytes = b.Build();
    const fs::path path = dir_ / (name + ".mid");
    EXPECT_TRUE(WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
    return path;
  }
  fs::path CacheFileOf(const fs::path& midi, const RenderOptions& options = Fast()) {
    auto bytes = ReadFileBytes(midi);
    EXPECT_TRUE(bytes.ok());
    return SongCachePath(cache(), SongCacheKey(*bytes, options));
  }
  fs::path cache() const { return dir_ / "cache"; }
  // The cache folder's files; a write's temporary would show here.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cache(), ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Valid(const fs::path& midi) {
    auto bytes = ReadFileBytes(midi);
    return bytes.ok() && VerifySongCache(CacheFileOf(midi), SongCacheKey(*bytes, Fast())).ok();
  }
  SongToPrepare Entry(const fs::path& midi, std::function<bool()> hold = {}) {
    RenderOptions options = Fast();
    options.cancelled = std::move(hold);
    return {midi.stem().string(), midi, options};
  }

  test::TempDir dir_;
};

using State = PreparationState;

TEST_F(SongThreads, ASecondLoadOfASongUnderWayWaitsForItsFileAndFollowsItsProgress) {
  const fs::path midi = Song("once", 60, 16);
  Gate gate;
  RenderOptions held = Fast();
  held.cancelled = gate.HoldAt(2);
  SongLoadInfo first;
  Result<PcmAudio> firstAudio = MakeError("not run");
  std::thread renderer([&] { firstAudio = LoadOrRenderSong(midi, cache(), {}, held, &first); });
  ASSERT_TRUE(gate.WaitUntilHeld());

  std::atomic<bool> waiting{false};
  SongLoadInfo second;
  std::atomic<int> followed{0};
  Result<PcmAudio> secondAudio = MakeError("not run");
  std::thread chooser([&] {
    secondAudio = LoadOrRenderSong(midi, cache(), [&](double) { ++followed; }, Fast(), &second);
  });
  EXPECT_TRUE(WaitFor([&] { return RenderFlights::Get().Waiters(CacheFileOf(midi)) == 1; }));
  EXPECT_TRUE(WaitFor([&] { return followed.load() > 0; })) << "the waiting load passes the render's progress on";
  gate.Open();
  renderer.join();
  chooser.join();
  ASSERT_TRUE(firstAudio.ok()) << firstAudio.message();
  ASSERT_TRUE(secondAudio.ok()) << secondAudio.message();
  EXPECT_FALSE(first.fromCache);
  EXPECT_TRUE(second.fromCache) << "rendered once: the second load read the first one's file";
  EXPECT_EQ(secondAudio->samples, firstAudio->samples);
  EXPECT_FALSE(RenderFlights::Get().Rendering(CacheFileOf(midi)));
}

TEST_F(SongThreads, ABackgroundRenderStepsAsideWhileASongAPlayerWaitsForRenders) {
  const fs::path behind = Song("behind", 48, 40), chosen = Song("chosen", 72, 8);
  Gate gate;
  RenderOptions background = Fast();
  background.background = true;
  background.cancelled = gate.HoldAt(2);
  std::atomic<double> behindDone{0};
  Result<PcmAudio> behindAudio = MakeError("not run");
  std::thread worker([&] {
    behindAudio = LoadOrRenderSong(behind, cache(), [&](double f) { behindDone = f; }, background);
  });
  ASSERT_TRUE(gate.WaitUntilHeld());

  // The chosen song lets the background render go on once it renders itself: the background one
  // must then stand still until the chosen one is written.
  double atStart = -1, atEnd = -1;
  auto chosenAudio = LoadOrRenderSong(chosen, cache(), [&](double f) {
    if (atStart < 0) {
      atStart = behindDone;
      gate.Open();
    }
    if (f >= 1) atEnd = behindDone;  // the chosen render's last block, before its file is written
  }, Fast());
  ASSERT_TRUE(chosenAudio.ok()) << chosenAudio.message();
  EXPECT_TRUE(fs::exists(CacheFileOf(chosen)));
  EXPECT_FALSE(fs::exists(CacheFileOf(behind))) << "the background song comes after the chosen one";
  EXPECT_LE(atEnd - atStart, 0.02) << "a block at most past the gate";
  worker.join();
  ASSERT_TRUE(behindAudio.ok()) << behindAudio.message();
  EXPECT_TRUE(Valid(behind));
}

TEST_F(SongThreads, ThePreparationRendersEverySongOnceAndLeavesValidCachedOnes) {
  const fs::path a = Song("a", 60), cached = Song("cached", 64), damaged = Song("damaged", 67);
  ASSERT_TRUE(LoadOrRenderSong(cached, cache(), {}, Fast()).ok());
  ASSERT_TRUE(LoadOrRenderSong(damaged, cache(), {}, Fast()).ok());
  const auto cachedBytes = ReadFileBytes(CacheFileOf(cached));
  {  // cut short: its size no longer what its header says, so rendered again (a flipped bit in
     // its samples is left to the read that reaches it: the preparation reads headers only)
    auto bytes = *ReadFileBytes(CacheFileOf(damaged));
    bytes.pop_back();
    ASSERT_TRUE(WriteFileAtomic(CacheFileOf(damaged), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
  }
  BackgroundQueue queue;
  MusicPreparation preparation(queue);
  preparation.Start({Entry(a), Entry(cached), Entry(damaged)}, cache());
  queue.Drain();
  const PreparationStatus status = preparation.Status();
  EXPECT_EQ(status.songs, (std::vector<State>{State::Rendered, State::WasReady, State::Rendered}));
  EXPECT_TRUE(status.Finished());
  EXPECT_EQ(preparation.StatusLine(), "");
  for (const fs::path& song : {a, cached, damaged}) EXPECT_TRUE(Valid(song)) << song;
  EXPECT_EQ(*ReadFileBytes(CacheFileOf(cached)), *cachedBytes) << "a valid cache file is left as it is";
  EXPECT_EQ(CacheFiles().size(), 3u) << "no temporaries";
}

TEST_F(SongThreads, ASongChosenMeanwhileIsLoadedFirstAndThenFoundReady) {
  const fs::path a = Song("a", 60, 16), b = Song("b", 62), c = Song("c", 65);
  Gate gate;
  BackgroundQueue queue;
  MusicPreparation preparation(queue);
  preparation.Start({Entry(a, gate.HoldAt(2)), Entry(b), Entry(c)}, cache());
  ASSERT_TRUE(gate.WaitUntilHeld());
  EXPECT_EQ(preparation.StatusLine(), "Preparing music 1 of 3");
  EXPECT_EQ(preparation.Status().currentTitle, "a");

  // The player chooses the last song: its scene loads it now, before the worker's queue.
  SongLoadInfo chosen;
  ASSERT_TRUE(LoadSongClip(c, cache(), "c", {}, Fast(), &chosen).ok());
  EXPECT_FALSE(chosen.fromCache);
  EXPECT_EQ(preparation.Status().songs, (std::vector<State>{State::Rendering, State::Waiting, State::Waiting}));
  gate.Open();
  queue.Drain();
  EXPECT_EQ(preparation.Status().songs, (std::vector<State>{State::Rendered, State::Rendered, State::WasReady}));
}

TEST_F(SongThreads, CancellingTheRestLeavesTheCacheValidWithNoHalfFile) {
  const fs::path a = Song("a", 60, 16), b = Song("b", 62), c = Song("c", 65);
  ASSERT_TRUE(LoadOrRenderSong(b, cache(), {}, Fast()).ok());
  Gate gate;
  BackgroundQueue queue;
  MusicPreparation preparation(queue);
  preparation.Start({Entry(a, gate.HoldAt(3)), Entry(b), Entry(c)}, cache());
  ASSERT_TRUE(gate.WaitUntilHeld());
  preparation.CancelRemaining();
  EXPECT_EQ(preparation.StatusLine(), "") << "nothing is shown as left once it is cancelled";
  gate.Open();
  queue.Drain();
  const PreparationStatus status = preparation.Status();
  EXPECT_EQ(status.songs, (std::vector<State>{State::Cancelled, State::Cancelled, State::Cancelled}));
  EXPECT_TRUE(status.cancelled);
  EXPECT_FALSE(fs::exists(CacheFileOf(a))) << "a cancelled render writes nothing";
  EXPECT_FALSE(fs::exists(CacheFileOf(c)));
  EXPECT_EQ(CacheFiles(), (std::vector<std::string>{CacheFileOf(b).filename().string()}));
  EXPECT_TRUE(Valid(b));
  // The cache is as good as before: the song renders and caches as usual.
  SongLoadInfo again;
  ASSERT_TRUE(LoadOrRenderSong(a, cache(), {}, Fast(), &again).ok());
  EXPECT_FALSE(again.fromCache);
  EXPECT_TRUE(Valid(a));
}

TEST_F(SongThreads, CancellingTheRestSparesTheRenderAPlayerWaitsFor) {
  const fs::path a = Song("a", 60, 16), b = Song("b", 62);
  Gate gate;
  BackgroundQueue queue;
  MusicPreparation preparation(queue);
  preparation.Start({Entry(a, gate.HoldAt(2)), Entry(b)}, cache());
  ASSERT_TRUE(gate.WaitUntilHeld());
  SongLoadInfo chosen;
  Result<std::shared_ptr<AudioClip>> clip = MakeError("not run");
  std::thread scene([&] { clip = LoadSongClip(a, cache(), "a", {}, Fast(), &chosen); });
  ASSERT_TRUE(WaitFor([&] { return RenderFlights::Get().Waiters(CacheFileOf(a)) == 1; }));
  preparation.CancelRemaining();
  gate.Open();
  scene.join();
  queue.Drain();
  ASSERT_TRUE(clip.ok()) << clip.message();
  EXPECT_TRUE(chosen.fromCache) << "the scene got the worker's file: the song was rendered once";
  EXPECT_EQ(preparation.Status().songs, (std::vector<State>{State::Rendered, State::Cancelled}));
  EXPECT_TRUE(Valid(a));
}

TEST_F(SongThreads, QuittingDuringARenderStopsItWithoutAHalfFile) {
  const fs::path a = Song("a", 60, 16), b = Song("b", 62);
  Gate gate;
  auto queue = std::make_unique<BackgroundQueue>();
  MusicPreparation preparation(*queue);
  preparation.Start({Entry(a, gate.HoldAt(3)), Entry(b)}, cache());
  ASSERT_TRUE(gate.WaitUntilHeld());
  queue->Shutdown();  // the program's end: returns once the render stopped at its next block
  // The song under way stopped; the one not begun was dropped with the queue.
  EXPECT_EQ(preparation.Status().songs, (std::vector<State>{State::Cancelled, State::Waiting}));
  EXPECT_TRUE(CacheFiles().empty()) << "no cache file and no temporary";
  queue.reset();
}

}  // namespace
}  // namespace glyph
