// draw_list.h: one frame's drawing as a list of screen-space commands (y down, pixels of the
// logical screen). The world fills it from cameras, renderers and UI; a back end paints it (on a
// window, or into a software surface for a screenshot).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/sprite.h"

namespace glyph {

enum class TextAlign { Left, Center, Right };

struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;  // texture coordinates (0..1, may exceed 1 to repeat)
};

struct DrawCommand {
  enum class Kind { Triangles, Text } kind = Kind::Triangles;
  std::vector<Vertex> vertices;  // Triangles: every three make one
  std::string texture;           // Triangles: a texture name from the resource store, "" = flat colour
  std::string text;              // Text: UTF-8
  Vec2 position;                 // Text: anchor point
  float size = 24;               // Text: pixel height
  Color color;                   // Text
  TextAlign align = TextAlign::Left;
  bool bold = false;
};

class DrawList {
 public:
  Vec2 size{1280, 720};
  Color clearColor{0.05f, 0.05f, 0.1f, 1};
  std::vector<DrawCommand> commands;

  void Clear() { commands.clear(); }
  void Triangles(std::vector<Vertex> vertices, std::string texture = "");
  void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);  // corners in order around the quad
  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd);
  void FillRect(Rect r, Color color);
  void StrokeRect(Rect r, float width, Color color);
  void Line(Vec2 a, Vec2 b, float width, Color color);
  void Polyline(const std::vector<Vec2>& points, float width, Color color, bool closed = false);
  void Circle(Vec2 center, float radius, Color color, int segments = 24);
  void Ring(Vec2 center, float radius, float width, Color color, int segments = 32);
  // An arc of a disc from the top, clockwise, covering `fraction` of the turn (radial fills).
  void Pie(Vec2 center, float radius, float fraction, Color color, int segments = 32);
  void Image(const std::string& texture, Rect r, Color tint = Color::White(), Vec2 uvOffset = {}, Vec2 uvScale = {1, 1});
  void Text(std::string text, Vec2 position, float size, Color color, TextAlign align = TextAlign::Left, bool bold = false);
};

// A 64-bit digest of everything a frame paints (size, clear colour, every command's values): two
// lists with the same digest paint the same pixels, so a window can skip a frame that did not
// change. Pictures are named, not read: a texture replaced under the same name is not seen.
uint64_t Fingerprint(const DrawList& frame);

}  // namespace glyph
