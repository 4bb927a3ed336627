// The swipe zone: a horizontal drag of at least min_distance is one swipe in the direction of
// travel, announced once and logged; shorter or vertical drags are nothing; a drag that leaves the
// zone is judged as it leaves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/player/drag_zone.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

class DragZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* area = world->CreateObject("Zone", &canvas->transform());
    auto* rect = area->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {600, 300};  // screen x 340..940, y 210..510
    area->AddComponent<Image>()->raycastTarget = true;
    zone = area->AddComponent<DragZone>();
    zone->min_distance = 100;
    world->Step();
    listener = Subscription<SWIPE_DIRECTIONS>(DragZone::OnSwipe, [this](SWIPE_DIRECTIONS d) { swipes.push_back(d); });
  }
  // Press at `from`, move through `path` a frame at a time, release where the last point is.
  void Drag(Vec2 from, const std::vector<Vec2>& path) {
    Input::QueuePointerDown(from);
    world->Step();
    for (Vec2 p : path) {
      Input::QueuePointerMove(p);
      world->Step();
    }
    Input::QueuePointerUp(path.empty() ? from : path.back());
    world->Step();
  }
  test::HeadlessWorld world;
  DragZone* zone = nullptr;
  std::vector<SWIPE_DIRECTIONS> swipes;
  Subscription<SWIPE_DIRECTIONS> listener;
};

TEST_F(DragZoneTest, ADragIsASwipeWhenItTravelsFarEnoughSideways) {
  struct Case {
    const char* what;
    Vec2 from, to;
    std::vector<SWIPE_DIRECTIONS> expected;
    const char* logged;  // nullptr: nothing
  };
  const Case cases[] = {
      {"exactly min_distance right", {400, 300}, {500, 300}, {SWIPE_DIRECTIONS::RIGHT}, "swipe right"},
      {"one pixel short", {400, 300}, {499, 300}, {}, nullptr},
      {"left, with some vertical travel", {800, 300}, {650, 400}, {SWIPE_DIRECTIONS::LEFT}, "swipe left"},
      {"purely vertical, however long", {600, 220}, {600, 500}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    swipes.clear();
    LogCapture log;
    Drag(c.from, {c.to});
    EXPECT_EQ(swipes, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Info, "swipe "), c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.logged));
    }
    EXPECT_FALSE(zone->InArea);
    EXPECT_EQ(zone->InitialPos, (Vec2{0, 0}));
    EXPECT_EQ(zone->FinalPos, (Vec2{0, 0}));
  }
}

TEST_F(DragZoneTest, ADragThatLeavesTheZoneIsJudgedAsItLeavesAndNotAgainAtTheRelease) {
  Input::QueuePointerDown({500, 300});
  world->Step();
  EXPECT_TRUE(zone->InArea);
  Input::QueuePointerMove({700, 300});
  world->Step();
  EXPECT_EQ(zone->FinalPos, (Vec2{700, 300}));
  Input::QueuePointerMove({1100, 300});  // off the zone
  world->Step();
  EXPECT_EQ(swipes, std::vector<SWIPE_DIRECTIONS>{SWIPE_DIRECTIONS::RIGHT});
  EXPECT_FALSE(zone->InArea);
  Input::QueuePointerUp({1100, 300});
  world->Step();
  EXPECT_EQ(swipes.size(), 1u);
}

TEST_F(DragZoneTest, WithNoListenerASwipeOnlyLogs) {
  listener.Reset();
  LogCapture log;
  Drag({400, 300}, {{450, 300}, {600, 300}});
  EXPECT_TRUE(swipes.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "swipe right"));
}

}  // namespace
}  // namespace glyph
