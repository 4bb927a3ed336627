// files.cpp: atomic writes and whole-file reads with clear errors.
#include "engine/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <utility>

namespace glyph {
namespace fs = std::filesystem;

namespace {
// Writes files by way of a temporary beside the target and reads regular files whole, reporting
// failures as a Status or Result with the system's reason. An AtomicFileWriter owns one open
// temporary: Open creates it, the write calls fill it, and Commit flushes and renames it, while
// any other ending removes it through Discard. WriteFileAtomic is that sequence in one call. A
// descriptor of -1 marks a writer that owns nothing, and the later calls check for it first. Errno
// is shared state throughout, so its text is taken before any clean-up call can change it.
std::string ErrnoText() { return std::strerror(errno); }

std::string NotAFileText(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

// A single write may take only part of the bytes, so the loop goes on from where it stopped, and a
// call interrupted by a signal is repeated. On false, errno still holds the reason for the caller.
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

fs::path WriteTarget(const fs::path& path) {
  // A file that is a symbolic link is written where the link points, so the link stays a link and
  // its target gets the new bytes; chains are followed as far as the system follows them.
  fs::path target = path;
  std::error_code ec;
  // A path that is missing or no longer a link ends the walk; the limit of 40 ends it for links
  // that point at each other in a circle.
  for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    // A relative link counts from the folder it lies in: /a/save pointing to data/save becomes
    // /a/data/save.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

void IgnoreFileSizeSignal() {
  // A function-local static is initialised once, even with several threads, so repeated calls cost
  // nothing more.
  static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
  (void)ignored;
}

Status WriteFileAtomic(const fs::path& requested, std::string_view bytes, unsigned mode) {
  auto file = AtomicFileWriter::Open(requested, mode);
  if (!file) return file.error();
  // Each early return destroys `file`, and with it the temporary.
  if (Status written = file->Write(bytes.data(), bytes.size()); !written) return written;
  return file->Commit();
}

Result<AtomicFileWriter> AtomicFileWriter::Open(const fs::path& requested, unsigned mode) {
  static std::atomic<int> counter{0};
  std::error_code ec;
  IgnoreFileSizeSignal();
  AtomicFileWriter file;
  file.path_ = WriteTarget(requested);
  const fs::path dir = file.path_.parent_path();
  // An empty parent means a bare file name in the current folder, where nothing needs creating.
  if (!dir.empty()) fs::create_directories(dir, ec);
  if (!dir.empty() && !fs::is_directory(dir, ec))
    return MakeError("cannot create the folder " + dir.string() + (ec ? ": " + ec.message() : ""));
  file.temp_ = file.path_;
  // The process id separates processes and the counter separates writes within one, so two writers
  // of the same file never share a temporary. Keeping it beside the target keeps the rename within
  // one folder.
  file.temp_ += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // Opened for reading as well, because ReadAt reads back from the same descriptor.
  file.fd_ = ::open(file.temp_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (file.fd_ < 0) return MakeError("cannot create " + file.temp_.string() + ": " + ErrnoText());
  return file;
}

// The source is left with -1, so its destructor neither closes the descriptor nor removes the
// temporary that now belongs here.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::move(other.temp_)), fd_(std::exchange(other.fd_, -1)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    // The temporary held so far is given up uncommitted before the other one is taken over.
    Discard();
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

// Does nothing after a Commit or a move, as both leave fd_ at -1. temp_ keeps its value, because
// later error messages still name it.
void AtomicFileWriter::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
  fd_ = -1;
}

Status AtomicFileWriter::Failed(const std::string& what) {
  // Read before Discard, whose close and unlink may overwrite errno.
  std::string why = ErrnoText();
  Discard();
  return MakeError(what + " " + temp_.string() + ": " + why);
}

// Writes at the descriptor's own position, which WriteAt, ReadAt and Truncate do not move. After a
// 44-byte Write and a WriteAt to offset 0, the next Write still lands at 44.
Status AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0) return MakeError("cannot write " + temp_.string() + ": it is closed");
  if (!WriteAll(fd_, std::string_view(static_cast<const char*>(data), size))) return Failed("cannot write");
  return {};
}

Status AtomicFileWriter::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (fd_ < 0) return MakeError("cannot write " + temp_.string() + ": it is closed");
  const auto* p = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as a failure too, or the loop could spin forever.
    if (n <= 0) return Failed("cannot write");
    done += static_cast<size_t>(n);
  }
  return {};
}

Status AtomicFileWriter::ReadAt(uint64_t offset, void* data, size_t size) {
  if (fd_ < 0) return MakeError("cannot read " + temp_.string() + ": it is closed");
  auto* p = static_cast<char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Reaching the end of the file sets no errno, so one is supplied for the message. A short
      // read closes the writer like any other failure.
      if (n == 0) errno = EIO;
      return Failed("cannot read back");
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

Status AtomicFileWriter::Truncate(uint64_t size) {
  if (fd_ < 0) return MakeError("cannot write " + temp_.string() + ": it is closed");
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Failed("cannot cut");
  return {};
}

Status AtomicFileWriter::Commit() {
  if (fd_ < 0) return MakeError("cannot write " + temp_.string() + ": it is closed");
  // The bytes must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete contents.
  if (::fsync(fd_) != 0) return Failed("cannot write");
  ::close(fd_);
  // From here the destructor has nothing to discard, so a failed rename removes the temporary
  // itself.
  fd_ = -1;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    std::string why = ErrnoText();
    ::unlink(temp_.c_str());
    return MakeError("cannot replace " + path_.string() + ": " + why);
  }
  // Make the rename itself durable.
  const fs::path dir = path_.parent_path();
  // The new file is already in place, so failing to open the folder is not reported as an error.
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
  // rfind from position 0 tests for a prefix: save.json.tmp-12-0 belongs to save.json in the same
  // folder. The folders are compared as written, not resolved.
  return candidate.parent_path() == target.parent_path() && name.rfind(prefix, 0) == 0;
}

int RemoveStaleAtomicTemps(const fs::path& file) {
  std::error_code ec;
  const fs::path target = WriteTarget(file);
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  int removed = 0;
  // The closing hyphen matters: without it process 12 would take the files of process 123 for its
  // own.
  const std::string ownPrefix = target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Rebuilt on the target's own parent, since iterating "." yields ./name, whose parent would
    // not equal the empty parent of a bare file name.
    fs::path p = target.parent_path() / it->path().filename();
    // This process's own temporaries are writes in flight on another thread (a song rendered for
    // a preview and for the loading scene at once), never stale: only other processes' are.
    if (IsAtomicTempOf(p, target) && it->is_regular_file() &&
        p.filename().string().rfind(ownPrefix, 0) != 0) {
      if (fs::remove(it->path(), ec)) ++removed;
    }
  }
  return removed;
}

Result<int> OpenRegularFile(const fs::path& path) {
  // Opened without blocking, so a FIFO put where a file belongs can never hold the reader up; what
  // is not a regular file (a folder, a FIFO, a device, a socket) is an error, never read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return MakeError("cannot open " + path.string() + ": " + ErrnoText());
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced in between.
  if (::fstat(fd, &info) != 0) {
    std::string why = ErrnoText();
    ::close(fd);
    return MakeError("cannot read " + path.string() + ": " + why);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return MakeError("cannot read " + path.string() + ": " + NotAFileText(info.st_mode));
  }
  return fd;
}

std::string SizeText(uint64_t bytes) {
  // A larger unit is used only when it divides evenly: 65536 gives "64 KiB", 1536 stays "1536
  // bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

Result<std::string> ReadFileText(const fs::path& path, size_t limit) {
  auto opened = OpenRegularFile(path);
  if (!opened) return opened.error();
  const int fd = *opened;
  struct stat info {};
  const bool sized = ::fstat(fd, &info) == 0;
  // Refused before it is read when the file says it is too large; a file that grows while it is
  // read is caught by the count below.
  auto tooLarge = [&] {
    ::close(fd);
    return MakeError("cannot read " + path.string() + ": it is larger than " + SizeText(limit));
  };
  if (sized && static_cast<uint64_t>(info.st_size) > limit) return tooLarge();
  std::string text;
  // The size only saves regrowing the string; the loop reads until the end of the file, whatever
  // size was reported.
  if (sized && info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string why = ErrnoText();
      ::close(fd);
      return MakeError("cannot read " + path.string() + ": " + why);
    }
    if (n == 0) break;
    // text never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and 60
    // held, 40 more bytes pass and 41 are refused.
    if (static_cast<size_t>(n) > limit - text.size()) return tooLarge();
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

Result<std::vector<uint8_t>> ReadFileBytes(const fs::path& path) {
  // Read without a limit and then copied, so both copies are in memory for a moment.
  auto text = ReadFileText(path);
  if (!text) return text.error();
  return std::vector<uint8_t>(text->begin(), text->end());
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
  ec.clear();
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL is taken to mean that the flag is not supported here, and the next way is tried. Any
  // other error is final, including EEXIST when `to` is taken.
  if (errno != EINVAL) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
#endif
  // A file system without the flag: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  // Nor links (the web's file systems): look first, then rename.
  if (std::filesystem::exists(to, ec) || ec) {
    if (!ec) ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  ec = std::error_code(errno, std::generic_category());
  return false;
}

}  // namespace glyph
