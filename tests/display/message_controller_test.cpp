// Messages and praise prompts: placed at fractions of the canvas, taken from the pool, and gone
// after their game-time delay.
#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/display/message_controller.h"
#include "game/display/message_timers.h"
#include "game/core/object_pooler.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Runs the message controller against an object pool built in a headless world. SetUp nests an
// area under a canvas and a panel under the area, then gives the pool one factory for "message"
// objects and one for "good_prompt" objects. Most tests ask the controller for a message, advance
// the world and read the result back from the pool through Shown. The picture and timer tests skip
// the controller and put the component on an object of their own. The pool's entries and the
// controller's links are set before the first Step, so components start with them in place.
class MessageControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A portrait message area of 1080 × 1920 canvas units.
    GameObject* canvas = world->CreateObject("GameCanvas");
    canvas->AddComponent<Canvas>();
    canvasObject = world->CreateObject("Area", &canvas->transform());
    canvasObject->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
    GameObject* panel = world->CreateObject("MessagePanel", &canvasObject->transform());
    panel->AddComponent<RectTransform>()->Stretch();
    pool = panel->AddComponent<ObjectPooler>();
    pool->ObjectsToPool.push_back({[](GameObject& o) {
                                     auto* rect = o.AddComponent<RectTransform>();
                                     // With both anchors on the corner, anchoredPosition is a
                                     // plain offset in canvas units, which is what the placement
                                     // test compares.
                                     rect->anchorMin = rect->anchorMax = {0, 0};
                                     o.AddComponent<MessageObject>()->MessageText = o.AddComponent<Text>();
                                     auto* timer = o.AddComponent<RemoveAfterTimer>();
                                     // One second of game time; the waits of 1.1 s, and of 0.9 s
                                     // in the pause test, are chosen around this value.
                                     timer->Timer = 1;
                                   },
                                   1, "message"});
    pool->ObjectsToPool.push_back({[this](GameObject& o) {
                                     o.AddComponent<RectTransform>();
                                     auto* change = o.AddComponent<ChangeMessageImage>();
                                     change->message_image = o.AddComponent<Image>();
                                     change->message_sprites = sprites;
                                     // The pool goes on listing this object after the prompt ends,
                                     // so the timer must hide it; without the flag it would be
                                     // destroyed.
                                     o.AddComponent<DestroyAfterTime>()->deactivateInstead = true;
                                   },
                                   1, "good_prompt"});
    messages = panel->AddComponent<MessageController>();
    messages->MessagesPooler = pool;
    messages->MessagePanel = &panel->transform();
    world->Step();
  }
  // Returns the active instances with this tag, in pool order. The handle is tested before use
  // because a pool entry may outlive its object.
  std::vector<GameObject*> Shown(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& item : pool->Pool)
      if (item.tag == tag && item.Object && item.Object->activeSelf()) out.push_back(item.Object.get());
    return out;
  }

  test::HeadlessWorld world;
  GameObject* canvasObject = nullptr;
  ObjectPooler* pool = nullptr;
  MessageController* messages = nullptr;
  std::vector<Sprite> sprites{{"ui/praise/great"}};
};

TEST_F(MessageControllerTest, MessageSitsAtTheFractionOfTheCanvas) {
  // SetUp never assigns myCanvas: the controller finds it, and must settle on the panel's parent,
  // not on the root GameCanvas.
  EXPECT_EQ(messages->myCanvas, &canvasObject->transform());
  messages->WriteMessage("Well Done!", {0.5f, 0.65f, 0});
  auto shown = Shown("message");
  ASSERT_EQ(shown.size(), 1u);
  // Fractions of the 1080 × 1920 area: 0.5 × 1080 = 540 and 0.65 × 1920 = 1248.
  EXPECT_EQ(shown[0]->GetComponent<RectTransform>()->anchoredPosition, Vec2(540, 1248));
  EXPECT_EQ(shown[0]->GetComponent<Text>()->text, "Well Done!");
}

TEST_F(MessageControllerTest, TwoMessagesUseTwoInstancesAndThePoolGrows) {
  messages->WriteMessage("One", {0.5f, 0.5f, 0});
  messages->WriteMessage("Two", {0.5f, 0.4f, 0});
  auto shown = Shown("message");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0], shown[1]);
  // Dismissed after a second of game time, back to the pool; the next message reuses one.
  world->RunFor(1.1);
  EXPECT_TRUE(Shown("message").empty());
  // Counted while both instances are back in the pool, so a third message that created another
  // object would change the size.
  const size_t made = pool->Pool.size();
  messages->WriteMessage("Three", {0.5f, 0.5f, 0});
  EXPECT_EQ(pool->Pool.size(), made);
}

TEST_F(MessageControllerTest, MessageShownBeforeAPauseStaysUntilItsGameTimeIsUp) {
  messages->WriteMessage("Hold", {0.5f, 0.5f, 0});
  world->RunFor(0.5);
  // At scale 0 the three seconds add nothing to the message's age. It stands at 0.5 s before and
  // after, reaches 0.9 s with the next 0.4 s, and passes its 1 s limit only with the last 0.2 s.
  Time::SetTimeScale(0);
  world->RunFor(3);
  EXPECT_EQ(Shown("message").size(), 1u);
  Time::SetTimeScale(1);
  world->RunFor(0.4);
  EXPECT_EQ(Shown("message").size(), 1u);
  world->RunFor(0.2);
  EXPECT_TRUE(Shown("message").empty());
}

TEST_F(MessageControllerTest, PromptWithOnePictureAlwaysShowsIt) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    messages->DisplayGoodPerformanceMessage({0.5f, 0.75f, 0});
    auto shown = Shown("good_prompt");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->GetComponent<Image>()->sprite.name, "ui/praise/great");
    world->RunFor(1.1);
  }
  // The controller logs the computed position once per prompt: 0.5 × 1080 = 540 and 0.75 × 1920 =
  // 1440, for three prompts.
  EXPECT_EQ(log.Count(LogLevel::Info, "(540.00, 1440.00)"), 3);
}

TEST_F(MessageControllerTest, PromptPicturesVary) {
  GameObject* o = world->CreateObject("Prompt");
  // Kept inactive while it is put together, so the first activation already finds the image and
  // the pictures. Each later activation chooses again.
  o->SetActive(false);
  auto* change = o->AddComponent<ChangeMessageImage>();
  change->message_image = o->AddComponent<Image>();
  change->message_sprites = {{"a"}, {"b"}, {"c"}};
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    o->SetActive(true);
    seen.insert(change->message_image->sprite.name);
    o->SetActive(false);
  }
  // Asks for two different pictures, not all three, so the test depends on no particular sequence
  // of choices.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(MessageControllerTest, UnknownTagLogsAndDropsTheMessage) {
  LogCapture log;
  pool->ObjectsToPool.clear();
  // Rebuilds the pool from the emptied list, so neither tag can be found. Both calls must then log
  // one error and return without touching an object.
  pool->InitPool();
  messages->WriteMessage("Lost", {0.5f, 0.5f, 0});
  messages->DisplayGoodPerformanceMessage({0.5f, 0.5f, 0});
  EXPECT_EQ(log.Count(LogLevel::Error, "Polled obj is null"), 2);
}

TEST_F(MessageControllerTest, TimersDeactivateOrDestroyAsTheirFlagsSay) {
  struct Case {
    bool removeAfterTimer;
    bool flag;  // RemoveAfterTimer.destroy, or DestroyAfterTime.deactivateInstead
    bool destroyed;
  };
  // The two flags have opposite senses: destroy = true removes the object, while deactivateInstead
  // = true keeps it. That is why the expected result follows the flag in the first pair and
  // reverses it in the second.
  for (Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}, Case{false, true, false}}) {
    GameObject* o = world->CreateObject("Overlay");
    o->SetActive(false);
    if (c.removeAfterTimer) {
      auto* t = o->AddComponent<RemoveAfterTimer>();
      t->Timer = 0.5f;
      t->destroy = c.flag;
    } else {
      auto* t = o->AddComponent<DestroyAfterTime>();
      t->time = 0.5f;
      t->deactivateInstead = c.flag;
    }
    // The handle turns false once the object is destroyed, whereas the raw pointer would dangle.
    Ref<GameObject> ref(o);
    o->SetActive(true);
    // The checks fall on either side of the 0.5 s limit, at 0.4 s and 0.6 s.
    world->RunFor(0.4);
    EXPECT_TRUE(ref && ref->activeSelf());
    world->RunFor(0.2);
    EXPECT_EQ(!ref, c.destroyed);
    if (ref) {
      EXPECT_FALSE(ref->activeSelf());
    }
  }
}

}  // namespace
}  // namespace glyph
