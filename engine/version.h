// version.h: the release every binary names with --version (CMake's project version, set in one place).
#pragma once

namespace glyph {

// "0.1.0": the project's version from the top CMakeLists.txt. The save never carries it (its
// library name keeps its own fixed version), so a new release reads and writes the same bytes.
const char* ProjectVersion();

// Prints "PROGRAM VERSION" as one line on stdout, the form packagers and manual-page tools read,
// and returns the exit code 0.
int PrintVersion(const char* program);

}  // namespace glyph
