// frame_hooks_stub.cpp: placeholder until the UI and renderer land.
#include "engine/frame_hooks.h"
#include "engine/backend.h"
namespace glyph {
void DispatchPointerEvents(World&, const std::vector<InputEvent>&) {}
void BuildFrame(World&, DrawList&) {}
Status PaintToPng(const DrawList&, const std::filesystem::path&) { return MakeError("no painter yet"); }
Result<std::unique_ptr<Backend>> MakeSdlBackend(const SdlOptions&) { return MakeError("no SDL back end yet"); }
}  // namespace glyph
