// data_folder_lock.cpp: the flock on the data folder's lock file, kept open for the process's life.
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace glyph {
namespace fs = std::filesystem;

namespace {
struct Held {
  std::mutex mutex;
  std::map<fs::path, int> fds;  // folder (as given, made absolute) -> the open lock file
};
Held& State() {
  static Held held;
  return held;
}

fs::path Key(const fs::path& folder) {
  std::error_code ec;
  fs::path key = fs::weakly_canonical(folder, ec);
  return ec ? fs::absolute(folder, ec) : key;
}
}  // namespace

Status DataFolderLock::Acquire(const fs::path& folder) {
  std::lock_guard<std::mutex> guard(State().mutex);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec))
    return MakeError("cannot use the data folder " + folder.string() + ": it cannot be created or is not a folder");
  const fs::path key = Key(folder);
  if (State().fds.count(key)) return {};
  const fs::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // A folder nobody can write holds no lock file and needs none: no process can change it. The run
  // goes on and its saves report their own failure.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) return {};
  if (fd < 0) return MakeError("cannot lock the data folder " + folder.string() + ": " + file.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
      return MakeError("the game is already running with this data folder (" + folder.string() + ")");
    return MakeError("cannot lock the data folder " + folder.string() + ": " + std::strerror(why));
  }
  State().fds.emplace(key, fd);  // never closed: the lock ends with the process
  return {};
}

bool DataFolderLock::Held(const fs::path& folder) {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().fds.count(Key(folder)) > 0;
}

bool DataFolderLock::MayTidy(const fs::path& folder) {
  if (Held(folder)) return true;
  int fd = ::open((folder / kFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;  // no lock file: no process has used the folder as a writer
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // closing drops the probe's lock
  return free;
}

}  // namespace glyph
