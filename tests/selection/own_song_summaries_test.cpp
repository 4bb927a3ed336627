// The player's songs listed from the song summaries: a start after the first lists every song the
// summaries know as it is without reading it, its cards the same as a charted start's; its levels
// are charted when first loaded; a changed file, a summary of another version and a damaged line
// are charted again; what is not a file (a folder named as a song) is not remembered.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/level/level_data.h"
#include "game/level/level_store.h"
#include "game/charting/chart_difficulty.h"
#include "game/selection/own_song_names.h"
#include "game/selection/own_songs.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

std::vector<test::SimpleNote> Melody(int beats) {
  static const int kSteps[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62};
  std::vector<test::SimpleNote> notes;
  for (int b = 0; b < beats; b += 2) notes.push_back({kSteps[(b / 2) % 14], double(b), 1.8});
  return notes;
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The file's modification time set back to what it was, as a copy that keeps times leaves it.
void KeepTime(const fs::path& file, const struct stat& before) {
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

class OwnSongSummariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    fs::create_directories(songs());
    Write(songs() / "good.mid", test::ChartSong("Good Song", 120, Melody(60), {}));
    Write(songs() / "few.mid", test::ChartSong("Few", 120, Melody(4), {}));  // too few notes
    Write(songs() / "noise.mid", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    fs::create_directories(songs() / "folder.mid");
    Library().Clear();
  }
  void TearDown() override {
    Library().Clear();
    Log::SetQuiet(false);
  }
  static OwnSongLibrary& Library() { return OwnSongLibrary::Get(); }
  fs::path songs() const { return dir / "songs"; }
  fs::path summaries() const { return dir / "cache" / "song-summaries.txt"; }
  // A start: the library forgotten, then the folder listed through the summaries' file.
  std::vector<OwnSong> Start(bool save = true) {
    Library().Clear();
    Library().UseSummaries(summaries());
    Library().Scan(songs());
    if (save) Library().SaveSummaries();
    return Library().Songs();
  }
  static std::string LevelJson(const std::string& card) {
    auto level = Resources::Load<LevelData>(LevelResourceName(card));
    return level ? LevelToJson(*level) : std::string("none");
  }

  test::TempDir dir;
};

TEST_F(OwnSongSummariesTest, ALaterStartShowsWhatTheFirstChartedAndItsLevelsAreTheSame) {
  const std::vector<OwnSong> first = Start();
  ASSERT_EQ(first.size(), 4u);
  std::vector<std::string> firstLevels;
  for (const OwnSong& s : first)
    for (DIFFICULTY_TAG d : kChartDifficulties) firstLevels.push_back(LevelJson(OwnSongCardKey(s.key, d)));
  ASSERT_TRUE(fs::exists(summaries()));
  Resources::Clear();  // the next start's store knows no level yet

  const std::vector<OwnSong> later = Start();
  ASSERT_EQ(later.size(), first.size());
  size_t i = 0;
  for (size_t s = 0; s < later.size(); ++s) {
    SCOPED_TRACE(first[s].key);
    EXPECT_EQ(later[s].key, first[s].key);
    EXPECT_EQ(later[s].title, first[s].title);
    EXPECT_EQ(later[s].error, first[s].error);
    EXPECT_EQ(later[s].state, first[s].state);
    EXPECT_EQ(later[s].lengthSeconds, first[s].lengthSeconds);
    for (DIFFICULTY_TAG d : kChartDifficulties) EXPECT_EQ(LevelJson(OwnSongCardKey(later[s].key, d)), firstLevels[i++]);
  }
  EXPECT_EQ(Library().Find("midi:good")->title, "Good Song");
  EXPECT_NE(Library().Find("midi:few")->error.find("too few notes"), std::string::npos);
  EXPECT_NE(Library().Find("midi:folder")->error.find("a folder"), std::string::npos);
}

TEST_F(OwnSongSummariesTest, AKnownFileIsListedUnreadAndChartedWhenItsLevelIsLoaded) {
  Start();
  Resources::Clear();
  // The same size and time, other bytes: a start that read the file would see "Other Song".
  struct stat before {};
  ASSERT_EQ(::stat((songs() / "good.mid").c_str(), &before), 0);
  auto other = test::ChartSong("Othr Song", 120, Melody(60), {});
  ASSERT_EQ(other.size(), size_t(before.st_size));
  Write(songs() / "good.mid", other);
  KeepTime(songs() / "good.mid", before);

  Start();
  EXPECT_EQ(Library().Find("midi:good")->title, "Good Song");
  EXPECT_TRUE(Resources::Has(LevelResourceName("midi:good/EASY")));
  // Its first level loaded charts the file (all three levels at once) and the card learns its title.
  auto hard = Resources::Load<LevelData>(LevelResourceName("midi:good/HARD"));
  ASSERT_NE(hard, nullptr);
  EXPECT_FALSE(hard->Obstacles.empty());
  EXPECT_NE(Resources::Load<LevelData>(LevelResourceName("midi:good/EASY")), nullptr);
  EXPECT_EQ(Library().Find("midi:good")->title, "Othr Song");
  EXPECT_EQ(Library().Entry("midi:good")->displayName, "Othr Song");
}

TEST_F(OwnSongSummariesTest, AChangedFileIsChartedAgain) {
  Start();
  Write(songs() / "few.mid", test::ChartSong("Grown", 120, Melody(60), {}));  // another size
  Write(songs() / "new.mid", test::ChartSong("New One", 120, Melody(40), {}));
  fs::remove(songs() / "noise.mid");
  Start();
  EXPECT_EQ(Library().Find("midi:few")->title, "Grown");
  EXPECT_TRUE(Library().Find("midi:few")->error.empty());
  EXPECT_EQ(Library().Find("midi:new")->title, "New One");
  // The summaries keep the files listed, not the ones gone.
  auto text = ReadFileText(summaries());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("noise.mid"), std::string::npos);
  EXPECT_NE(text->find("new.mid"), std::string::npos);
  EXPECT_EQ(text->find("folder.mid"), std::string::npos);
}

TEST_F(OwnSongSummariesTest, SummariesOfAnotherVersionOrDamagedAreChartedAgain) {
  Start();
  auto text = ReadFileText(summaries());
  ASSERT_TRUE(text);
  const std::string header = text->substr(0, text->find('\n') + 1);
  // The file's summary says something the file does not: only a summary that is used shows it.
  const auto lie = [](std::string t) {
    const size_t at = t.find("Good Song");
    return at == std::string::npos ? t : t.replace(at, 9, "Lied Song");
  };
  struct Case {
    const char* name;
    std::string summaries;
    const char* title;
  } cases[] = {
      {"the same, changed", lie(*text), "Lied Song"},
      {"another version", lie("glyphrun song summaries 0 0.0.0 rules 0" + text->substr(header.size() - 1)), "Good Song"},
      {"a damaged line", header + "{\"name\": \"good.mid\", \"size\": \n" + text->substr(header.size()), "Good Song"},
      {"not a summary", "\x01\x02", "Good Song"},
      {"empty", "", "Good Song"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomic(summaries(), c.summaries));
    Start();
    EXPECT_EQ(Library().Find("midi:good")->title, c.title);
    EXPECT_EQ(Library().Songs().size(), 4u);
  }
  // Made again whole by the last start.
  auto again = ReadFileText(summaries());
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *text);
}

TEST_F(OwnSongSummariesTest, ListingWithoutSavingWritesNothing) {
  Start(false);
  EXPECT_FALSE(fs::exists(dir / "cache"));
  EXPECT_EQ(Library().Songs().size(), 4u);
}

}  // namespace
}  // namespace glyph
