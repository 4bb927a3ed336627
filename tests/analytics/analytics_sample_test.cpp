// The analytics sample scene sends its two events through the first back end and shows the
// outcome on its on-screen log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "game/app/analytics_sample.h"
#include "game/shell/log_display.h"
#include "tests/analytics/analytics_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

TEST(AnalyticsSample, SendsItsTwoEventsAndShowsWhereTheyWent) {
  test::TempDir dir;
  test::AnalyticsWorld world(dir.path());
  SceneManager::Register(AnalyticsSampleSceneDefinition());
  ASSERT_TRUE(world.world().scenes().LoadSceneNow(std::string(AnalyticsSample::kSceneName)).ok());
  world.Step();
  auto first = world.EventsNamed("fb_test_event");
  auto second = world.EventsNamed("fb_test_event2");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].params, "{}");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(second[0].params), nlohmann::json({{"message", "hi"}}));
  auto* display = world.world().FindObjectOfType<LogDisplay>();
  ASSERT_NE(display, nullptr);
  EXPECT_NE(display->m_stringBuilder.find("[Analytics] fb_test_event2 (message = hi) sent through FirebaseAnalyticsService"),
            std::string::npos)
      << display->m_stringBuilder;
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// Opened before the dependency check has reported, the back end drops the events: the sample says
// so, and sends for real once the check is done.
TEST(AnalyticsSample, EventsDroppedBeforeTheCheckIsDoneAreShownAsDropped) {
  test::TempDir dir;
  test::AnalyticsWorld::Options options;
  options.start = false;
  test::AnalyticsWorld world(dir.path(), options);
  SceneManager::Register(AnalyticsSampleSceneDefinition());
  ASSERT_TRUE(world.world().scenes().LoadSceneNow(std::string(AnalyticsSample::kSceneName)).ok());
  world.Step();  // the start-up frame: the check has only begun
  auto* display = world.world().FindObjectOfType<LogDisplay>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->m_stringBuilder.find("sent through"), std::string::npos) << display->m_stringBuilder;
  EXPECT_NE(display->m_stringBuilder.find("[Analytics] fb_test_event and fb_test_event2 dropped: the dependency check has "
                                          "not finished"),
            std::string::npos)
      << display->m_stringBuilder;
  auto* sample = world.world().FindObjectOfType<AnalyticsSample>();
  ASSERT_TRUE(world.StepUntil([&] {
    sample->SendTestEvents();
    return !world.EventsNamed("fb_test_event").empty();
  }));
  EXPECT_NE(display->m_stringBuilder.find("sent through FirebaseAnalyticsService"), std::string::npos);
}

}  // namespace
}  // namespace glyph
