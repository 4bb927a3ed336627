// temp_dir.cpp: unique folders under the system temp folder.
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace glyph::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter separates folders within
  // one.
  path_ = std::filesystem::temp_directory_path() /
          ("glyphrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A killed run may have left this name behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace glyph::test
