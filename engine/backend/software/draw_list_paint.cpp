// draw_list_paint.cpp: the triangles of a draw list onto a raster, whole or in the part that changed.
#include "engine/backend/software/draw_list_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/textures.h"

namespace glyph {
namespace {

void DrawCommands(const DrawList& frame, Raster& raster, const std::function<void(const DrawCommand&, Raster&)>& drawText) {
  // The textures of this frame, looked up once per run of one name; textures may be replaced
  // between frames, so the next frame looks them up again.
  std::string lastName;
  std::shared_ptr<const TextureImage> lastImage;
  for (const DrawCommand& c : frame.commands) {
    if (c.kind == DrawCommand::Kind::Text) {
      drawText(c, raster);
      continue;
    }
    if (c.vertices.size() < 3) continue;
    if (c.texture.empty()) {
      raster.Triangles(c.vertices.data(), c.vertices.size());
      continue;
    }
    if (c.texture != lastName || !lastImage) {
      lastName = c.texture;
      lastImage = Textures::Image(c.texture);
    }
    // A name without pixels draws its triangles in their colours, as an unknown texture does.
    RasterTexture t;
    if (lastImage) t = {lastImage->rgba.data(), lastImage->width, lastImage->height};
    raster.Triangles(c.vertices.data(), c.vertices.size(), lastImage ? &t : nullptr);
  }
}

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == DrawCommand::Kind::Text)
    return a.text == b.text && a.position.x == b.position.x && a.position.y == b.position.y && a.size == b.size &&
           SameColor(a.color, b.color) && a.align == b.align && a.bold == b.bold;
  return a.texture == b.texture && a.vertices.size() == b.vertices.size() &&
         (a.vertices.empty() || std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0);
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Every pixel the triangles of `count` vertices may touch, a pixel to spare on each side.
PixelRect TriangleBounds(const Vertex* vertices, size_t count, const PixelRect& whole) {
  if (count < 3) return {};
  float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
  for (const Vertex& v : std::span(vertices, count)) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY))) return whole;
  const auto cut = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, float(lo), float(hi))); };
  PixelRect r{cut(std::floor(minX) - 1, whole.x0, whole.x1), cut(std::floor(minY) - 1, whole.y0, whole.y1),
              cut(std::ceil(maxX) + 1, whole.x0, whole.x1), cut(std::ceil(maxY) + 1, whole.y0, whole.y1)};
  return r.empty() ? PixelRect{} : r;
}

// The parts of the picture that changed, kept as a few rectangles: one that meets or nears another
// joins it; past kMostParts the two that grow least by joining are joined. Once they cover most of
// the picture, the whole is painted.
class ChangedParts {
 public:
  explicit ChangedParts(PixelRect whole) : whole_(whole) {}
  void Add(PixelRect r) {
    if (r.empty() || taken_) return;
    JoinNear(r);
    while (parts_.size() > kMostParts) {
      // The two that grow least by joining are joined; what they now meet joins them too.
      size_t bestA = 0, bestB = 1;
      int64_t best = INT64_MAX;
      for (size_t a = 0; a < parts_.size(); ++a)
        for (size_t b = a + 1; b < parts_.size(); ++b) {
          const int64_t growth = Area(Union(parts_[a], parts_[b])) - Area(parts_[a]) - Area(parts_[b]);
          if (growth < best) best = growth, bestA = a, bestB = b;
        }
      const PixelRect joined = Union(parts_[bestA], parts_[bestB]);
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(bestB));
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(bestA));
      JoinNear(joined);
    }
    int64_t area = 0;
    for (const PixelRect& p : parts_) area += Area(p);
    taken_ = area * 2 > Area(whole_);
  }
  bool wholeTaken() const { return taken_; }
  std::vector<PixelRect> Take() { return taken_ ? std::vector<PixelRect>{whole_} : std::move(parts_); }

 private:
  static constexpr size_t kMostParts = 8;
  static constexpr int kNear = 16;  // pixels: closer parts are painted as one
  static int64_t Area(const PixelRect& r) { return r.empty() ? 0 : int64_t(r.x1 - r.x0) * (r.y1 - r.y0); }
  static bool Near(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear && b.y0 <= a.y1 + kNear;
  }
  // Adds `r`, joined with every part it meets or nears (and those the join then meets): the parts
  // stay apart, so no pixel is painted twice in one pass.
  void JoinNear(PixelRect r) {
    for (size_t i = 0; i < parts_.size();) {
      if (Near(parts_[i], r)) {
        r = Union(r, parts_[i]);
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;  // the larger one may now meet another
        continue;
      }
      ++i;
    }
    parts_.push_back(r);
  }
  PixelRect whole_;
  std::vector<PixelRect> parts_;
  bool taken_ = false;
};

}  // namespace

void PaintDrawList(const DrawList& frame, Raster& raster,
                   const std::function<void(const DrawCommand&, Raster&)>& drawText) {
  raster.Resize(static_cast<int>(frame.size.x + 0.5f), static_cast<int>(frame.size.y + 0.5f));
  raster.Clear(frame.clearColor);
  DrawCommands(frame, raster, drawText);
}

std::vector<PixelRect> ChangedPixels(const DrawList& before, const DrawList& now, const TextBounds& textBounds) {
  const PixelRect whole{0, 0, static_cast<int>(now.size.x + 0.5f), static_cast<int>(now.size.y + 0.5f)};
  if (before.size.x != now.size.x || before.size.y != now.size.y || !SameColor(before.clearColor, now.clearColor) ||
      before.commands.size() != now.commands.size())
    return {whole};
  const auto bounds = [&](const DrawCommand& c) {
    if (c.kind != DrawCommand::Kind::Text) return TriangleBounds(c.vertices.data(), c.vertices.size(), whole);
    const PixelRect t = textBounds(c);
    if (t.empty()) return PixelRect{};
    PixelRect r{std::max(whole.x0, t.x0 - 1), std::max(whole.y0, t.y0 - 1), std::min(whole.x1, t.x1 + 1),
                std::min(whole.y1, t.y1 + 1)};
    return r.empty() ? PixelRect{} : r;
  };
  ChangedParts parts(whole);
  for (size_t i = 0; i < now.commands.size() && !parts.wholeTaken(); ++i) {
    const DrawCommand& was = before.commands[i];
    const DrawCommand& is = now.commands[i];
    if (SameCommand(was, is)) continue;
    if (was.kind == DrawCommand::Kind::Triangles && is.kind == DrawCommand::Kind::Triangles &&
        was.texture == is.texture && was.vertices.size() == is.vertices.size()) {
      // The same triangles of which a few moved (one object among those batched in a command):
      // the bounds of those that differ.
      for (size_t t = 0; t + 2 < is.vertices.size() && !parts.wholeTaken(); t += 3) {
        if (std::memcmp(&was.vertices[t], &is.vertices[t], 3 * sizeof(Vertex)) == 0) continue;
        parts.Add(TriangleBounds(&was.vertices[t], 3, whole));
        parts.Add(TriangleBounds(&is.vertices[t], 3, whole));
      }
    } else {
      parts.Add(bounds(was));
      parts.Add(bounds(is));
    }
  }
  return parts.Take();
}

void PaintDrawListParts(const DrawList& frame, Raster& raster, const std::vector<PixelRect>& parts,
                        const std::function<void(const DrawCommand&, Raster&)>& drawText) {
  raster.SetClip(0, 0, 0, 0);
  for (const PixelRect& p : parts) raster.AddClip(p.x0, p.y0, p.x1, p.y1);
  raster.Clear(frame.clearColor);
  DrawCommands(frame, raster, drawText);  // one pass: each triangle is drawn in the parts it meets
  raster.NoClip();
}

}  // namespace glyph
