// version.cpp: the project's version, compiled in from CMake (only this file rebuilds when it changes).
#include "engine/version.h"

#include <cstdio>

#ifndef GLYPH_VERSION
#error "GLYPH_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace glyph {

const char* ProjectVersion() { return GLYPH_VERSION; }

int PrintVersion(const char* program) {
  std::printf("%s %s\n", program, GLYPH_VERSION);
  return 0;
}

}  // namespace glyph
