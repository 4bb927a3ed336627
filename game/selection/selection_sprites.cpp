// selection_sprites.cpp: the painters behind the selection screen's sprite names.
#include "game/selection/selection_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/textures.h"

namespace glyph {
namespace {

// Draws the selection screen's pictures from circles, lines and triangles and files each painter
// under its sprite name. A painter gets a draw list, a target rectangle and a tint, and takes its
// measures mostly from the rectangle, so a picture scales with its place. Most painters use only
// the tint's alpha and bring their own colours; the mode cards also take its colour for the gate
// and glyph. The painters keep no state, and their calls run back to front, since later shapes
// cover earlier ones.
constexpr float kPi = 3.14159265358979f;
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

void Rounded(DrawList& l, Rect r, float radius, Color color) {
  // A radius over half the shorter side would make the corner arcs cross, so it is capped there;
  // at the cap the short ends become half circles.
  radius = std::min({radius, r.w / 2, r.h / 2});
  // The order must match the angles below: top right, bottom right, bottom left, top left,
  // clockwise with y growing downward.
  const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  std::vector<Vec2> outline;
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= 6; ++i) {
      // Each corner sweeps a quarter turn in six steps. Corner 1 at i = 3 gives -90 + 90 + 45 = 45
      // degrees, which points to the bottom right, as its centre requires.
      const float a = -kPi / 2 + corner * kPi / 2 + (kPi / 2) * i / 6;
      outline.push_back({centers[corner].x + radius * std::cos(a), centers[corner].y + radius * std::sin(a)});
    }
  const Vec2 c = r.Center();
  // The outline is convex, so a fan of triangles from the middle fills it; the modulo joins the
  // last point to the first.
  for (size_t i = 0; i < outline.size(); ++i) l.Triangle(c, outline[i], outline[(i + 1) % outline.size()], color);
}

// The card: a dark rounded panel; selected, a bright edge and a band of light along its left side.
void Card(DrawList& l, Rect r, Color t, bool selected) {
  const float radius = std::min(r.w, r.h) * 0.18f;
  // Drawn before the panel, which then leaves a rim 3 units wide outside the rectangle. The radius
  // grows by the same 3 to keep the rim even around the corners.
  if (selected) Rounded(l, {r.x - 3, r.y - 3, r.w + 6, r.h + 6}, radius + 3, Alpha({0.21f, 0.88f, 1, 1}, 0.9f * t.a));
  Rounded(l, r, radius, selected ? Color{0.13f, 0.15f, 0.33f, 0.97f * t.a} : Color{0.07f, 0.08f, 0.17f, 0.92f * t.a});
  l.FillRect({r.x + radius * 0.5f, r.y + r.h * 0.18f, 4, r.h * 0.64f},
             selected ? Color{1.0f, 0.31f, 0.6f, t.a} : Color{0.3f, 0.34f, 0.5f, 0.7f * t.a});
}

// A record: black vinyl, grooves, a coloured label with a hole.
void Disc(DrawList& l, Rect r, Color t, bool selected) {
  const Vec2 c = r.Center();
  const float R = std::min(r.w, r.h) / 2;
  l.Circle(c, R, {0.04f, 0.04f, 0.07f, t.a}, 40);
  // Grooves fall at 0.55, 0.65, 0.75, 0.85 and 0.95 of the radius. The bound of 0.97 leaves room
  // for float error in the sum, so the last one is not lost.
  for (float k = 0.55f; k < 0.97f; k += 0.1f) l.Ring(c, R * k, std::max(0.8f, R * 0.02f), {0.2f, 0.22f, 0.3f, 0.8f * t.a}, 40);
  const Color label = selected ? Color{1.0f, 0.31f, 0.6f, t.a} : Color{0.35f, 0.4f, 0.62f, t.a};
  l.Circle(c, R * 0.36f, label, 28);
  // A light mark on the label, so the spin shows.
  l.Pie(c, R * 0.36f, 0.15f, Alpha(Color::White(), 0.45f * t.a), 12);
  l.Circle(c, R * 0.07f, {0.02f, 0.02f, 0.04f, t.a}, 12);
}

void PlayIcon(DrawList& l, Rect r, Color t, bool selected) {
  const Vec2 c = r.Center();
  const float R = std::min(r.w, r.h) / 2;
  l.Circle(c, R, selected ? Color{0.29f, 0.89f, 0.48f, t.a} : Color{0.18f, 0.42f, 0.3f, t.a}, 32);
  const float s = R * 0.42f;
  l.Triangle({c.x - s * 0.7f, c.y - s}, {c.x + s, c.y}, {c.x - s * 0.7f, c.y + s}, {1, 1, 1, t.a});
}

// A padlock; `coin` puts a coin on its body, else a small screen with a play mark (a video).
void Lock(DrawList& l, Rect r, Color t, bool selected, bool coin) {
  const Vec2 c = r.Center();
  const float R = std::min(r.w, r.h) / 2;
  const Color ring = selected ? Color{1.0f, 0.79f, 0.24f, t.a} : Color{0.55f, 0.58f, 0.72f, t.a};
  l.Circle(c, R, Alpha(ring, 0.22f), 32);
  const float bw = R * 1.0f, bh = R * 0.78f;
  // The body starts just above the middle and reaches well below it, which leaves the upper part
  // of the icon to the shackle.
  const Rect body{c.x - bw / 2, c.y - bh * 0.15f, bw, bh};
  // The shackle: a half ring above the body.
  std::vector<Vec2> arc;
  for (int i = 0; i <= 16; ++i) {
    // Angles from pi to two pi have a negative sine, so the arc rises above the body's top edge;
    // the factor 1.2 stretches it upward.
    const float a = kPi + kPi * i / 16;
    arc.push_back({c.x + R * 0.3f * std::cos(a), body.y + R * 0.3f * std::sin(a) * 1.2f});
  }
  l.Polyline(arc, std::max(2.0f, R * 0.13f), ring);
  // Painted after the shackle to cover its two ends, which lie within the body's width.
  Rounded(l, body, R * 0.12f, ring);
  const Vec2 mark{c.x, body.y + bh / 2};
  if (coin) {
    // The darker, larger circle stays visible as a rim around the lighter one.
    l.Circle(mark, bh * 0.3f, {0.62f, 0.42f, 0.08f, t.a}, 20);
    l.Circle(mark, bh * 0.24f, {1.0f, 0.82f, 0.3f, t.a}, 20);
  } else {
    Rounded(l, {mark.x - bw * 0.3f, mark.y - bh * 0.26f, bw * 0.6f, bh * 0.52f}, 2, {0.1f, 0.1f, 0.2f, t.a});
    const float s = bh * 0.16f;
    l.Triangle({mark.x - s * 0.7f, mark.y - s}, {mark.x + s, mark.y}, {mark.x - s * 0.7f, mark.y + s}, {1, 0.4f, 0.6f, t.a});
  }
}

// The mode cards: a gate with a glyph (panel) or a gate of nine dots (pattern).
void ModeCard(DrawList& l, Rect r, Color t, bool pattern) {
  Rounded(l, r, std::min(r.w, r.h) * 0.12f, {0.1f, 0.12f, 0.26f, 0.95f * t.a});
  const Rect gate{r.x + r.w * 0.2f, r.y + r.h * 0.14f, r.w * 0.6f, r.h * 0.52f};
  l.StrokeRect(gate, std::max(2.0f, r.w * 0.03f), Alpha(t, 0.9f));
  const Vec2 c = gate.Center();
  if (!pattern) {
    const float s = gate.h * 0.3f;  // a glyph: an L
    l.Line({c.x - s * 0.5f, c.y - s}, {c.x - s * 0.5f, c.y + s}, std::max(2.0f, r.w * 0.04f), t);
    l.Line({c.x - s * 0.5f, c.y + s}, {c.x + s * 0.6f, c.y + s}, std::max(2.0f, r.w * 0.04f), t);
  } else {
    // Dots sit at 25, 50 and 75 percent of the gate's width and height.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        l.Circle({gate.x + gate.w * (0.25f + 0.25f * col), gate.y + gate.h * (0.25f + 0.25f * row)}, gate.h * 0.06f, t, 10);
  }
}

void Unreadable(DrawList& l, Rect r, Color t) {
  const Vec2 c = r.Center();
  const float R = std::min(r.w, r.h) / 2;
  l.Circle(c, R, {0.45f, 0.12f, 0.16f, t.a}, 28);
  l.Line({c.x - R * 0.4f, c.y - R * 0.4f}, {c.x + R * 0.4f, c.y + R * 0.4f}, R * 0.18f, {1, 1, 1, t.a});
  l.Line({c.x + R * 0.4f, c.y - R * 0.4f}, {c.x - R * 0.4f, c.y + R * 0.4f}, R * 0.18f, {1, 1, 1, t.a});
}

}  // namespace

void RegisterSelectionSprites() {
  using P = Textures::Painter;
  // Registers one paint function under two names, with the selected flag fixed to false and then
  // true. The function is captured by value, because the stored painters outlive this call.
  const auto both = [](const char* plain, const char* selected, auto paint) {
    Textures::RegisterPainter(plain, P([paint](DrawList& l, Rect r, Color t) { paint(l, r, t, false); }));
    Textures::RegisterPainter(selected, P([paint](DrawList& l, Rect r, Color t) { paint(l, r, t, true); }));
  };
  both(kCardSprite, kCardSelectedSprite, Card);
  both(kDiscSprite, kDiscSelectedSprite, Disc);
  both(kPlaySprite, kPlaySelectedSprite, PlayIcon);
  // Lock takes a fifth argument, so a small wrapper fixes the coin choice and leaves the signature
  // that the helper expects.
  both(kLockCoinSprite, kLockCoinSelectedSprite, [](DrawList& l, Rect r, Color t, bool s) { Lock(l, r, t, s, true); });
  both(kLockVideoSprite, kLockVideoSelectedSprite, [](DrawList& l, Rect r, Color t, bool s) { Lock(l, r, t, s, false); });
  Textures::RegisterPainter(kModePanelSprite, [](DrawList& l, Rect r, Color t) { ModeCard(l, r, t, false); });
  Textures::RegisterPainter(kModePatternSprite, [](DrawList& l, Rect r, Color t) { ModeCard(l, r, t, true); });
  Textures::RegisterPainter(kUnreadableSprite, Unreadable);
}

}  // namespace glyph
