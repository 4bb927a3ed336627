// files.cpp: atomic writes and whole-file reads with clear errors.
#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace glyph {
namespace fs = std::filesystem;

namespace {
std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

Status WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  static std::atomic<int> counter{0};
  std::error_code ec;
  fs::path dir = path.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return MakeError("cannot create " + temp.string() + ": " + ErrnoText());
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    std::string why = ErrnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return MakeError("cannot write " + temp.string() + ": " + why);
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = ErrnoText();
    ::unlink(temp.c_str());
    return MakeError("cannot replace " + path.string() + ": " + why);
  }
  // Make the rename itself durable.
  int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

bool IsAtomicTempOf(const fs::path& candidate, const fs::path& target) {
  std::string prefix = target.filename().string() + ".tmp-";
  std::string name = candidate.filename().string();
  return candidate.parent_path() == target.parent_path() && name.rfind(prefix, 0) == 0;
}

int RemoveStaleAtomicTemps(const fs::path& target) {
  std::error_code ec;
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  int removed = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path p = target.parent_path() / it->path().filename();
    if (IsAtomicTempOf(p, target) && it->is_regular_file()) {
      if (fs::remove(it->path(), ec)) ++removed;
    }
  }
  return removed;
}

Result<std::string> ReadFileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return MakeError("cannot open " + path.string() + ": " + ErrnoText());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return MakeError("cannot read " + path.string());
  return text;
}

Result<std::vector<uint8_t>> ReadFileBytes(const fs::path& path) {
  auto text = ReadFileText(path);
  if (!text) return text.error();
  return std::vector<uint8_t>(text->begin(), text->end());
}

}  // namespace glyph
