// A frame's fingerprint: the same drawing reads the same; any change a player could see (a vertex,
// a colour, a texture, a text, the clear colour) reads differently. The window skips frames by it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace glyph {
namespace {

DrawList Scene() {
  DrawList list;
  list.FillRect({10, 10, 100, 50}, {1, 0, 0, 1});
  list.Image("road", {0, 400, 1280, 320}, Color::White(), {0, 0.25f});
  list.Text("SCORE 12", {30, 30}, 24, Color::White(), TextAlign::Left, true);
  return list;
}

TEST(FrameFingerprint, TheSameDrawingReadsTheSame) {
  EXPECT_EQ(Fingerprint(Scene()), Fingerprint(Scene()));
  EXPECT_EQ(Fingerprint(DrawList{}), Fingerprint(DrawList{}));
}

TEST(FrameFingerprint, EveryVisibleChangeReadsDifferently) {
  const uint64_t base = Fingerprint(Scene());
  const std::vector<std::pair<std::string, std::function<void(DrawList&)>>> changes = {
      {"a vertex moved", [](DrawList& l) { l.commands[0].vertices[1].position.x += 0.5f; }},
      {"a colour", [](DrawList& l) { l.commands[0].vertices[0].color.a = 0.9f; }},
      {"a texture", [](DrawList& l) { l.commands[1].texture = "sky"; }},
      {"a scroll", [](DrawList& l) { l.commands[1].vertices[0].uv.y += 0.01f; }},
      {"a text", [](DrawList& l) { l.commands[2].text = "SCORE 13"; }},
      {"a text's colour", [](DrawList& l) { l.commands[2].color.g = 0.5f; }},
      {"a text's place", [](DrawList& l) { l.commands[2].position.y += 1; }},
      {"the clear colour", [](DrawList& l) { l.clearColor.b = 0.2f; }},
      {"one command more", [](DrawList& l) { l.FillRect({0, 0, 1, 1}, {0, 0, 0, 0}); }},
      {"the order", [](DrawList& l) { std::swap(l.commands[0], l.commands[1]); }},
  };
  for (const auto& [what, change] : changes) {
    DrawList list = Scene();
    change(list);
    EXPECT_NE(Fingerprint(list), base) << what;
  }
}

}  // namespace
}  // namespace glyph
