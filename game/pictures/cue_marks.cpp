// cue_marks.cpp: the two palettes and the tick and cross painters.
#include "game/pictures/cue_marks.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/core/player_options.h"

namespace glyph {

// Chooses the colours for a right and a wrong move and draws the tick, the cross and the MISS
// pill. The painters are reached by the names in cue_marks.h, so RegisterCueMarks has to run
// before one is drawn. They do not read the palettes; a cue's colour reaches them as the tint.
CuePalette CueColours(bool colourBlindSafe) {
  if (colourBlindSafe) return {Color::FromHex(0x0072b2), Color::FromHex(0xe69f00)};  // blue, orange
  return {Color::FromHex(0x35d07f), Color::FromHex(0xff4d4d)};                        // green, red
}

// Asks the option at each call and keeps nothing, so a changed setting shows at the next call.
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

void MissWord(DrawList& list, Rect r, Color tint) {
  // A wide pill (the rectangle's middle third) with the word across it.
  const Rect pill{r.x, r.y + r.h * 0.3f, r.w, r.h * 0.4f};
  // The backing takes only the tint's alpha, so it stays dark and fades together with the word.
  list.FillRect(pill, {0.02f, 0.02f, 0.06f, 0.75f * tint.a});
  list.StrokeRect(pill, r.h * 0.025f, tint);
  list.Text("MISS", {r.x + r.w / 2, pill.y + pill.h * 0.12f}, pill.h * 0.72f, tint, TextAlign::Center, true);
}

}  // namespace

void RegisterCueMarks() {
  // Each name is tested by itself, so a repeated call leaves the painters already in place alone.
  if (Textures::Resolve(kCueMissWord) != Textures::Kind::Painter) Textures::RegisterPainter(kCueMissWord, MissWord);
  if (Textures::Resolve(kCuePassMark) != Textures::Kind::Painter) Textures::RegisterPainter(kCuePassMark, Tick);
  if (Textures::Resolve(kCueMissMark) != Textures::Kind::Painter) Textures::RegisterPainter(kCueMissMark, Cross);
}

}  // namespace glyph
