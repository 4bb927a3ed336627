// The remote-config and messaging services in the container: each fetch path writes its texts and
// raises onRemoteConfigFetchComplete on the main thread; values are read by type; a message from
// the inbox is written out line by line; the token never reaches the log.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "game/analytics/firebase_messaging_service.h"
#include "game/analytics/firebase_remote_config_service.h"
#include "tests/analytics/analytics_world.h"
#include "tests/analytics/loopback_collector.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Runs the remote-config and messaging services inside a test world and judges them by their log
// lines, the values they return and the completion event. The fetch table pairs a source, either a
// local file or the loopback server, with the outcome and texts it must produce. Log captures and
// handlers are in place before the step they observe, and the world is then stepped until the
// result shows. The messaging test also waits for a line written by another thread, and stops that
// thread before it reads the log.
struct FetchCase {
  const char* label;
  int httpStatus;          // 0: the source is a file
  const char* document;    // null: no file at all
  bool raised;             // the value onRemoteConfigFetchComplete carries
  std::vector<const char*> lines;  // in this order, among the log's lines
};

// The carried value and the quality of the document are separate things: the 429 answer and the
// "[1]" body both raise true, and only their last log text tells them from a good fetch. Among
// these rows, only the missing file raises false.
std::vector<FetchCase> FetchCases() {
  return {
      {"file",
       0,
       R"({"lives": 5})",
       true,
       {"RemoteConfig Fetching data...", "RemoteConfig configured and ready!",
        "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here",
        "RemoteConfig Remote data loaded and ready (last fetch time 20"}},
      {"missing file",
       0,
       nullptr,
       false,
       {"RemoteConfig Fetching data...", "RemoteConfig Fetch encountered an error.", "Firebase RemoteConfig Fetch Error"}},
      {"throttled", 429, "", true,
       {"Firebase RemoteConfig Fetch completed successfully!", "RemoteConfig Fetch throttled until 20"}},
      {"not a document", 200, "[1]", true,
       {"Firebase RemoteConfig Fetch completed successfully!", "RemoteConfig Fetch failed for unknown reason"}},
      {"web", 200, R"({"lives": 5})", true, {"RemoteConfig Remote data loaded and ready"}},
  };
}

TEST(RemoteConfigService, EachFetchPathWritesItsTextsAndRaisesItsOutcome) {
  for (const FetchCase& c : FetchCases()) {
    SCOPED_TRACE(c.label);
    test::TempDir dir;
    test::LoopbackCollector server;
    test::AnalyticsWorld::Options options;
    // Start is held back so that the log capture and the handler below are in place before the
    // first fetch begins.
    options.start = false;
    // A web row must have a document, even an empty one, because it is turned into a std::string
    // here; only a file row may leave it null.
    if (c.httpStatus) {
      server.SetAnswer(c.httpStatus, c.document, c.httpStatus == 429 ? "Retry-After: 30\r\n" : "");
      options.settings.remoteConfigSource = server.url();
    } else {
      options.settings.remoteConfigSource = (dir / "remote.json").string();
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // the world starts. With a null document the path is configured but nothing is created
      // there.
      if (c.document) std::ofstream(dir / "remote.json") << c.document;
    }
    LogCapture log;
    std::vector<bool> raised;
    // The event is static and outlives the world, while the handler refers to a local vector, so
    // it is removed by its token before this round ends.
    auto token = FirebaseRemoteConfigService::onRemoteConfigFetchComplete.Add([&](bool ok) { raised.push_back(ok); });
    {
      test::AnalyticsWorld world(dir.path(), options);
      world.Start();
      ASSERT_TRUE(world.StepUntil([&] { return !raised.empty(); }));
      // Compares the whole list, so a second raise during the wait would fail as well as a wrong
      // value.
      EXPECT_EQ(raised, std::vector<bool>{c.raised});
      auto* remote = Bootstrap::GetService<IIRemoteRemoteConfig>();
      ASSERT_NE(remote, nullptr);
      EXPECT_TRUE(remote->Enable());
      // Values are read only where a document with "lives" was loaded, which picks the "file" and
      // "web" rows. The same stored 5 must come back as 5, 5.0f and "5", and a key that is not
      // there reads as false.
      if (c.raised && c.document && std::string(c.document).find("lives") != std::string::npos) {
        EXPECT_EQ(remote->GetIntValueRemoteConfig("lives"), 5);
        EXPECT_FLOAT_EQ(remote->GetFloatValueRemoteConfig("lives"), 5.0f);
        EXPECT_EQ(remote->GetStringValueRemoteConfig("lives"), "5");
        EXPECT_FALSE(remote->GetBoolValueRemoteConfig("absent"));
      }
    }
    FirebaseRemoteConfigService::onRemoteConfigFetchComplete.Remove(token);
    // The position only moves forward, which is what checks the order; other lines may lie between
    // the expected ones. It stays on a line that matched, so two expected texts may be found in
    // the same line. After a miss it stands at the end, and the remaining texts of that row fail
    // too.
    size_t at = 0;
    const std::vector<LogLine> lines = log.Lines();
    for (const char* expected : c.lines) {
      while (at < lines.size() && lines[at].text.find(expected) == std::string::npos) ++at;
      EXPECT_LT(at, lines.size()) << "missing, or out of order: " << expected;
    }
  }
}

TEST(RemoteConfigService, ACancelledTaskTakesTheFailurePathAndKeysAreListed) {
  test::TempDir dir;
  test::AnalyticsWorld::Options options;
  options.settings.remoteConfigSource = (dir / "remote.json").string();
  std::ofstream(dir / "remote.json") << R"({"b": 1, "a": "x"})";
  test::AnalyticsWorld world(dir.path(), options);
  // The cast reaches DisplayAllKeys on the concrete class and also proves that this class is the
  // one registered for the interface.
  auto* remote = dynamic_cast<FirebaseRemoteConfigService*>(Bootstrap::GetService<IIRemoteRemoteConfig>());
  ASSERT_NE(remote, nullptr);
  // The fetch has to finish first, or the listing would have no keys to show.
  ASSERT_TRUE(world.StepUntil([] { return !RemoteConfig::Keys().empty(); }));
  LogCapture log;
  remote->DisplayAllKeys();
  std::vector<std::string> listed;  // the messaging thread may write its own line meanwhile
  for (const LogLine& line : log.Lines())
    if (line.text.rfind("RemoteConfig Current", 0) == 0 || line.text.rfind("Firebase Remotes", 0) == 0)
      listed.push_back(line.text);
  // The document has "b" before "a", yet the listing must give "a" first: the expected order is by
  // key, not by position in the file.
  EXPECT_EQ(listed, (std::vector<std::string>{"RemoteConfig Current Keys:", "Firebase Remotes Key:a",
                                              "Firebase Remotes Key:b"}));
  log.Clear();
  std::vector<bool> raised;
  auto token = FirebaseRemoteConfigService::onRemoteConfigFetchComplete.Add([&](bool ok) { raised.push_back(ok); });
  // The outcome is handed straight to the end-of-fetch function, so no running fetch has to be
  // interrupted to reach this path.
  FirebaseRemoteConfigService::OnFetchTaskEnded(FetchTaskOutcome::Cancelled);
  // The step gives the main thread its turn to raise the event before the handler is removed.
  world.Step();
  FirebaseRemoteConfigService::onRemoteConfigFetchComplete.Remove(token);
  EXPECT_EQ(raised, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "RemoteConfig Fetch canceled."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Firebase RemoteConfig Fetch Error"));
}

TEST(MessagingService, AMessageFromTheInboxIsWrittenOutAndTheTokenIsNot) {
  test::TempDir dir;
  // Starts before the world so that the initialization and token lines written during start-up are
  // caught.
  LogCapture log;
  test::AnalyticsWorld world(dir.path());
  auto* messaging = dynamic_cast<FirebaseMessagingService*>(Bootstrap::GetService<IFirebaseMessaging>());
  ASSERT_NE(messaging, nullptr);
  EXPECT_TRUE(messaging->Enable());
  EXPECT_EQ(PushMessaging::Topics(), std::vector<std::string>{"TestTopic"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Firebase Messaging Initialized"));

  std::filesystem::create_directories(dir / "inbox");
  std::ofstream(dir / "inbox" / "a.json") << R"({"notification": {"title": "Hi", "body": "A new song"},
      "from": "studio", "link": "glyphrun://song/Level01", "data": {"song": "Level01", "tab": "EASY"}})";
  std::ofstream(dir / "inbox" / "b.json") << R"({"from": ""})";  // nothing to write, not even "from: "
  PushMessaging::PollInbox();
  // The token line comes from the layer's own thread, so the wait is bounded by the wall clock; if
  // the line never comes, the loop ends after 5 seconds and the check further down fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!log.Contains(LogLevel::Info, "Firebase Received Registration Token: ") &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  PushMessaging::Reset();  // the layer's thread stops: the lines below are all there is

  // Keeps only lines with a message prefix, two leading spaces marking a data entry. The exact
  // comparison that follows also covers b.json: a bare "from: " line would appear here as an extra
  // entry.
  std::vector<std::string> message;
  for (const LogLine& line : log.Lines()) {
    if (line.text.rfind("title: ", 0) == 0 || line.text.rfind("body: ", 0) == 0 || line.text.rfind("from: ", 0) == 0 ||
        line.text.rfind("link: ", 0) == 0 || line.text.rfind("data:", 0) == 0 || line.text.rfind("  ", 0) == 0)
      message.push_back(line.text);
  }
  EXPECT_EQ(message, (std::vector<std::string>{"title: Hi", "body: A new song", "from: studio",
                                               "link: glyphrun://song/Level01", "data:", "  song: Level01",
                                               "  tab: EASY"}));
  const std::string token = PushMessaging::DeviceToken();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Firebase Received Registration Token: "));
  // Searches the captured lines at every level, not just the token line. An empty token would be
  // found at position 0, so it cannot make this check pass.
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

}  // namespace
}  // namespace glyph
