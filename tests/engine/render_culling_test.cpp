// Long meshes and long strip-cut quads draw only what is in view, and never less than shows.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "engine/backend/sdl/sdl_painter.h"
#include "engine/render.h"
#include "engine/textures.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

using Tri = std::array<float, 6>;  // a screen triangle's corners

// Every triangle of a mesh, carried through the context with no culling: what the mesh renderer
// drew before it grouped its triangles.
class EveryTriangle : public Renderer {
 public:
  const Mesh* mesh = nullptr;
  void Draw(RenderContext& ctx) override {
    std::vector<WorldVertex> world;
    for (const Vec3& v : mesh->vertices) world.push_back({transform().TransformPoint(v), color, {}});
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
      WorldVertex tri[3] = {world[static_cast<size_t>(mesh->triangles[t])], world[static_cast<size_t>(mesh->triangles[t + 1])],
                            world[static_cast<size_t>(mesh->triangles[t + 2])]};
      ctx.Polygon(tri, 3);
    }
  }
};

std::set<Tri> FrameTriangles(World& w) {
  DrawList frame;
  BuildFrame(w, frame);
  std::set<Tri> out;
  for (const auto& c : frame.commands)
    for (size_t i = 0; i + 2 < c.vertices.size(); i += 3)
      out.insert({c.vertices[i].position.x, c.vertices[i].position.y, c.vertices[i + 1].position.x,
                  c.vertices[i + 1].position.y, c.vertices[i + 2].position.x, c.vertices[i + 2].position.y});
  return out;
}

bool OnScreen(const Tri& t) {
  float x0 = std::min({t[0], t[2], t[4]}), x1 = std::max({t[0], t[2], t[4]});
  float y0 = std::min({t[1], t[3], t[5]}), y1 = std::max({t[1], t[3], t[5]});
  return x1 >= 0 && x0 <= 1280 && y1 >= 0 && y0 <= 720;
}

struct Pose {
  const char* name;
  Vec3 at;
  Vec3 euler;
  float farPlane;
  bool inView;  // some of the road shows
};
const Pose kPoses[] = {
    {"down the road", {0, 3, -6}, {15, 0, 0}, 1000, true},
    {"across it, near far plane", {0, 3, -6}, {15, 35, 0}, 150, true},
    {"from far above", {0, 400, 1200}, {90, 0, 0}, 1000, true},
    {"back along it from its middle", {2, 2, 2000}, {10, 180, 0}, 300, true},
    {"away from it", {0, 3, -20}, {0, 180, 0}, 1000, false},
};

// The road's mesh: 4,000 units in 500 rows, its near end just behind the camera.
GameObject* LongRoad(World& w, Mesh& mesh) {
  mesh = Mesh::GroundPlane(8, 4000, 500);
  GameObject* road = w.CreateObject("road");
  road->transform().localPosition = {0, 0, 1990};
  return road;
}

TEST(RenderCullingTest, ALongMeshDrawsEveryTriangleThatShowsAndFewThatDoNot) {
  for (const Pose& pose : kPoses) {
    test::HeadlessWorld world;
    GameObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = pose.at;
    cam->transform().localRotation = Quat::Euler(pose.euler);
    cam->AddComponent<Camera>()->farClipPlane = pose.farPlane;
    Mesh mesh;
    GameObject* road = LongRoad(*world, mesh);
    auto* culled = road->AddComponent<MeshRenderer>();
    culled->mesh = mesh;
    auto* every = road->AddComponent<EveryTriangle>();
    every->mesh = &culled->mesh;

    every->SetEnabled(false);
    const std::set<Tri> drawn = FrameTriangles(*world);
    every->SetEnabled(true);
    culled->SetEnabled(false);
    const std::set<Tri> all = FrameTriangles(*world);
    size_t shown = 0;
    for (const Tri& t : all) {
      if (!OnScreen(t)) continue;
      ++shown;
      EXPECT_TRUE(drawn.count(t)) << pose.name << ": a triangle on screen is missing";
    }
    EXPECT_EQ(shown > 0, pose.inView) << pose.name;
    for (const Tri& t : drawn) EXPECT_TRUE(all.count(t)) << pose.name << ": a triangle the mesh does not have";
    // Groups wholly out of view are left out (a group may still hand over some that are not).
    EXPECT_LE(drawn.size(), shown + 64) << pose.name;
  }
}

// The groups follow the mesh: a changed count is seen by itself, vertices moved in place after
// Changed().
TEST(RenderCullingTest, TheGroupsFollowTheMeshWhenItChanges) {
  test::HeadlessWorld world;
  GameObject* cam = world->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 3, -6};
  cam->transform().localRotation = Quat::Euler({15, 0, 0});
  cam->AddComponent<Camera>()->farClipPlane = 5000;  // the whole road in depth
  Mesh mesh;
  GameObject* road = LongRoad(*world, mesh);
  auto* r = road->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  ASSERT_FALSE(FrameTriangles(*world).empty());

  // Only the far half's rows: the near part of the road is gone from the frame.
  r->mesh.triangles.resize(r->mesh.triangles.size() / 2);  // GroundPlane lists far rows first
  const std::set<Tri> far = FrameTriangles(*world);
  EXPECT_FALSE(far.empty());
  for (const Tri& t : far) EXPECT_LT(std::max({t[1], t[3], t[5]}), 400) << "a near row drawn";

  // The whole road slid sideways out of view, in place: drawn nowhere once told.
  r->mesh = mesh;
  ASSERT_FALSE(FrameTriangles(*world).empty());
  for (Vec3& v : r->mesh.vertices) v.x += 5000;
  r->mesh.Changed();
  EXPECT_TRUE(FrameTriangles(*world).empty());
  for (Vec3& v : r->mesh.vertices) v.x -= 5000;
  r->mesh.Changed();
  EXPECT_FALSE(FrameTriangles(*world).empty());
}

// A long textured ground quad cut in many bands paints what the same quad in one flat piece
// paints (its texture is plain white), from every pose: no band in view is left out.
TEST(RenderCullingTest, ALongStripCutQuadLeavesOutNoBandInView) {
  TextureImage white;
  white.width = white.height = 16;
  white.rgba.assign(16 * 16 * 4, 255);
  Textures::RegisterImage("test-white", white);
  for (const Pose& pose : kPoses) {
    auto paint = [&](const std::string& sprite) {
      test::HeadlessWorld world;
      GameObject* cam = world->CreateObject("Main Camera");
      cam->tag = "MainCamera";
      cam->transform().localPosition = pose.at;
      cam->transform().localRotation = Quat::Euler(pose.euler);
      auto* c = cam->AddComponent<Camera>();
      c->farClipPlane = pose.farPlane;
      c->backgroundColor = Color{0, 0, 0, 1};
      GameObject* o = world->CreateObject("edge");
      o->transform().localPosition = {0, 0, 1990};
      auto* r = o->AddComponent<SpriteRenderer>();
      r->facing = SpriteRenderer::Facing::Ground;
      r->size = {6, 4000};
      r->strips = 512;
      r->sprite = {sprite};
      r->color = Color{1, 0.5f, 0, 1};
      DrawList frame;
      BuildFrame(*world, frame);
      int w = 0, h = 0;
      auto pixels = PaintToPixels(frame, w, h);
      EXPECT_TRUE(pixels.ok());
      return pixels.ok() ? *pixels : std::vector<uint8_t>{};
    };
    const auto bands = paint("test-white"), whole = paint("");  // "" has no texture: one flat quad
    ASSERT_EQ(bands.size(), whole.size());
    size_t lit = 0, differing = 0;
    for (size_t i = 0; i < whole.size(); i += 4) {
      lit += whole[i] > 0;
      differing += bands[i] != whole[i];
    }
    EXPECT_EQ(lit > 1000, pose.inView) << pose.name << " (" << lit << " lit)";
    // Only the quad's long edges may fall a pixel apart (the bands' corners lie on them to within
    // rounding); a missing band would leave a hole across the road.
    EXPECT_LE(differing, 2 * 720u + lit / 200) << pose.name << " (" << lit << " lit)";
  }
  Textures::Unregister("test-white");
}

}  // namespace
}  // namespace glyph
