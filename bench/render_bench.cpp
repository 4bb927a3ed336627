// render_bench.cpp: building a 1280×720 frame of ~400 world quads and 20 texts, alone and with
// the software paint that screenshots use; the paint of an empty frame is the baseline.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace glyph
