// The road: pieces laid ahead once each, the texture scroll, spins, and the road's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/player/camera_rig.h"
#include "game/player/figure_body.h"
#include "game/player/player_movement.h"
#include "game/road/road_loop.h"
#include "game/road/road_offset.h"
#include "game/road/road_piece.h"
#include "game/road/road_renderer.h"
#include "game/road/road_sky.h"
#include "game/road/road_sweeper.h"
#include "game/road/rotation.h"
#include "game/run/game_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

int PiecesStartingAt(World& w, float z) {
  int n = 0;
  for (RoadLoop* piece : w.FindObjectsOfType<RoadLoop>()) {
    if (std::fabs(piece->transform().position().z - z) < 1e-3f) ++n;
  }
  return n;
}

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    figure = world->CreateObject("Figure");
    movement = AddFigureBody(*figure);
    run = world->CreateObject("GameController")->AddComponent<GameController>();
    first = LayFirstRoadPiece(*world);
  }
  void PutFigure(float z) {
    figure->transform().SetPosition({0, 0, z});
    world->physics().Teleport(figure->GetComponent<Collider>());
    world->RunFrames(2);  // at least one physics step
  }

  test::HeadlessWorld world;
  GameObject* figure = nullptr;
  PlayerMovement* movement = nullptr;
  GameController* run = nullptr;
  GameObject* first = nullptr;
};

TEST_F(RoadTest, TheFigureStandingOnTheFirstPieceLaysTheNextAtItsSpawnPoint) {
  world->RunFrames(2);
  auto* loop = first->GetComponent<RoadLoop>();
  ASSERT_TRUE(loop->hasLaid());
  GameObject* next = loop->laidPiece();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->transform().position(), loop->SpawnPoint->position());
  EXPECT_EQ(next->transform().position(), (Vec3{0, 0, -20 + kRoadPieceLength}));
  EXPECT_EQ(next->transform().parent(), nullptr);
  EXPECT_EQ(next->transform().rotation().w, 1);
  EXPECT_EQ(world->FindObjectsOfType<RoadLoop>().size(), 2u);
}

TEST_F(RoadTest, RunningOnLaysOnePieceAheadOfEachPieceEntered) {
  run->GameStarted = true;
  world->RunFor(20);  // 140 units: into the third piece
  EXPECT_EQ(world->FindObjectsOfType<RoadLoop>().size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(PiecesStartingAt(*world, -20 + k * kRoadPieceLength), 1) << k;
}

// A piece entered again after the figure was put back behind it (a checkpoint reset) must not
// lay a second copy over the one it already laid.
TEST_F(RoadTest, APieceEnteredAgainAfterAResetLaysNothingMore) {
  world->RunFrames(2);
  PutFigure(45);  // onto the second piece, off the first
  PutFigure(45.5f);
  ASSERT_EQ(PiecesStartingAt(*world, 100), 1);
  PutFigure(10);  // back onto the first
  PutFigure(45);  // and on again
  world->RunFrames(3);
  EXPECT_EQ(PiecesStartingAt(*world, 40), 1);
  EXPECT_EQ(PiecesStartingAt(*world, 100), 1);
  EXPECT_EQ(world->FindObjectsOfType<RoadLoop>().size(), 3u);
}

TEST_F(RoadTest, OnlyTheFigureLaysRoad) {
  figure->tag = "Untagged";
  GameObject* other = world->CreateObject("Mover");
  other->AddComponent<BoxCollider>()->isTrigger = false;
  other->AddComponent<Rigidbody>();
  world->RunFrames(5);
  EXPECT_EQ(world->FindObjectsOfType<RoadLoop>().size(), 1u);
}

// Over a whole long run the sweeper keeps every bit of road from its keep-behind length behind the
// figure to the piece ahead of it, and takes away each piece wholly behind that (within the frames
// between two of its looks), so the road stays a few pieces long however long the song.
TEST_F(RoadTest, TheSweeperKeepsTheRoadUnderAndBehindTheFigureAndRemovesWhatIsWhollyBehind) {
  auto* sweeper = world->CreateObject("RoadSweeper")->AddComponent<RoadSweeper>();
  const float lookGap = (sweeper->everyFrames + 1) * 7.0f / 60;  // how far the figure runs between looks
  run->GameStarted = true;
  size_t mostPieces = 0;
  for (int frame = 0; frame < 60 * 360; ++frame) {  // six minutes: about 40 pieces
    world->Step();
    const float z = figure->transform().position().z;
    std::vector<std::pair<float, float>> road;  // each piece's [start, end) along z
    for (RoadLoop* piece : world->FindObjectsOfType<RoadLoop>()) {
      const float start = piece->transform().position().z;
      road.emplace_back(start, start + kRoadPieceLength);
      ASSERT_GE(start + kRoadPieceLength, z - sweeper->keepBehind - lookGap) << "frame " << frame << " at " << z;
    }
    std::sort(road.begin(), road.end());
    // No gap from the keep-behind line (or the road's first start) to past the figure.
    float covered = std::max(z - sweeper->keepBehind, road.front().first);
    for (const auto& [start, end] : road)
      if (start <= covered) covered = std::max(covered, end);
    ASSERT_GT(covered, z) << "frame " << frame << " at " << z;
    ASSERT_LE(road.front().first, std::max(z - sweeper->keepBehind, -20.0f)) << "frame " << frame << " at " << z;
    mostPieces = std::max(mostPieces, road.size());
  }
  EXPECT_GT(figure->transform().position().z, 2000);
  EXPECT_GT(sweeper->swept(), 30);
  EXPECT_LE(mostPieces, 4u);
}

TEST(RoadOffset, ScrollsWithTheGameClockAndHoldsWhilePaused) {
  test::HeadlessWorld world;
  GameObject* surface = world->CreateObject("Surface");
  auto* renderer = surface->AddComponent<SpriteRenderer>();
  auto* offset = surface->AddComponent<RoadOffset>();
  offset->scrollSpeed = 0.5f;
  world->RunFrames(30);
  EXPECT_EQ(offset->rend, renderer);
  EXPECT_NEAR(renderer->textureOffset.y, Time::time() * 0.5, 1e-6);
  EXPECT_EQ(renderer->textureOffset.x, 0);
  Vec2 held = renderer->textureOffset;
  Time::SetTimeScale(0);
  world->RunFrames(30);
  EXPECT_EQ(renderer->textureOffset, held);
}

TEST(Rotation, SpinsAboutItsOwnAxesInGameTime) {
  test::HeadlessWorld world;
  GameObject* spinner = world->CreateObject("Spinner");
  spinner->transform().localRotation = Quat::Euler({0, 0, 90});  // lying on its side
  auto* spin = spinner->AddComponent<Rotation>();
  spin->yAxis = true;
  spin->speed = 90;
  world->RunFrames(1);  // start
  Quat before = spinner->transform().localRotation;
  world->RunFrames(60);
  // A quarter turn about its own y axis, which the lying object points along world -x.
  Quat expected = before * Quat::Euler({0, 90, 0});
  Vec3 probe{0, 0, 1};
  Vec3 got = spinner->transform().localRotation.Rotate(probe), want = expected.Rotate(probe);
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.z, want.z, 1e-3);
  Time::SetTimeScale(0);
  Quat held = spinner->transform().localRotation;
  world->RunFrames(30);
  EXPECT_EQ(spinner->transform().localRotation.w, held.w);
  EXPECT_EQ(spinner->transform().localRotation.y, held.y);
}

TEST(RoadRenderer, DrawsFarToNearAndNothingInTheFullFog) {
  test::HeadlessWorld world;
  GameObject* rig = world->CreateObject("CameraRig");
  BuildCameraRig(*rig);
  GameObject* piece = LayFirstRoadPiece(*world);
  world->Step();
  auto* road = piece->GetComponent<RoadRenderer>();
  CameraView view = Camera::main()->View({1280, 720});
  DrawList out;
  RenderContext ctx(view, out);
  road->Draw(ctx);
  std::vector<float> ys;
  for (const auto& c : out.commands)
    for (const auto& v : c.vertices) ys.push_back(v.position.y);
  ASSERT_GT(ys.size(), 300u);
  // The first strips drawn lie higher on the screen (farther) than the last ones.
  size_t tenth = ys.size() / 10;
  float early = 0, late = 0;
  for (size_t i = 0; i < tenth; ++i) {
    early += ys[i];
    late += ys[ys.size() - 1 - i];
  }
  EXPECT_LT(early, late);
  // Nothing reaches above the fog's horizon: the farthest drawn depth is the fog's end.
  Vec3 farthest = view.WorldToScreen({0, 0.2f, view.eye.z + road->fogEnd + 3 * road->stripLength});
  for (float y : ys) EXPECT_GE(y, farthest.y - 1);
}

TEST(RoadSky, ItsHazeReachesDownToTheFarRoadAndIsDrawnFirst) {
  test::HeadlessWorld world;
  GameObject* rig = world->CreateObject("CameraRig");
  BuildCameraRig(*rig);
  LayFirstRoadPiece(*world);
  // The piece that lies ahead, running on beyond the fog.
  GameObject* piece = LayFirstRoadPiece(*world, {0, 0, -20 + kRoadPieceLength});
  world->Step();
  CameraView view = Camera::main()->View({1280, 720});
  auto* sky = Camera::main()->GetComponent<RoadSky>();
  ASSERT_NE(sky, nullptr);
  EXPECT_LT(sky->sortingOrder, piece->GetComponent<RoadRenderer>()->sortingOrder);
  auto drawn = [&](Renderer& r) {
    DrawList out;
    RenderContext ctx(view, out);
    r.Draw(ctx);
    // What went to the screen list is the renderer's too.
    for (auto& c : ctx.screen().commands) out.commands.push_back(c);
    float top = 1e9f, bottom = -1e9f;
    for (const auto& c : out.commands)
      for (const auto& v : c.vertices) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
      }
    return std::pair{top, bottom};
  };
  auto [skyTop, skyBottom] = drawn(*sky);
  auto [roadTop, roadBottom] = drawn(*piece->GetComponent<RoadRenderer>());
  EXPECT_EQ(skyTop, 0);
  EXPECT_GE(skyBottom, roadTop);  // no strip of bare background between them
  EXPECT_LT(skyBottom, roadBottom);
}

TEST(RoadRenderer, FadesIntoTheSky) {
  RoadRenderer road;
  Color base{1, 0, 0, 1};
  EXPECT_EQ(road.Fogged(base, 0), base);
  EXPECT_EQ(road.Fogged(base, road.fogStart), base);
  Color far = road.Fogged(base, road.fogEnd + 5);
  EXPECT_NEAR(far.r, road.fog.r, 1e-6);
  EXPECT_NEAR(far.b, road.fog.b, 1e-6);
  Color mid = road.Fogged(base, (road.fogStart + road.fogEnd) / 2);
  EXPECT_LT(mid.r, 1);
  EXPECT_GT(mid.r, road.fog.r);
}

}  // namespace
}  // namespace glyph
