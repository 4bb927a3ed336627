// cue_marks.cpp: the two palettes and the tick and cross painters.
#include "game/pictures/cue_marks.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/core/player_options.h"

namespace glyph {

CuePalette CueColours(bool colourBlindSafe) {
  if (colourBlindSafe) return {Color::FromHex(0x0072b2), Color::FromHex(0xe69f00)};  // blue, orange
  return {Color::FromHex(0x35d07f), Color::FromHex(0xff4d4d)};                        // green, red
}

CuePalette CurrentCueColours() { return CueColours(ColourBlindCues()); }

namespace {

void Tick(DrawList& list, Rect r, Color tint) {
  const float w = std::min(r.w, r.h) * 0.16f;
  list.Polyline({{r.x + r.w * 0.18f, r.y + r.h * 0.55f}, {r.x + r.w * 0.42f, r.y + r.h * 0.78f},
                 {r.x + r.w * 0.84f, r.y + r.h * 0.24f}},
                w, tint);
}

void Cross(DrawList& list, Rect r, Color tint) {
  const float w = std::min(r.w, r.h) * 0.16f;
  list.Line({r.x + r.w * 0.22f, r.y + r.h * 0.22f}, {r.x + r.w * 0.78f, r.y + r.h * 0.78f}, w, tint);
  list.Line({r.x + r.w * 0.78f, r.y + r.h * 0.22f}, {r.x + r.w * 0.22f, r.y + r.h * 0.78f}, w, tint);
}

}  // namespace

void RegisterCueMarks() {
  if (Textures::Resolve(kCuePassMark) != Textures::Kind::Painter) Textures::RegisterPainter(kCuePassMark, Tick);
  if (Textures::Resolve(kCueMissMark) != Textures::Kind::Painter) Textures::RegisterPainter(kCueMissMark, Cross);
}

}  // namespace glyph
