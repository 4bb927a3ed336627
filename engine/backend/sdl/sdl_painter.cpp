// sdl_painter.cpp: draw lists onto an accelerated SDL renderer: geometry, textures from the store,
// cached texts.
#include "engine/backend/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render_clip.h"
#include "engine/textures.h"

namespace glyph {
namespace {
// Draws a DrawList's commands in order through an SDL renderer, so later ones cover earlier ones.
// Paint clears the target and sends each command to DrawText or DrawTriangles. Triangles take
// textures from a cache keyed by name and checked against the store's version, and are split first
// when their coordinates repeat. Texts are rasterised at output size, cached, and scaled back to
// logical units. The cached textures belong to the renderer, so the painter must be destroyed
// before it.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Splits triangles whose texture coordinates leave 0..1 at the whole-number lines and shifts each
// piece back into 0..1: SDL maps textures clamped, the draw list means them to repeat.
void WrapUv(const std::vector<Vertex>& in, std::vector<Vertex>& out) {
  out.clear();
  std::vector<Vertex> poly, scratch;
  for (size_t t = 0; t + 2 < in.size(); t += 3) {
    float u0 = in[t].uv.x, u1 = u0, v0 = in[t].uv.y, v1 = v0;
    for (size_t k = 1; k < 3; ++k) {
      u0 = std::min(u0, in[t + k].uv.x);
      u1 = std::max(u1, in[t + k].uv.x);
      v0 = std::min(v0, in[t + k].uv.y);
      v1 = std::max(v1, in[t + k].uv.y);
    }
    // Without this slack, a coordinate a rounding error past a whole number would add a sliver of
    // an extra tile.
    constexpr float kEps = 1e-4f;
    // First and last tile touched: u from 0.5 to 2.0 gives tiles 0 and 1, and u from -0.5 to 0.5
    // gives -1 and 0.
    int iu0 = static_cast<int>(std::floor(u0 + kEps)), iu1 = static_cast<int>(std::ceil(u1 - kEps)) - 1;
    int iv0 = static_cast<int>(std::floor(v0 + kEps)), iv1 = static_cast<int>(std::ceil(v1 - kEps)) - 1;
    // A triangle with one u throughout can come out empty: u = 1 gives first tile 1 and last tile
    // 0. Raising the last keeps one tile, so the triangle is still drawn.
    iu1 = std::max(iu1, iu0);
    iv1 = std::max(iv1, iv0);
    if ((iu1 - iu0 + 1) * (iv1 - iv0 + 1) > 4096) continue;  // absurd tiling: drop rather than stall
    for (int iu = iu0; iu <= iu1; ++iu) {
      for (int iv = iv0; iv <= iv1; ++iv) {
        // Each tile starts from the whole triangle again, since clipping for the previous tile cut
        // poly down.
        poly.assign(in.begin() + static_cast<long>(t), in.begin() + static_cast<long>(t) + 3);
        if (iu1 > iu0) {
          ClipPolygon(poly, scratch, [iu](const Vertex& v) { return v.uv.x - iu; }, LerpVertex);
          ClipPolygon(poly, scratch, [iu](const Vertex& v) { return iu + 1 - v.uv.x; }, LerpVertex);
        }
        if (iv1 > iv0) {
          ClipPolygon(poly, scratch, [iv](const Vertex& v) { return v.uv.y - iv; }, LerpVertex);
          ClipPolygon(poly, scratch, [iv](const Vertex& v) { return iv + 1 - v.uv.y; }, LerpVertex);
        }
        // The tile lies inside the triangle's bounding box but misses the triangle itself.
        if (poly.size() < 3) continue;
        for (auto& v : poly) v.uv = {v.uv.x - iu, v.uv.y - iv};
        FanTriangles(poly, out);
      }
    }
  }
}

// Uses the same tolerance as WrapUv, so ordinary 0..1 triangles skip the splitting and its copy.
bool NeedsWrap(const std::vector<Vertex>& v) {
  for (const auto& x : v) {
    if (x.uv.x < -1e-4f || x.uv.x > 1 + 1e-4f || x.uv.y < -1e-4f || x.uv.y > 1 + 1e-4f) return true;
  }
  return false;
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlPainter::~SdlPainter() {
  for (auto& [name, t] : textures_) SDL_DestroyTexture(t.texture);
}

void SdlPainter::Paint(const DrawList& frame) {
  SDL_Color clear = ToSdl(frame.clearColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const auto& c : frame.commands) {
    if (c.kind == DrawCommand::Kind::Text) DrawText(c);
    else DrawTriangles(c);
  }
}

// Null when the store has no such image or SDL could not make the texture; DrawTriangles then
// fills with the vertex colours alone. A changed version replaces the cached texture, so the old
// pointer must not be kept across calls.
SDL_Texture* SdlPainter::TextureFor(const std::string& name) {
  auto image = Textures::Image(name);
  if (!image) return nullptr;
  auto it = textures_.find(name);
  if (it != textures_.end() && it->second.version == image->version) return it->second.texture;
  if (it != textures_.end()) {
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
  if (!t) {
    Log::Warning("texture " + name + ": " + SDL_GetError());
    // Remembering the failure under this version means one warning and one attempt, not one each
    // frame, until the image changes.
    textures_[name] = {nullptr, image->version};
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, image->rgba.data(), image->width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  textures_[name] = {t, image->version};
  return t;
}

void SdlPainter::DrawTriangles(const DrawCommand& c) {
  if (c.vertices.size() < 3) return;
  SDL_Texture* texture = c.texture.empty() ? nullptr : TextureFor(c.texture);
  const std::vector<Vertex>* src = &c.vertices;
  if (texture && NeedsWrap(c.vertices)) {
    WrapUv(c.vertices, wrapped_);
    src = &wrapped_;
  }
  vertices_.resize(src->size());
  for (size_t i = 0; i < src->size(); ++i) {
    const Vertex& v = (*src)[i];
    vertices_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
  }
  // SDL wants whole triangles, so leftovers are dropped: 7 vertices draw as 6.
  int n = static_cast<int>(vertices_.size() / 3 * 3);
  if (n > 0) SDL_RenderGeometry(renderer_, texture, vertices_.data(), n, nullptr, 0);
}

SdlPainter::TextEntry* SdlPainter::TextFor(const std::string& text, int pixels, bool bold) {
  // The pixel size is part of the key, so a new text scale rasterises the text afresh instead of
  // stretching an old texture.
  const std::string key = TextKey(text, pixels, bold);
  if (TextEntry* e = texts_.Find(key)) return e;
  TTF_Font* font = fonts_.Get(pixels, bold);
  if (!font) return nullptr;
  // Rendered white once; each draw tints it with the command's colour.
  SDL_Surface* surface = RenderWhiteText(font, text);
  if (!surface) return nullptr;
  TextEntry e{std::unique_ptr<SDL_Texture, DestroyTexture>(SDL_CreateTextureFromSurface(renderer_, surface)),
              surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
  return &texts_.Add(key, std::move(e));
}

void SdlPainter::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0) return;
  // Rasterised at output resolution: size 20 at scale 1.5 becomes 30 pixels. A texture 90 pixels
  // wide is then laid out as 60 logical units, which the renderer's logical scaling brings back to
  // 90.
  int pixels = static_cast<int>(std::lround(c.size * textScale_));
  if (pixels < 2 || pixels > 1024) return;
  TextEntry* e = TextFor(c.text, pixels, c.bold);
  if (!e) return;
  SDL_Color col = ToSdl(c.color);
  // Set before each draw because commands with the same text but different colours share one
  // texture, which keeps its last tint.
  SDL_SetTextureColorMod(e->texture.get(), col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(e->texture.get(), col.a);
  float w = e->width / textScale_, h = e->height / textScale_;
  float x = c.position.x;
  if (c.align == TextAlign::Center) x -= w / 2;
  else if (c.align == TextAlign::Right) x -= w;
  // Whole output pixels keep glyph edges sharp.
  SDL_FRect dst{std::round(x * textScale_) / textScale_, std::round(c.position.y * textScale_) / textScale_, w, h};
  SDL_RenderCopyF(renderer_, e->texture.get(), nullptr, &dst);
}

}  // namespace glyph
