// Cues that tell a right move from a wrong one: the dot panel's flash and the marks over the figure
// differ in shape (a tick, a cross) in both palettes, and the colour-blind palette's pair stays
// apart under simulated protanopia, deuteranopia and tritanopia.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw_list.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/patterns.h"
#include "game/core/player_options.h"
#include "game/pictures/cue_marks.h"
#include "game/player/contact_mark.h"
#include "game/player/drawing_controller.h"
#include "game/player/pattern_drawing_panel.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

std::vector<Vec2> Painted(const char* sprite) {
  RegisterCueMarks();
  DrawList list;
  EXPECT_TRUE(Textures::Paint(list, sprite, {0, 0, 100, 100}, Color::White()));
  std::vector<Vec2> points;
  for (const DrawCommand& c : list.commands)
    for (const Vertex& v : c.vertices) points.push_back(v.position);
  return points;
}

bool SamePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-3f || std::fabs(a[i].y - b[i].y) > 1e-3f) return false;
  return true;
}

TEST(CueMarks, TheFlashAndTheMarksDifferInShapeInBothPalettes) {
  EXPECT_FALSE(SamePoints(Painted(kCuePassMark), Painted(kCueMissMark)));
  for (bool safe : {false, true}) {
    SCOPED_TRACE(safe ? "colour-blind palette" : "usual palette");
    test::HeadlessWorld world;
    SetColourBlindCues(safe);
    GameObject* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    DrawingController* panel = BuildDrawingPanel(*world->CreateObject("DrawingPanel", &canvas->transform()));
    auto* mark = panel->transform().Find("CueMark")->gameObject()->GetComponent<Image>();
    world->Step();
    const CuePalette palette = CueColours(safe);
    // A stroke that is a pattern, then one that is not: the panel shows a tick, then a cross.
    for (char digit : DefaultPatterns().front().CODE) panel->values.push_back(digit - '0');
    panel->CheckForPattern();
    world->RunFor(0.15);
    EXPECT_EQ(mark->sprite.name, kCuePassMark);
    EXPECT_EQ(Color(mark->color.r, mark->color.g, mark->color.b, 1), palette.pass);
    world->RunFor(0.5);
    panel->values = {1, 5};
    panel->CheckForPattern();
    world->RunFor(0.15);
    EXPECT_EQ(mark->sprite.name, kCueMissMark);
    EXPECT_EQ(Color(mark->color.r, mark->color.g, mark->color.b, 1), palette.miss);

    // The mark over the figure: a tick at a pass, a cross at a miss.
    GameObject* figure = world->CreateObject("Figure");
    auto* sprite = figure->AddComponent<SpriteRenderer>();
    auto* contact = figure->AddComponent<ContactMark>();
    contact->sprite = sprite;
    contact->Show(true);
    EXPECT_EQ(sprite->sprite.name, kCuePassMark);
    EXPECT_EQ(sprite->color, palette.pass);
    contact->Show(false);
    EXPECT_EQ(sprite->sprite.name, kCueMissMark);
    EXPECT_EQ(sprite->color, palette.miss);
  }
}

// Colour-vision deficiency simulation (Machado, Oliveira and Fernandes 2009, full severity) on
// linear RGB.
Vec3 Linear(Color c) {
  auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return {f(c.r), f(c.g), f(c.b)};
}
Vec3 Apply(const float m[3][3], Vec3 v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}
float Apart(const float m[3][3], Color a, Color b) {
  Vec3 d = Apply(m, Linear(a)) - Apply(m, Linear(b));
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

TEST(CueMarks, TheColourBlindPairStaysApartUnderTheCommonDeficiencies) {
  const float protan[3][3] = {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
  const float deutan[3][3] = {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};
  const float tritan[3][3] = {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}};
  const CuePalette usual = CueColours(false), safe = CueColours(true);
  for (const auto* m : {protan, deutan, tritan}) EXPECT_GT(Apart(m, safe.pass, safe.miss), 0.4f);
  // Where the usual green and red run together, the safe pair does not.
  EXPECT_LT(Apart(deutan, usual.pass, usual.miss), Apart(deutan, safe.pass, safe.miss));
  EXPECT_LT(Apart(protan, usual.pass, usual.miss), Apart(protan, safe.pass, safe.miss));
}

}  // namespace
}  // namespace glyph
