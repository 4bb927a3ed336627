// The player's progress where the save's folder or file is not what it should be: saves that fail
// and are tried again, links, folders and FIFOs in the save's place, the recovered save, a newer
// build's save, stray bytes, and amounts of currency that are no amounts.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/display/notices.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/player_data.h"
#include "game/progress/save_codec.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;

class SaveHardening : public ::testing::Test {
 protected:
  PlayerData* Start() { return world->CreateObject("PlayerData")->AddComponent<PlayerData>(); }
  void Stop(PlayerData* data) { world->DestroyImmediate(data->gameObject()); }
  fs::path Save() const { return world.dataDir() / "glyphrun.save"; }
  std::vector<fs::path> Beside(const std::string& tag) const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(world.dataDir()))
      if (e.path().filename().string().rfind("glyphrun.save" + tag, 0) == 0) found.push_back(e.path());
    return found;
  }

  test::HeadlessWorld world;
  LogCapture log;
};

// A save that fails is remembered (the banner shows it), said once, and tried again at the next
// change; once one succeeds the progress is saved and the banner goes.
TEST_F(SaveHardening, AFailedSaveIsShownAndTriedAgain) {
  PlayerData* data = Start();
  auto* banner = data->gameObject()->AddComponent<SaveProblemBanner>();
  ASSERT_FALSE(data->saveFailing());
  const std::string good = data->savePath;
  std::ofstream(world.dataDir() / "blocker") << "a file where a folder should be";
  data->savePath = (world.dataDir() / "blocker" / "glyphrun.save").string();
  data->AddCurrency(5);
  data->AddCurrency(6);
  EXPECT_TRUE(data->saveFailing());
  EXPECT_EQ(log.Count(LogLevel::Error, "Progress could not be saved"), 1);
  world->Step();
  ASSERT_TRUE(banner->showing());
  EXPECT_NE(banner->line->text.find(SaveProblemBanner::kLine), std::string::npos);
  data->savePath = good;
  data->AddCurrency(1);
  EXPECT_FALSE(data->saveFailing());
  EXPECT_EQ(LoadSaveFile(good)->currency, 12);
  world->Step();
  EXPECT_FALSE(banner->showing());
}

TEST_F(SaveHardening, CurrencyTakesOnlyPositiveFiniteAmounts) {
  PlayerData* data = Start();
  data->AddCurrency(10);
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {std::nanf(""), -std::nanf(""), inf, -inf, 0.0f, -0.0f, -3.0f}) {
    data->AddCurrency(bad);
    data->RemoveCurrency(bad);
    EXPECT_EQ(data->GetCurrency(), 10) << bad;
  }
  EXPECT_EQ(LoadSaveFile(Save())->currency, 10);
}

// A save that is a symbolic link is written through it: the link stays, its target gets the progress.
TEST_F(SaveHardening, ALinkedSaveIsWrittenThroughTheLink) {
  fs::create_directory(world.dataDir() / "real");
  Stop(Start());  // a first save, then the player links it elsewhere
  fs::rename(Save(), world.dataDir() / "real" / "mine.save");
  fs::create_symlink("real/mine.save", Save());
  PlayerData* data = Start();
  data->AddCurrency(7);
  EXPECT_TRUE(fs::is_symlink(Save()));
  EXPECT_EQ(LoadSaveFile(world.dataDir() / "real" / "mine.save")->currency, 7);
}

// A folder or a FIFO where the save belongs stays as it is (a FIFO is never opened to wait on);
// progress goes to "<save>.recovered", which the next start loads and keeps saving to.
TEST_F(SaveHardening, SomethingElseInTheSavesPlaceStaysAndProgressIsRecovered) {
  for (bool fifo : {false, true}) {
    test::HeadlessWorld w;
    LogCapture capture;
    const fs::path save = w.dataDir() / "glyphrun.save";
    if (fifo) ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0);
    else fs::create_directory(save);
    PlayerData* data = w->CreateObject("PlayerData")->AddComponent<PlayerData>();
    data->AddCurrency(3);
    EXPECT_EQ(fs::is_fifo(save), fifo);
    EXPECT_EQ(fs::is_directory(save), !fifo);
    const fs::path recovered = w.dataDir() / "glyphrun.save.recovered";
    EXPECT_EQ(data->savePath, recovered.string());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, recovered.string()));
    EXPECT_EQ(LoadSaveFile(recovered)->currency, 3);
    w->DestroyImmediate(data->gameObject());
    capture.Clear();
    data = w->CreateObject("PlayerData")->AddComponent<PlayerData>();
    EXPECT_EQ(data->GetCurrency(), 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "progress is loaded from and saved to " + recovered.string()));
    data->AddCurrency(1);
    EXPECT_EQ(LoadSaveFile(recovered)->currency, 4);
  }
}

// Two unreadable saves met one after the other (within one second, as a rule) are both kept aside,
// each with its own bytes: a kept-aside name never replaces an earlier one.
TEST_F(SaveHardening, UnreadableSavesKeptAsideNeverReplaceEachOther) {
  const std::string first = "first broken save", second = "second broken save";
  for (const std::string& bytes : {first, second}) {
    ASSERT_TRUE(WriteFileAtomic(Save(), bytes).ok());
    PlayerData* data = Start();
    EXPECT_EQ(*ReadFileText(data->quarantinedSave), bytes);
    Stop(data);
  }
  std::vector<std::string> kept;
  for (const fs::path& p : Beside(".unreadable-")) kept.push_back(*ReadFileText(p));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{first, second}));
}

// A newer build's save (a member this build does not know) is copied aside before the first
// rewrite drops that member, once, and the log says where.
TEST_F(SaveHardening, ANewerBuildsSaveIsKeptBeforeTheFirstRewrite) {
  nrbf::RecordWriter w;
  w.Header(1);
  w.Library(2, kDefaultSaveLibraryName);
  const nrbf::MemberSpec m[] = {{"currency", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Single},
                                {"vibrationsOff", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
                                {"audio_volume", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Single},
                                {"LevelScores", nrbf::BinaryType::Object},
                                {"gems", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32}};
  w.ClassWithMembersAndTypes(1, "SaveData", m, 2);
  w.Single(9);
  w.Boolean(false);
  w.Single(1);
  w.Nulls(1);
  w.Int32(40);
  w.MessageEnd();
  const std::string original(reinterpret_cast<const char*>(w.bytes().data()), w.bytes().size());
  ASSERT_TRUE(WriteFileAtomic(Save(), original).ok());
  PlayerData* data = Start();  // the songs are unlocked at load: the first rewrite
  data->AddCurrency(1);
  EXPECT_EQ(data->GetCurrency(), 10);
  const auto kept = Beside(".newer-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*ReadFileText(kept[0]), original);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SaveData.gems"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, kept[0].string()));
  EXPECT_EQ(LoadSaveFile(Save())->currency, 10);
}

// Coins or a volume that are no numbers are repaired at load (0 coins, volume 1) with a warning,
// and the file as it was is kept aside; a clear then adds to the balance and the repair is saved.
TEST_F(SaveHardening, NumbersThatAreNoNumbersAreRepairedAndTheOriginalKeptAside) {
  struct Case {
    float currency, volume;
    const char* said;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{nan, nan, "repaired the coins nan to 0, the volume nan to 1"},
                        {-inf, 0.5f, "repaired the coins -inf to 0"},
                        {7, inf, "repaired the volume inf to 1"}};
  for (const Case& c : cases) {
    for (const fs::path& p : Beside(".repaired-")) fs::remove(p);
    SaveData d;
    d.currency = c.currency;
    d.audio_volume = c.volume;
    std::vector<uint8_t> bytes = WriteSave(d);
    const std::string original(bytes.begin(), bytes.end());
    ASSERT_TRUE(WriteFileAtomic(Save(), original).ok());
    log.Clear();
    PlayerData* data = Start();
    EXPECT_EQ(data->GetCurrency(), std::isfinite(c.currency) ? c.currency : 0) << c.said;
    EXPECT_EQ(data->GameData.audio_volume, std::isfinite(c.volume) ? c.volume : 1) << c.said;
    EXPECT_EQ(AudioListener::volume(), data->GameData.audio_volume) << c.said;
    const auto kept = Beside(".repaired-");
    ASSERT_EQ(kept.size(), 1u) << c.said;
    EXPECT_EQ(*ReadFileText(kept[0]), original);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said)) << c.said;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the original was kept as " + kept[0].string())) << c.said;
    data->AddCurrency(5);  // a clear's coins count again, and the repair is what is saved
    EXPECT_EQ(LoadSaveFile(Save())->currency, data->GetCurrency());
    EXPECT_TRUE(std::isfinite(LoadSaveFile(Save())->audio_volume));
    Stop(data);
  }
}

TEST_F(SaveHardening, BytesAfterTheEndRecordAreIgnoredWithAWarning) {
  SaveData d;
  d.currency = 6;
  std::vector<uint8_t> bytes = WriteSave(d);
  bytes.insert(bytes.end(), {0, 0, 0});
  ASSERT_TRUE(WriteFileAtomic(Save(), std::string(bytes.begin(), bytes.end())).ok());
  PlayerData* data = Start();
  EXPECT_EQ(data->GetCurrency(), 6);
  EXPECT_TRUE(data->quarantinedSave.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "3 bytes after its end record"));
}

// Another process holds the data folder: its temporary file is not this process's to remove.
TEST_F(SaveHardening, AnotherWritersTemporaryFileIsLeftAlone) {
  const fs::path temp = world.dataDir() / "glyphrun.save.tmp-4242-0";
  std::ofstream(temp) << "being written by the folder's writer";
  const int fd = ::open((world.dataDir() / "glyphrun.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  Stop(Start());
  EXPECT_TRUE(fs::exists(temp));
  ::close(fd);
  Start();
  EXPECT_FALSE(fs::exists(temp));
}

}  // namespace
}  // namespace glyph
