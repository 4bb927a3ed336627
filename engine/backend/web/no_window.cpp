// no_window.cpp: what the desktop's SDL back end gives that a web build has not (yet): a window of
// its own and PNG screenshots. Both fail with a reason, so the commands that want them say why.
#include "engine/backend.h"

namespace glyph {

Result<std::unique_ptr<Backend>> MakeSdlBackend(const SdlOptions&) {
  return MakeError("this web build opens no window of its own: open its page in a browser");
}

Status PaintToPng(const DrawList&, const std::filesystem::path& png) {
  return MakeError("screenshot " + png.string() + ": this web build paints no PNG");
}

}  // namespace glyph
