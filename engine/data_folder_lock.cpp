// data_folder_lock.cpp: the flock on the data folder's lock file, kept open for the process's life.
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace glyph {
namespace fs = std::filesystem;

namespace {
struct Held {
  std::mutex mutex;
  std::map<fs::path, int> fds;  // folder (as given, made absolute) -> the open lock file
  std::vector<int> folderFds;   // the folders themselves, locked as well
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

namespace {
// Whether `fd` is the file at `path` now (same device and inode): a lock file removed or replaced
// between its open and its lock locks nothing anybody else can see.
bool StillAtPath(int fd, const fs::path& path) {
  struct stat opened {}, there {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &there) == 0 && opened.st_dev == there.st_dev &&
         opened.st_ino == there.st_ino;
}

// The folder itself is locked too: its lock outlives the lock file being deleted under a running
// game, so a second run is refused even then.
int LockFolderItself(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -2;  // cannot be opened: the file's lock alone keeps it
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  ::close(fd);
  return -1;
}

constexpr int kLockTries = 8;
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
  auto busy = [&] { return MakeError("the game is already running with this data folder (" + folder.string() + ")"); };
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A folder nobody can write holds no lock file and needs none: no process can change it. The run
    // goes on and its saves report their own failure.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) return {};
    if (fd < 0) return MakeError("cannot lock the data folder " + folder.string() + ": " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      ::close(fd);
      if (why == EWOULDBLOCK) return busy();
      return MakeError("cannot lock the data folder " + folder.string() + ": " + std::strerror(why));
    }
    if (!StillAtPath(fd, file)) {  // removed or replaced meanwhile: take the one there now
      ::close(fd);
      continue;
    }
    const int folderFd = LockFolderItself(folder);
    if (folderFd == -1) {
      ::close(fd);
      return busy();
    }
    State().fds.emplace(key, fd);  // never closed: the lock ends with the process
    if (folderFd >= 0) State().folderFds.push_back(folderFd);
    return {};
  }
  return MakeError("cannot lock the data folder " + folder.string() + ": its lock file keeps being replaced");
}

bool DataFolderLock::Held(const fs::path& folder) {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().fds.count(Key(folder)) > 0;
}

bool DataFolderLock::MayTidy(const fs::path& folder) {
  if (Held(folder)) return true;
  // A writer whose lock file was deleted still holds the folder itself.
  if (const int folderFd = LockFolderItself(folder); folderFd == -1) return false;
  else if (folderFd >= 0) ::close(folderFd);
  int fd = ::open((folder / kFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;  // no lock file: no process has used the folder as a writer
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // closing drops the probe's lock
  return free;
}

}  // namespace glyph
