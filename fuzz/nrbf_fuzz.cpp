// nrbf_fuzz: any bytes go to the save reader; what reads is written and read again and must agree.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/progress/save_codec.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  // The generic graph first (any record arrangement), then the save mapping on top of it.
  auto graph = glyph::nrbf::ParseGraph(bytes);
  if (!graph.ok()) return 0;
  auto save = glyph::SaveFromGraph(*graph);
  if (!save.ok()) return 0;
  for (bool share : {false, true}) {
    glyph::SaveWriteOptions options;
    options.shareEqualNames = share;
    auto again = glyph::ReadSave(glyph::WriteSave(*save, options));
    if (!again.ok() || !again->SameValues(*save) || again->LevelScoresStorage != glyph::StorageToWrite(*save)) {
      std::abort();  // our own output must read back to the same save
    }
  }
  return 0;
}
