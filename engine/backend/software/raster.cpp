// raster.cpp: triangles filled row by row between their edges, colours and texture coordinates
// carried on planes over the screen (a step per pixel, no division), runs of one colour blended
// four pixels at a time; coverage masks for texts.
#include "engine/backend/software/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render_clip.h"

namespace glyph {

static_assert(std::endian::native == std::endian::little, "pixels are packed with R in the low byte");

namespace {

// Triangles reaching further off the picture than this are cut to it first, so edge positions
// stay precise in floats and whole rows are never walked off the picture.
constexpr float kGuard = 65536;
constexpr size_t kMostClips = 16;  // parts a triangle is checked against on the stack

// A colour channel in 0..1 on the 0..255 scale, rounded (as the draw list's colours are read everywhere).
uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
// round(x / 255) for 0 <= x <= 255 * 255.
uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
// A value on the 0..255 scale rounded to a channel.
uint32_t Round255(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// One colour ready to blend: d' = (s * a + d * (255 - a)) / 255 for each channel, the alpha
// channel blending toward 255 (so a covered pixel's alpha is a + da * (1 - a)).
struct Ink {
  uint32_t r = 0, g = 0, b = 0, a = 0;
  uint32_t opaque = 0;         // the packed colour, alpha 255
  uint32_t inv = 0, rb = 0, ga = 0;  // 255 - a; the source times a (plus the rounding half) in pairs of lanes

  Ink() = default;
  Ink(uint32_t r_, uint32_t g_, uint32_t b_, uint32_t a_) : r(r_), g(g_), b(b_), a(a_) {
    opaque = Pack(r, g, b, 255);
    inv = 255 - a;
    rb = (r * a + 128) | (b * a + 128) << 16;
    ga = (g * a + 128) | (255 * a + 128) << 16;
  }
  bool operator==(const Ink& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

  // Two channels per 32-bit word, each lane below 2^16 before the division by 255.
  uint32_t Over(uint32_t d) const {
    uint32_t lo = (d & 0x00ff00ffu) * inv + rb;
    uint32_t hi = ((d >> 8) & 0x00ff00ffu) * inv + ga;
    lo = ((lo + ((lo >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    hi = (hi + ((hi >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return lo | hi;
  }
};

uint32_t Over(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 255) return Pack(r, g, b, 255);
  if (a == 0) return d;
  return Ink(r, g, b, a).Over(d);
}

// A run of pixels in one colour.
void FillSpan(uint32_t* d, int n, const Ink& ink) {
  if (ink.a == 255) {
    std::fill_n(d, n, ink.opaque);
    return;
  }
  if (ink.a == 0) return;
  int i = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_set1_epi16(static_cast<short>(ink.inv));
    const auto s = [&](uint32_t v) { return static_cast<short>(v * ink.a + 128); };
    const __m128i src = _mm_setr_epi16(s(ink.r), s(ink.g), s(ink.b), s(255), s(ink.r), s(ink.g), s(ink.b), s(255));
    for (; i + 4 <= n; i += 4) {
      __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), inv), src);
      __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), inv), src);
      lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i) d[i] = ink.Over(d[i]);
}

// An edge from its upper end to its lower end; both triangles beside a shared edge evaluate it
// from the same two ends in the same order, so they split its pixels without a gap or an overlap.
struct Edge {
  float x0 = 0, y0 = 0, slope = 0;
  Edge(Vec2 top, Vec2 bottom) : x0(top.x), y0(top.y) {
    float dy = bottom.y - top.y;
    slope = dy > 0 ? (bottom.x - top.x) / dy : 0;
  }
  float At(float y) const { return x0 + (y - y0) * slope; }
};

// A value interpolated over the triangle: at + dx per pixel to the right, + dy per row down.
struct Plane {
  float at = 0, dx = 0, dy = 0;  // `at` is the value at the first corner
  float At(float ox, float oy) const { return at + dx * ox + dy * oy; }
};

}  // namespace

void Raster::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.resize(static_cast<size_t>(width_) * height_);
  NoClip();
}

void Raster::SetClip(int x0, int y0, int x1, int y1) {
  clips_.clear();
  AddClip(x0, y0, x1, y1);
}

void Raster::AddClip(int x0, int y0, int x1, int y1) {
  Clip c;
  c.x0 = std::clamp(x0, 0, width_);
  c.x1 = std::clamp(x1, c.x0, width_);
  c.y0 = std::clamp(y0, 0, height_);
  c.y1 = std::clamp(y1, c.y0, height_);
  if (c.x1 > c.x0 && c.y1 > c.y0) clips_.push_back(c);
}

void Raster::NoClip() { SetClip(0, 0, width_, height_); }

void Raster::Clear(Color c) {
  const uint32_t ink = Pack(Channel(c.r), Channel(c.g), Channel(c.b), 255);
  for (const Clip& clip : clips_)
    for (int y = clip.y0; y < clip.y1; ++y) {
      uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
      std::fill(row + clip.x0, row + clip.x1, ink);
    }
}

void Raster::Triangles(const Vertex* v, size_t count, const RasterTexture* texture) {
  if (texture && (!texture->rgba || texture->width <= 0 || texture->height <= 0)) texture = nullptr;
  for (size_t t = 0; t + 2 < count; t += 3) Triangle(v[t], v[t + 1], v[t + 2], texture, false);
}

void Raster::ClippedTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const RasterTexture* texture) {
  clip_.assign({a, b, c});
  const float w = static_cast<float>(width_) + 1, h = static_cast<float>(height_) + 1;
  ClipPolygon(clip_, scratch_, [](const Vertex& v) { return v.position.x + 1; }, LerpVertex);
  ClipPolygon(clip_, scratch_, [w](const Vertex& v) { return w - v.position.x; }, LerpVertex);
  ClipPolygon(clip_, scratch_, [](const Vertex& v) { return v.position.y + 1; }, LerpVertex);
  ClipPolygon(clip_, scratch_, [h](const Vertex& v) { return h - v.position.y; }, LerpVertex);
  if (clip_.size() < 3) return;
  fan_.clear();
  FanTriangles(clip_, fan_);
  // The pieces lie inside the guard band, so drawing them never comes back here.
  for (size_t i = 0; i + 2 < fan_.size(); i += 3) Triangle(fan_[i], fan_[i + 1], fan_[i + 2], texture, true);
}

void Raster::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const RasterTexture* texture, bool clipped) {
  const float W = static_cast<float>(width_), H = static_cast<float>(height_);
  const float minX = std::min({a.position.x, b.position.x, c.position.x});
  const float maxX = std::max({a.position.x, b.position.x, c.position.x});
  const float minY = std::min({a.position.y, b.position.y, c.position.y});
  const float maxY = std::max({a.position.y, b.position.y, c.position.y});
  // Off the picture or its clip (NaN fails every comparison, so it is left out here too).
  if (!(maxX > 0 && minX < W && maxY > 0 && minY < H)) return;
  // The parts drawn in that the triangle may touch.
  uint32_t touched[kMostClips];  // their places in clips_ (left uninitialised: this runs per triangle)
  size_t clips = 0;
  bool many = false;
  for (size_t i = 0; i < clips_.size(); ++i) {
    const Clip& clip = clips_[i];
    if (!(maxX > static_cast<float>(clip.x0) - 1 && minX < static_cast<float>(clip.x1) + 1 &&
          maxY > static_cast<float>(clip.y0) - 1 && minY < static_cast<float>(clip.y1) + 1))
      continue;
    if (clips == kMostClips) {
      many = true;
      break;
    }
    touched[clips++] = static_cast<uint32_t>(i);
  }
  if (clips == 0) return;
  if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY))) return;
  if (!clipped && (minX < -kGuard || maxX > W + kGuard || minY < -kGuard || maxY > H + kGuard)) {
    ClippedTriangle(a, b, c, texture);
    return;
  }

  // Corners top to bottom (ties left to right), so every edge has one upper end.
  const Vertex* p[3] = {&a, &b, &c};
  auto above = [](const Vertex* m, const Vertex* n) {
    return m->position.y < n->position.y || (m->position.y == n->position.y && m->position.x < n->position.x);
  };
  if (above(p[1], p[0])) std::swap(p[0], p[1]);
  if (above(p[2], p[1])) std::swap(p[1], p[2]);
  if (above(p[1], p[0])) std::swap(p[0], p[1]);
  const Vec2 v0 = p[0]->position, v1 = p[1]->position, v2 = p[2]->position;
  const float dx1 = v1.x - v0.x, dy1 = v1.y - v0.y, dx2 = v2.x - v0.x, dy2 = v2.y - v0.y;
  const float area = dx1 * dy2 - dx2 * dy1;
  if (!(std::fabs(area) > 0)) return;
  // Rows whose centres lie in [top, bottom).
  const int rowBegin = std::max(0, static_cast<int>(std::ceil(v0.y - 0.5f)));
  const int rowEnd = std::min(height_, static_cast<int>(std::ceil(v2.y - 0.5f)));
  if (rowBegin >= rowEnd) return;
  const bool longOnLeft = area > 0;  // y runs down: the middle corner lies right of the long edge
  const Edge longEdge(v0, v2), upper(v0, v1), lower(v1, v2);
  const float inv = 1 / area;
  auto plane = [&](float q0, float q1, float q2) {
    return Plane{q0, ((q1 - q0) * dy2 - (q2 - q0) * dy1) * inv, ((q2 - q0) * dx1 - (q1 - q0) * dx2) * inv};
  };

  // Calls span(row pixels, first x, end x, x offset and y offset of the first pixel's centre
  // from the first corner, first and end x to write) for every row's run of covered pixels, in
  // each part drawn in. The run is the whole picture's (each row's values stand alone), so a
  // pixel's value comes out the same whatever the parts; only those within them are written.
  auto scanClip = [&](const Clip& clip, auto&& span) {
    for (int y = std::max(rowBegin, clip.y0), end = std::min(rowEnd, clip.y1); y < end; ++y) {
      const float yc = static_cast<float>(y) + 0.5f;
      const float xl = longEdge.At(yc);
      const float xs = yc < v1.y ? upper.At(yc) : lower.At(yc);
      const float left = std::clamp(longOnLeft ? xl : xs, -1.0f, W + 1);
      const float right = std::clamp(longOnLeft ? xs : xl, -1.0f, W + 1);
      const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
      const int x1 = std::min(width_, static_cast<int>(std::ceil(right - 0.5f)));
      const int from = std::max(x0, clip.x0), to = std::min(x1, clip.x1);
      if (from >= to) continue;
      span(pixels_.data() + static_cast<size_t>(y) * width_, x0, x1, static_cast<float>(x0) + 0.5f - v0.x, yc - v0.y,
           from, to);
    }
  };
  auto scan = [&](auto&& span) {
    if (many) {
      for (const Clip& clip : clips_) scanClip(clip, span);
    } else {
      for (size_t i = 0; i < clips; ++i) scanClip(clips_[touched[i]], span);
    }
  };

  const Color& c0 = p[0]->color;
  const Color& c1 = p[1]->color;
  const Color& c2 = p[2]->color;
  const Ink i0(Channel(c0.r), Channel(c0.g), Channel(c0.b), Channel(c0.a));
  const bool flat = i0 == Ink(Channel(c1.r), Channel(c1.g), Channel(c1.b), Channel(c1.a)) &&
                    i0 == Ink(Channel(c2.r), Channel(c2.g), Channel(c2.b), Channel(c2.a));
  Plane red, green, blue, alpha;
  if (!flat) {
    auto ch = [](float v) { return std::clamp(v, 0.0f, 1.0f) * 255.0f; };
    red = plane(ch(c0.r), ch(c1.r), ch(c2.r));
    green = plane(ch(c0.g), ch(c1.g), ch(c2.g));
    blue = plane(ch(c0.b), ch(c1.b), ch(c2.b));
    alpha = plane(ch(c0.a), ch(c1.a), ch(c2.a));
  }

  if (!texture) {
    if (flat) {
      if (i0.a == 0) return;
      scan([&](uint32_t* row, int, int, float, float, int from, int to) { FillSpan(row + from, to - from, i0); });
      return;
    }
    scan([&](uint32_t* row, int x0, int x1, float ox, float oy, int from, int to) {
      // A linear run whose two ends round to one colour is that colour throughout.
      const float last = static_cast<float>(x1 - x0 - 1);
      const Ink first(Round255(red.At(ox, oy)), Round255(green.At(ox, oy)), Round255(blue.At(ox, oy)),
                      Round255(alpha.At(ox, oy)));
      const Ink end(Round255(red.At(ox + last, oy)), Round255(green.At(ox + last, oy)),
                    Round255(blue.At(ox + last, oy)), Round255(alpha.At(ox + last, oy)));
      if (first == end) {
        FillSpan(row + from, to - from, first);
        return;
      }
      const float r = red.At(ox, oy), g = green.At(ox, oy), b = blue.At(ox, oy), al = alpha.At(ox, oy);
      for (int x = from; x < to; ++x) {
        const float k = static_cast<float>(x - x0);
        row[x] = Over(row[x], Round255(r + red.dx * k), Round255(g + green.dx * k), Round255(b + blue.dx * k),
                      Round255(al + alpha.dx * k));
      }
    });
    return;
  }

  // Textured: texel coordinates on planes. Coordinates that stay inside 0..1 clamp to the edge
  // texels; those that leave it repeat, shifted by whole tiles so they start at zero or above.
  const int tw = texture->width, th = texture->height;
  constexpr float kEps = 1e-4f;
  const float u0 = std::min({a.uv.x, b.uv.x, c.uv.x}), u1 = std::max({a.uv.x, b.uv.x, c.uv.x});
  const float w0 = std::min({a.uv.y, b.uv.y, c.uv.y}), w1 = std::max({a.uv.y, b.uv.y, c.uv.y});
  const bool repeatU = u0 < -kEps || u1 > 1 + kEps, repeatV = w0 < -kEps || w1 > 1 + kEps;
  const float shiftU = repeatU ? std::floor(u0) : 0, shiftV = repeatV ? std::floor(w0) : 0;
  auto texU = [&](const Vertex* q) { return (q->uv.x - shiftU) * static_cast<float>(tw); };
  auto texV = [&](const Vertex* q) { return (q->uv.y - shiftV) * static_cast<float>(th); };
  const Plane pu = plane(texU(p[0]), texU(p[1]), texU(p[2]));
  const Plane pv = plane(texV(p[0]), texV(p[1]), texV(p[2]));
  const uint8_t* texels = texture->rgba;
  auto sample = [=](float u, float v) {
    int tx = std::max(0, static_cast<int>(u)), ty = std::max(0, static_cast<int>(v));
    tx = repeatU ? tx % tw : std::min(tx, tw - 1);
    ty = repeatV ? ty % th : std::min(ty, th - 1);
    uint32_t t;
    std::memcpy(&t, texels + (static_cast<size_t>(ty) * tw + tx) * 4, 4);
    return t;
  };
  if (flat && i0.a == 0) return;
  scan([&](uint32_t* row, int x0, int, float ox, float oy, int from, int to) {
    const float u = pu.At(ox, oy), v = pv.At(ox, oy);
    const float r = red.At(ox, oy), g = green.At(ox, oy), b = blue.At(ox, oy), al = alpha.At(ox, oy);
    for (int x = from; x < to; ++x) {
      const float k = static_cast<float>(x - x0);
      const uint32_t t = sample(u + pu.dx * k, v + pv.dx * k);
      uint32_t tr = t & 0xff, tg = (t >> 8) & 0xff, tb = (t >> 16) & 0xff, ta = t >> 24;
      if (flat) {
        if (i0.r != 255 || i0.g != 255 || i0.b != 255 || i0.a != 255) {
          tr = Div255(tr * i0.r);
          tg = Div255(tg * i0.g);
          tb = Div255(tb * i0.b);
          ta = Div255(ta * i0.a);
        }
      } else {
        tr = Div255(tr * Round255(r + red.dx * k));
        tg = Div255(tg * Round255(g + green.dx * k));
        tb = Div255(tb * Round255(b + blue.dx * k));
        ta = Div255(ta * Round255(al + alpha.dx * k));
      }
      row[x] = Over(row[x], tr, tg, tb, ta);
    }
  });
}

void Raster::Mask(const uint8_t* coverage, int w, int h, int pitch, int x, int y, Color color) {
  const uint32_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
  if (a == 0 || !coverage) return;
  for (const Clip& clip : clips_) {
    const int cx0 = std::max(0, clip.x0 - x), cy0 = std::max(0, clip.y0 - y);
    const int cx1 = std::min(w, clip.x1 - x), cy1 = std::min(h, clip.y1 - y);
    for (int j = cy0; j < cy1; ++j) {
      const uint8_t* m = coverage + static_cast<size_t>(j) * pitch;
      uint32_t* row = pixels_.data() + static_cast<size_t>(y + j) * width_ + x;
      for (int i = cx0; i < cx1; ++i) {
        if (m[i] == 0) continue;
        row[i] = Over(row[i], r, g, b, a == 255 ? m[i] : Div255(m[i] * a));
      }
    }
  }
}

}  // namespace glyph
