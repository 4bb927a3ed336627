// raster.h: a picture in memory and the two ways the software painter marks it: triangles (one
// colour, shaded between their corners, or a texture tinted by them) and coverage masks (rendered
// texts) in one colour, both blended over what is there ("over": the source's alpha). No SDL:
// pixels are 8-bit RGBA bytes, rows top down, which is what PNGs and SDL's RGBA32 surfaces hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"

namespace glyph {

// A texture's pixels as the raster reads them: 8-bit RGBA, rows top down, width * 4 bytes a row.
struct RasterTexture {
  const uint8_t* rgba = nullptr;
  int width = 0, height = 0;
};

class Raster {
 public:
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA bytes, rows top down, width * 4 bytes a row.
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  const uint8_t* Pixel(int x, int y) const { return data() + (static_cast<size_t>(y) * width_ + x) * 4; }

  // What is drawn from now on touches only the pixels of [x0, x1) x [y0, y1) (cut to the picture),
  // each exactly as it is when the whole picture is drawn: a part of the picture can be drawn
  // again alone. AddClip adds another such part (they must not overlap: a pixel in two would be
  // blended twice). Resize and NoClip give back the whole picture.
  void SetClip(int x0, int y0, int x1, int y1);
  void AddClip(int x0, int y0, int x1, int y1);
  void NoClip();

  // Every pixel (of the clip) opaque in one colour.
  void Clear(Color color);
  // Triangles, every three vertices (positions in pixels, y down), blended over the picture.
  // A pixel is covered when its centre lies inside (on a shared edge, in exactly one of the two
  // triangles, so a translucent mesh blends each pixel once). Colours and texture coordinates are
  // interpolated linearly on screen; with a texture, its nearest texel is tinted by the colour, and
  // coordinates past 0..1 repeat it. Parts off the picture cost nothing.
  void Triangles(const Vertex* vertices, size_t count, const RasterTexture* texture = nullptr);
  // A coverage mask (one byte a pixel, `pitch` bytes a row) blended in one colour, its top left
  // corner at pixel (x, y); what falls off the picture is left out.
  void Mask(const uint8_t* coverage, int width, int height, int pitch, int x, int y, Color color);

 private:
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const RasterTexture* texture, bool clipped);
  void ClippedTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const RasterTexture* texture);

  int width_ = 0, height_ = 0;
  struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<Clip> clips_;  // the parts drawn in; the whole picture but while a part is drawn again
  std::vector<uint32_t> pixels_;  // R in the low byte: RGBA in memory order
  std::vector<Vertex> clip_, scratch_, fan_;
};

}  // namespace glyph
