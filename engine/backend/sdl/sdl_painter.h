// sdl_painter.h: paints a draw list on an SDL renderer (a window's, or a software renderer on a
// surface for screenshots). Triangles go through SDL_RenderGeometry, flat or textured (textures
// come from the sprite store and repeat where coordinates pass 1); texts are rendered with SDL2_ttf
// and the shipped DejaVu fonts and kept in a bounded least-recently-used cache.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/result.h"

namespace glyph {

class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Clears to the list's colour and draws every command (does not present).
  void Paint(const DrawList& frame);
  // Output pixels per logical pixel: texts are rasterised at the output size so they stay crisp.
  void SetTextScale(float scale) { textScale_ = scale > 0 ? scale : 1; }
  size_t cachedTexts() const { return texts_.size(); }
  static constexpr size_t kTextCacheLimit = 256;

 private:
  struct TextureEntry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::list<std::string>::iterator lru;
  };
  void DrawTriangles(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  SDL_Texture* TextureFor(const std::string& name);
  TTF_Font* Font(int pixels, bool bold);
  TextEntry* TextFor(const std::string& text, int pixels, bool bold);

  SDL_Renderer* renderer_;
  float textScale_ = 1;
  std::unordered_map<std::string, TextureEntry> textures_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::list<std::string> lru_;  // front = most recently used
  std::vector<SDL_Vertex> vertices_;
  std::vector<Vertex> wrapped_;
};

// Paints a draw list on a software surface of the list's size; RGBA pixels, rows top down.
Result<std::vector<uint8_t>> PaintToPixels(const DrawList& frame, int& width, int& height);

// SDL2_ttf is started once per process; false (with a log line) when it cannot start.
bool EnsureTtf();
// The font's bytes (regular or bold) from the content folder's fonts/, read once.
const std::string* FontBytes(bool bold);

}  // namespace glyph
