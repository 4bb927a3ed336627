// Crash safety: a writer process that rewrites the save again and again is killed at random moments;
// after every kill the file on disk is one whole save, the last one before the kill or a later one,
// never a mix or a torn file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/files.h"
#include "game/progress/save_codec.h"
#include "tests/progress/helpers/generation.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

TEST(SaveCrashSafety, KilledWritersLeaveTheOldOrTheNewSave) {
  test::TempDir dir;
  const auto path = dir / "save.dat";
  ASSERT_TRUE(WriteSaveFile(path, test::GenerationSave(0)).ok());

  std::mt19937 random(6101);
  int last = 0;
  int advanced = 0;
  int interrupted = 0;
  for (int kill = 0; kill < 50; ++kill) {
    pid_t pid = ::fork();
    if (pid == 0) {
      std::string start = std::to_string(last + 1);
      ::execl(GLYPH_SAVE_REWRITER, GLYPH_SAVE_REWRITER, path.c_str(), start.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // A loaded machine can take long to start the writer: wait until it has written once (the
    // file moved on), then kill it at a random moment of the writes that follow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      auto seen = LoadSaveFile(path);
      if (seen.ok() && static_cast<int>(seen->currency) > last) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

    auto data = LoadSaveFile(path);
    ASSERT_TRUE(data.ok()) << "after kill " << kill << ": " << data.message();
    const int generation = static_cast<int>(data->currency);
    ASSERT_GE(generation, last) << "after kill " << kill;
    ASSERT_TRUE(data->SameValues(test::GenerationSave(generation))) << "after kill " << kill << ": generation "
                                                                     << generation << " is not whole";
    if (generation > last) ++advanced;
    last = generation;
    // What the game does at start: temporaries of interrupted writes are cleared away.
    interrupted += RemoveStaleAtomicTemps(path);
  }
  // The kills landed both between writes (the file moved on) and inside them (a temporary was left).
  RecordProperty("advanced", advanced);
  RecordProperty("interrupted", interrupted);
  EXPECT_GT(advanced, 0);
  EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace glyph
