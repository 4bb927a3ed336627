// The obstacle catalogue and the shipped templates: lookups by shape and mode, the fallback, and
// what every template carries.
#include <gtest/gtest.h>

#include <set>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/textures.h"
#include "game/obstacles/enemy_tag.h"
#include "game/obstacles/obstacle_catalogue.h"
#include "game/obstacles/obstacles_manager.h"
#include "game/pictures/shape_sprites.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Tests the lookups by building what they return and inspecting the object, since a template is a
// callable that fills in a root object. Small templates that only write a name show which entry
// was picked. The shipped list then goes through the same manager, and each object built from it
// is checked for its tag, record, collider, animator and children. The last tests compare sprite
// names and dot lists, so that neither two shapes nor the two modes of one shape can share a
// picture.
Template Named(std::string name) {
  return [name](GameObject& root) { root.name = name; };
}

class CatalogueTest : public ::testing::Test {
 protected:
  std::string Make(const Template& t) { return world->Instantiate(t)->name; }
  test::HeadlessWorld world;
};

TEST_F(CatalogueTest, LookupsTakeTheFirstMatchAndFallBackToTheFirstEntry) {
  ObstaclesManager manager;
  // The order of this list matters: the first entry serves as the fallback, the V panel stands
  // before the V patterns, and two entries share both shape and mode.
  manager.ObstaclesPrefas = {{Named("seven"), SHAPE::SEVEN, LEVEL_OBSTACLES::PANEL},
                             {Named("v panel"), SHAPE::V, LEVEL_OBSTACLES::PANEL},
                             {Named("v pattern"), SHAPE::V, LEVEL_OBSTACLES::PATTERN},
                             {Named("v pattern 2"), SHAPE::V, LEVEL_OBSTACLES::PATTERN}};
  EXPECT_EQ(Make(manager.GetObstacle(SHAPE::V, LEVEL_OBSTACLES::PATTERN)), "v pattern");
  // Without a mode the lookup gives the first of the three V entries.
  EXPECT_EQ(Make(manager.GetObstacle(SHAPE::V)), "v panel");
  EXPECT_EQ(Make(manager.GetObstacle(SHAPE::SEVEN, LEVEL_OBSTACLES::PATTERN)), "seven");  // no such mode
  // No entry has this shape at all, so the first one is returned, just as for a missing mode.
  EXPECT_EQ(Make(manager.GetObstacle(SHAPE::COIN)), "seven");
}

TEST_F(CatalogueTest, EmptyCatalogueIsReportedAndYieldsAnEmptyTemplate) {
  LogCapture log;
  ObstaclesManager manager;
  // With no first entry to fall back on, the result is an empty template. Its bool conversion lets
  // a caller notice this before building anything from it.
  EXPECT_FALSE(static_cast<bool>(manager.GetObstacle(SHAPE::X)));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no templates"));
}

TEST_F(CatalogueTest, ShippedCatalogueHasEveryShapeInBothModesAndTheCoin) {
  const auto catalogue = ObstaclesTemplates();
  // One entry for each drawable shape in each mode, and a single one for the coin, which has no
  // modes.
  ASSERT_EQ(catalogue.size(), 2u * kDrawableShapes.size() + 1);
  ObstaclesManager manager;
  manager.ObstaclesPrefas = catalogue;
  for (LEVEL_OBSTACLES mode : {LEVEL_OBSTACLES::PANEL, LEVEL_OBSTACLES::PATTERN}) {
    for (SHAPE shape : kAllShapes) {
      // The coin is looked up without a mode, so it is built and checked once in each pass of the
      // outer loop.
      GameObject* o = world->Instantiate(shape == SHAPE::COIN ? manager.GetObstacle(shape)
                                                              : manager.GetObstacle(shape, mode));
      SCOPED_TRACE(o->name);
      EXPECT_EQ(o->tag, "Obstacle");
      // An ASSERT stops the test here, where an EXPECT would go on and use the null pointer on the
      // next line.
      ASSERT_NE(o->GetComponent<EnemyTag>(), nullptr);
      // A missing entry would not make the lookup fail, because the first template would come back
      // instead. Comparing the shape exposes that.
      EXPECT_EQ(o->GetComponent<EnemyTag>()->Shape, shape);
      ASSERT_NE(o->GetComponent<BoxCollider>(), nullptr);
      EXPECT_TRUE(o->GetComponent<BoxCollider>()->isTrigger);
      ASSERT_NE(o->GetComponent<Animator>(), nullptr);
      // A new object has to wait with the flag down until something starts its entrance.
      EXPECT_FALSE(o->GetComponent<Animator>()->GetBool("Enter"));
      Transform* tagSprite = o->transform().Find("TAG Sprite");
      if (shape == SHAPE::COIN) {
        EXPECT_EQ(tagSprite, nullptr);  // coins take no colour
        continue;
      }
      ASSERT_NE(tagSprite, nullptr);
      ASSERT_NE(tagSprite->gameObject()->GetComponent<SpriteRenderer>(), nullptr);
      // The glow is looked up under the tag sprite and not under the root, so it must stay a child
      // of that sprite.
      ASSERT_NE(tagSprite->Find("Glow"), nullptr);
      ASSERT_NE(tagSprite->Find("Glow")->gameObject()->GetComponent<SpriteRenderer>(), nullptr);
    }
  }
  GameObject* goal = world->Instantiate(GoalTemplate());
  EXPECT_EQ(goal->tag, "Goal");
  EXPECT_EQ(goal->GetComponent<EnemyTag>(), nullptr);
}

// The two modes must not look alike: different plates and different pictures of the shape.
TEST_F(CatalogueTest, PanelAndPatternDesignsDiffer) {
  // Registration comes before the Resolve checks, which expect these names to be known as
  // painters.
  RegisterShapeSprites();
  // A set drops repeated names, so its final size reaches two per shape only if no picture is
  // shared between shapes or modes.
  std::set<std::string> sprites;
  for (SHAPE shape : kDrawableShapes) {
    GameObject* panel = world->Instantiate(ObstacleTemplate(shape, LEVEL_OBSTACLES::PANEL));
    GameObject* pattern = world->Instantiate(ObstacleTemplate(shape, LEVEL_OBSTACLES::PATTERN));
    // Neither the child nor its renderer is checked for null, so both designs must have the
    // children named below.
    auto spriteOf = [](GameObject* o, const char* child) {
      return o->transform().Find(child)->gameObject()->GetComponent<SpriteRenderer>()->sprite.name;
    };
    EXPECT_NE(spriteOf(panel, "Frame"), spriteOf(pattern, "Frame"));
    EXPECT_NE(spriteOf(panel, "TAG Sprite"), spriteOf(pattern, "TAG Sprite"));
    sprites.insert(spriteOf(panel, "TAG Sprite"));
    sprites.insert(spriteOf(pattern, "TAG Sprite"));
    EXPECT_EQ(Textures::Resolve(spriteOf(panel, "TAG Sprite")), Textures::Kind::Painter);
    EXPECT_EQ(Textures::Resolve(spriteOf(pattern, "TAG Sprite")), Textures::Kind::Painter);
  }
  EXPECT_EQ(sprites.size(), 2u * kDrawableShapes.size());  // every shape has its own picture
  for (const char* name : {kPanelFrameSprite, kPatternFrameSprite, kGlowSprite, kCoinSprite, kGoalSprite})
    EXPECT_EQ(Textures::Resolve(name), Textures::Kind::Painter) << name;
}

TEST(ShapeSprites, EveryShapeShowsItsOwnPatternDots) {
  // Inserting into a set reports whether the value was new, which is how a repeated dot list is
  // caught inside the loop.
  std::set<std::vector<int>> seen;
  for (SHAPE shape : kDrawableShapes) {
    auto dots = PatternDotsFor(shape);
    EXPECT_FALSE(dots.empty()) << ToString(shape);
    for (int d : dots) {
      EXPECT_GE(d, 1);
      EXPECT_LE(d, 9);
    }
    // Two shapes with the same dots on the board could not be told apart.
    EXPECT_TRUE(seen.insert(dots).second) << ToString(shape);
  }
  // The coin is not drawn on the panel, so it has no dots; an empty list is its expected answer
  // and not an error.
  EXPECT_TRUE(PatternDotsFor(SHAPE::COIN).empty());
}

}  // namespace
}  // namespace glyph
