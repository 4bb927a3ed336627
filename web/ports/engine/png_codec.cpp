// png_codec.cpp (web): DecodePng and EncodePng with stb_image and stb_image_write (no libpng in
// the page), the same RGBA images and limits as the desktop's.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>

#include "engine/textures.h"

namespace glyph {

// Converts between PNG bytes and RGBA pixels, all in memory, through stb. Decoding reads the
// header first, so the size limits are checked before the pixels are unpacked, and then asks for
// four channels whatever the file holds. Both directions copy stb's buffer into a container the
// caller owns and free the original.
Result<TextureImage> DecodePng(std::string_view bytes) {
  int width = 0, height = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // stb takes the length as an int; the cap of 2^30 keeps the conversion from turning negative.
  const int length = static_cast<int>(std::min<size_t>(bytes.size(), 1u << 30));
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return MakeError(std::string("not a readable PNG: ") + stbi_failure_reason());
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return MakeError("PNG size out of range");
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return MakeError(std::string("PNG decode failed: ") + stbi_failure_reason());
  TextureImage out;
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return out;
}

Result<std::string> EncodePng(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return MakeError("PNG encode: empty image");
  int size = 0;
  // The stride is width * 4 bytes, so rows must follow each other without padding: 100 pixels take
  // 400 bytes.
  unsigned char* png = stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &size);
  if (!png) return MakeError("PNG encode failed");
  std::string out(reinterpret_cast<const char*>(png), size_t(size));
  STBIW_FREE(png);
  return out;
}

}  // namespace glyph
