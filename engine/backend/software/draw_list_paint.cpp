// draw_list_paint.cpp: the triangles of a draw list onto a raster.
#include "engine/backend/software/draw_list_paint.h"

#include <memory>
#include <string>

#include "engine/textures.h"

namespace glyph {

void PaintDrawList(const DrawList& frame, Raster& raster,
                   const std::function<void(const DrawCommand&, Raster&)>& drawText) {
  raster.Resize(static_cast<int>(frame.size.x + 0.5f), static_cast<int>(frame.size.y + 0.5f));
  raster.Clear(frame.clearColor);
  // The textures of this frame, looked up once per run of one name; textures may be replaced
  // between frames, so the next frame looks them up again.
  std::string lastName;
  std::shared_ptr<const TextureImage> lastImage;
  for (const DrawCommand& c : frame.commands) {
    if (c.kind == DrawCommand::Kind::Text) {
      drawText(c, raster);
      continue;
    }
    if (c.vertices.size() < 3) continue;
    if (c.texture.empty()) {
      raster.Triangles(c.vertices.data(), c.vertices.size());
      continue;
    }
    if (c.texture != lastName || !lastImage) {
      lastName = c.texture;
      lastImage = Textures::Image(c.texture);
    }
    // A name without pixels draws its triangles in their colours, as an unknown texture does.
    RasterTexture t;
    if (lastImage) t = {lastImage->rgba.data(), lastImage->width, lastImage->height};
    raster.Triangles(c.vertices.data(), c.vertices.size(), lastImage ? &t : nullptr);
  }
}

}  // namespace glyph
