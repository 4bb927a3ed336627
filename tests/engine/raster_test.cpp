// The software raster: which pixels a triangle covers, blending, shading, textures and masks.
#include "engine/backend/software/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace glyph {
namespace {

const Color kBlack{0, 0, 0, 1};

// The red channel of every pixel, counted by value.
std::map<int, int> RedValues(const Raster& r) {
  std::map<int, int> counts;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) ++counts[r.Pixel(x, y)[0]];
  return counts;
}

Raster Blank(int w = 64, int h = 48) {
  Raster r;
  r.Resize(w, h);
  r.Clear(kBlack);
  return r;
}

// Translucent shapes cut in triangles that share edges: every pixel is blended once (no brighter
// seam, no gap), whatever the shape's fractional position.
TEST(RasterTest, TrianglesSharingAnEdgeBlendEachPixelOnce) {
  struct Case {
    std::string name;
    DrawList shape;
  };
  std::vector<Case> cases;
  const Color half{1, 1, 1, 0.5f};
  {
    Case c{"quad at fractions", {}};
    c.shape.Quad({3.3f, 2.7f}, {41.6f, 5.1f}, {37.2f, 40.4f}, {6.9f, 33.8f}, half);
    cases.push_back(std::move(c));
  }
  {
    Case c{"fan of a circle", {}};
    c.shape.Circle({31.4f, 23.6f}, 19.3f, half, 24);
    cases.push_back(std::move(c));
  }
  {
    Case c{"ring", {}};
    c.shape.Ring({30.5f, 24.5f}, 15.2f, 6.1f, half, 32);
    cases.push_back(std::move(c));
  }
  {
    Case c{"strip of slivers", {}};
    for (int i = 0; i < 40; ++i) {
      float x0 = 2 + i * 1.37f, x1 = 2 + (i + 1) * 1.37f;
      c.shape.Quad({x0, 3.5f}, {x1, 3.5f}, {x1 + 0.3f, 44.25f}, {x0 + 0.3f, 44.25f}, half);
    }
    cases.push_back(std::move(c));
  }
  for (const Case& c : cases) {
    Raster r = Blank();
    for (const DrawCommand& cmd : c.shape.commands) r.Triangles(cmd.vertices.data(), cmd.vertices.size());
    auto values = RedValues(r);
    EXPECT_EQ(values.size(), 2u) << c.name;  // the background and the shape blended once
    EXPECT_EQ(values.count(0), 1u) << c.name;
    EXPECT_EQ(values.count(128), 1u) << c.name;  // half of white over black, rounded
  }
}

// A pixel is covered when its centre lies inside: whole-pixel rectangles cover exactly their
// pixels; one shifted by a fraction covers the pixels whose centres it holds.
TEST(RasterTest, PixelsAreCoveredByTheirCentres) {
  struct Case {
    Rect rect;
    int x0, y0, x1, y1;  // the covered pixels, ends excluded
  } cases[] = {
      {{10, 10, 5, 5}, 10, 10, 15, 15},
      {{10.4f, 10.6f, 5, 5}, 10, 11, 15, 16},
      {{-3, -3, 6, 6}, 0, 0, 3, 3},           // past the top left corner
      {{60, 40, 10, 10}, 60, 40, 64, 48},     // past the bottom right corner
      {{20.6f, 20, 0.3f, 4}, 0, 0, 0, 0},     // a sliver between two centres
  };
  for (const auto& c : cases) {
    Raster r = Blank();
    DrawList list;
    list.FillRect(c.rect, Color{1, 0, 0, 1});
    r.Triangles(list.commands[0].vertices.data(), list.commands[0].vertices.size());
    for (int y = 0; y < r.height(); ++y) {
      for (int x = 0; x < r.width(); ++x) {
        bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        ASSERT_EQ(r.Pixel(x, y)[0], inside ? 255 : 0) << c.rect.x << "," << c.rect.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(RasterTest, ColoursShadeLinearlyBetweenCorners) {
  Raster r = Blank(256, 4);
  DrawList list;
  list.Quad({0, 0}, {256, 0}, {256, 4}, {0, 4}, kBlack, Color::White(), Color::White(), kBlack);
  r.Triangles(list.commands[0].vertices.data(), list.commands[0].vertices.size());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Pixel centre x + 0.5 of 256: the value rounds (x + 0.5) * 255 / 256.
      int want = static_cast<int>((x + 0.5f) * 255.0f / 256.0f + 0.5f);
      ASSERT_NEAR(r.Pixel(x, y)[0], want, 1) << x;
      ASSERT_EQ(r.Pixel(x, y)[3], 255);
    }
  }
}

// A texture with a red left half and a blue right half.
std::vector<uint8_t> RedBlue(int w, int h) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.insert(px.end(), {uint8_t(x < w / 2 ? 255 : 0), 0, uint8_t(x < w / 2 ? 0 : 255), 255});
  return px;
}

TEST(RasterTest, TexturesClampInsideOneTileAndRepeatPastIt) {
  const auto texels = RedBlue(2, 1);
  RasterTexture tex{texels.data(), 2, 1};
  struct Case {
    float uvScale;
    std::vector<char> quarters;  // r or b at the middle of each quarter
    char lastColumn;
  } cases[] = {
      {1, {'r', 'r', 'b', 'b'}, 'b'},  // exactly one tile: the right edge stays blue (never wraps to red)
      {2, {'r', 'b', 'r', 'b'}, 'b'},
  };
  for (const auto& c : cases) {
    Raster r = Blank(100, 10);
    DrawList list;
    list.Image("t", {0, 0, 100, 10}, Color::White(), {0, 0}, {c.uvScale, 1});
    r.Triangles(list.commands[0].vertices.data(), list.commands[0].vertices.size(), &tex);
    auto at = [&](int x) { return r.Pixel(x, 5)[0] > 200 ? 'r' : r.Pixel(x, 5)[2] > 200 ? 'b' : '?'; };
    for (int q = 0; q < 4; ++q) EXPECT_EQ(at(12 + q * 25), c.quarters[static_cast<size_t>(q)]) << c.uvScale << " quarter " << q;
    EXPECT_EQ(at(99), c.lastColumn) << c.uvScale;
  }
  // A negative offset repeats too, and a tint multiplies the texels.
  Raster r = Blank(100, 10);
  DrawList list;
  list.Image("t", {0, 0, 100, 10}, Color{0.5f, 1, 1, 1}, {-0.5f, 0}, {1, 1});
  r.Triangles(list.commands[0].vertices.data(), list.commands[0].vertices.size(), &tex);
  EXPECT_EQ(r.Pixel(25, 5)[2], 255);  // blue first: -0.5..0 is the right half of the tile before
  EXPECT_EQ(r.Pixel(75, 5)[0], 128);  // then red at half strength
}

TEST(RasterTest, HugeAndBrokenTrianglesAreSafe) {
  Raster r = Blank(32, 32);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Color red{1, 0, 0, 1};
  std::vector<Vertex> broken = {
      {{nan, 1}, red, {}}, {{10, 1}, red, {}}, {{10, 10}, red, {}},   // not a number
      {{inf, 1}, red, {}}, {{10, 1}, red, {}}, {{10, 10}, red, {}},   // infinite
      {{5, 5}, red, {}},   {{10, 10}, red, {}}, {{15, 15}, red, {}},  // no area
  };
  r.Triangles(broken.data(), broken.size());
  EXPECT_EQ(RedValues(r).count(255), 0u);
  // A triangle reaching millions of pixels past the picture still covers all of it, exactly once.
  std::vector<Vertex> huge = {{{-4e7f, -4e7f}, {1, 1, 1, 0.5f}, {}}, {{4e7f, -1}, {1, 1, 1, 0.5f}, {}},
                              {{-1, 4e7f}, {1, 1, 1, 0.5f}, {}}};
  r.Triangles(huge.data(), huge.size());
  auto values = RedValues(r);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values.count(128), 1u);
}

TEST(RasterTest, MasksBlendTheirCoverageInTheirColour) {
  // A 4×2 mask: full, half and no coverage, placed partly off the picture's left and top.
  const uint8_t mask[8] = {255, 128, 0, 255, 255, 255, 255, 255};
  Raster r = Blank(8, 8);
  r.Mask(mask, 4, 2, 4, -1, -1, Color{0, 1, 0, 1});
  // Only the mask's second row lands on the picture, from its second column on.
  EXPECT_EQ(r.Pixel(0, 0)[1], 255);
  EXPECT_EQ(r.Pixel(1, 0)[1], 255);
  EXPECT_EQ(r.Pixel(2, 0)[1], 255);
  EXPECT_EQ(r.Pixel(3, 0)[1], 0);  // beyond the mask
  EXPECT_EQ(r.Pixel(0, 1)[1], 0);
  // The whole mask on the picture, at half alpha.
  Raster s = Blank(8, 8);
  s.Mask(mask, 4, 2, 4, 6, 6, Color{0, 1, 0, 0.5f});
  EXPECT_EQ(s.Pixel(6, 6)[1], 128);
  EXPECT_EQ(s.Pixel(7, 6)[1], 64);
  EXPECT_EQ(s.Pixel(7, 7)[1], 128);  // clipped at the right edge without touching the next row
  EXPECT_EQ(s.Pixel(0, 7)[1], 0);
}

}  // namespace
}  // namespace glyph
