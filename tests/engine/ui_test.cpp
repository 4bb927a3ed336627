// UI layout, fills, the UI line and pointer events through the frame loop.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/frame_hooks.h"
#include "engine/input.h"
#include "engine/line_renderer.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

using Log = std::vector<std::string>;

class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IDragHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
 public:
  Probe(std::string id, Log* log) : id_(std::move(id)), log_(log) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back(id_ + ".down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back(id_ + ".up"); }
  void OnPointerClick(PointerEventData&) override { log_->push_back(id_ + ".click"); }
  void OnDrag(PointerEventData& e) override {
    log_->push_back(id_ + ".drag");
    lastDelta = e.delta;
  }
  void OnPointerEnter(PointerEventData&) override { log_->push_back(id_ + ".enter"); }
  void OnPointerExit(PointerEventData&) override { log_->push_back(id_ + ".exit"); }
  Vec2 lastDelta;

 private:
  std::string id_;
  Log* log_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A box centred at anchoredPosition (canvas units, y up from the canvas centre).
  GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = world->CreateObject(name, &(parent ? parent : canvas)->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }
  Log Take() { return std::exchange(log, {}); }
  void Tap(Vec2 p) {
    Input::QueuePointerDown(p);
    Input::QueuePointerUp(p);
    world->Step();
  }
  test::HeadlessWorld world;
  GameObject* canvas = nullptr;
  Log log;
};

TEST_F(UiTest, LayoutFollowsAnchorsPivotsAndParents) {
  GameObject* panel = Box("panel", {100, 50}, {400, 200});
  auto* rt = panel->GetComponent<RectTransform>();
  // Canvas centre (640, 360) on screen; y up in canvas units, down on screen.
  Rect s = rt->ScreenRect();
  EXPECT_FLOAT_EQ(s.x, 640 + 100 - 200);
  EXPECT_FLOAT_EQ(s.y, 360 - 50 - 100);
  EXPECT_FLOAT_EQ(s.w, 400);
  EXPECT_FLOAT_EQ(s.h, 200);

  // A child stretched over the right half of the panel, 10 units in from each side.
  GameObject* half = Box("half", {}, {-20, -20}, panel);
  auto* h = half->GetComponent<RectTransform>();
  h->anchorMin = {0.5f, 0};
  h->anchorMax = {1, 1};
  Rect hs = h->ScreenRect();
  EXPECT_FLOAT_EQ(hs.x, s.x + 200 + 10);
  EXPECT_FLOAT_EQ(hs.w, 180);
  EXPECT_FLOAT_EQ(hs.h, 180);
  // Its local position is its pivot relative to the panel's pivot.
  EXPECT_FLOAT_EQ(h->localPosition().x, 100);
  EXPECT_FLOAT_EQ(h->localPosition().y, 0);
  h->SetLocalPosition({120, 30, 0});
  EXPECT_FLOAT_EQ(h->anchoredPosition.x, 20);
  EXPECT_FLOAT_EQ(h->anchoredPosition.y, 30);

  // Scale grows a rectangle about its pivot, children included.
  panel->transform().localScale = {2, 2, 1};
  Rect big = rt->ScreenRect();
  EXPECT_FLOAT_EQ(big.w, 800);
  EXPECT_FLOAT_EQ(big.Center().x, s.Center().x);
}

TEST_F(UiTest, ScreenPointToLocalPointInRectangle) {
  GameObject* box = Box("box", {100, 50}, {200, 100});
  auto* rt = box->GetComponent<RectTransform>();
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {740, 310}, local));
  EXPECT_FLOAT_EQ(local.x, 0);
  EXPECT_FLOAT_EQ(local.y, 0);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {840, 260}, local));  // top right
  EXPECT_FLOAT_EQ(local.x, 100);
  EXPECT_FLOAT_EQ(local.y, 50);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {700, 300}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {600, 300}));
  // Not under a canvas: no answer.
  auto* loose = world->CreateObject("loose")->AddComponent<RectTransform>();
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(loose, {0, 0}, local));
}

TEST(UiScaleTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  Canvas c;
  EXPECT_FLOAT_EQ(c.ScaleFactor({1280, 720}), 1);
  EXPECT_FLOAT_EQ(c.ScaleFactor({2560, 1440}), 2);
  c.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(c.ScaleFactor({1920, 720}), 1);  // by height
  EXPECT_FLOAT_EQ(c.CanvasSize({1920, 720}).x, 1920);
}

TEST(UiScaleTest, APhoneShapedScreenIsTheCanvasSetUnitsAlongItsShortSide) {
  Canvas c;
  c.compactShortSide = 480;
  struct Case {
    Vec2 screen;
    float scale;
  };
  const Case cases[] = {
      {{720, 1558}, 1.5f},   // upright
      {{1558, 720}, 1.5f},   // sideways, more than twice as wide
      {{1280, 720}, 1},      // a desktop's: the reference's blend
      {{1440, 720}, std::sqrt(1440.0f / 1280)},  // exactly twice as wide: still the blend
  };
  for (const Case& k : cases) EXPECT_FLOAT_EQ(c.ScaleFactor(k.screen), k.scale) << k.screen.x << "x" << k.screen.y;
  EXPECT_FLOAT_EQ(c.CanvasSize({720, 1558}).x, 480);
  c.compactShortSide = 0;  // not set: the blend at every shape
  EXPECT_FLOAT_EQ(c.ScaleFactor({720, 1558}), std::sqrt(720.0f / 1280 * 1558.0f / 720));
}

TEST_F(UiTest, TopmostTargetTakesThePressAndClick) {
  GameObject* below = Box("below", {}, {300, 300});
  GameObject* above = Box("above", {}, {100, 100});  // later sibling: drawn over
  below->AddComponent<Probe>("below", &log);
  above->AddComponent<Probe>("above", &log);
  Tap({640, 360});
  EXPECT_EQ(Take(), (Log{"above.enter", "above.down", "above.up", "above.click"}));
  Tap({700, 300});  // outside the small one
  EXPECT_EQ(Take(), (Log{"above.exit", "below.enter", "below.down", "below.up", "below.click"}));
}

TEST_F(UiTest, PressBubblesToTheNearestParentWithAHandler) {
  GameObject* button = Box("button", {}, {200, 100});
  button->AddComponent<Probe>("button", &log);
  GameObject* label = Box("label", {}, {100, 40}, button);  // raycast target without handlers
  (void)label;
  Tap({640, 360});
  EXPECT_EQ(Take(), (Log{"button.enter", "button.down", "button.up", "button.click"}));
}

TEST_F(UiTest, DragGoesToThePressedTargetAndReleaseElsewhereIsNoClick) {
  GameObject* a = Box("a", {-200, 0}, {100, 100});
  GameObject* b = Box("b", {200, 0}, {100, 100});
  auto* pa = a->AddComponent<Probe>("a", &log);
  b->AddComponent<Probe>("b", &log);
  Input::QueuePointerDown({440, 360});
  world->Step();
  Input::QueuePointerMove({480, 360});  // still over a
  Input::QueuePointerMove({840, 360});  // over b now
  world->Step();
  Input::QueuePointerUp({840, 360});
  world->Step();
  EXPECT_EQ(Take(), (Log{"a.enter", "a.down", "a.drag", "a.exit", "b.enter", "a.drag", "a.up"}));
  EXPECT_FLOAT_EQ(pa->lastDelta.x, 360);
}

TEST_F(UiTest, InactiveAndDisabledNeitherDrawNorReceive) {
  GameObject* below = Box("below", {}, {300, 300});
  GameObject* above = Box("above", {}, {100, 100});
  below->AddComponent<Probe>("below", &log);
  auto* probe = above->AddComponent<Probe>("above", &log);

  above->SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(Take(), (Log{"below.enter", "below.down", "below.up", "below.click"}));
  DrawList frame;
  DrawCanvases(*world, frame);
  EXPECT_EQ(frame.commands.size(), 1u);  // only the big box

  // A disabled image is no raycast target: the press falls through to what lies below.
  above->SetActive(true);
  above->GetComponent<Image>()->SetEnabled(false);
  Tap({640, 360});
  EXPECT_EQ(Take(), (Log{"below.down", "below.up", "below.click"}));

  // A disabled handler hears nothing; its object still blocks the pointer.
  above->GetComponent<Image>()->SetEnabled(true);
  probe->SetEnabled(false);
  Tap({640, 360});
  EXPECT_EQ(Take(), (Log{"below.exit"}));

  // Not a raycast target: the press reaches below.
  above->GetComponent<Image>()->raycastTarget = false;
  Tap({640, 360});
  EXPECT_EQ(Take(), (Log{"below.enter", "below.down", "below.up", "below.click"}));
}

TEST_F(UiTest, EnterFollowsThePointerOverDotsWhilePressed) {
  GameObject* d1 = Box("d1", {-100, 0}, {40, 40});
  GameObject* d2 = Box("d2", {0, 0}, {40, 40});
  GameObject* d3 = Box("d3", {100, 0}, {40, 40});
  d1->AddComponent<Probe>("1", &log);
  d2->AddComponent<Probe>("2", &log);
  d3->AddComponent<Probe>("3", &log);
  Input::QueuePointerDown({540, 360});
  Input::QueuePointerMove({600, 360});  // between the dots
  Input::QueuePointerMove({640, 360});
  Input::QueuePointerMove({740, 360});
  Input::QueuePointerUp({740, 360});
  world->Step();
  // The press stays with the first dot; enter and exit follow the pointer over the others.
  EXPECT_EQ(Take(), (Log{"1.enter", "1.down", "1.exit", "1.drag", "2.enter", "1.drag", "2.exit", "3.enter", "1.drag",
                         "1.up"}));
}

TEST_F(UiTest, ButtonClickRaisesOnClickUnlessNotInteractable) {
  GameObject* o = Box("button", {}, {200, 80});
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);

  // Pressed tint while held.
  Input::QueuePointerDown({640, 360});
  world->Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_LT(o->GetComponent<Image>()->drawColor().r, 0.9f);
  Input::QueuePointerUp({100, 100});  // released off the button
  world->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());

  button->interactable = false;
  Tap({640, 360});
  world->Step();
  EXPECT_FLOAT_EQ(o->GetComponent<Image>()->drawColor().a, button->colors.disabledColor.a);
  button->interactable = true;
  world->Step();  // the pointer still rests on it: highlighted
  EXPECT_FLOAT_EQ(o->GetComponent<Image>()->drawColor().r, button->colors.highlightedColor.r);

  // A button added before its image still tints that image.
  GameObject* late = world->CreateObject("late", &canvas->transform());
  late->AddComponent<RectTransform>();
  auto* lateButton = late->AddComponent<Button>();
  late->AddComponent<Image>();
  lateButton->interactable = false;
  world->Step();
  EXPECT_FLOAT_EQ(late->GetComponent<Image>()->drawColor().a, lateButton->colors.disabledColor.a);
  button->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  world->Step();
  EXPECT_FLOAT_EQ(o->GetComponent<Image>()->drawColor().a, button->colors.disabledColor.a);
}

// A press begun while a button was held (not interactable) does not click it when released after
// the button is free again; every press raises the buttons' shared event first, with the button.
TEST_F(UiTest, APressBegunOnAHeldButtonNeverClicksIt) {
  GameObject* o = Box("Held", {}, {200, 80});
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  std::vector<std::string> pressed;
  button->onClick.Add([&] { ++clicks; });
  Subscription<const Button&> any(Button::AnyPressed, [&](const Button& b) { pressed.push_back(b.gameObject()->name); });
  button->interactable = false;
  Input::QueuePointerDown({640, 360});
  world->Step();
  button->interactable = true;
  Input::QueuePointerUp({640, 360});
  world->Step();
  EXPECT_EQ(clicks, 0);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pressed, std::vector<std::string>{"Held"});
}

TEST_F(UiTest, SliderDragChangesTheValueAndRaisesTheEvent) {
  GameObject* o = Box("slider", {}, {400, 40});  // screen x 440..840
  auto* slider = o->AddComponent<Slider>();
  GameObject* fillArea = world->CreateObject("Fill Area", &o->transform());
  fillArea->AddComponent<RectTransform>()->Stretch();
  GameObject* fill = Box("Fill", {}, {0, 0}, fillArea);
  GameObject* handleArea = world->CreateObject("Handle Slide Area", &o->transform());
  handleArea->AddComponent<RectTransform>()->Stretch();
  GameObject* handle = Box("Handle", {}, {20, 40}, handleArea);
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> heard;
  slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
  world->Step();

  Input::QueuePointerDown({540, 360});  // a quarter along the track: jumps there
  world->Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  Input::QueuePointerMove({740, 360});
  world->Step();
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  Input::QueuePointerMove({2000, 360});  // past the end: clamped
  Input::QueuePointerUp({2000, 360});
  world->Step();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->ScreenRect().Center().x, 840);

  // Taking the handle does not make it jump.
  slider->SetValue(5);
  heard.clear();
  Input::QueuePointerDown({645, 360});  // the handle sits at 640
  world->Step();
  EXPECT_FLOAT_EQ(slider->value(), 5);
  Input::QueuePointerMove({685, 360});
  Input::QueuePointerUp({685, 360});
  world->Step();
  EXPECT_FLOAT_EQ(slider->value(), 6);
  slider->SetValueWithoutNotify(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FLOAT_EQ(heard[0], 6);
}

// The corners of everything a draw list covers.
Rect Bounds(const DrawList& list) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& c : list.commands)
    for (const auto& v : c.vertices) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(UiTest, FillAmountCutsHorizontallyAndRadially) {
  GameObject* o = Box("bar", {}, {200, 100});  // screen 540..740 × 310..410
  auto* img = o->GetComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillAmount = 0.25f;
  DrawList frame;
  DrawCanvases(*world, frame);
  Rect b = Bounds(frame);
  EXPECT_NEAR(b.x, 540, 1e-3);
  EXPECT_NEAR(b.w, 50, 1e-3);
  EXPECT_NEAR(b.h, 100, 1e-3);

  img->fillOrigin = 1;  // from the right
  frame.Clear();
  DrawCanvases(*world, frame);
  EXPECT_NEAR(Bounds(frame).x, 690, 1e-3);

  // A quarter turn clockwise from the top covers the top-right quarter.
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = 2;
  frame.Clear();
  DrawCanvases(*world, frame);
  b = Bounds(frame);
  EXPECT_NEAR(b.x, 640, 1e-2);
  EXPECT_NEAR(b.y, 310, 1e-2);
  EXPECT_NEAR(b.w, 100, 1e-2);
  EXPECT_NEAR(b.h, 50, 1e-2);

  img->fillAmount = 0;
  frame.Clear();
  DrawCanvases(*world, frame);
  EXPECT_TRUE(frame.commands.empty());
  img->fillAmount = 1;
  frame.Clear();
  DrawCanvases(*world, frame);
  EXPECT_NEAR(Bounds(frame).w, 200, 1e-3);
}

// An element turned in its plane (a spinning record) turns its picture about its centre: a wide
// box a quarter turn round stands tall, centred where it was.
TEST_F(UiTest, AnImageTurnsWithItsElement) {
  GameObject* o = Box("record", {}, {200, 100});  // screen 540..740 × 310..410
  DrawList frame;
  DrawCanvases(*world, frame);
  EXPECT_NEAR(Bounds(frame).w, 200, 1e-3);
  o->transform().localRotation = Quat::Euler({0, 0, 90});
  frame.Clear();
  DrawCanvases(*world, frame);
  const Rect b = Bounds(frame);
  EXPECT_NEAR(b.w, 100, 1e-2);
  EXPECT_NEAR(b.h, 200, 1e-2);
  EXPECT_NEAR(b.x + b.w / 2, 640, 1e-2);
  EXPECT_NEAR(b.y + b.h / 2, 360, 1e-2);
}

// The mouse wheel counts notches for one frame.
TEST(InputScrollTest, TheWheelCountsForTheFrameItTurnedIn) {
  Input::Reset();
  Input::QueueScroll(2);
  Input::QueueScroll(-0.5f);
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 1.5f);
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0);
  Input::Reset();
}

TEST_F(UiTest, LinePointsAreWrittenAtOnceOrOneByOne) {
  GameObject* panel = Box("panel", {}, {400, 400});
  GameObject* lineObj = world->CreateObject("line", &panel->transform());
  lineObj->AddComponent<RectTransform>()->Stretch();
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0}, {100, 0}, {100, 100}});
  EXPECT_EQ(line->positionCount(), 3);
  line->SetPosition(2, Vec2{100, -100});
  line->SetPosition(7, Vec2{1, 1});  // out of range: ignored
  EXPECT_FLOAT_EQ(line->GetPosition(2).y, -100);
  line->SetPositionCount(2);
  EXPECT_EQ(line->positionCount(), 2);
  line->SetPositions({{0, 0}, {100, 100}});
  line->width = 10;
  panel->GetComponent<Image>()->SetEnabled(false);
  DrawList frame;
  DrawCanvases(*world, frame);
  Rect b = Bounds(frame);
  // From the panel's centre (640, 360) up and right to (740, 260), 10 wide with round ends.
  EXPECT_NEAR(b.x, 635, 0.5);
  EXPECT_NEAR(b.y, 255, 0.5);
  EXPECT_NEAR(b.x + b.w, 745, 0.5);
  EXPECT_NEAR(b.y + b.h, 365, 0.5);
  // The line never takes the pointer from the dots below it.
  EXPECT_EQ(RaycastUi(*world, {700, 300}), nullptr);
  line->SetEnabled(false);
  frame.Clear();
  DrawCanvases(*world, frame);
  EXPECT_TRUE(frame.commands.empty());
}

TEST_F(UiTest, TextsAlignInTheirRectangle) {
  GameObject* o = world->CreateObject("label", &canvas->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = {400, 100};  // screen 440..840 × 310..410
  auto* text = o->AddComponent<Text>();
  text->text = "Score\n12";
  text->fontSize = 20;
  text->alignment = TextAnchor::MiddleRight;
  DrawList frame;
  DrawCanvases(*world, frame);
  ASSERT_EQ(frame.commands.size(), 2u);
  EXPECT_EQ(frame.commands[0].text, "Score");
  EXPECT_EQ(frame.commands[0].align, TextAlign::Right);
  EXPECT_FLOAT_EQ(frame.commands[0].position.x, 840);
  float lh = TextLineHeight(20);
  EXPECT_NEAR(frame.commands[0].position.y, 360 - lh, 1e-3);
  EXPECT_NEAR(frame.commands[1].position.y, 360, 1e-3);
}

}  // namespace
}  // namespace glyph
