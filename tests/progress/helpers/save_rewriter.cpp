// save_rewriter: rewrites one save file again and again (generations START, START+1, ...) until killed;
// the crash-safety test kills it at random moments and checks what is left on disk.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/progress/save_codec.h"
#include "tests/progress/helpers/generation.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: progress_save_rewriter PATH START\n");
    return 2;
  }
  for (int generation = std::atoi(argv[2]);; ++generation) {
    auto written = glyph::WriteSaveFile(argv[1], glyph::test::GenerationSave(generation));
    if (!written) {
      std::fprintf(stderr, "progress_save_rewriter: %s\n", written.message().c_str());
      return 1;
    }
  }
}
