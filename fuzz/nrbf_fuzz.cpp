// nrbf_fuzz: any bytes go to the save reader; what reads is written and read again and must agree. The
// thread's reader, which keeps storage and class records from earlier inputs, must read each input as a
// reader that has read nothing before does.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/progress/save_codec.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  // The generic graph first (any record arrangement), then the save mapping on top of it.
  auto graph = glyph::nrbf::ParseGraph(bytes);
  auto reused = glyph::ReadSave(bytes);
  if (!graph.ok()) {
    if (reused.ok() || reused.message() != graph.message()) std::abort();
    return 0;
  }
  auto save = glyph::SaveFromGraph(*graph);
  if (!save.ok()) {
    if (reused.ok() || reused.message() != save.message()) std::abort();
    return 0;
  }
  if (!reused.ok() || !reused->SameValues(*save) || reused->LevelScoresStorage != save->LevelScoresStorage) std::abort();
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
