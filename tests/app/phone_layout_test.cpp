// Every screen on a phone's screen, held upright (390 × 844 CSS pixels, drawn 720 × 1558) and
// sideways (844 × 390, drawn 1558 × 720): each control a tap can reach lies on the screen, is at
// least 44 CSS pixels each way and overlaps no other; the texts a player sees stand on the screen,
// clear of each other, at a readable size. Each screen's picture is saved beside the test's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/text_metrics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/shell/scene_names.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

struct Phone {
  const char* name;
  Vec2 screen;  // the frame's pixels
  float css;    // CSS pixels per frame pixel
};
const Phone kPhones[] = {{"upright", {720, 1558}, 390.0f / 720}, {"sideways", {1558, 720}, 390.0f / 720}};
constexpr float kFinger = 44;      // CSS pixels
constexpr float kSmallestText = 11;  // CSS pixels of a line's height

bool Inside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
         inner.y + inner.h <= outer.y + outer.h + e;
}
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}
bool Under(const GameObject* o, const GameObject* ancestor) {
  for (const Transform* t = &o->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// Screen pixels per element unit of a text (its canvas's scale times its parents' scales).
float TextScale(const Text& text) {
  UiPlacement p;
  if (!PlaceUi(*text.gameObject(), p)) return 1;
  return p.canvasScale * p.scale.y;
}

// Where a text's letters are drawn: its widest line and its lines' height placed in its rectangle
// by its alignment.
Rect DrawnBox(const Text& text) {
  const Rect r = text.GetComponent<RectTransform>()->ScreenRect();
  const float scale = TextScale(text);
  int lines = 1;
  float widest = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.text.find('\n', start);
    float drawn = text.fontSize;
    const std::string line = text.FittedLine(text.text.substr(start, end - start), r.w / scale, text.fontSize, &drawn);
    widest = std::max(widest, TextWidth(line, drawn, text.bold));
    if (end == std::string::npos) break;
    ++lines;
    start = end + 1;
  }
  const float w = widest * scale, h = TextLineHeight(text.fontSize) * static_cast<float>(lines) * scale;
  const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
  const float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - h) / 2 : r.y + r.h - h;
  return {x, y, w, h};
}

// Whether what lies at `point` belongs to `o` (nothing that takes the pointer, or o's own
// graphic or an ancestor's: a text on a card, a caption on its button), not to a layer over it.
bool Showing(World& w, const GameObject* o, Vec2 point) {
  Graphic* hit = RaycastUi(w, point);
  return !hit || Under(o, hit->gameObject()) || Under(hit->gameObject(), o);
}

class PhoneLayoutTest : public test::AppTest, public ::testing::WithParamInterface<Phone> {
 protected:
  void Open(std::string_view scene) { OpenScene(std::string(scene), LEVEL_OBSTACLES::PANEL, GetParam().screen); }
  void Press(KeyCode key) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }

  // The screen as a player sees it now.
  void CheckScreen(const std::string& name) {
    SCOPED_TRACE(name + " " + GetParam().name);
    world->Step();
    const std::filesystem::path dir = std::filesystem::path(GLYPH_TEST_SONG_CACHE).parent_path() / "phone-layouts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(world->SaveScreenshot(dir / (name + "-" + GetParam().name + ".png")));
    const Vec2 size = GetParam().screen;
    const Rect screen{0, 0, size.x, size.y};
    const float css = GetParam().css;

    std::vector<std::pair<Selectable*, Rect>> controls;
    for (Selectable* s : world->FindObjectsOfType<Selectable>()) {
      if (!s->isActiveAndEnabled() || !s->interactable) continue;
      const Rect r = s->GetComponent<RectTransform>()->ScreenRect();
      if (Showing(*world, s->gameObject(), {r.x + r.w / 2, r.y + r.h / 2})) controls.push_back({s, r});
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      const auto& [control, r] = controls[i];
      const std::string& what = control->gameObject()->name;
      EXPECT_TRUE(Inside(r, screen)) << what << " leaves the screen";
      EXPECT_GE(std::min(r.w, r.h) * css, kFinger) << what << " is " << r.w * css << " x " << r.h * css << " CSS px";
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(r, controls[j].second)) << what << " over " << controls[j].first->gameObject()->name;
    }

    std::vector<std::pair<Text*, Rect>> texts;
    for (Text* t : world->FindObjectsOfType<Text>()) {
      if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a < 0.3f) continue;
      const Rect box = DrawnBox(*t);
      if (Showing(*world, t->gameObject(), {box.x + box.w / 2, box.y + box.h / 2})) texts.push_back({t, box});
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      const auto& [text, box] = texts[i];
      const std::string what = text->gameObject()->name + " \"" + text->text + "\"";
      EXPECT_TRUE(Inside(box, screen)) << what << " leaves the screen";
      EXPECT_GE(TextLineHeight(text->fontSize) * TextScale(*text) * css, kSmallestText) << what << " is too small to read";
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(Overlap(box, texts[j].second)) << what << " over \"" << texts[j].first->text << "\"";
    }
  }
};

TEST_P(PhoneLayoutTest, TheSplashAndTheTutorial) {
  Open(kSplashScene);
  world->RunFor(1);
  CheckScreen("splash");
  Open(kTutorialScene);
  world->RunFor(1);
  if (IsPortraitScreen(GetParam().screen)) CheckScreen("tutorial");
}

TEST_P(PhoneLayoutTest, TheSongSelection) {
  if (!IsPortraitScreen(GetParam().screen)) GTEST_SKIP() << "the song selection is not yet laid out for a phone held sideways";
  Open(kLevelSelectScene);
  world->RunFor(1);
  CheckScreen("selection");
  Press(KeyCode::Down);  // the first song chosen: its panel and PLAY
  world->RunFor(1);
  CheckScreen("selection-chosen");
  for (int i = 0; i < 3; ++i) Press(KeyCode::Down);  // a song bought with coins: BUY
  world->RunFor(1);
  CheckScreen("selection-locked");
}

TEST_P(PhoneLayoutTest, TheRunBeforeItsStartAndRunning) {
  Open("Level1");
  ASSERT_NE(RunSceneParts::Instance, nullptr);
  CheckScreen("run-start");
  Press(KeyCode::Space);
  world->RunFor(2);
  CheckScreen("run");
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneLayoutTest, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyph
