// textures.h: the sprite and texture store. A sprite name resolves to a painter function
// registered in code (the game's shapes and dot grid), to a texture image registered in code, or
// to a PNG loaded once from the content folder (Resources/Textures/NAME.png). An unknown name draws
// a flat tinted rectangle. Also the PNG codec (libpng) that screenshots and tests use.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/result.h"
#include "engine/sprite.h"

namespace glyph {

// Pixels, 8-bit RGBA, rows top to bottom.
struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;  // changes when a texture of the same name is replaced (painters re-upload)
  const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

Result<TextureImage> DecodePng(std::string_view bytes);
Result<TextureImage> LoadPng(const std::filesystem::path& path);
Result<std::string> EncodePng(int width, int height, const uint8_t* rgba);

class Textures {
 public:
  // Draws a sprite into a rectangle of the draw list, tinted. A painter draws the same for the same
  // rectangle and tint (frames reuse what a sprite drew while nothing it depends on changed).
  using Painter = std::function<void(DrawList& list, Rect rect, Color tint)>;
  enum class Kind { Painter, Texture, Missing };

  static void RegisterPainter(const std::string& name, Painter painter);
  static void RegisterImage(const std::string& name, TextureImage image);
  static void Unregister(const std::string& name);
  static void Clear();  // painters, images and the PNG cache
  // Changes whenever a painter or image is registered or removed: what a name draws may differ.
  static uint64_t Generation();

  static Kind Resolve(const std::string& name);
  // A texture's pixels (registered, or Resources/Textures/NAME.png read once); null when none.
  static std::shared_ptr<const TextureImage> Image(const std::string& name);

  // Draws whatever the name resolves to into a screen rectangle. uvOffset/uvScale shift and tile a
  // texture; painters ignore them.
  static void Draw(DrawList& list, const std::string& name, Rect rect, Color tint, Vec2 uvOffset = {},
                   Vec2 uvScale = {1, 1});
  static void Draw(DrawList& list, const Sprite& sprite, Rect rect, Color tint) { Draw(list, sprite.name, rect, tint); }
  // Runs a painter into `list` over the rectangle; false when the name has no painter.
  static bool Paint(DrawList& list, const std::string& name, Rect rect, Color tint);
};

}  // namespace glyph
