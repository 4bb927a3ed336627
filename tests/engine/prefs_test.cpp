// Preferences persist across starts; bad lines and keys are handled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tests/support/headless_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Checks integer preferences stored as key=value lines, the choice of data and content folders,
// and whole-file replacement. The preference tests work through static calls inside a
// HeadlessWorld, with Reload standing in for a restart. Folder resolution is tried with its inputs
// passed as plain arguments, while Configure changes process-wide folders and reads the
// environment, so its tests put back what they alter. The last test covers the file writer and the
// cleanup of temporaries it may leave.
TEST(PlayerPrefs, PersistAcrossReload) {
  test::HeadlessWorld world;
  EXPECT_EQ(PlayerPrefs::GetInt("tutorial_first_open", 1), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_first_open"));
  // Zero differs from the default of 1 used when reading back, so a lost value would show.
  PlayerPrefs::SetInt("tutorial_first_open", 0);
  PlayerPrefs::SetInt("qmr_open_session", -42);
  PlayerPrefs::Reload();  // as on the next start
  EXPECT_EQ(PlayerPrefs::GetInt("tutorial_first_open", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("qmr_open_session"), -42);
  PlayerPrefs::DeleteKey("qmr_open_session");
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("qmr_open_session"));
}

TEST(PlayerPrefs, CorruptLinesAreSkippedWithAWarning) {
  test::HeadlessWorld world;
  ASSERT_TRUE(WriteFileAtomic(PlayerPrefs::FilePath(), "good=5\ngarbage\nbad=x\n=3\nalso=7\n").ok());
  PlayerPrefs::Reload();
  // Capturing starts after Reload, so the count of three relies on the file being parsed at the
  // first GetInt, and not again at the second.
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("also"), 7);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
}

// Numbers are kept to their range: past an int at load, past the reader's own range when read,
// each with one warning naming the key and the file.
TEST(PlayerPrefs, NumbersPastTheirRangeAreClampedWithAWarning) {
  test::HeadlessWorld world;
  ASSERT_TRUE(WriteFileAtomic(PlayerPrefs::FilePath(),
                              "huge=99999999999\ntiny=-99999999999999999999999\nflag=7\noffset=-800\nfine=1\n").ok());
  PlayerPrefs::Reload();
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("huge"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("tiny"), INT_MIN);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preference \"huge\" of " + PlayerPrefs::FilePath().string() +
                                                  " is 99999999999, outside -2147483648 to 2147483647; 2147483647 is used"));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("flag", 0, 0, 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("flag", 0, 0, 1), 1);  // said once
  EXPECT_EQ(PlayerPrefs::GetInt("offset", 0, -500, 500), -500);
  EXPECT_EQ(PlayerPrefs::GetInt("fine", 0, 0, 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("absent", 3, 0, 1), 3);  // a default is the caller's own
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preference \"flag\" of " + PlayerPrefs::FilePath().string() +
                                                  " is 7, outside 0 to 1; 1 is used"));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 4);
}

TEST(PlayerPrefs, KeysThatWouldBreakTheFileAreRefused) {
  test::HeadlessWorld world;
  LogCapture log;
  PlayerPrefs::SetInt("a=b", 1);
  // Written as it stands, this key would split into the lines "line" and "break=1", the second a
  // valid entry nobody set.
  PlayerPrefs::SetInt("line\nbreak", 1);
  PlayerPrefs::SetInt("", 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a=b"));
}

// A temporary left by a run killed while it wrote the preferences goes at the next load, unless
// another process holds the data folder: then it may be that process's write in flight.
TEST(PlayerPrefs, AStaleTemporaryGoesAtLoadUnlessAnotherProcessHoldsTheFolder) {
  for (const bool otherHolds : {false, true}) {
    SCOPED_TRACE(otherHolds ? "held by another" : "free");
    test::HeadlessWorld world;
    const auto stale = world.dataDir() / "prefs.txt.tmp-99-0";
    std::ofstream(stale) << "half=";
    // Another open of the lock file conflicts with its flock as another process's would.
    const int other = ::open((world.dataDir() / DataFolderLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    if (otherHolds) {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial_first_open", 1), 1);
    EXPECT_EQ(std::filesystem::exists(stale), otherHolds);
    ::close(other);
  }
}

TEST(Folders, ResolutionOrder) {
  EXPECT_EQ(Folders::ResolvePersistent("/flag", "/env", "/xdg", "/home/u"), "/flag");
  EXPECT_EQ(Folders::ResolvePersistent("", "/env", "/xdg", "/home/u"), "/env");
  EXPECT_EQ(Folders::ResolvePersistent("", nullptr, "/xdg", "/home/u"), "/xdg/glyphrun");
  // Here an empty variable falls through like a null one; refusing it is left to Configure. The
  // XDG and home choices get a glyphrun folder appended, the flag and the variable do not.
  EXPECT_EQ(Folders::ResolvePersistent("", "", "", "/home/u"), "/home/u/.local/share/glyphrun");
  EXPECT_EQ(Folders::ResolveContent("/c", "/e", ""), "/c");
  EXPECT_EQ(Folders::ResolveContent("", "/e", ""), "/e");
  EXPECT_EQ(Folders::ResolveContent("", nullptr, ""), GLYPH_SOURCE_CONTENT_DIR);
}

TEST(Folders, AnInstalledBinaryPrefersTheContentBesideItToTheSourceTree) {
  test::TempDir prefix;
  std::filesystem::create_directories(prefix.path() / "bin");
  const std::string binary = (prefix.path() / "bin" / "glyphrun").string();
  // Nothing installed beside it (a build tree): the source tree's content.
  EXPECT_EQ(Folders::ResolveContent("", nullptr, binary), GLYPH_SOURCE_CONTENT_DIR);
  // This folder alone flips the answer. The binary file itself is never created, so the lookup
  // works from its path.
  std::filesystem::create_directories(prefix.path() / "share" / "glyphrun" / "Resources");
  EXPECT_EQ(Folders::ResolveContent("", nullptr, binary),
            std::filesystem::weakly_canonical(prefix.path() / "share" / "glyphrun"));
  EXPECT_EQ(Folders::ResolveContent("", "/e", binary), "/e");  // the variable still wins
}

TEST(Folders, FlagsAreTakenOutOfArgv) {
  // Both spellings are covered: a flag with its value in the next argument, and one joined by "=".
  // Three of the six arguments go.
  std::string a0 = "glyphrun", a1 = "simulate", a2 = "--data-dir", a3 = "/tmp/d", a4 = "--content-dir=/tmp/c", a5 = "x";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
  int argc = 6;
  ASSERT_TRUE(Folders::Configure(argc, argv));
  EXPECT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "simulate");
  EXPECT_STREQ(argv[2], "x");
  EXPECT_EQ(Folders::PersistentDataPath(), "/tmp/d");
  EXPECT_EQ(Folders::DataPath(), "/tmp/c");
  // The folders outlive this test, so /tmp/d and /tmp/c must not stay chosen for later ones.
  Folders::Configure("", "", "");
}

// An empty folder (an unset shell variable expanded) is refused, never the player's own folder.
TEST(Folders, EmptyFolderArgumentsAreErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* emptyVariable;  // set to "" for the case
    const char* message;
  };
  const Case cases[] = {
      {{"glyphrun", "--data-dir", ""}, nullptr, "--data-dir is empty"},
      {{"glyphrun", "--data-dir="}, nullptr, "--data-dir is empty"},
      {{"glyphrun", "--content-dir", ""}, nullptr, "--content-dir is empty"},
      {{"glyphrun", "simulate", "--data-dir"}, nullptr, "--data-dir needs a folder"},
      {{"glyphrun"}, "GLYPHRUN_DATA_DIR", "GLYPHRUN_DATA_DIR is set but empty"},
      {{"glyphrun"}, "GLYPHRUN_CONTENT_DIR", "GLYPHRUN_CONTENT_DIR is set but empty"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    const char* saved = c.emptyVariable ? std::getenv(c.emptyVariable) : nullptr;
    // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer is
    // used just to tell set from unset.
    const std::string keep = saved ? saved : "";
    if (c.emptyVariable) ::setenv(c.emptyVariable, "", 1);
    Status s = Folders::Configure(argc, argv.data());
    // The environment is restored before the assertions, since a failing ASSERT leaves the test at
    // once.
    if (c.emptyVariable) {
      if (saved) ::setenv(c.emptyVariable, keep.c_str(), 1);
      else ::unsetenv(c.emptyVariable);
    }
    ASSERT_FALSE(s) << c.message;
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
  }
  // An empty XDG_DATA_HOME means unset, as the XDG rules say.
  EXPECT_EQ(Folders::ResolvePersistent("", nullptr, "", "/home/u"), "/home/u/.local/share/glyphrun");
}

TEST(AtomicWrite, ReplacesWholeFileAndCleansStaleTemps) {
  test::TempDir dir;
  auto target = dir / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(target, "one").ok());
  ASSERT_TRUE(WriteFileAtomic(target, "two").ok());
  EXPECT_EQ(*ReadFileText(target), "two");
  // Temporaries are named after the target, then a process id and a number. This one carries
  // process 1, so it counts as left behind.
  std::ofstream(dir / "save.dat.tmp-1-0") << "half";
  std::ofstream(dir / "other.tmp-1-0") << "not ours";
  // A temporary of this very process is a write in flight on another thread: it stays.
  const std::string own = "save.dat.tmp-" + std::to_string(::getpid()) + "-7";
  std::ofstream(dir / own) << "in flight";
  EXPECT_EQ(RemoveStaleAtomicTemps(target), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "other.tmp-1-0"));
  EXPECT_TRUE(std::filesystem::exists(dir / own));
  EXPECT_FALSE(WriteFileAtomic(dir / "missing-parent-is-a-file" / "x", "y").ok() &&
               std::filesystem::is_regular_file(dir / "missing-parent-is-a-file"));
}

}  // namespace
}  // namespace glyph
