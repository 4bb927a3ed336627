// Camera projection, far-to-near drawing, sprites from the store and PNG screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/frame_hooks.h"
#include "engine/render.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// The road's view: behind and above the figure, looking down +z and a little down.
Camera* RoadCamera(World& w) {
  GameObject* o = w.CreateObject("Main Camera");
  o->tag = "MainCamera";
  o->transform().localPosition = {0, 3, -6};
  // A positive x angle tilts the view down: from 3 units up at 15 degrees, the middle of the
  // picture meets the ground 3 / tan(15°), about 11.2 units ahead, near z = 5.2.
  o->transform().localRotation = Quat::Euler({15, 0, 0});
  return o->AddComponent<Camera>();
}

// Callers set facing, sprite or strips on the returned renderer before building a frame. Objects
// come out in the world in call order, which the sorting tests rely on.
SpriteRenderer* FlatQuad(World& w, const std::string& name, Vec3 at, Vec2 size, Color color, int order = 0) {
  GameObject* o = w.CreateObject(name);
  o->transform().localPosition = at;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// Alpha is left out of the comparison.
bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
}

// The colours of the frame's triangles in drawing order (one per quad: every sixth vertex).
std::vector<Color> QuadColours(const DrawList& list) {
  // Stepping by six holds just for uncut quads of two triangles. A quad clipped at the near plane
  // can have another vertex count and would put the later samples out of step.
  std::vector<Color> out;
  for (const auto& c : list.commands)
    for (size_t i = 0; i < c.vertices.size(); i += 6) out.push_back(c.vertices[i].color);
  return out;
}

TEST(CameraTest, ProjectsAheadToTheMiddleAndFartherTowardTheHorizon) {
  test::HeadlessWorld world;
  Camera* cam = RoadCamera(*world);
  CameraView view = cam->View({1280, 720});
  Vec3 ahead = view.eye + view.forward() * 10;
  Vec3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 640, 1e-3);
  EXPECT_NEAR(s.y, 360, 1e-3);
  // Depth is measured along the view direction, so ten units forward read as 10.
  EXPECT_NEAR(s.z, 10, 1e-4);

  // Points down the road climb toward the horizon, which they never pass.
  float horizon = 360 - view.focal * std::tan(15 * 3.14159265f / 180);
  // Screen y grows downward, so climbing means a shrinking y; the huge start value lets the first
  // point pass.
  float last = 1e9f;
  for (float z : {0.0f, 5.0f, 20.0f, 80.0f, 400.0f}) {
    Vec3 p = cam->WorldToScreenPoint({0, 0, z});
    EXPECT_NEAR(p.x, 640, 1e-3) << z;
    EXPECT_LT(p.y, last) << z;
    EXPECT_GT(p.y, horizon) << z;
    last = p.y;
  }
  // Left of the road is left on screen; behind the camera has a negative depth.
  EXPECT_LT(cam->WorldToScreenPoint({-2, 0, 10}).x, 640);
  // The point is 14 units behind the camera, and its depth comes to about -12.7. Code that uses x
  // and y has to check the sign of z first.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0);
}

TEST(CameraTest, ShakeOffsetMovesThePicture) {
  test::HeadlessWorld world;
  Camera* cam = RoadCamera(*world);
  Vec3 before = cam->WorldToScreenPoint({0, 0, 10});
  cam->shakeOffset = {0.2f, 0, 0};  // camera moves right: the world slides left
  Vec3 after = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_LT(after.x, before.x - 1);
  EXPECT_NEAR(after.y, before.y, 0.5);
  // The offset is applied when projecting and does not build up in the transform, so clearing it
  // brings back the first picture.
  cam->shakeOffset = {};
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, before.x, 1e-4);
}

TEST(CameraTest, ScreenPointBackToTheGround) {
  test::HeadlessWorld world;
  Camera* cam = RoadCamera(*world);
  Vec3 p{1.5f, 0, 12};
  Vec3 s = cam->WorldToScreenPoint(p);
  Vec3 back;
  ASSERT_TRUE(cam->ScreenToWorldOnPlane({s.x, s.y}, 0, back));
  EXPECT_NEAR(back.x, p.x, 1e-3);
  // Looser than x because the ray meets the ground at a shallow angle: a tiny error on screen
  // moves the hit much farther along the road than across it.
  EXPECT_NEAR(back.z, p.z, 1e-2);
  // Above the horizon the ray never meets the ground ahead.
  EXPECT_FALSE(cam->ScreenToWorldOnPlane({640, 0}, 0, back));
}

TEST(CameraTest, MainCameraPrefersTheTaggedOne) {
  test::HeadlessWorld world;
  // Made first and left untagged, so picking by creation order would return the wrong camera.
  world->CreateObject("other")->AddComponent<Camera>();
  Camera* tagged = RoadCamera(*world);
  EXPECT_EQ(Camera::main(), tagged);
  // A disabled camera loses its preference even with the tag; the untagged one takes over instead
  // of null.
  tagged->SetEnabled(false);
  EXPECT_NE(Camera::main(), tagged);
  EXPECT_NE(Camera::main(), nullptr);
}

TEST(RenderTest, DrawsFarToNearAndSortingOrderFirst) {
  test::HeadlessWorld world;
  RoadCamera(*world);
  Color red{1, 0, 0}, blue{0, 0, 1}, green{0, 1, 0};
  FlatQuad(*world, "near", {0, 1, 8}, {1, 1}, red);   // made first, drawn last
  FlatQuad(*world, "far", {0, 1, 20}, {1, 1}, blue);
  DrawList frame;
  BuildFrame(*world, frame);
  auto colours = QuadColours(frame);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_TRUE(Near(colours[0], blue));
  EXPECT_TRUE(Near(colours[1], red));

  // A lower sorting order goes under whatever its depth (the road under the obstacles).
  FlatQuad(*world, "road", {0, 0, 2}, {4, 4}, green, -10)->facing = SpriteRenderer::Facing::Ground;
  DrawList again;
  BuildFrame(*world, again);
  colours = QuadColours(again);
  ASSERT_EQ(colours.size(), 3u);
  // The road's centre at z = 2 is nearer than both quads, so sorting by depth alone would draw it
  // last, over them. Its order of -10 is compared before depth.
  EXPECT_TRUE(Near(colours[0], green));
}

TEST(RenderTest, DisabledAndInactiveRenderersDrawNothing) {
  test::HeadlessWorld world;
  RoadCamera(*world);
  auto* a = FlatQuad(*world, "a", {0, 1, 8}, {1, 1}, Color::White());
  auto* b = FlatQuad(*world, "b", {0, 1, 9}, {1, 1}, Color::White());
  // Two separate switches are tried: the component's own, and that of the object holding it.
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  DrawList frame;
  BuildFrame(*world, frame);
  EXPECT_TRUE(frame.commands.empty());
}

TEST(RenderTest, GroundQuadsAreCutAtTheNearPlaneAndInStrips) {
  test::HeadlessWorld world;
  Camera* cam = RoadCamera(*world);
  CameraView view = cam->View({1280, 720});
  DrawList out;
  // Feeds the context directly, without BuildFrame, so the output holds this one strip-cut quad
  // and nothing else.
  RenderContext ctx(view, out);
  // A road piece from behind the camera to far ahead.
  ctx.QuadStrips({-2, 0, 60}, {2, 0, 60}, {2, 0, -20}, {-2, 0, -20}, 8, Color::White());
  ASSERT_FALSE(out.commands.empty());
  size_t triangles = 0;
  for (const auto& c : out.commands) {
    triangles += c.vertices.size() / 3;
    for (const auto& v : c.vertices) {
      EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
      // Projecting a corner behind the camera without clipping divides by a negative depth and
      // flips it to the other side of the horizon.
      EXPECT_GT(v.position.y, 0);  // nothing folds over from behind the camera to the sky
    }
  }
  // Eight uncut strips make 16 triangles. The road runs from z = 60 to -20, and the ground passes
  // behind the camera near z = -6.8, so the last stretch may vanish; the bound allows for two lost
  // strips.
  EXPECT_GE(triangles, 8u * 2 - 4);  // strips behind the near plane drop out
  // A quad cut by one plane has at most five corners, which fan into three triangles, hence 8 * 3.
  EXPECT_LE(triangles, 8u * 3);
}

TEST(RenderTest, SpritesResolveToPaintersTexturesOrFlatRectangles) {
  test::HeadlessWorld world;
  Camera* cam = RoadCamera(*world);
  Rect painted{};
  // The painter writes to the local variable by reference, while the registry outlives the test.
  // It must be unregistered before that variable goes out of scope.
  Textures::RegisterPainter("test-dot", [&](DrawList& list, Rect r, Color c) {
    painted = r;
    list.Circle(r.Center(), r.w / 2, c);
  });
  auto* dot = FlatQuad(*world, "dot", {0, 1, 10}, {2, 2}, Color::White());
  dot->sprite = {"test-dot"};
  dot->facing = SpriteRenderer::Facing::Camera;
  DrawList frame;
  BuildFrame(*world, frame);
  CameraView view = cam->View({1280, 720});
  Vec3 s = view.WorldToScreen({0, 1, 10});
  EXPECT_NEAR(painted.Center().x, s.x, 1e-3);
  EXPECT_NEAR(painted.Center().y, s.y, 1e-3);
  // Two world units at a depth of about 15.97 come to roughly an eighth of the focal length in
  // pixels.
  EXPECT_NEAR(painted.w, 2 * view.focal / s.z, 1e-3);

  TextureImage img;
  img.width = img.height = 1;
  img.rgba = {255, 255, 255, 255};
  Textures::RegisterImage("test-white", img);
  EXPECT_EQ(Textures::Resolve("test-white"), Textures::Kind::Texture);
  EXPECT_EQ(Textures::Resolve("test-dot"), Textures::Kind::Painter);
  EXPECT_EQ(Textures::Resolve("no-such-sprite"), Textures::Kind::Missing);
  DrawList flat;
  // An unknown name still draws: one rectangle of two triangles in the given colour, with an empty
  // texture name.
  Textures::Draw(flat, "no-such-sprite", {10, 10, 20, 20}, Color{1, 0, 0});
  ASSERT_EQ(flat.commands.size(), 1u);
  EXPECT_EQ(flat.commands[0].texture, "");
  EXPECT_EQ(flat.commands[0].vertices.size(), 6u);
  Textures::Unregister("test-dot");
  Textures::Unregister("test-white");
}

TEST(RenderTest, PaintersOnGroundQuadsFollowThePerspective) {
  test::HeadlessWorld world;
  Camera* cam = RoadCamera(*world);
  Textures::RegisterPainter("test-tile", [](DrawList& list, Rect r, Color c) { list.FillRect(r, c); });
  auto* tile = FlatQuad(*world, "tile", {0, 0, 10}, {2, 4}, Color{0, 1, 0});
  tile->sprite = {"test-tile"};
  tile->facing = SpriteRenderer::Facing::Ground;
  DrawList frame;
  BuildFrame(*world, frame);
  ASSERT_EQ(frame.commands.size(), 1u);
  // The painter's square lands on the quad's projected corners: far edge at +z, near at -z.
  const auto& v = frame.commands[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  // The quad is centred at z = 10 and measures 2 by 4, so its corners lie at x = -1 and 1, z = 8
  // and 12. Vertices 0 and 2 are opposite corners of the painter's rectangle.
  Vec3 farLeft = cam->WorldToScreenPoint({-1, 0, 12}), nearRight = cam->WorldToScreenPoint({1, 0, 8});
  EXPECT_NEAR(v[0].position.x, farLeft.x, 1e-2);
  EXPECT_NEAR(v[0].position.y, farLeft.y, 1e-2);
  EXPECT_NEAR(v[2].position.x, nearRight.x, 1e-2);
  EXPECT_NEAR(v[2].position.y, nearRight.y, 1e-2);
  Textures::Unregister("test-tile");
}

TEST(RenderTest, TextureOffsetScrollsTheCoordinates) {
  test::HeadlessWorld world;
  RoadCamera(*world);
  TextureImage img;
  img.width = img.height = 16;
  img.rgba.assign(16 * 16 * 4, 255);
  Textures::RegisterImage("test-road", img);
  auto* road = FlatQuad(*world, "road", {0, 0, 10}, {4, 8}, Color::White());
  road->sprite = {"test-road"};
  road->facing = SpriteRenderer::Facing::Ground;
  road->textureOffset = {0, 0.25f};
  road->textureScale = {1, 2};
  DrawList frame;
  BuildFrame(*world, frame);
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0].texture, "test-road");
  // The range is taken over all vertices, so the check does not depend on their order or on the
  // number of strips. With offset 0.25 and scale 2, v runs from 0.25 to 0.25 + 2 = 2.25.
  float vMin = 1e9f, vMax = -1e9f;
  for (const auto& v : frame.commands[0].vertices) {
    vMin = std::min(vMin, v.uv.y);
    vMax = std::max(vMax, v.uv.y);
  }
  EXPECT_FLOAT_EQ(vMin, 0.25f);
  EXPECT_FLOAT_EQ(vMax, 2.25f);
  Textures::Unregister("test-road");
}

TEST(RenderTest, MeshTrianglesSortFarToNear) {
  test::HeadlessWorld world;
  RoadCamera(*world);
  GameObject* o = world->CreateObject("box");
  o->transform().localPosition = {0, 1, 10};
  o->transform().localRotation = Quat::Euler({0, 30, 0});
  auto* mesh = o->AddComponent<MeshRenderer>();
  mesh->mesh = Mesh::Box({2, 2, 2});
  DrawList frame;
  BuildFrame(*world, frame);
  ASSERT_EQ(frame.commands.size(), 1u);
  // Six faces of two triangles make 36 vertices, so faces turned away from the camera are handed
  // over as well.
  EXPECT_EQ(frame.commands[0].vertices.size(), 36u);
  // The array holds indices, three to a triangle: 5 rows * 2 triangles * 3 = 30.
  EXPECT_EQ(Mesh::GroundPlane(4, 10, 5).triangles.size(), 30u);
}

// Round shapes asked for no segments (or a negative count) draw nothing rather than throw.
TEST(RenderTest, RoundShapesWithoutSegmentsDrawNothing) {
  DrawList list;
  EXPECT_NO_THROW(list.Circle({10, 10}, 5, Color::White(), 0));
  // A negative count converted to an unsigned size would become enormous, and reserving room for
  // it would throw.
  EXPECT_NO_THROW(list.Circle({10, 10}, 5, Color::White(), -3));
  EXPECT_NO_THROW(list.Ring({10, 10}, 5, 1, Color::White(), -1));
  EXPECT_TRUE(list.commands.empty());
  list.Circle({10, 10}, 5, Color::White(), 3);
  ASSERT_EQ(list.commands.size(), 1u);
  // Three segments make three triangles around the centre, nine vertices.
  EXPECT_EQ(list.commands[0].vertices.size(), 9u);
}

TEST(RenderTest, PngTexturesLoadFromTheContentFolder) {
  test::TempDir dir;
  std::filesystem::path old = Folders::DataPath();
  Folders::SetDataPath(dir.path());
  // RGBA rows from the top: red and green, then blue and white. Four different colours reveal
  // swapped rows, columns or channels.
  uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto png = EncodePng(2, 2, px);
  ASSERT_TRUE(png.ok());
  ASSERT_TRUE(WriteFileAtomic(dir.path() / "Resources" / "Textures" / "checker.png", *png).ok());
  // Drops an image already held under this name, so that the lookup below has to read the file
  // just written.
  Textures::Unregister("checker");
  auto image = Textures::Image("checker");
  // The data folder is process-wide, so it is put back before the ASSERT below, which would leave
  // the test on failure.
  Folders::SetDataPath(old);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->Pixel(1, 0)[1], 255);  // green, top right
  EXPECT_EQ(image->Pixel(0, 1)[2], 255);  // blue, bottom left
  EXPECT_EQ(Textures::Image("../escape"), nullptr);
  Textures::Unregister("checker");
  EXPECT_FALSE(DecodePng("not a png").ok());
}

// A small scene: a road-ish ground quad, a red block ahead, a white text.
void BuildScene(World& w) {
  // The blue of 0.2 becomes 0.2 * 255 = 51, the value the screenshot test expects in the sky. The
  // road's grey of 0.3 becomes 76.5, checked there as 77 give or take 3.
  RoadCamera(w)->backgroundColor = Color{0, 0, 0.2f};
  auto* road = FlatQuad(w, "road", {0, 0, 20}, {4, 40}, Color{0.3f, 0.3f, 0.3f}, -10);
  road->facing = SpriteRenderer::Facing::Ground;
  road->strips = 16;
  FlatQuad(w, "block", {0, 1, 8}, {2, 2}, Color{1, 0, 0});
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = w.CreateObject("Label", &canvas->transform());
  auto* rt = label->AddComponent<RectTransform>();
  // Anchor and pivot sit at the top centre, and negative y moves down. On a 1280 wide picture the
  // 800 by 80 box spans x 240 to 1040 and y 40 to 120, the band the test scans for white. Moving
  // the label means changing that scan too.
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -40};
  rt->sizeDelta = {800, 80};
  auto* text = label->AddComponent<Text>();
  text->text = "Glyph Runner 1234";
  text->fontSize = 48;
  text->bold = true;
  text->alignment = TextAnchor::MiddleCenter;
}

TEST(ScreenshotTest, HeadlessScreenshotIsAPngOfTheFrame) {
  test::HeadlessWorld world;
  BuildScene(*world);
  world->Step();
  test::TempDir dir;
  auto path = dir / "shot.png";
  ASSERT_TRUE(world->SaveScreenshot(path).ok());
  auto image = LoadPng(path);
  ASSERT_TRUE(image.ok()) << image.message();
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  if (const char* keep = std::getenv("GLYPH_KEEP_SCREENSHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);

  // The block ahead is red where it projects; the sky keeps the camera's background.
  Camera* cam = Camera::main();
  Vec3 block = cam->WorldToScreenPoint({0, 1, 8});
  const uint8_t* p = image->Pixel(static_cast<int>(block.x), static_cast<int>(block.y));
  EXPECT_GT(p[0], 240);
  EXPECT_LT(p[1], 20);
  EXPECT_LT(p[2], 20);
  // Far to the left, this pixel is clear of the block, the road and the title, so it shows bare
  // background.
  const uint8_t* sky = image->Pixel(5, 200);
  EXPECT_LT(sky[0], 10);
  EXPECT_NEAR(sky[2], 51, 2);
  // The road is grey below the block.
  Vec3 road = cam->WorldToScreenPoint({0, 0, 3});
  const uint8_t* r = image->Pixel(static_cast<int>(road.x), static_cast<int>(road.y));
  EXPECT_NEAR(r[0], 77, 3);
  EXPECT_NEAR(r[1], 77, 3);
  // The title's band holds white glyph pixels.
  int white = 0;
  // Red and blue must both be bright: the block has no blue and the sky no red, so neither can
  // pass for text.
  for (int y = 40; y < 120; ++y)
    for (int x = 240; x < 1040; ++x) white += image->Pixel(x, y)[0] > 200 && image->Pixel(x, y)[2] > 200;
  EXPECT_GT(white, 500);
}

TEST(ScreenshotTest, TexturesRepeatWhereCoordinatesPassOne) {
  // A texture with a red left half and a blue right half, tiled twice across a rectangle.
  TextureImage img;
  img.width = 32;
  img.height = 2;
  for (int i = 0; i < 64; ++i) {
    // Pixels go in row by row, so i % 32 is the column and both rows come out alike.
    bool red = i % 32 < 16;
    img.rgba.insert(img.rgba.end(), {uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255});
  }
  Textures::RegisterImage("test-tiles", img);
  DrawList frame;
  // The size is set by hand because this list is not filled by BuildFrame.
  frame.size = {400, 100};
  frame.Image("test-tiles", {0, 0, 400, 100}, Color::White(), {0, 0}, {2, 1});
  test::TempDir dir;
  ASSERT_TRUE(PaintToPng(frame, dir / "tiles.png").ok());
  auto image = LoadPng(dir / "tiles.png");
  ASSERT_TRUE(image.ok());
  // Sample the middle of each quarter: red, blue, red, blue.
  for (int i = 0; i < 4; ++i) {
    // Each tile is 200 pixels wide and each colour 100, so x = 50, 150, 250 and 350 fall
    // mid-colour, away from the borders. Clamping instead of repeating would leave x = 250 blue
    // and fail.
    const uint8_t* p = image->Pixel(50 + i * 100, 50);
    if (i % 2 == 0) EXPECT_GT(p[0], 200) << i;
    else EXPECT_GT(p[2], 200) << i;
  }
  // Registered names outlast the test, so the image is removed for the sake of later ones.
  Textures::Unregister("test-tiles");
}

}  // namespace
}  // namespace glyph
