// png_codec.cpp: DecodePng and EncodePng (textures.h) with libpng's simplified interface.
#include <png.h>

#include <string>

#include "engine/textures.h"

namespace glyph {

// Converts between PNG bytes in memory and 8-bit RGBA pixels through libpng's png_image. Decoding
// reads the header first, so the size is checked before pixel memory is taken; encoding runs the
// same write twice, first for the length, then for the bytes. Failures return an error, mostly
// with libpng's message.
Result<TextureImage> DecodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    std::string why = image.message;
    png_image_free(&image);
    return MakeError("not a readable PNG: " + why);
  }
  // Must be set before the size is computed: PNG_IMAGE_SIZE follows the format, 4 bytes a pixel
  // here.
  image.format = PNG_FORMAT_RGBA;
  TextureImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // A width past INT_MAX turns negative in the cast and is refused too.
  if (out.width <= 0 || out.height <= 0 || out.width > 16384 || out.height > 16384) {
    png_image_free(&image);
    return MakeError("PNG size out of range");
  }
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return MakeError("PNG decode failed: " + why);
  }
  return out;
}

Result<std::string> EncodePng(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return MakeError("PNG encode: empty image");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only stores the needed length in size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) {
    return MakeError(std::string("PNG encode failed: ") + image.message);
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
    return MakeError(std::string("PNG encode failed: ") + image.message);
  }
  out.resize(size);
  return out;
}

}  // namespace glyph
