// no_window.cpp: the window of the web build is the page's canvas; under node (the command line)
// there is none, and screenshots are not painted to PNG files yet.
#include <emscripten.h>

#include "engine/backend.h"

namespace glyph {

std::unique_ptr<Backend> MakeWebBackend(const SdlOptions& options);

Result<std::unique_ptr<Backend>> MakeSdlBackend(const SdlOptions& options) {
  if (!EM_ASM_INT({ return typeof document !== 'undefined' && !!document.getElementById('canvas'); }))
    return MakeError("this web build has no window here: open its page in a browser");
  return MakeWebBackend(options);
}

Status PaintToPng(const DrawList&, const std::filesystem::path& png) {
  return MakeError("screenshot " + png.string() + ": this web build paints no PNG");
}

}  // namespace glyph
