// hud_sprites.cpp: the painters behind the HUD's sprite names.
#include "game/pictures/hud_sprites.h"

#include <cmath>

#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/pictures/coin_painter.h"

namespace glyph {
namespace {
// Draws the HUD's pictures from plain shapes and puts them in the sprite store by name.
// RegisterHudSprites hands over one painter per name; when a painter runs, it gets a draw list, a
// rectangle and a tint, and places its picture by that rectangle. Helpers build outlines as rings
// of points, which the painters fill as a triangle fan around a hub or trace as a closed line. The
// praise table feeds both the registration and PraiseSprites, so the two agree.
constexpr float kPi = 3.14159265358979f;

// Multiplies the alpha already there instead of replacing it: 0.5 with a = 0.5 gives 0.25. This is
// how parts of a picture fade along with the tint.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
float TextHeight(float size) { return size * 1.164f; }  // one line of the shipped font
Color Lighter(Color c, float t) { return {Lerp(c.r, 1, t), Lerp(c.g, 1, t), Lerp(c.b, 1, t), c.a}; }

std::vector<Vec2> RoundedOutline(Rect r, float radius) {
  // A radius beyond half a side would make the corner centres cross over. A 100 by 40 rectangle
  // asked for 30 gets 20, which turns its short ends into half circles.
  radius = std::min({radius, r.w / 2, r.h / 2});
  std::vector<Vec2> out;
  const int steps = 8;
  const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 starts at -90 degrees, straight up, and each next corner a quarter turn further.
    // The centres are listed in the same order, clockwise on screen as y grows downward; changing
    // one order alone would twist the outline.
    float start = -kPi / 2 + corner * kPi / 2;
    for (int i = 0; i <= steps; ++i) {
      float a = start + (kPi / 2) * i / steps;
      out.push_back({centers[corner].x + radius * std::cos(a), centers[corner].y + radius * std::sin(a)});
    }
  }
  return out;
}

void RoundedRect(DrawList& list, Rect r, float radius, Color color) {
  std::vector<Vec2> outline = RoundedOutline(r, radius);
  Vec2 c = r.Center();
  // The outline is convex, so a fan from the centre covers it without overlap; the modulo joins
  // the last point to the first.
  for (size_t i = 0; i < outline.size(); ++i) list.Triangle(c, outline[i], outline[(i + 1) % outline.size()], color);
}

// The heart's outline in a rectangle, clockwise from the top notch.
std::vector<Vec2> HeartOutline(Rect r) {
  std::vector<Vec2> out;
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * i / n;
    // The classic heart curve, x in [-16, 16], y in [-17, 12] (y up).
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The divisors are slightly larger than the curve's spans, which leaves a thin margin, and 2.5
    // centres the uneven y range. The minus turns y downward: the notch at x = 0, y = 5 lands at
    // half the width and about 0.26 of the height.
    out.push_back({r.x + r.w * (0.5f + x / 34), r.y + r.h * (0.5f - (y + 2.5f) / 31)});
  }
  return out;
}

void Heart(DrawList& list, Rect r, Color tint) {
  std::vector<Vec2> outline = HeartOutline(r);
  // The hub lies below the notch, so the fan follows the dip between the lobes instead of filling
  // it.
  Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.55f};
  Color top = Lighter(tint, 0.25f);
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2& a = outline[i];
    const Vec2& b = outline[(i + 1) % outline.size()];
    // The colour is chosen per corner, so the fill shades from a lighter top edge into the plain
    // tint at the hub.
    list.Triangles({{c, tint, {}}, {a, a.y < c.y ? top : tint, {}}, {b, b.y < c.y ? top : tint, {}}});
  }
  // A highlight on the upper left lobe.
  list.Circle({r.x + r.w * 0.32f, r.y + r.h * 0.30f}, r.w * 0.08f, WithAlpha(Color::White(), 0.55f * tint.a), 12);
}

void HeartSlot(DrawList& list, Rect r, Color tint) {
  std::vector<Vec2> outline = HeartOutline(r);
  // The floor of 1.5 keeps the line visible on small hearts; it takes over below a width of 25.
  list.Polyline(outline, std::max(1.5f, r.w * 0.06f), tint, true);
}

void HeartGlow(DrawList& list, Rect r, Color tint) {
  for (int i = 0; i < 4; ++i) {
    // The outlines grow from 1.07 to 1.28 times the size while their alpha falls from 0.5 to 0.125
    // of the tint's, so the halo thins outward and reaches past r.
    float grow = 1.0f + 0.07f * static_cast<float>(i + 1);
    Rect g{r.Center().x - r.w * grow / 2, r.Center().y - r.h * grow / 2, r.w * grow, r.h * grow};
    list.Polyline(HeartOutline(g), std::max(1.0f, r.w * 0.05f), WithAlpha(tint, 0.5f / static_cast<float>(i + 1)), true);
  }
}

std::vector<Vec2> StarPoints(Rect r, float inner) {
  std::vector<Vec2> pts;
  Vec2 c = r.Center();
  float R = std::min(r.w, r.h) / 2;
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + kPi * i / 5;
    // Even points are tips at R, odd ones the notches between them, starting with the tip at the
    // top.
    float rad = i % 2 == 0 ? R : R * inner;
    // The top tip reaches R above the centre but the lowest ones only 0.81 R below it. The shift
    // down evens this out to 0.95 R and 0.86 R.
    pts.push_back({c.x + rad * std::cos(a), c.y + rad * std::sin(a) + R * 0.05f});
  }
  return pts;
}

void Star(DrawList& list, Rect r, Color tint) {
  std::vector<Vec2> pts = StarPoints(r, 0.45f);
  Vec2 c = r.Center();
  Color light = Lighter(tint, 0.45f);
  for (size_t i = 0; i < pts.size(); ++i) {
    // Facets: each point's left half lighter than its right, for a cut-gem look.
    Color face = i % 2 == 0 ? light : tint;
    list.Triangle(c, pts[i], pts[(i + 1) % pts.size()], face);
  }
  list.Polyline(pts, std::max(1.0f, r.w * 0.025f), WithAlpha(Lighter(tint, 0.7f), 0.8f), true);
}

void StarSlot(DrawList& list, Rect r, Color tint) {
  std::vector<Vec2> pts = StarPoints(r, 0.45f);
  Vec2 c = r.Center();
  for (size_t i = 0; i < pts.size(); ++i) list.Triangle(c, pts[i], pts[(i + 1) % pts.size()], WithAlpha(tint, 0.35f));
  list.Polyline(pts, std::max(1.5f, r.w * 0.03f), tint, true);
}

void Pause(DrawList& list, Rect r, Color tint) {
  float w = r.w * 0.22f, h = r.h * 0.62f, gap = r.w * 0.14f;
  Vec2 c = r.Center();
  RoundedRect(list, {c.x - gap / 2 - w, c.y - h / 2, w, h}, w * 0.3f, tint);
  RoundedRect(list, {c.x + gap / 2, c.y - h / 2, w, h}, w * 0.3f, tint);
}

void Play(DrawList& list, Rect r, Color tint) {
  Vec2 c = r.Center();
  float s = std::min(r.w, r.h) * 0.34f;
  // The tip lies s right of the centre and the back edge only 0.8 s left of it, so the triangle
  // sits slightly to the right.
  list.Triangle({c.x - s * 0.8f, c.y - s}, {c.x + s, c.y}, {c.x - s * 0.8f, c.y + s}, tint);
}

void RingSprite(DrawList& list, Rect r, Color tint) {
  float R = std::min(r.w, r.h) / 2;
  float w = R * 0.16f;
  // The radius is drawn in by half the band to keep the ring inside r: R = 50 gives a band of 8 at
  // radius 46.
  list.Ring(r.Center(), R - w / 2, w, tint, 64);
}

void Flag(DrawList& list, Rect r, Color tint) {
  float pole = std::max(1.5f, r.w * 0.08f);
  list.FillRect({r.x + r.w * 0.2f, r.y + r.h * 0.08f, pole, r.h * 0.84f}, tint);
  // A chequered banner.
  float fx = r.x + r.w * 0.2f + pole, fy = r.y + r.h * 0.1f, fw = r.w * 0.65f, fh = r.h * 0.46f;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      // The top row runs solid, faint, solid and the lower one the reverse.
      Color c = (row + col) % 2 == 0 ? tint : WithAlpha(tint, 0.25f);
      list.FillRect({fx + fw * col / 3, fy + fh * row / 2, fw / 3, fh / 2}, c);
    }
  }
}

void Shade(DrawList& list, Rect r, Color tint) {
  Color top = WithAlpha(tint, 0.0f);
  list.Quad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, top, top, tint, tint);
}

// A praise prompt: a spiky burst behind one bold word.
void Praise(DrawList& list, Rect r, Color tint, const std::string& word, Color burst) {
  Vec2 c = r.Center();
  const float rx = r.w * 0.5f, ry = r.h * 0.5f;
  std::vector<Vec2> spikes;
  for (int i = 0; i < 32; ++i) {
    float a = 2 * kPi * i / 32;
    float k = i % 2 == 0 ? 1.0f : 0.8f;
    spikes.push_back({c.x + rx * k * std::cos(a), c.y + ry * k * std::sin(a)});
  }
  // Only the tint's alpha is used, here and below: the hue comes from burst, and the whole prompt
  // fades as one.
  for (size_t i = 0; i < spikes.size(); ++i) list.Triangle(c, spikes[i], spikes[(i + 1) % spikes.size()], WithAlpha(burst, tint.a));
  // A lighter core, so the word reads on any burst colour.
  std::vector<Vec2> core;
  for (int i = 0; i < 32; ++i) {
    float a = 2 * kPi * i / 32;
    core.push_back({c.x + rx * 0.66f * std::cos(a), c.y + ry * 0.55f * std::sin(a)});
  }
  for (size_t i = 0; i < core.size(); ++i) list.Triangle(c, core[i], core[(i + 1) % core.size()], WithAlpha(Lighter(burst, 0.25f), tint.a));
  const float size = r.h * 0.30f;
  // Text is placed by its top, so half a line is taken off the centre: r.h = 100 gives size 30, a
  // line of 34.9 and a top 17.5 above the centre.
  const float top = c.y - TextHeight(size) / 2;
  // The shadow goes down first so the word covers it; its offset is fixed and does not grow with
  // the text.
  list.Text(word, {c.x + 2, top + 3}, size, WithAlpha(Color(0.08f, 0.04f, 0.16f, 1), 0.55f * tint.a), TextAlign::Center, true);
  list.Text(word, {c.x, top}, size, WithAlpha(Color::White(), tint.a), TextAlign::Center, true);
}

struct PraiseWord {
  const char* sprite;
  const char* word;
  Color burst;
};
// A row added here is both registered and listed by PraiseSprites.
constexpr PraiseWord kPraise[] = {
    {"ui/praise/great", "GREAT!", HudColors::Cyan},
    {"ui/praise/awesome", "AWESOME!", HudColors::Pink},
    {"ui/praise/amazing", "AMAZING!", HudColors::Orange},
    {"ui/praise/superb", "SUPERB!", HudColors::Green},
};
}  // namespace

const std::vector<std::string>& PraiseSprites() {
  // Built at the first call, in table order, and kept, so the returned reference stays valid
  // afterwards.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& p : kPraise) out.emplace_back(p.sprite);
    return out;
  }();
  return names;
}

void RegisterHudSprites() {
  Textures::RegisterPainter(kHudFlat, [](DrawList& l, Rect r, Color t) { l.FillRect(r, t); });
  Textures::RegisterPainter(kHudPanel, [](DrawList& l, Rect r, Color t) { RoundedRect(l, r, std::min(r.w, r.h) * 0.14f, t); });
  Textures::RegisterPainter(kHudPill, [](DrawList& l, Rect r, Color t) { RoundedRect(l, r, std::min(r.w, r.h) / 2, t); });
  Textures::RegisterPainter(kHudHeart, Heart);
  Textures::RegisterPainter(kHudHeartGlow, HeartGlow);
  Textures::RegisterPainter(kHudHeartSlot, HeartSlot);
  Textures::RegisterPainter(kHudStar, Star);
  Textures::RegisterPainter(kHudStarSlot, StarSlot);
  Textures::RegisterPainter(kHudCoin, PaintCoin);
  Textures::RegisterPainter(kHudPause, Pause);
  Textures::RegisterPainter(kHudPlay, Play);
  Textures::RegisterPainter(kHudRing, RingSprite);
  Textures::RegisterPainter(kHudDisc, [](DrawList& l, Rect r, Color t) { l.Circle(r.Center(), std::min(r.w, r.h) / 2, t, 40); });
  Textures::RegisterPainter(kHudFlag, Flag);
  Textures::RegisterPainter(kHudShade, Shade);
  Textures::RegisterPainter(kHudShadeTop, [](DrawList& l, Rect r, Color t) {
    Color clear = WithAlpha(t, 0.0f);
    l.Quad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, t, t, clear, clear);
  });
  for (const auto& p : kPraise) {
    std::string word = p.word;
    Color burst = p.burst;
    // Word and colour are captured by value because the painter runs after these locals are gone.
    Textures::RegisterPainter(p.sprite, [word, burst](DrawList& l, Rect r, Color t) { Praise(l, r, t, word, burst); });
  }
}

}  // namespace glyph
