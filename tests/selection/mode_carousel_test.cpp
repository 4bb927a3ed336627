// The mode carousel's two cards: a swipe slides both one step, the card that comes to rest at the
// centre sets the screen's obstacle mode and is the "Selected" one; swipes past the ends, during a
// move or while swiping is off are ignored; a reset puts both back.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/display/ui_kit.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/on_swipe_listener.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

constexpr float kStep = 180;

class Carousel : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = *world;
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    screen = canvas->AddComponent<LevelSelectionManager>();
    GameObject* carousel = UiNode(w, &canvas->transform(), "Carousel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel = Card(carousel, LEVEL_OBSTACLES::PANEL, 0);
    pattern = Card(carousel, LEVEL_OBSTACLES::PATTERN, kStep);
    screen->SwiperListeners = {panel, pattern};
    world->Step();
    screen->SetSwipeStatus(true);
  }
  OnSwipeListener* Card(GameObject* carousel, LEVEL_OBSTACLES mode, float x) {
    GameObject* card = UiNode(*world, &carousel->transform(), std::string(ToString(mode)), {0.5f, 0.5f}, {x, 0}, {150, 150});
    auto* animator = card->AddComponent<Animator>();
    animator->AddState({"Idle", 1, true, {}});
    auto* c = card->AddComponent<OnSwipeListener>();
    c->obstacle_mode = mode;
    c->MovingDistance = kStep;
    c->swipes = &swipes;
    return c;
  }
  void Settle() {
    for (int i = 0; i < 600 && (panel->moving || pattern->moving); ++i) world->Step();
    ASSERT_FALSE(panel->moving || pattern->moving);
  }
  bool Selected(OnSwipeListener* c) { return c->GetComponent<Animator>()->GetBool("Selected"); }

  Event<SWIPE_DIRECTIONS> swipes;  // outlives the world, whose cards leave it when destroyed
  test::HeadlessWorld world;
  LevelSelectionManager* screen = nullptr;
  OnSwipeListener* panel = nullptr;
  OnSwipeListener* pattern = nullptr;
};

TEST_F(Carousel, ALeftSwipeCentresPatternAndARightOneBringsPanelBack) {
  LogCapture log;
  EXPECT_TRUE(Selected(panel));
  swipes.Raise(SWIPE_DIRECTIONS::LEFT);
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PATTERN);  // at once, before the cards have moved
  EXPECT_TRUE(log.Contains(LogLevel::Info, "setiing obstacle to PATTERN"));
  Settle();
  EXPECT_EQ(pattern->LocalX(), 0);
  EXPECT_EQ(panel->LocalX(), -kStep);
  EXPECT_TRUE(Selected(pattern));
  EXPECT_FALSE(Selected(panel));
  swipes.Raise(SWIPE_DIRECTIONS::LEFT);  // step 1 is the last
  Settle();
  EXPECT_EQ(pattern->LocalX(), 0);
  swipes.Raise(SWIPE_DIRECTIONS::RIGHT);
  Settle();
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
  EXPECT_EQ(panel->LocalX(), 0);
  EXPECT_EQ(pattern->LocalX(), kStep);
  swipes.Raise(SWIPE_DIRECTIONS::RIGHT);  // nothing to the left of step 0
  swipes.Raise(SWIPE_DIRECTIONS::UP);
  Settle();
  EXPECT_EQ(panel->LocalX(), 0);
  EXPECT_EQ(panel->current_step, 0);
}

TEST_F(Carousel, SwipesDuringAMoveOrWhileSwipingIsOffAreIgnored) {
  swipes.Raise(SWIPE_DIRECTIONS::LEFT);
  world->Step();
  ASSERT_TRUE(panel->moving);
  swipes.Raise(SWIPE_DIRECTIONS::RIGHT);
  EXPECT_EQ(panel->current_step, 1);
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PATTERN);
  Settle();
  screen->ResetSwipeListeners();
  screen->SetSwipeStatus(false);
  swipes.Raise(SWIPE_DIRECTIONS::LEFT);
  Settle();
  EXPECT_EQ(panel->LocalX(), 0);
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
}

TEST_F(Carousel, AResetDuringAMoveRestoresPlacesAndScales) {
  swipes.Raise(SWIPE_DIRECTIONS::LEFT);
  for (int i = 0; i < 3; ++i) world->Step();
  ASSERT_TRUE(pattern->moving);
  screen->ResetSwipeListeners();
  EXPECT_FALSE(pattern->moving);
  EXPECT_EQ(panel->LocalX(), 0);
  EXPECT_EQ(pattern->LocalX(), kStep);
  EXPECT_EQ(pattern->transform().localScale.x, pattern->InitialScale.x);
  EXPECT_TRUE(Selected(panel));
  EXPECT_FALSE(Selected(pattern));
  for (int i = 0; i < 60; ++i) world->Step();  // the stopped move stays stopped
  EXPECT_EQ(pattern->LocalX(), kStep);
}

// A card counts as centred for any target strictly between -1 and 1.
TEST_F(Carousel, ATargetWithinOneUnitOfTheCentreCountsAsCentred) {
  pattern->GetComponent<RectTransform>()->anchoredPosition = {kStep + 0.5f, 0};
  swipes.Raise(SWIPE_DIRECTIONS::LEFT);
  EXPECT_FLOAT_EQ(pattern->NextPosition, 0.5f);
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PATTERN);
}

}  // namespace
}  // namespace glyph
