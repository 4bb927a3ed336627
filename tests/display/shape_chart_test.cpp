// The shape chart: every shape a gate can demand, once, with its pattern and glyph from the game's
// painters; its keys (H opens and closes, Escape closes) and its CLOSE control.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "game/core/patterns.h"
#include "game/core/vocabulary.h"
#include "game/display/shape_chart.h"
#include "game/display/ui_kit.h"
#include "game/pictures/shape_glyphs.h"
#include "tests/support/headless_world.h"
#include "tests/support/click.h"

namespace glyph {
namespace {

class ShapeChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // A control of the screen under the chart.
    behind = PillButton(*world, &canvas->transform(), "Behind", "BEHIND", {0.5f, 0.5f}, {0, 0}, {300, 300},
                        Color::White());
    behind->onClick.Add([this] { pressedBehind = true; });
    chart = BuildShapeChart(*world, &canvas->transform());
    world->Step();
  }
  void Key(KeyCode key, bool mayOpen = true) {
    Input::QueueKeyDown(key);
    world->Step();
    used = chart->HandleKeys(mayOpen);
    Input::QueueKeyUp(key);
    world->Step();
  }
  test::HeadlessWorld world;
  ShapeChart* chart = nullptr;
  Button* behind = nullptr;
  bool pressedBehind = false;
  bool used = false;
};

TEST_F(ShapeChartTest, EveryDrawableShapeIsShownOnceWithItsPatternGlyphNameAndKeys) {
  std::map<std::string, int> dots, glyphs;
  std::map<std::string, std::string> keys;  // by shape name
  int cells = 0;
  for (Transform* cell : chart->panel->transform().Find("Card")->children()) {
    if (cell->gameObject()->name != "Cell") continue;
    ++cells;
    auto part = [cell](const char* name) { return cell->Find(name)->gameObject(); };
    const std::string pattern = part("Dots")->GetComponent<Image>()->sprite.name;
    const std::string glyph = part("Glyph")->GetComponent<Image>()->sprite.name;
    ++dots[pattern];
    ++glyphs[glyph];
    keys[part("Name")->GetComponent<Text>()->text] = part("Keys")->GetComponent<Text>()->text;
    // Painted by the game's own painters, not by files.
    EXPECT_EQ(Textures::Resolve(pattern), Textures::Kind::Painter) << pattern;
    EXPECT_EQ(Textures::Resolve(glyph), Textures::Kind::Painter) << glyph;
  }
  EXPECT_EQ(cells, static_cast<int>(kDrawableShapes.size()));
  for (SHAPE shape : kDrawableShapes) {
    EXPECT_EQ(dots[PatternDotsName(shape)], 1) << ToString(shape);
    EXPECT_EQ(glyphs[ShapeGlyphName(shape)], 1) << ToString(shape);
  }
  EXPECT_EQ(dots.count(PatternDotsName(SHAPE::COIN)), 0u);
  // The keys that draw it: its dots, whatever the stroke's order.
  EXPECT_EQ(keys["SEVEN"], "keys 1 2 3 5 7");
  EXPECT_EQ(keys["HORIZONTAL LINE"], "keys 4 5 6");
  EXPECT_EQ(keys["X"], "keys 1 3 5 7 9");
}

TEST_F(ShapeChartTest, HOpensAndClosesItEscapeClosesItAndClosedItLetsOtherKeysBy) {
  EXPECT_FALSE(chart->isOpen());
  Key(KeyCode::Escape);  // closed: not the chart's key
  EXPECT_FALSE(used);
  Key(KeyCode::H, /*mayOpen=*/false);  // a screen that does not offer it now
  EXPECT_FALSE(used);
  EXPECT_FALSE(chart->isOpen());
  Key(KeyCode::H);
  EXPECT_TRUE(used);
  EXPECT_TRUE(chart->isOpen());
  Key(KeyCode::Down);  // open, every key is the chart's: the screen's wait
  EXPECT_TRUE(used);
  EXPECT_TRUE(chart->isOpen());
  Key(KeyCode::H);
  EXPECT_TRUE(used);
  EXPECT_FALSE(chart->isOpen());
  chart->Open();
  Key(KeyCode::Escape);
  EXPECT_TRUE(used);  // the screen must not take the same Escape (to quit or resume)
  EXPECT_FALSE(chart->isOpen());
}

TEST_F(ShapeChartTest, TheCloseControlClosesItAndTheDimTakesThePointer) {
  test::Click(*world, *behind);
  ASSERT_TRUE(pressedBehind);  // closed, the chart is not in the way
  pressedBehind = false;
  chart->Open();
  world->Step();
  test::Click(*world, *behind);
  EXPECT_FALSE(pressedBehind);
  test::Click(*world, *chart->closeButton);
  EXPECT_FALSE(chart->isOpen());
}

// A table of 19 shapes (the game's 18 and one more) gets a chart whose every cell lies inside its
// card, apart from the others; the game's 18 keep the full-size grid of six by three.
TEST(ShapeChartGrid, ANineteenthShapeStillFitsEveryCellInsideTheCard) {
  EXPECT_EQ(ShapeChartGridFor(kDrawableShapes.size()).columns, 6);
  EXPECT_EQ(ShapeChartGridFor(kDrawableShapes.size()).rows, 3);
  EXPECT_EQ(ShapeChartGridFor(kDrawableShapes.size()).scale, 1);
  std::vector<ShapeRow> rows(std::begin(kShapeRows), std::end(kShapeRows));
  rows.push_back({static_cast<SHAPE>(19), "NINETEENTH", "1397", 3, 7});
  test::HeadlessWorld world;
  GameObject* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  ShapeChart* chart = BuildShapeChart(*world, &canvas->transform(), rows);
  chart->Open();
  world->Step();
  Transform* card = chart->panel->transform().Find("Card");
  const Rect inside = card->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  std::vector<Rect> cells;
  for (Transform* cell : card->children()) {
    if (cell->gameObject()->name != "Cell") continue;
    const Rect r = cell->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, inside.x);
    EXPECT_GE(r.y, inside.y);
    EXPECT_LE(r.x + r.w, inside.x + inside.w);
    EXPECT_LE(r.y + r.h, inside.y + inside.h);
    for (const Rect& other : cells)
      EXPECT_TRUE(r.x >= other.x + other.w || other.x >= r.x + r.w || r.y >= other.y + other.h || other.y >= r.y + r.h);
    cells.push_back(r);
  }
  EXPECT_EQ(cells.size(), rows.size());
}

}  // namespace
}  // namespace glyph
