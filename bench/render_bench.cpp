// render_bench.cpp: building a 1280×720 frame of ~400 world quads and 20 texts, alone and with
// the software paint that screenshots use; the paint of an empty frame is the baseline. And the
// frame of a road as long as a short and a very long song lay, against each other.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "engine/backend/sdl/sdl_painter.h"
#include "engine/frame_hooks.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace glyph {
namespace {

// A road with obstacles: 400 renderers (a long striped ground piece cut in strips, billboards and
// upright quads down the road, some drawn by a painter) and a HUD of 20 texts.
struct Scene {
  World world;
  std::vector<Text*> counters;
  Scene() {
    Log::SetQuiet(true);
    TextureImage stripes;
    stripes.width = stripes.height = 64;
    for (int i = 0; i < 64 * 64; ++i) {
      uint8_t g = (i % 64 > 28 && i % 64 < 36) ? 230 : 70;
      stripes.rgba.insert(stripes.rgba.end(), {g, g, g, 255});
    }
    Textures::RegisterImage("bench-road", stripes);
    Textures::RegisterPainter("bench-shape", [](DrawList& list, Rect r, Color c) {
      list.Ring(r.Center(), r.w * 0.4f, r.w * 0.08f, c, 24);
    });
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 3, -6};
    cam->transform().localRotation = Quat::Euler({15, 0, 0});
    cam->AddComponent<Camera>();
    for (int i = 0; i < 400; ++i) {
      GameObject* o = world.CreateObject("o");
      auto* r = o->AddComponent<SpriteRenderer>();
      if (i < 4) {  // road pieces
        o->transform().localPosition = {0, 0, 30.0f + 60 * i};
        r->facing = SpriteRenderer::Facing::Ground;
        r->size = {4, 60};
        r->sprite = {"bench-road"};
        r->strips = 24;
        r->columns = 2;
        r->sortingOrder = -10;
        continue;
      }
      o->transform().localPosition = {static_cast<float>(i % 5) - 2, 0.5f, 2.0f + 0.3f * i};
      r->size = {0.8f, 0.8f};
      r->color = Color::FromHex(0x30a0f0 + static_cast<unsigned>(i) * 97);
      if (i % 4 == 0) r->sprite = {"bench-shape"};
      r->facing = i % 2 ? SpriteRenderer::Facing::Camera : SpriteRenderer::Facing::Upright;
    }
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
      GameObject* o = world.CreateObject("t", &canvas->transform());
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 1};
      rt->pivot = {0, 1};
      rt->anchoredPosition = {20.0f + 300 * (i % 4), -20.0f - 60 * (i / 4)};
      rt->sizeDelta = {280, 50};
      auto* t = o->AddComponent<Text>();
      t->text = "Label " + std::to_string(i);
      t->fontSize = 28;
      t->bold = i % 3 == 0;
      if (i < 2) counters.push_back(t);  // score and combo change every frame
    }
    world.Step();
  }
  void Tick(int64_t n) {
    for (size_t i = 0; i < counters.size(); ++i) counters[i]->text = "Score " + std::to_string(n * (i + 1));
  }
};

void BM_BuildFrame(benchmark::State& state) {
  Scene scene;
  int64_t n = 0;
  size_t vertices = 0;
  for (auto _ : state) {
    scene.Tick(n++);
    DrawList frame;
    BuildFrame(scene.world, frame);
    vertices = 0;
    for (const auto& c : frame.commands) vertices += c.vertices.size();
    benchmark::DoNotOptimize(frame.commands.data());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildFrameAndSoftwarePaint(benchmark::State& state) {
  Scene scene;
  int64_t n = 0;
  for (auto _ : state) {
    scene.Tick(n++);
    DrawList frame;
    BuildFrame(scene.world, frame);
    int w = 0, h = 0;
    auto pixels = PaintToPixels(frame, w, h);
    benchmark::DoNotOptimize(pixels.ok());
  }
}
BENCHMARK(BM_BuildFrameAndSoftwarePaint)->Unit(benchmark::kMillisecond);

// Baseline: clearing and reading back an empty 1280×720 software frame.
void BM_SoftwarePaintEmptyBaseline(benchmark::State& state) {
  DrawList frame;
  for (auto _ : state) {
    int w = 0, h = 0;
    auto pixels = PaintToPixels(frame, w, h);
    benchmark::DoNotOptimize(pixels.ok());
  }
}
BENCHMARK(BM_SoftwarePaintEmptyBaseline)->Unit(benchmark::kMillisecond);

// A road as the game lays it for a whole song: one ground mesh in rows of 8 units and two textured
// edge lines cut in bands, the camera behind its near end. BM_RoadLengthFrame builds the frame for
// a 1,000-unit road (a short song) and a 32,000-unit one; `vs_short` is the long road's time over
// the short road's in the same run (1 when the frame costs what is in view, not the road's length).
struct LongRoad {
  World world;
  explicit LongRoad(float length) {
    Log::SetQuiet(true);
    TextureImage line;
    line.width = line.height = 16;
    line.rgba.assign(16 * 16 * 4, 220);
    Textures::RegisterImage("bench-edge", line);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 3, -6};
    cam->transform().localRotation = Quat::Euler({15, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* road = world.CreateObject("Road");
    road->transform().localPosition = {0, 0, length / 2 - 10};
    auto* surface = road->AddComponent<MeshRenderer>();
    surface->mesh = Mesh::GroundPlane(6, length, static_cast<int>(length / 8));
    surface->sortingOrder = -100;
    for (float side : {-1.0f, 1.0f}) {
      GameObject* edge = world.CreateObject("Edge", &road->transform());
      edge->transform().localPosition = {side * 2.93f, 0.005f, 0};
      auto* r = edge->AddComponent<SpriteRenderer>();
      r->facing = SpriteRenderer::Facing::Ground;
      r->sprite = {"bench-edge"};
      r->size = {0.14f, length};
      r->strips = static_cast<int>(length / 8);
      r->sortingOrder = -90;
    }
    world.Step();
  }
};

void BM_RoadLengthFrame(benchmark::State& state) {
  static std::map<int64_t, double> usPerFrame;
  LongRoad road(static_cast<float>(state.range(0)));
  double seconds = 0;
  size_t vertices = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    DrawList frame;
    BuildFrame(road.world, frame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    vertices = 0;
    for (const auto& c : frame.commands) vertices += c.vertices.size();
  }
  const double us = seconds * 1e6 / static_cast<double>(state.iterations());
  usPerFrame[state.range(0)] = us;
  state.counters["us_per_frame"] = us;
  state.counters["vertices"] = static_cast<double>(vertices);
  if (usPerFrame.count(1000) && usPerFrame[1000] > 0) state.counters["vs_short"] = us / usPerFrame[1000];
}
BENCHMARK(BM_RoadLengthFrame)->Arg(1000)->Arg(32000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glyph
