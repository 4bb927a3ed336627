// sdl_painter.h: paints a draw list on an accelerated SDL renderer (a window's). Triangles go
// through SDL_RenderGeometry, flat or textured (textures come from the sprite store and repeat
// where coordinates pass 1); texts are rendered with SDL2_ttf and the shipped DejaVu fonts and
// kept in a bounded least-recently-used cache. Software pictures (screenshots, a window without
// an accelerated renderer) are painted by SoftwarePainter instead.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/text_fonts.h"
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
  struct DestroyTexture {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  struct TextEntry {
    std::unique_ptr<SDL_Texture, DestroyTexture> texture;
    int width = 0, height = 0;
  };
  void DrawTriangles(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  SDL_Texture* TextureFor(const std::string& name);
  TextEntry* TextFor(const std::string& text, int pixels, bool bold);

  SDL_Renderer* renderer_;
  float textScale_ = 1;
  std::unordered_map<std::string, TextureEntry> textures_;
  FontShelf fonts_;
  LruCache<TextEntry> texts_{kTextCacheLimit};
  std::vector<SDL_Vertex> vertices_;
  std::vector<Vertex> wrapped_;
};

// Paints a draw list with the software painter on a picture of the list's size; RGBA pixels,
// rows top down, made opaque. The second form reuses `pixels` (no fresh memory per frame).
Result<std::vector<uint8_t>> PaintToPixels(const DrawList& frame, int& width, int& height);
Status PaintToPixels(const DrawList& frame, std::vector<uint8_t>& pixels, int& width, int& height);

}  // namespace glyph
