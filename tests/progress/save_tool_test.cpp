// glyphrun-save through its command line: dump, write and check, their outputs, exit codes and errors.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "engine/files.h"
#include "tests/progress/run_process.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using test::ProcessResult;
using test::RunProcess;

// Runs the glyphrun-save program as a process of its own and judges it by its exit code, its two
// output streams and the files it leaves. Inputs are fixture saves or texts that Put writes into
// dir_, and results are written to dir_ as well; scratch_ goes only to RunProcess. GoogleTest
// builds a new SaveTool for each test, so both folders start fresh. Exit code 0 means success, 1 a
// refused input or output, and 2 a wrong command line.
class SaveTool : public ::testing::Test {
 protected:
  // The arguments are taken by value so that the program's path can be put in front of them. The
  // input is meant for the tool's standard input and is empty unless a test gives one.
  ProcessResult Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), GLYPH_SAVE_TOOL);
    return RunProcess(args, input, scratch_.path());
  }
  // Tests only read from the fixtures; what they write goes through Path into dir_.
  static std::string Fixture(const std::string& name) { return std::string(GLYPH_PROGRESS_FIXTURES) + "/" + name; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // ASSERT_TRUE leaves only this helper, so after a failed write the test is marked as failed but
  // its body goes on. Writing a name again replaces the file, which the loops over cases rely on.
  void Put(const std::string& name, const std::string& text) { ASSERT_TRUE(WriteFileAtomic(dir_ / name, text).ok()); }

  test::TempDir dir_;
  test::TempDir scratch_;
};

TEST_F(SaveTool, DumpPrintsTheSaveAsJsonInFieldOrder) {
  ProcessResult r = Run({"dump", Fixture("shared_and_null_name.bin")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Compared whole, so key order, indentation and the final newline all count. The entries cover a
  // name used twice, a null name, and ranks printed as numbers, including -1.
  EXPECT_EQ(r.out, R"({
  "currency": 10,
  "vibrationsOff": false,
  "audio_volume": 1,
  "LevelScores": [
    {
      "levelName": "Level01",
      "best_Combo": 1,
      "best_score": 2,
      "higest_Rank": 0,
      "pattern_obstacle_unlocked": false
    },
    {
      "levelName": null,
      "best_Combo": 0,
      "best_score": 0,
      "higest_Rank": -1,
      "pattern_obstacle_unlocked": false
    },
    {
      "levelName": "Level01",
      "best_Combo": 5,
      "best_score": 6,
      "higest_Rank": 2,
      "pattern_obstacle_unlocked": true
    }
  ]
}
)");
  // A null list must print as null and not as an empty array, or writing the dump back could not
  // restore it.
  ProcessResult nullList = Run({"dump", Fixture("null_list.bin")});
  ASSERT_EQ(nullList.exitCode, 0) << nullList.err;
  EXPECT_NE(nullList.out.find(R"("LevelScores": null)"), std::string::npos) << nullList.out;
}

TEST_F(SaveTool, FloatsPrintAsTheShortestTextOfTheirBits) {
  // 16777217 is 2^24 + 1, one more than a float's 24-bit significand can hold exactly; the tie
  // rounds to the even neighbour, 16777216. A 0.1 widened to double before printing would show as
  // 0.10000000149011612.
  Put("in.json", R"({"currency": 16777217, "audio_volume": 0.1, "LevelScores": []})");
  ASSERT_EQ(Run({"write", Path("in.json"), Path("out.dat")}).exitCode, 0);
  ProcessResult r = Run({"dump", Path("out.dat")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(R"("currency": 16777216,)"), std::string::npos) << r.out;  // the float nearest
  EXPECT_NE(r.out.find(R"("audio_volume": 0.1,)"), std::string::npos) << r.out;

  // Each pair is the number given and the text expected after a trip through a 32-bit float.
  // 123456.789 is stored as 123456.7890625, and 123456.79 is the shortest text that leads back to
  // it. The sign of zero survives, and NaN and infinities travel as strings because JSON has no
  // numbers for them.
  const std::pair<const char*, const char*> cases[] = {
      {"3.4028235e38", "3.4028235e+38"}, {"1e-45", "1e-45"},   {"0.333333343", "0.33333334"},
      {"123456.789", "123456.79"},       {"-0.0", "-0.0"},     {"1e20", "1e+20"},
      {"\"NaN\"", "\"NaN\""},            {"\"-Infinity\"", "\"-Infinity\""}, {"150.0", "150"},
  };
  for (const auto& [given, printed] : cases) {
    Put("in.json", std::string(R"({"currency": )") + given + "}");
    ASSERT_EQ(Run({"write", Path("in.json"), Path("out.dat")}).exitCode, 0) << given;
    ProcessResult d = Run({"dump", Path("out.dat")});
    // The comma ends the match, so that 150 is not satisfied by a printed 150.0.
    EXPECT_NE(d.out.find(std::string(R"("currency": )") + printed + ","), std::string::npos) << given << "\n" << d.out;
  }
}

TEST_F(SaveTool, DumpThenWriteGivesTheStandardSerialisersBytes) {
  // Equal bytes need a dump that loses nothing, the null list included. No library is given, so
  // the writer's default name must also be the one in these fixtures.
  for (const char* name : {"first_start.bin", "played.bin", "null_list.bin"}) {
    ProcessResult d = Run({"dump", Fixture(name)});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    ProcessResult w = Run({"write", "-", Path("again.dat")}, d.out);  // from standard input
    ASSERT_EQ(w.exitCode, 0) << w.err;
    EXPECT_EQ(test::ReadWhole(Path("again.dat")), test::ReadWhole(Fixture(name))) << name;
  }
}

TEST_F(SaveTool, WriteTakesTheLibraryNameAndCheckReportsIt) {
  // The rank is given by name here and comes back from the dump as the number 2.
  Put("in.json", R"({"LevelScores": [{"levelName": "Level01", "higest_Rank": "PERFECT"}]})");
  ProcessResult w = Run({"write", Path("in.json"), Path("out.dat"), "--library",
                         "Assembly-Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"});
  ASSERT_EQ(w.exitCode, 0) << w.err;
  ProcessResult c = Run({"check", Path("out.dat")});
  ASSERT_EQ(c.exitCode, 0) << c.err;
  EXPECT_NE(c.out.find("1 level entries"), std::string::npos) << c.out;
  // The quotes are part of the match, so a name cut short or with something added fails.
  EXPECT_NE(c.out.find("library \"Assembly-Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null\""),
            std::string::npos) << c.out;
  ProcessResult d = Run({"dump", Path("out.dat")});
  EXPECT_NE(d.out.find(R"("higest_Rank": 2,)"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find(R"("audio_volume": 1,)"), std::string::npos) << d.out;  // missing keys: a new save's values
}

TEST_F(SaveTool, BadJsonIsAClearErrorAndLeavesTheOutputAlone) {
  Put("out.dat", "the old save");
  // Errors carry the path to the value, with entries counted from 0: the 1.5 in the second entry
  // is reported at LevelScores[1]. Range cases sit just outside: 2147483648 is one above the
  // largest 32-bit integer, and ranks 3 and -2 lie one step beyond 2 and -1.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"currency\": 1,", "not valid JSON"},
      {"[]", "the save: expected an object, got array"},
      {R"({"coins": 5})", "coins: unknown key"},
      {R"({"currency": "lots"})", "currency: expected a number, got the string \"lots\""},
      {R"({"currency": 1e39})", "currency: out of the range of a 32-bit float"},
      {R"({"vibrationsOff": 1})", "vibrationsOff: expected true or false"},
      {R"({"LevelScores": {}})", "LevelScores: expected an array or null"},
      {R"({"LevelScores": [{"best_score": 2147483648}]})", "LevelScores[0].best_score: out of the range of a 32-bit integer"},
      {R"({"LevelScores": [{}, {"best_Combo": 1.5}]})", "LevelScores[1].best_Combo: expected a whole number"},
      {R"({"LevelScores": [{"higest_Rank": "SUPER"}]})", "LevelScores[0].higest_Rank: unknown rank \"SUPER\""},
      {R"({"LevelScores": [{"levelName": 7}]})", "LevelScores[0].levelName: expected a string or null"},
      {R"({"LevelScores": [{"higest_Rank": 3}]})", "LevelScores[0].higest_Rank: rank 3 is not one of"},
      {R"({"LevelScores": [{"higest_Rank": -2}]})", "LevelScores[0].higest_Rank: rank -2 is not one of"},
      {R"({"LevelScores": [{"level": "x"}]})", "LevelScores[0].level: unknown key"},
      // Bytes quoted from the input are escaped: the message stays one line.
      {"{\"co\\u001b[2Jins\\n\": 5}", "co\\x1b[2Jins\\x0a: unknown key"},
  };
  for (const auto& [json, error] : cases) {
    Put("in.json", json);
    ProcessResult r = Run({"write", Path("in.json"), Path("out.dat")});
    EXPECT_EQ(r.exitCode, 1) << json;
    EXPECT_NE(r.err.find(error), std::string::npos) << json << "\n" << r.err;
    // Exactly one newline: the escaped key in the last case would add a second if its decoded line
    // break were printed raw.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(test::ReadWhole(Path("out.dat")), "the old save") << json;
  }
  ProcessResult missing = Run({"write", Path("none.json"), Path("out.dat")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.json"), std::string::npos) << missing.err;
}

// A description nested too deep or too large, from a file or standard input, is refused before it
// is walked; standard input is not read past the limit.
TEST_F(SaveTool, WriteRefusesADescriptionPastTheLimits) {
  Put("out.dat", "the old save");
  // About 100 KB in all, well under the 1 MiB limit, so only the depth can be the reason for
  // refusing it.
  const std::string deep = "{\"LevelScores\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
  // Spaces after a value are valid JSON, so this flat object of just over 2 MiB is wrong in its
  // size alone.
  const std::string large = "{\"currency\": 1" + std::string(2 << 20, ' ') + "}";
  struct Case {
    std::string input;
    const char* error;
  };
  const Case cases[] = {{deep, "it is nested deeper than 64 levels"}, {large, "it is larger than 1 MiB"}};
  for (const Case& c : cases) {
    Put("in.json", c.input);
    for (bool fromStdin : {false, true}) {
      ProcessResult r = fromStdin ? Run({"write", "-", Path("out.dat")}, c.input) : Run({"write", Path("in.json"), Path("out.dat")});
      EXPECT_EQ(r.exitCode, 1) << c.error;
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
      // The message must name the source it refused: the file's path, or standard input when the
      // argument was a dash.
      EXPECT_NE(r.err.find(fromStdin ? "standard input" : Path("in.json")), std::string::npos) << r.err;
      EXPECT_EQ(test::ReadWhole(Path("out.dat")), "the old save");
    }
  }
}

TEST_F(SaveTool, AnUnreadableFileIsOneLineOnStderrAndNothingOnStdout) {
  std::string bytes = test::ReadWhole(Fixture("played.bin"));
  // Half of a real save begins correctly and fails further in, unlike text.dat, which is wrong
  // from its start.
  Put("cut.dat", bytes.substr(0, bytes.size() / 2));
  Put("text.dat", "hello");
  // Where a file was expected: a folder, and a FIFO nobody writes to (a read must not wait on it).
  std::filesystem::create_directory(dir_ / "folder.dat");
  // A plain open of a FIFO for reading blocks until a writer comes, so a tool that did this would
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(Path("fifo.dat").c_str(), 0644), 0);
  for (const char* name : {"cut.dat", "text.dat", "none.dat", "folder.dat", "fifo.dat"}) {
    for (const char* command : {"dump", "check"}) {
      ProcessResult r = Run({command, Path(name)});
      EXPECT_EQ(r.exitCode, 1) << command << " " << name;
      EXPECT_EQ(r.out, "") << command << " " << name;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    }
  }
  ProcessResult cut = Run({"check", Path("cut.dat")});
  EXPECT_NE(cut.err.find(": offset "), std::string::npos) << cut.err;
}

// Writing into a game's data folder (one that has a lock file) takes its lock: while another
// process holds it the write is refused and the save there stays as it was.
TEST_F(SaveTool, WriteIntoADataFolderInUseIsRefused) {
  Put("in.json", R"({"currency": 5})");
  Put("glyphrun.save", "the old save");
  // flock belongs to the open file, so the tool's own open of the lock file conflicts with this
  // one. O_CLOEXEC keeps the descriptor out of the tool's process; an inherited copy could keep
  // the lock alive after the close below.
  const int fd = ::open(Path("glyphrun.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ProcessResult held = Run({"write", Path("in.json"), Path("glyphrun.save")});
  EXPECT_EQ(held.exitCode, 1);
  EXPECT_NE(held.err.find("already running with this data folder"), std::string::npos) << held.err;
  EXPECT_EQ(test::ReadWhole(Path("glyphrun.save")), "the old save");
  ::close(fd);
  // Closing the descriptor released the lock but left glyphrun.lock in the folder, so this shows
  // that the file's presence alone does not refuse a write.
  ProcessResult free = Run({"write", Path("in.json"), Path("glyphrun.save")});
  EXPECT_EQ(free.exitCode, 0) << free.err;
  EXPECT_NE(test::ReadWhole(Path("glyphrun.save")), "the old save");
}

TEST_F(SaveTool, UsageErrorsAndHelp) {
  EXPECT_EQ(Run({}).exitCode, 2);
  EXPECT_EQ(Run({"frobnicate"}).exitCode, 2);
  EXPECT_EQ(Run({"dump"}).exitCode, 2);
  EXPECT_EQ(Run({"write", "only-one"}).exitCode, 2);
  // Neither a nor b exists. Getting 2 and not 1 shows that the command line is judged before the
  // input is read.
  EXPECT_EQ(Run({"write", "a", "b", "--library"}).exitCode, 2);
  EXPECT_EQ(Run({"write", "a", "b", "--bogus"}).exitCode, 2);
  for (const char* command : {"dump", "write", "check"}) {
    ProcessResult r = Run({command, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // help begins with the usage line of its own command.
    EXPECT_EQ(r.out.rfind(std::string("usage: glyphrun-save ") + command, 0), 0u) << r.out;
  }
}

}  // namespace
}  // namespace glyph
