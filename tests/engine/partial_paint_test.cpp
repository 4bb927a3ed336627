// A frame painted over the last one where the two differ alone comes out as the frame painted
// whole, pixel for pixel: moved, recoloured and textured triangles batched with still ones, a
// gradient cut by a part's edge, a text that changed; a frame of another shape is painted whole,
// and a frame equal to the last paints nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/software/draw_list_paint.h"
#include "engine/textures.h"

namespace glyph {
namespace {

constexpr int kW = 160, kH = 120;

// Texts as a block of coverage, 6 pixels a character by 10, at the text's position.
PixelRect FakeTextBounds(const DrawCommand& c) {
  const int x = static_cast<int>(c.position.x), y = static_cast<int>(c.position.y);
  return {x, y, x + 6 * static_cast<int>(c.text.size()), y + 10};
}
void FakeText(const DrawCommand& c, Raster& r) {
  const PixelRect b = FakeTextBounds(c);
  std::vector<uint8_t> mask(static_cast<size_t>(b.x1 - b.x0) * 10);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(40 + (i * 37) % 200);
  r.Mask(mask.data(), b.x1 - b.x0, 10, b.x1 - b.x0, b.x0, b.y0, c.color);
}

// A road of still quads and a few that move, all in one command, over a gradient and under a text.
DrawList Scene(float turn, const std::string& label, Color tint, float jump = 0) {
  DrawList d;
  d.size = {kW, kH};
  std::vector<Vertex> batch;
  const auto quad = [&batch](Vec2 a, Vec2 b, Vec2 c, Vec2 e, Color col) {
    for (Vec2 p : {a, b, c, a, c, e}) batch.push_back({p, col, {(p.x - a.x) / 20, (p.y - a.y) / 20}});
  };
  for (int i = 0; i < 12; ++i) quad({4.0f + 13 * i, 90}, {14.0f + 13 * i, 90}, {15.5f + 13 * i, 110}, {2.5f + 13 * i, 110}, {0.3f, 0.3f, 0.8f, 1});
  const float s = std::sin(turn) * 6, c = std::cos(turn) * 6;
  quad({30 + c, 30 + s}, {30 - s, 30 + c}, {30 - c, 30 - s}, {30 + s, 30 - c}, {1, 0.5f, 0.2f, 0.8f});  // tumbles
  const float x = 120 - jump;
  quad({x - s, 20 + c}, {x + c, 20 + s}, {x + s, 20 - c}, {x - c, 20 - s}, tint);
  d.Triangles(std::move(batch));
  d.Quad({0, 0}, {kW, 0}, {kW, 60}, {0, 60}, {1, 0, 0, 0.3f}, {0, 1, 0, 0.3f}, {0, 0, 1, 0.6f}, {1, 1, 1, 0.2f});
  d.Image("test/checker", {60.3f + turn, 40.7f, 33.1f, 21.4f}, {1, 1, 1, 0.9f});
  d.Text(label, {70, 70}, 10, {1, 1, 0.6f, 1});
  return d;
}

std::vector<uint8_t> Pixels(const Raster& r) { return {r.data(), r.data() + size_t(r.width()) * r.height() * 4}; }

class PartialPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextureImage checker;
    checker.width = checker.height = 8;
    checker.rgba.resize(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
      const bool dark = ((i % 8) + (i / 8)) % 2;
      const uint8_t v = dark ? 40 : 230;
      std::memcpy(&checker.rgba[size_t(i) * 4], std::vector<uint8_t>{v, uint8_t(255 - v), 128, 255}.data(), 4);
    }
    Textures::RegisterImage("test/checker", checker);
  }
  void TearDown() override { Textures::Unregister("test/checker"); }
  // `now` painted over `before` where they differ; checked against `now` painted whole.
  std::vector<PixelRect> ExpectSameAsWhole(const DrawList& before, const DrawList& now) {
    Raster partial, whole;
    PaintDrawList(before, partial, FakeText);
    const std::vector<PixelRect> parts = ChangedPixels(before, now, FakeTextBounds);
    for (size_t a = 0; a < parts.size(); ++a)  // apart: no pixel is painted twice in the pass
      for (size_t b = a + 1; b < parts.size(); ++b)
        EXPECT_TRUE(parts[a].x1 <= parts[b].x0 || parts[b].x1 <= parts[a].x0 || parts[a].y1 <= parts[b].y0 ||
                    parts[b].y1 <= parts[a].y0);
    if (!parts.empty()) PaintDrawListParts(now, partial, parts, FakeText);
    PaintDrawList(now, whole, FakeText);
    EXPECT_TRUE(Pixels(partial) == Pixels(whole));
    return parts;
  }
};

TEST_F(PartialPaintTest, WhatChangedIsPaintedAloneAndTheFrameComesOutWhole) {
  const Color still{0.2f, 0.9f, 0.4f, 1};
  struct Case {
    const char* name;
    DrawList before, now;
    bool small;  // painted in parts smaller than half the picture
  } cases[] = {
      {"a tumbling quad among still ones", Scene(0.3f, "SCORE 10", still), Scene(0.35f, "SCORE 10", still), true},
      {"a turn and a recolour at two ends", Scene(1.0f, "SCORE 10", still), Scene(1.2f, "SCORE 10", {0.9f, 0.1f, 0.1f, 0.5f}), true},
      {"a quad that jumps across", Scene(1.0f, "SCORE 10", still), Scene(1.0f, "SCORE 10", still, 70), true},
      {"a text that changed", Scene(2.0f, "SCORE 10", still), Scene(2.0f, "SCORE 100", still), true},
      {"a textured image moved by a fraction", Scene(0.25f, "A", still), Scene(0.5f, "A", still), false},
      {"nothing", Scene(0.5f, "A", still), Scene(0.5f, "A", still), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PixelRect> parts = ExpectSameAsWhole(c.before, c.now);
    int64_t area = 0;
    for (const PixelRect& p : parts) area += int64_t(p.x1 - p.x0) * (p.y1 - p.y0);
    if (c.small) EXPECT_LT(area * 2, int64_t(kW) * kH);
  }
  EXPECT_TRUE(ChangedPixels(Scene(0.5f, "A", still), Scene(0.5f, "A", still), FakeTextBounds).empty());
}

TEST_F(PartialPaintTest, AFrameOfAnotherShapeIsPaintedWhole) {
  const PixelRect whole{0, 0, kW, kH};
  DrawList more = Scene(0.3f, "X", {1, 1, 1, 1});
  more.FillRect({5, 5, 4, 4}, {1, 1, 1, 1});
  DrawList otherClear = Scene(0.3f, "X", {1, 1, 1, 1});
  otherClear.clearColor = {0.3f, 0, 0, 1};
  DrawList bigger = Scene(0.3f, "X", {1, 1, 1, 1});
  bigger.size = {kW + 10, kH};
  for (const DrawList* now : {&more, &otherClear}) {
    EXPECT_EQ(ChangedPixels(Scene(0.3f, "X", {1, 1, 1, 1}), *now, FakeTextBounds), std::vector<PixelRect>{whole});
    ExpectSameAsWhole(Scene(0.3f, "X", {1, 1, 1, 1}), *now);
  }
  EXPECT_EQ(ChangedPixels(Scene(0.3f, "X", {1, 1, 1, 1}), bigger, FakeTextBounds),
            (std::vector<PixelRect>{{0, 0, kW + 10, kH}}));
}

}  // namespace
}  // namespace glyph
