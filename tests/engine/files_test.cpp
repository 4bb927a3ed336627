// Whole-file reads of what is not a file, atomic writes through links, and the data folder's lock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/quoted_bytes.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;

// A folder, a FIFO nobody writes to, a device: each is an error naming the path, at once.
TEST(Files, ReadingWhatIsNotAFileIsAnError) {
  test::TempDir dir;
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  const std::pair<fs::path, const char*> cases[] = {
      {dir / "folder", "it is a folder, not a file"},
      {dir / "fifo", "it is a FIFO, not a file"},
      {"/dev/zero", "it is a device, not a file"},
      {dir / "missing", "No such file or directory"},
  };
  for (const auto& [path, why] : cases) {
    auto text = ReadFileText(path);
    ASSERT_FALSE(text.ok()) << path;
    EXPECT_NE(text.message().find(path.string()), std::string::npos) << text.message();
    EXPECT_NE(text.message().find(why), std::string::npos) << text.message();
    EXPECT_FALSE(ReadFileBytes(path).ok());
  }
  std::ofstream(dir / "plain") << "bytes";
  EXPECT_EQ(*ReadFileText(dir / "plain"), "bytes");
}

// The link stays a link, its target (relative, through a chain) gets the bytes, and the temporary
// file is made beside the target.
TEST(Files, AtomicWritesGoThroughSymbolicLinks) {
  test::TempDir dir;
  fs::create_directory(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "target") << "old";
  fs::create_symlink("elsewhere/target", dir / "hop");
  fs::create_symlink("hop", dir / "link");
  ASSERT_TRUE(WriteFileAtomic(dir / "link", "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_TRUE(fs::is_symlink(dir / "hop"));
  EXPECT_EQ(*ReadFileText(dir / "elsewhere" / "target"), "new");
  EXPECT_EQ(WriteTarget(dir / "link"), dir / "elsewhere" / "target");
  // A link whose target is not made yet: the write makes it.
  fs::create_symlink("elsewhere/later", dir / "early");
  ASSERT_TRUE(WriteFileAtomic(dir / "early", "first").ok());
  EXPECT_EQ(*ReadFileText(dir / "elsewhere" / "later"), "first");
}

TEST(Files, AWriteIntoAFolderThatCannotBeMadeIsAnError) {
  test::TempDir dir;
  std::ofstream(dir / "file") << "x";
  Status s = WriteFileAtomic(dir / "file" / "sub" / "save", "bytes");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("cannot create the folder"), std::string::npos) << s.message();
}

// One writer per data folder: the holder may take it again; while it holds it, any other open of
// the lock file (another process, or here another descriptor) cannot lock it, and only the holder
// or nobody may tidy the folder.
TEST(Files, RenameNoReplaceNeverReplacesAFile) {
  test::TempDir dir;
  std::ofstream(dir / "a") << "first";
  std::ofstream(dir / "taken") << "kept";
  std::error_code ec;
  EXPECT_FALSE(RenameNoReplace(dir / "a", dir / "taken", ec));
  EXPECT_EQ(ec, std::errc::file_exists);
  EXPECT_EQ(*ReadFileText(dir / "taken"), "kept");
  EXPECT_EQ(*ReadFileText(dir / "a"), "first");
  EXPECT_TRUE(RenameNoReplace(dir / "a", dir / "b", ec)) << ec.message();
  EXPECT_FALSE(ec);
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_EQ(*ReadFileText(dir / "b"), "first");
  EXPECT_FALSE(RenameNoReplace(dir / "missing", dir / "c", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(DataFolderLock, OneHolderAtATime) {
  test::TempDir dir;
  const fs::path folder = dir / "data";
  EXPECT_TRUE(DataFolderLock::MayTidy(folder));  // never used: nobody holds it
  const int other = ::open((dir / "other.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);

  fs::create_directory(folder);
  const int fd = ::open((folder / DataFolderLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  Status refused = DataFolderLock::Acquire(folder);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("the game is already running with this data folder (" + folder.string() + ")"),
            std::string::npos)
      << refused.message();
  EXPECT_FALSE(DataFolderLock::Held(folder));
  EXPECT_FALSE(DataFolderLock::MayTidy(folder));
  ::close(fd);

  ASSERT_TRUE(DataFolderLock::Acquire(folder).ok());
  EXPECT_TRUE(DataFolderLock::Acquire(folder).ok());
  EXPECT_TRUE(DataFolderLock::Held(folder));
  EXPECT_TRUE(DataFolderLock::MayTidy(folder));
  const int probe = ::open((folder / DataFolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
  ::close(probe);
  ::close(other);
}

// Another process's try for the folder: what the helper said, with its standard input kept open
// (it holds the lock until the pipe closes). Closing `release` lets it end.
struct OtherProcess {
  std::string said;
  FILE* release = nullptr;
};
OtherProcess TryLockFromAnotherProcess(const fs::path& folder, const fs::path& scratch) {
  const fs::path out = scratch / "holder.out";
  fs::remove(out);
  OtherProcess other;
  other.release = ::popen(("'" + std::string(GLYPH_LOCK_HOLDER) + "' '" + folder.string() + "' > '" + out.string() + "'").c_str(), "w");
  for (int i = 0; i < 500 && other.said.empty(); ++i) {
    ::usleep(10000);
    std::ifstream in(out);
    std::getline(in, other.said);
  }
  return other;
}

// The lock holds when its file is deleted under the holder: a second run is still refused (the
// folder itself is locked too), and the holder may still tidy while the other may not.
TEST(DataFolderLock, DeletingTheLockFileUnderTheHolderLetsNoSecondRunIn) {
  test::TempDir dir;
  const fs::path folder = dir / "data";
  OtherProcess first = TryLockFromAnotherProcess(folder, dir.path());
  ASSERT_EQ(first.said, "held");
  ASSERT_TRUE(fs::remove(folder / DataFolderLock::kFileName));
  EXPECT_FALSE(DataFolderLock::MayTidy(folder));
  OtherProcess second = TryLockFromAnotherProcess(folder, dir.path());
  EXPECT_EQ(second.said, "the game is already running with this data folder (" + folder.string() + ")");
  ::pclose(second.release);
  ::pclose(first.release);
  OtherProcess third = TryLockFromAnotherProcess(folder, dir.path());  // once the first has ended
  EXPECT_EQ(third.said, "held");
  ::pclose(third.release);
}

TEST(QuotedBytes, EscapesWhatIsNotPrintableAndBoundsTheLength) {
  const std::pair<std::string, std::string> cases[] = {
      {"SaveData", "SaveData"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[31mred\n", "\\x1b[31mred\\x0a"},
      {"back\\slash", "back\\\\slash"},
      {"\xC3\xA9", "\\xc3\\xa9"},
      {std::string(70, 'z'), std::string(64, 'z') + "... (70 bytes)"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(QuoteBytes(in), out);
}

}  // namespace
}  // namespace glyph
