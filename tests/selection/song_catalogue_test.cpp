// From a key to a song: the table's keys, a player's song's three card keys once its folder is
// read, a MIDI file's path; a key of a song known now is found without reading any folder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/level/song_table.h"
#include "game/selection/own_songs.h"
#include "game/selection/song_catalogue.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<test::SimpleNote> Tune() {
  static const int kSteps[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62};
  std::vector<test::SimpleNote> notes;
  // Gives 30 notes, at b = 0, 2, ... 58. The index b / 2 wraps after the 14 steps: b = 26 takes
  // the last one, 62, and b = 28 starts again at 60.
  for (int b = 0; b < 60; b += 2) notes.push_back({kSteps[(b / 2) % 14], double(b), 1.8});
  return notes;
}

// The data path, the log's quiet flag and the song library are shared by the whole process, so
// SetUp changes them for each test and TearDown puts them back or empties them.
class SongKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    before_ = Folders::PersistentDataPath();
    Folders::SetPersistentDataPath(dir_.path());
    fs::create_directories(OwnSongLibrary::Folder());
    Write(OwnSongLibrary::Folder() / "Harbour Lights.mid", test::ChartSong("Harbour Lights", 120, Tune(), {}));
    // A standard MIDI file begins with "MThd", so these eight bytes have the right extension but
    // cannot be played.
    Write(OwnSongLibrary::Folder() / "noise.mid", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    Write(dir_ / "elsewhere.mid", test::ChartSong("Elsewhere", 120, Tune(), {}));
    // Cleared last, so each test starts with the new files on disk but none of them read.
    OwnSongLibrary::Get().Clear();
  }
  void TearDown() override {
    OwnSongLibrary::Get().Clear();
    Folders::SetPersistentDataPath(before_);
    Log::SetQuiet(false);
  }
  test::TempDir dir_;
  fs::path before_;
};

TEST_F(SongKeys, EachKeyResolvesToItsCardOrSaysWhyNot) {
  const std::string table = SongTable().front().key;
  const struct {
    std::string given;
    std::string key;     // the card's key; empty: an error
    std::string error;   // a part of the error
    // Rows that leave this out expect MEDIUM, which is the card a "midi:" key without a suffix, or
    // a file's path, resolves to.
    DIFFICULTY_TAG difficulty = DIFFICULTY_TAG::MEDIUM;
  } cases[] = {
      {table, table, "", SongTable().front().difficulty},
      {"midi:Harbour Lights", "midi:Harbour Lights", ""},
      {"midi:Harbour Lights/EASY", "midi:Harbour Lights/EASY", "", DIFFICULTY_TAG::EASY},
      {"midi:Harbour Lights/HARD", "midi:Harbour Lights/HARD", "", DIFFICULTY_TAG::HARD},
      {(dir_ / "elsewhere.mid").string(), "midi:elsewhere", ""},
      {"midi:noise", "", "noise.mid"},
      {"midi:Nothing Here", "", "no song 'midi:Nothing Here'"},
      {"Nope", "", "unknown song 'Nope' (songs: " + table},
      {"Nope", "", ", midi:NAME[/EASY|/HARD] or FILE.mid)"},
  };
  for (const auto& c : cases) {
    auto song = ResolveSong(c.given);
    if (c.key.empty()) {
      ASSERT_FALSE(song.ok()) << c.given;
      // Only a part is compared, so the two "Nope" rows can check the start and the end of one
      // message without spelling out the songs listed between.
      EXPECT_NE(song.message().find(c.error), std::string::npos) << c.given << ": " << song.message();
      continue;
    }
    ASSERT_TRUE(song.ok()) << c.given << ": " << song.message();
    ASSERT_NE(*song, nullptr) << c.given;
    EXPECT_EQ((*song)->key, c.key) << c.given;
    EXPECT_EQ((*song)->difficulty, c.difficulty) << c.given;
    // Looks up the card's key, not the given text: the file given by its path must afterwards be
    // known as "midi:elsewhere". Pointers are compared, so an equal copy would fail.
    EXPECT_EQ(FindKnownSong(c.key), *song) << c.given << ": a known song is the same entry";
  }
}

TEST_F(SongKeys, AKnownSongIsFoundWithoutReadingTheFolder) {
  EXPECT_NE(FindKnownSong(SongTable().front().key), nullptr);
  // Must come before the ResolveSong below, which reads the folder and makes this same song known.
  EXPECT_EQ(FindKnownSong("midi:Harbour Lights"), nullptr) << "the folder is not read yet";
  EXPECT_TRUE(OwnSongLibrary::Get().Songs().empty());
  ASSERT_TRUE(ResolveSong("midi:Harbour Lights").ok());
  Write(OwnSongLibrary::Folder() / "Later.mid", test::ChartSong("Later", 120, Tune(), {}));
  // Only the plain key was resolved, yet the HARD card is known too: one reading adds a song's
  // other difficulties.
  EXPECT_NE(FindKnownSong("midi:Harbour Lights/HARD"), nullptr);
  EXPECT_EQ(FindKnownSong("midi:Later"), nullptr) << "a file put in the folder since is not read";
  EXPECT_EQ(FindKnownSong("midi:noise"), nullptr) << "a file that cannot be played is no song";
  EXPECT_EQ(FindKnownSong(""), nullptr);
}

}  // namespace
}  // namespace glyph
