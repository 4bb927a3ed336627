// PlayerData: first start, loading older saves, bests, currency, settings, unreadable saves.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "game/progress/haptics.h"
#include "game/progress/player_data.h"
#include "game/progress/save_codec.h"
#include "tests/support/headless_world.h"
#include "tests/support/level_scores.h"

namespace glyph {
namespace {

// Runs PlayerData in a headless world and compares three views of the result: the live object, the
// save decoded again from disk, and the captured log. A test that needs an older or damaged save
// writes it before PlayerData is created, because loading is finished once AddComponent returns.
// Later changes go through PlayerData's methods, and OnDisk() or Stamp() then shows whether they
// reached the file. The instance pointer, master volume, haptics counter and scene registry are
// static, so tests that depend on their starting values set or clear them first.
class PlayerDataTest : public ::testing::Test {
 protected:
  PlayerData* Start() {
    return world->CreateObject("PlayerData")->AddComponent<PlayerData>();
  }
  std::filesystem::path SavePath() const { return world.dataDir() / "glyphrun.save"; }
  // Decodes the file afresh, so a test sees what was written and not what PlayerData holds in
  // memory. A save that fails to load marks the test as failed, but the test goes on with a
  // default SaveData.
  SaveData OnDisk() const {
    auto d = LoadSaveFile(SavePath());
    EXPECT_TRUE(d.ok()) << d.message();
    return d.ok() ? *d : SaveData{};
  }
  static LevelScores Entry(const std::string& key, int combo = 0, int score = 0, RANK rank = RANK::NONE,
                           bool pattern = false) {
    return test::Entry(key, combo, score, rank, pattern);
  }
  // Two stamps taken around a call are equal if the call left the file alone. The save must
  // already exist, because last_write_time throws when there is no file.
  std::filesystem::file_time_type Stamp() const { return std::filesystem::last_write_time(SavePath()); }

  // Declared before the log, so the capture begins after the world is built and ends before the
  // world is torn down.
  test::HeadlessWorld world;
  LogCapture log;
};

TEST_F(PlayerDataTest, FirstStartWritesAFreshSaveWithTheThreeSongs) {
  // Moved away from 1 so that the last check proves the start applied the save's volume; otherwise
  // 1 could just be a value nobody had touched.
  AudioListener::SetVolume(0.3f);
  PlayerData* data = Start();
  EXPECT_EQ(PlayerData::Instance, data);
  EXPECT_EQ(data->savePath, SavePath().string());
  EXPECT_TRUE(log.Contains(LogLevel::Info, SavePath().string()));
  SaveData d = OnDisk();
  EXPECT_EQ(d.currency, 0);
  EXPECT_FALSE(d.vibrationsOff);
  EXPECT_EQ(d.audio_volume, 1);
  ASSERT_TRUE(d.LevelScores);
  ASSERT_EQ(d.LevelScores->size(), 3u);
  const char* keys[] = {"Level01", "Vidodi_Quennaro", "Accord_Quennaro"};
  // The position counts as well as the content: songs are appended in this order, each with zero
  // combo and score, rank NONE and the pattern locked.
  for (int i = 0; i < 3; ++i) EXPECT_EQ((*d.LevelScores)[static_cast<size_t>(i)], Entry(keys[i]));
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(PlayerDataTest, OlderSaveGetsTheMissingSongAppendedOthersStayQuiet) {
  SaveData old;
  old.currency = 25;
  old.audio_volume = 0.5f;
  // Two of the three songs, in another order than a first start gives. The missing one must land
  // at index 2, while Level01 stays at index 1 with its 9, 90 and PERFECT.
  old.LevelScores = std::vector<LevelScores>{Entry("Accord_Quennaro", 4, 40, RANK::GOOD), Entry("Level01", 9, 90, RANK::PERFECT, true)};
  ASSERT_TRUE(WriteSaveFile(SavePath(), old, "x").ok());
  PlayerData* data = Start();
  SaveData d = OnDisk();
  ASSERT_EQ(d.LevelScores->size(), 3u);
  EXPECT_EQ((*d.LevelScores)[2], Entry("Vidodi_Quennaro"));
  EXPECT_EQ((*d.LevelScores)[1], Entry("Level01", 9, 90, RANK::PERFECT, true));
  // Songs the save holds are no news at a start; unlocking one of them again still is.
  EXPECT_EQ(log.Count(LogLevel::Warning, "is already unlocked"), 0);
  data->UnlockLevel("Level01");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Level with name Level01 is already unlocked"), 1);
  // `d` was read before the second unlock, so this compares the list before and after it: a
  // duplicate unlock adds no entry.
  EXPECT_EQ(d.LevelScores->size(), OnDisk().LevelScores->size());
  EXPECT_EQ(data->GetCurrency(), 25);
  EXPECT_EQ(AudioListener::volume(), 0.5f);
}

TEST_F(PlayerDataTest, BestsImproveFieldByFieldAndPatternNeverClears) {
  PlayerData* data = Start();
  // The two results are merged per field: combo 8 beats 5, score 100 beats 80, PERFECT beats GOOD,
  // and the pattern stays unlocked. The stored entry, 8 and 100, matches neither call as a whole.
  data->UpdateLevelScore("Level01", 8, 80, RANK::PERFECT, true);
  data->UpdateLevelScore("Level01", 5, 100, RANK::GOOD, false);
  EXPECT_EQ(data->GetLevelBestComobo("Level01"), 8);
  EXPECT_EQ(data->GetLevelBestScore("Level01"), 100);
  EXPECT_EQ(data->GetLevelBestRank("Level01"), RANK::PERFECT);
  EXPECT_TRUE(data->GetPatternObstacleUnlocked("Level01"));
  EXPECT_EQ((*OnDisk().LevelScores)[0], Entry("Level01", 8, 100, RANK::PERFECT, true));
}

TEST_F(PlayerDataTest, UnknownAndLockedSongs) {
  PlayerData* data = Start();
  // Taken after Start(), whose own write of the new save must not count as a change.
  auto before = Stamp();
  data->UpdateLevelScore("Nope", 1, 1, RANK::GOOD, true);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "No level with the name Nope is in the list, check that name is correct in game controller"));
  EXPECT_EQ(Stamp(), before);
  EXPECT_FALSE(data->IsLevelRegistered("Nope"));
  EXPECT_EQ(data->GetLevelBestRank("Nope"), RANK::NONE);
  EXPECT_EQ(data->GetLevelBestScore("Nope"), 0);
  EXPECT_EQ(data->GetLevelBestComobo("Nope"), 0);
  EXPECT_FALSE(data->GetPatternObstacleUnlocked("Nope"));
  EXPECT_FALSE(data->IsLevelRegistered("level01"));  // keys are case-sensitive
  // Only unlocking creates an entry. The update refused above leaves nothing behind, so the new
  // entry starts empty and not with its combo and score of 1.
  data->UnlockLevel("Nope");
  EXPECT_TRUE(data->IsLevelRegistered("Nope"));
  EXPECT_EQ(OnDisk().LevelScores->back(), Entry("Nope"));
}

TEST_F(PlayerDataTest, Currency) {
  PlayerData* data = Start();
  data->AddCurrency(10);
  EXPECT_EQ(OnDisk().currency, 10);
  auto before = Stamp();
  data->AddCurrency(0);
  data->AddCurrency(-5);
  EXPECT_EQ(Stamp(), before);  // nothing was written
  EXPECT_TRUE(data->CanAffordTransaction(10));
  EXPECT_FALSE(data->CanAffordTransaction(10.5f));
  // A removal larger than the balance is refused whole, not clamped: 10 - 11 leaves 10. Removing
  // exactly 10 is allowed and gives 0.
  data->RemoveCurrency(11);
  EXPECT_EQ(data->GetCurrency(), 10);
  data->RemoveCurrency(10);
  EXPECT_EQ(data->GetCurrency(), 0);
  EXPECT_EQ(OnDisk().currency, 10);  // removing alone does not save
}

TEST_F(PlayerDataTest, SettingsSaveAndVibrationsGateHaptics) {
  PlayerData* data = Start();
  // The counter is static and may hold pulses from earlier tests. The pulse before the toggle
  // shows that delivery works, so a count still at 1 afterwards means both later pulses were held
  // back.
  Haptics::ResetCounters();
  Haptics::Pulse(HapticPulse::Warning);
  EXPECT_EQ(Haptics::pulsesDelivered(), 1);
  data->ToggleVibrations();
  EXPECT_TRUE(data->VibrationsOff());
  EXPECT_TRUE(OnDisk().vibrationsOff);
  Haptics::Pulse(HapticPulse::MediumImpact);
  Haptics::Pulse(HapticPulse::Warning);
  EXPECT_EQ(Haptics::pulsesDelivered(), 1);
  data->SaveAudioVolume(0.25f);
  EXPECT_EQ(OnDisk().audio_volume, 0.25f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);  // storing does not touch the master volume
}

TEST_F(PlayerDataTest, SecondCopyDestroysItselfAndTheFirstKeepsItsData) {
  PlayerData* first = Start();
  first->AddCurrency(7);
  GameObject* second = world->CreateObject("PlayerData2");
  second->AddComponent<PlayerData>();
  // Already true without a Step(): the second copy gives way while its component is being added.
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(PlayerData::Instance, first);
  EXPECT_EQ(first->GetCurrency(), 7);
}

TEST_F(PlayerDataTest, SurvivesSceneChanges) {
  SceneManager::ClearRegistry();
  SceneManager::Register({"A", [](World& w) { w.CreateObject("PlayerData")->AddComponent<PlayerData>(); }, {}});
  SceneManager::Register({"B", [](World&) {}, {}});
  ASSERT_TRUE(world->scenes().LoadSceneNow("A").ok());
  PlayerData* data = PlayerData::Instance;
  // Scene B creates no PlayerData, so the instance found after the step has to be the one scene A
  // made.
  world->scenes().LoadScene("B");
  world->Step();
  EXPECT_EQ(PlayerData::Instance, data);
  SceneManager::ClearRegistry();
}

TEST_F(PlayerDataTest, UnreadableSaveIsKeptAsideAndAFreshOneStarts) {
  const std::string junk = "this is not a save file\x01\x02";
  // The length 5 is passed because the literal begins with a zero byte, where the string would
  // otherwise end.
  for (const std::string& bytes : {junk, std::string(), std::string("\0\1\0\0\0", 5)}) {
    // A new world and capture for each input, so the folder holds no earlier kept-aside save and
    // the count of one error belongs to this input alone.
    test::HeadlessWorld w;
    LogCapture capture;
    auto save = w.dataDir() / "glyphrun.save";
    ASSERT_TRUE(WriteFileAtomic(save, bytes).ok());
    PlayerData* data = w->CreateObject("PlayerData")->AddComponent<PlayerData>();
    ASSERT_FALSE(data->quarantinedSave.empty());
    EXPECT_EQ(*ReadFileText(data->quarantinedSave), bytes);  // untouched
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, save.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, data->quarantinedSave.string()));
    auto fresh = LoadSaveFile(save);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(fresh->LevelScores->size(), 3u);
  }
}

TEST_F(PlayerDataTest, StaleTemporaryOfAnInterruptedSaveIsRemovedAtLoad) {
  {
    std::ofstream(world.dataDir() / "glyphrun.save.tmp-99-0") << "half written";
  }
  Start();
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "glyphrun.save.tmp-99-0"));
}

TEST_F(PlayerDataTest, NullListLoadsAsEmptyThenTheSongsAreUnlocked) {
  SaveData old;
  // A null list is not the same as an empty one, and a new SaveData starts with a list, so it has
  // to be reset. The currency of 3 shows that the save was loaded and not replaced by a fresh one.
  old.LevelScores.reset();
  old.currency = 3;
  ASSERT_TRUE(WriteSaveFile(SavePath(), old, "x").ok());
  PlayerData* data = Start();
  EXPECT_EQ(data->GetCurrency(), 3);
  ASSERT_TRUE(data->GameData.LevelScores);
  EXPECT_EQ(data->GameData.LevelScores->size(), 3u);
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

TEST_F(PlayerDataTest, ASavesLibraryNameIsWrittenBackAsItCame) {
  const std::string library = "OldBuild, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  SaveData old;
  // Two songs are missing, so Start() already rewrites the file before AddCurrency(5) does so
  // again. The library name has to survive both writes.
  old.LevelScores = std::vector<LevelScores>{Entry("Level01")};
  ASSERT_TRUE(WriteSaveFile(SavePath(), old, library).ok());
  Start()->AddCurrency(5);  // rewrites the file
  std::string found;
  ASSERT_TRUE(LoadSaveFile(SavePath(), &found).ok());
  EXPECT_EQ(found, library);
}

}  // namespace
}  // namespace glyph
