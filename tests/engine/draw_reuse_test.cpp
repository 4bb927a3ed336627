// A sprite whose inputs did not change since the frame before draws what it drew then, and the
// frame is the one a whole build makes, whatever changed in between: the sprite's object, its
// own values, the camera, or what its name draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render.h"
#include "engine/textures.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Counts the calls of both painters below. It is never reset, so a test compares it with a value
// read earlier.
int g_painted = 0;

// Every part takes the tint and is placed from the rectangle, so a change of either reaches the
// shapes and the text alike.
void Board(DrawList& l, Rect r, Color t) {
  ++g_painted;
  l.Circle(r.Center(), r.w * 0.4f, t, 16);
  l.FillRect({r.x, r.y, r.w * 0.3f, r.h * 0.2f}, Color{0.2f, 0.9f, 0.4f, 1} * t);
  l.Text("7", r.Center(), r.h * 0.3f, t);
}
// Draws something plainly different from Board, so putting it in Board's place, by sprite name or
// by registration, has to change the frame.
void Ring(DrawList& l, Rect r, Color t) {
  ++g_painted;
  l.Ring(r.Center(), r.w * 0.45f, r.w * 0.05f, t, 24);
}

// A small world with one sprite for each facing, all ahead of the camera. Two are drawn by
// painters and the ground one from an image, so both sources are covered.
struct Scene {
  test::HeadlessWorld world;
  GameObject* camera = nullptr;
  SpriteRenderer *upright = nullptr, *ground = nullptr, *facing = nullptr;

  Scene() {
    camera = world->CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 3, -6};
    camera->transform().localRotation = Quat::Euler({15, 0, 0});
    camera->AddComponent<Camera>();
    upright = Sprite("upright", {-1, 1, 4}, "test-reuse/board", SpriteRenderer::Facing::Upright);
    ground = Sprite("ground", {1, 0, 8}, "test-reuse/tile", SpriteRenderer::Facing::Ground);
    ground->size = {3, 12};
    ground->strips = 8;
    facing = Sprite("facing", {2, 2, 6}, "test-reuse/ring", SpriteRenderer::Facing::Camera);
  }
  SpriteRenderer* Sprite(const char* name, Vec3 at, const char* sprite, SpriteRenderer::Facing f) {
    GameObject* o = world->CreateObject(name);
    o->transform().localPosition = at;
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = {sprite};
    r->facing = f;
    return r;
  }
  // Builds one frame with reuse on or off. The switch is not part of the scene and outlasts the
  // call, so it is put back on before returning.
  DrawList Build(bool reuse) {
    SetDrawReuse(reuse);
    DrawList frame;
    BuildFrame(*world, frame);
    SetDrawReuse(true);
    return frame;
  }
};

class DrawReuseTest : public ::testing::Test {
 protected:
  // Runs once per test, not once per entry of kChanges: a name registered anew by one entry stays
  // so for the entries after it.
  void SetUp() override {
    Textures::RegisterPainter("test-reuse/board", Board);
    Textures::RegisterPainter("test-reuse/ring", Ring);
    TextureImage tile;
    tile.width = tile.height = 4;
    tile.rgba.assign(4 * 4 * 4, 200);
    Textures::RegisterImage("test-reuse/tile", tile);
  }
  void TearDown() override {
    for (const char* n : {"test-reuse/board", "test-reuse/ring", "test-reuse/tile"}) Textures::Unregister(n);
  }
};

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
};

// Each entry is applied to a fresh Scene. The two that register a name again come last, so the
// entries before them draw the original painters and image.
const Change kChanges[] = {
    {"nothing", [](Scene&) {}},
    {"an object moved", [](Scene& s) { s.upright->transform().localPosition = {-0.5f, 1, 4}; }},
    {"an object turned", [](Scene& s) { s.ground->transform().localRotation = Quat::Euler({0, 20, 0}); }},
    {"an object scaled", [](Scene& s) { s.facing->transform().localScale = {2, 2, 2}; }},
    {"a parent moved", [](Scene& s) {
       GameObject* parent = s.world->CreateObject("parent");
       // Nothing here assigns the sprite's own local values; it moves through its parent, which a
       // check of those values alone would miss.
       s.upright->transform().SetParent(&parent->transform(), false);
       parent->transform().localPosition = {0.25f, 0, 0};
     }},
    {"a tint", [](Scene& s) { s.upright->color = {1, 0.5f, 0.5f, 0.8f}; }},
    {"another sprite", [](Scene& s) { s.upright->sprite = {"test-reuse/ring"}; }},
    {"flipped", [](Scene& s) { s.ground->flipX = true; }},
    {"a texture offset", [](Scene& s) { s.ground->textureOffset = {0, 0.25f}; }},
    {"a size", [](Scene& s) { s.facing->size = {1.5f, 0.5f}; }},
    {"bands", [](Scene& s) { s.ground->strips = 3; }},
    {"facing", [](Scene& s) { s.upright->facing = SpriteRenderer::Facing::Ground; }},
    {"hidden", [](Scene& s) { s.upright->SetEnabled(false); }},
    {"the camera moved", [](Scene& s) { s.camera->transform().localPosition = {0.1f, 3, -6}; }},
    {"the camera's field of view", [](Scene& s) { s.camera->GetComponent<Camera>()->fieldOfView = 50; }},
    {"a painter replaced", [](Scene&) { Textures::RegisterPainter("test-reuse/board", Ring); }},
    {"an image replaced", [](Scene&) {
       TextureImage tile;
       tile.width = tile.height = 4;
       tile.rgba.assign(4 * 4 * 4, 90);
       Textures::RegisterImage("test-reuse/tile", tile);
     }},
};

TEST_F(DrawReuseTest, AFrameAfterAnyChangeIsTheWholeBuildsFrame) {
  for (const Change& c : kChanges) {
    Scene s;
    // Without these builds there would be nothing kept from before the change, and a stale drawing
    // could not show.
    for (int i = 0; i < 3; ++i) s.Build(true);  // the sprites keep what they drew
    c.apply(s);
    // Three frames, because the first must notice the change and the later ones must reuse the new
    // drawing, not the old.
    for (int i = 0; i < 3; ++i) {
      const DrawList whole = s.Build(false), reused = s.Build(true);
      // Two empty frames would also have equal fingerprints, so the scene must draw something.
      ASSERT_FALSE(whole.commands.empty()) << c.what;
      EXPECT_EQ(Fingerprint(reused), Fingerprint(whole)) << c.what << ", frame " << i;
    }
  }
}

TEST_F(DrawReuseTest, AStillSpriteIsNotPaintedAgain) {
  Scene s;
  s.Build(true);
  s.Build(true);
  // The count is taken after two builds, so the first painting of each sprite is not held against
  // reuse.
  const int kept = g_painted;
  for (int i = 0; i < 5; ++i) s.Build(true);
  EXPECT_EQ(g_painted, kept) << "a painter ran for sprites that did not change";

  s.upright->color = {1, 1, 1, 0.5f};
  s.Build(true);
  // The upright sprite's painter adds one; the ring adds none because it is unchanged. The ground
  // sprite is an image and never counts.
  EXPECT_EQ(g_painted, kept + 1) << "only the changed sprite is drawn again";

  // One that changes every frame draws every frame.
  for (int i = 0; i < 4; ++i) {
    // The sprite stood at x = -1, so even the first step, to 0, is a move; then come 0.1, 0.2 and
    // 0.3.
    s.upright->transform().localPosition = {0.1f * float(i), 1, 4};
    s.Build(true);
  }
  // One painting for the tint and four for the moves make five.
  EXPECT_EQ(g_painted, kept + 5);
}

}  // namespace
}  // namespace glyph
