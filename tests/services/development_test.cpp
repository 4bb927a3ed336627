// The framework's log switch: levels, and that a debug build cannot switch logging off.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/time.h"
#include "game/services/development.h"

namespace glyph {
namespace {

// Lines are written through Development::Log and read back from a LogCapture, to check the level
// mapping and the on/off switch. The debug-build override and the switch are static, so TearDown
// resets both after each test.
class DevelopmentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application::SetDebugBuildForTests(-1);
    Development::isActiveLog = true;
  }
};

TEST_F(DevelopmentTest, WritesEachLevelToItsLog) {
  LogCapture log;
  Development::Log("e", LogType::Error);
  Development::Log("x", LogType::Exception);
  Development::Log("w", LogType::Warning);
  Development::Log("i", LogType::Log);
  Development::Log("a", LogType::Assert);
  // Five calls but four lines: the Assert type writes nothing.
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "e"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "x"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "w"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "i"));
}

TEST_F(DevelopmentTest, SwitchingOffSilencesOnlyARelease) {
  struct Case {
    int debug;
    bool written;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    Application::SetDebugBuildForTests(c.debug);
    // With debug 1 the error line is still written after this call; with debug 0 even an error is
    // dropped.
    Development::SetActiveLog(false);
    // Created anew in each round, so the first round's line cannot count for the second.
    LogCapture log;
    Development::Log("line", LogType::Error);
    EXPECT_EQ(!log.Lines().empty(), c.written) << "debug " << c.debug;
    Development::SetActiveLog(true);
    EXPECT_TRUE(Development::isActiveLog);
  }
}

}  // namespace
}  // namespace glyph
