// A player drops MIDI files into the data folder's songs/: one with a chart track, one without, one
// that is not MIDI. `glyphrun songs` lists each after the built-in songs with its status and error,
// and `glyphrun simulate` plays the readable ones by their "midi:" keys and by their paths.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/progress/run_process.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using test::SimpleNote;

// Runs the glyphrun program as a separate process on a temporary data folder and checks its exit
// code, JSON output and error text. SetUp fills the songs folder, Glyphrun adds the folder to each
// command line, and Simulate turns a finished run into JSON. State passes between runs only
// through that folder, so a best saved by one command is read back by a later one in the same
// test. Files are written in binary to keep the MIDI bytes unchanged, and each is closed before a
// process starts.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// About half a minute at 120 BPM: a melody of quarter notes over two octaves.
std::vector<SimpleNote> Melody() {
  std::vector<SimpleNote> notes;
  // 5 and 24 share no factor, so the pitches go through all of 60 to 83 before repeating: beat 4
  // gives 80, beat 5 gives 61. A length of 0.9 leaves a short gap before the next note.
  for (int b = 0; b < 60; ++b) notes.push_back({60 + (b * 5) % 24, double(b), 0.9});
  return notes;
}
std::vector<SimpleNote> Chart() {
  std::vector<SimpleNote> chart;
  // Pitches stay within 72 to 76, the Medium notes of a chart track: beat 2 gives 73, beat 8 gives
  // 76, beat 10 gives 72. Two beats at 120 BPM are one second, which leaves 28 notes well spaced.
  for (int b = 2; b < 58; b += 2) chart.push_back({72 + (b / 2) % 5, double(b), 0.5});
  return chart;
}

class OwnSongsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data / "songs");
    WriteFile(data / "songs" / "charted.mid", test::ChartSong("My Charted Song", 120, Melody(), Chart()));
    // The empty title makes the file name serve as the title.
    WriteFile(data / "songs" / "plain.midi", test::ChartSong("", 120, Melody(), {}));
    // The extension gets this file listed, but its content lacks the MIDI header, so it cannot be
    // read.
    WriteFile(data / "songs" / "broken.mid", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
    // Neither extension nor content is MIDI, so this one must not appear in the list at all.
    WriteFile(data / "songs" / "notes.txt", {'h', 'i'});
  }
  test::ProcessResult Glyphrun(std::vector<std::string> args) {
    // The program's path has to come first and the subcommand second, so the shared data folder
    // option goes at the end.
    args.insert(args.begin(), GLYPH_GLYPHRUN);
    args.push_back("--data-dir");
    args.push_back(data.path().string());
    return test::RunProcess(args, "", scratch.path());
  }
  nlohmann::json Simulate(const std::string& song, const std::string& mode, const std::string& bot) {
    // Revives are refused so that a lost run ends as game_over.
    auto run = Glyphrun({"simulate", "--song", song, "--mode", mode, "--bot", bot, "--revive", "never"});
    // EXPECT is used because gtest's ASSERT needs a function that returns void. Output is parsed
    // only after exit 0; a failed run gives a null value.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? nlohmann::json::parse(run.out) : nlohmann::json{};
  }
  test::TempDir data, scratch;
};

TEST_F(OwnSongsCli, SongsListsTheBuiltInSongsThenThePlayersFiles) {
  auto run = Glyphrun({"songs"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 6u + 1u + 3u + 3u);
  EXPECT_EQ(lines[0]["key"], "Level01");
  EXPECT_EQ(lines[0]["source"], "built-in");
  EXPECT_EQ(lines[0]["status"], "UNLOCKED");
  EXPECT_EQ(lines[3]["status"], "CURRENCY_LOCKED");
  EXPECT_GT(lines[3]["price"].get<int>(), 0);
  EXPECT_EQ(lines[4]["status"], "VIDEO_LOCKED");
  // The player's files by name: broken (one card, that says why), charted and plain (a card for
  // each difficulty).
  struct Expected {
    const char* key;
    const char* title;
    const char* file;
    bool readable;
    const char* difficulty;
  };
  const Expected own[] = {{"midi:broken", "broken", "broken.mid", false, "MEDIUM"},
                          {"midi:charted/EASY", "My Charted Song", "charted.mid", true, "EASY"},
                          {"midi:charted", "My Charted Song", "charted.mid", true, "MEDIUM"},
                          {"midi:charted/HARD", "My Charted Song", "charted.mid", true, "HARD"},
                          {"midi:plain/EASY", "plain", "plain.midi", true, "EASY"},
                          {"midi:plain", "plain", "plain.midi", true, "MEDIUM"},
                          {"midi:plain/HARD", "plain", "plain.midi", true, "HARD"}};
  for (size_t i = 0; i < std::size(own); ++i) {
    const nlohmann::json& line = lines[6 + i];
    EXPECT_EQ(line["key"], own[i].key);
    EXPECT_EQ(line["title"], own[i].title);
    EXPECT_EQ(line["artist"], "Your song");
    EXPECT_EQ(line["status"], "UNLOCKED");
    EXPECT_EQ(line["difficulty"], own[i].difficulty);
    EXPECT_EQ(line["best"], "NONE");
    EXPECT_EQ(line["source"], (data / "songs" / own[i].file).string());
    if (own[i].readable) EXPECT_TRUE(line["error"].is_null()) << line.dump();
    else EXPECT_NE(line["error"].get<std::string>().find("not a Standard MIDI File"), std::string::npos) << line.dump();
  }
}

TEST_F(OwnSongsCli, TheBotsPlayEachReadableSongAndTheBestsAreSavedUnderItsKey) {
  for (const char* key : {"midi:charted/EASY", "midi:charted", "midi:charted/HARD", "midi:plain/EASY", "midi:plain",
                          "midi:plain/HARD"}) {
    SCOPED_TRACE(key);
    for (const char* mode : {"PANEL", "PATTERN"}) {
      const nlohmann::json run = Simulate(key, mode, "perfect");
      EXPECT_EQ(run["song"], key);
      EXPECT_EQ(run["outcome"], "cleared") << run.dump();
      EXPECT_EQ(run["rank"], "PERFECT") << run.dump();
      EXPECT_GT(run["obstacles_passed"].get<int>(), 10);
    }
    const nlohmann::json lost = Simulate(key, "PANEL", "miss-all");
    EXPECT_EQ(lost["outcome"], "game_over") << lost.dump();
  }
  auto list = Glyphrun({"songs"});
  EXPECT_NE(list.out.find("\"key\":\"midi:charted\",\"title\":\"My Charted Song\",\"artist\":\"Your song\",\"status\":"
                          "\"UNLOCKED\",\"price\":0,\"difficulty\":\"MEDIUM\",\"best\":\"PERFECT\",\"pattern_unlocked\":true"),
            std::string::npos)
      << list.out;
  // Each difficulty keeps its own bests.
  EXPECT_NE(list.out.find("\"key\":\"midi:plain/HARD\",\"title\":\"plain\",\"artist\":\"Your song\",\"status\":"
                          "\"UNLOCKED\",\"price\":0,\"difficulty\":\"HARD\",\"best\":\"PERFECT\""),
            std::string::npos)
      << list.out;
}

TEST_F(OwnSongsCli, AFileIsPlayedByItsPathAndAnUnreadableOneIsRefused) {
  const nlohmann::json run = Simulate((data / "songs" / "plain.midi").string(), "PANEL", "perfect");
  // A path leads to the same key as the "midi:" form.
  EXPECT_EQ(run["song"], "midi:plain");
  EXPECT_EQ(run["rank"], "PERFECT");
  // Glyphrun is called directly here because Simulate expects exit code 0.
  auto broken = Glyphrun({"simulate", "--song", "midi:broken"});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("not a Standard MIDI File"), std::string::npos) << broken.err;
  auto missing = Glyphrun({"simulate", "--song", "midi:nowhere"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no song 'midi:nowhere'"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// What is in a folder, with each file's bytes: a read-only command leaves it as it found it.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::ostringstream bytes;
    if (it->is_regular_file()) bytes << std::ifstream(it->path(), std::ios::binary).rdbuf();
    out[std::filesystem::relative(it->path(), folder).string()] = bytes.str();
  }
  return out;
}

// `glyphrun songs` reads the save and the songs' folder and writes nothing: no data folder, no
// songs/ in one, no file changed.
TEST(SongsCommand, WritesNothingWhereverItLooks) {
  test::TempDir base, scratch;
  const std::filesystem::path missing = base / "missing";
  const std::filesystem::path plain = base / "plain";
  std::filesystem::create_directories(plain);
  std::ofstream(plain / "prefs.txt") << "tutorial_first_open=0\n";
  for (const std::filesystem::path& data : {missing, plain}) {
    SCOPED_TRACE(data.filename().string());
    const auto before = Contents(base.path());
    auto run = test::RunProcess({GLYPH_GLYPHRUN, "songs", "--data-dir", data.string()}, "", scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"key\":\"Level01\""), std::string::npos) << run.out;
    EXPECT_EQ(Contents(base.path()), before);
  }
}

}  // namespace
}  // namespace glyph

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace glyph {
namespace {

// Entries of songs/ named as MIDI files that are no file to read, and a second file of one song
// name: `glyphrun songs` lists each with why it cannot be played (and never waits on a pipe).
TEST_F(OwnSongsCli, EntriesThatAreNoFileAndASecondFileOfOneNameAreListedWithTheirErrors) {
  namespace fs = std::filesystem;
  const fs::path songs = data / "songs";
  fs::create_directory(songs / "folder.mid");
  ASSERT_EQ(::mkfifo((songs / "pipe.mid").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", songs / "device.mid");
  fs::create_symlink("loop.mid", songs / "loop.mid");
  fs::create_symlink("nowhere.mid", songs / "gone.mid");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (songs / "socket.mid").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const ::sockaddr*>(&address), sizeof address), 0);
  WriteFile(songs / "charted.midi", test::ChartSong("Another", 120, Melody(), {}));

  auto run = Glyphrun({"songs"});
  ::close(sock);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, nlohmann::json> byKey;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    nlohmann::json song = nlohmann::json::parse(line);
    byKey[song["key"].get<std::string>()] = song;
  }
  const struct {
    const char* key;
    const char* error;
  } expected[] = {
      {"midi:folder", "not a file: a folder"},
      {"midi:pipe", "not a file: a named pipe"},
      {"midi:device", "not a file: a device"},
      {"midi:loop", "not a file: a loop of links"},
      {"midi:gone", "not a file: a link to nothing"},
      {"midi:socket", "not a file: a socket"},
      {"midi:charted.midi", "has the song name of charted.mid (midi:charted): rename one to play both"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(byKey.count(e.key)) << run.out;
    EXPECT_EQ(byKey[e.key]["error"], e.error);
  }
  EXPECT_TRUE(byKey["midi:charted"]["error"].is_null());  // the first of the two keeps its name and plays
  EXPECT_EQ(byKey["midi:charted"]["title"], "My Charted Song");
}

// Ten files whose names are not UTF-8 are ten songs with keys of their own: `glyphrun songs` prints
// each in valid UTF-8 and `simulate` plays it by that key; a file name or a track name with control
// characters reaches the terminal escaped.
TEST_F(OwnSongsCli, NamesOfAnotherEncodingAreSongsOfTheirOwnAndPrintSafely) {
  namespace fs = std::filesystem;
  const fs::path songs = data / "songs";
  for (int i = 0; i < 10; ++i)
    WriteFile(songs / ("caf\xE9" + std::to_string(i) + "\xFF.mid"), test::ChartSong("", 120, Melody(), {}));
  WriteFile(songs / "esc\x1B[2Jape.mid", test::ChartSong("Bell\x07\x1B]0;title\x07", 120, Melody(), {}));
  WriteFile(songs / "odd\xFE.mid", {'n', 'o', 't'});

  auto run = Glyphrun({"songs"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const std::string& text : {run.out, run.err}) {
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
  }
  std::map<std::string, nlohmann::json> byKey;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    nlohmann::json song = nlohmann::json::parse(line);  // strict: the line is valid UTF-8
    byKey[song["key"].get<std::string>()] = song;
  }
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(byKey.count("midi:caf\\xe9" + std::to_string(i) + "\\xff")) << run.out;
  EXPECT_EQ(byKey["midi:caf\\xe90\\xff"]["title"], "caf\\xe90\\xff");
  EXPECT_EQ(byKey["midi:esc\\x1b[2Jape"]["title"], "Bell\\x07\\x1b]0;title\\x07");
  ASSERT_TRUE(byKey.count("midi:odd\\xfe"));
  EXPECT_NE(byKey["midi:odd\\xfe"]["error"].get<std::string>().size(), 0u);

  auto played = Simulate("midi:caf\\xe93\\xff", "PANEL", "perfect");
  EXPECT_EQ(played["song"], "midi:caf\\xe93\\xff");
  EXPECT_EQ(played["outcome"], "cleared");
  auto refused = Glyphrun({"simulate", "--song", "midi:odd\\xfe"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_EQ(refused.err.find('\xFE'), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// The fixture's plain song (no chart: charted from its melody) with channel pressure between and
// over its notes, as a keyboard with aftertouch records it.
std::vector<uint8_t> PressedSong() {
  test::MidiBuilder b(1, 480);
  b.AddTrack().Name("").TempoBpm(0, 120).TimeSignature(0, 4, 4);
  auto& lead = b.AddTrack();
  lead.Name("Lead").Program(0, 0, 80);
  for (const SimpleNote& n : Melody()) {
    const uint32_t at = b.Beats(n.beat);
    lead.Note(at, b.Beats(n.beats), 0, n.pitch, n.velocity);
    for (int k = 1; k <= 4; ++k) lead.ChannelPressure(at + uint32_t(k * 90), 0, 30 + 10 * k);
  }
  auto& drums = b.AddTrack();
  drums.Name("Drums");
  for (uint32_t tick = 0; tick < b.Beats(60); tick += 480) drums.Note(tick, 60, 9, 36, 100);
  return b.Build();
}

TEST_F(OwnSongsCli, ASongWithChannelPressurePlaysAsTheSameSongWithout) {
  WriteFile(data / "songs" / "pressed.mid", PressedSong());
  auto list = Glyphrun({"songs"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("\"key\":\"midi:pressed\""), std::string::npos) << list.out;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"midi:pressed\"") == std::string::npos) continue;
    EXPECT_TRUE(nlohmann::json::parse(line)["error"].is_null()) << line;
  }
  const nlohmann::json pressed = Simulate("midi:pressed", "PANEL", "perfect");
  const nlohmann::json plain = Simulate("midi:plain", "PANEL", "perfect");
  EXPECT_EQ(pressed["outcome"], "cleared") << pressed.dump();
  EXPECT_EQ(pressed["rank"], "PERFECT") << pressed.dump();
  EXPECT_GT(pressed["obstacles_passed"].get<int>(), 10);
  EXPECT_EQ(pressed["obstacles_passed"], plain["obstacles_passed"]);
  EXPECT_NEAR(pressed["song_seconds"].get<double>(), plain["song_seconds"].get<double>(), 0.1);
}

}  // namespace
}  // namespace glyph
