// The messaging layer's inbox: a message file arrives once, with its parts, and is moved aside;
// files that are not messages, FIFOs, folders and links are refused without being read as
// messages (a FIFO is never waited on); unfinished ".part" files wait. The device token is kept
// for the next run and readable by its owner only.
#include "game/analytics/push_messaging.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

class InboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::SetPersistentDataPath(dir_.path());
    std::filesystem::create_directories(inbox());
  }
  void TearDown() override { PushMessaging::Reset(); }
  std::filesystem::path inbox() const { return dir_ / "inbox"; }
  void Drop(const std::string& name, const std::string& text) { std::ofstream(inbox() / name) << text; }
  test::TempDir dir_;
};

TEST_F(InboxTest, AMessageArrivesOnceWithItsPartsAndIsMovedAside) {
  Drop("001.json", R"({"from": "studio", "notification": {"title": "New song", "body": "Kelvara Dusk is out"},
                       "link": "glyphrun://song/Level01", "data": {"b": "2", "a": 1}})");
  // The handler may be called by the layer's own watch or by the polls here: once either way.
  std::vector<PushMessage> seen;
  const int token = PushMessaging::AddMessageHandler([&](const PushMessage& m) { seen.push_back(m); });
  PushMessaging::PollInbox();
  PushMessaging::PollInbox();
  PushMessaging::RemoveHandler(token);
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_TRUE(seen[0].notification.has_value());
  EXPECT_EQ(seen[0].notification->title, "New song");
  EXPECT_EQ(seen[0].from, "studio");
  EXPECT_EQ(seen[0].link, "glyphrun://song/Level01");
  ASSERT_EQ(seen[0].data.size(), 2u);
  EXPECT_EQ(seen[0].data[0], (std::pair<std::string, std::string>{"b", "2"}));  // the file's order
  EXPECT_EQ(seen[0].data[1], (std::pair<std::string, std::string>{"a", "1"}));
  EXPECT_FALSE(std::filesystem::exists(inbox() / "001.json"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "inbox-read" / "001.json"));
}

TEST_F(InboxTest, WhatIsNotAMessageFileIsRefusedAndMovedAside) {
  LogCapture log;
  ASSERT_EQ(::mkfifo((inbox() / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_directories(inbox() / "folder.json");
  Drop("target.txt", R"({"from": "elsewhere"})");
  std::filesystem::create_symlink(inbox() / "target.txt", inbox() / "link.json");
  Drop("broken.json", "{not json");
  Drop("list.json", "[1, 2]");
  Drop("late.json.part", R"({"from": "still being written"})");
  int delivered = 0;
  const int token = PushMessaging::AddMessageHandler([&](const PushMessage&) { ++delivered; });
  PushMessaging::PollInbox();
  PushMessaging::RemoveHandler(token);
  EXPECT_EQ(delivered, 0);
  for (const char* name : {"pipe.json", "folder.json", "link.json", "broken.json", "list.json"}) {
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("Messaging inbox: ") + name + " refused")) << name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir_ / "inbox-refused" / name))) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(inbox() / "late.json.part"));
  EXPECT_TRUE(std::filesystem::exists(inbox() / "target.txt"));
}

TEST_F(InboxTest, TheTokenIsKeptForTheNextRunAndOnlyItsOwnerReadsIt) {
  const std::string token = PushMessaging::DeviceToken();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(PushMessaging::DeviceToken(), token);
  struct stat st{};
  ASSERT_EQ(::stat((dir_ / "messaging-token").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A run killed while it writes the token leaves the temporary behind: it was never readable by
// others. The child is killed by the file-size limit after the temporary's first byte.
TEST_F(InboxTest, TheTokensTemporaryIsOwnerOnlyFromItsCreation) {
  ASSERT_TRUE(WriteFileAtomic(dir_ / "warm-up", "x").ok());  // the size signal's handler is set once
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit oneByte{1, 1};
    ::setrlimit(RLIMIT_FSIZE, &oneByte);
    ::umask(022);
    PushMessaging::DeviceToken();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  int temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    if (entry.path().filename().string().rfind("messaging-token.tmp-", 0) != 0) continue;
    ++temporaries;
    struct stat st{};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
  }
  EXPECT_EQ(temporaries, 1);
}

}  // namespace
}  // namespace glyph
