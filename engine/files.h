// files.h: the one file-writing helper (temp file, flush, rename) and whole-file reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace glyph {

// Writes bytes to a temporary file beside `path`, flushes it to disk, then renames it over `path`,
// so a crash at any moment leaves either the old or the new file. Creates missing parent folders.
// A `path` that is a symbolic link is written through: the temporary file and the rename are beside
// the link's target, and the link stays. A write the system refuses (full disk, file-size limit,
// read-only folder) is an error; the old file stays as it was. The file has the permission bits
// `mode` (less the umask) from the moment its temporary is created: 0600 keeps a secret from ever
// being readable by others, even in a temporary a killed run leaves behind.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// A file-size limit would kill the process at the write that passes it; ignored, every write past
// it fails with EFBIG and is reported like a full disk. Set at start-up, before anything writes
// (the analytics store writes through its own library), and again by WriteFileAtomic.
void IgnoreFileSizeSignal();

// The same write made piece by piece, for a file too large to hold (a song's rendered music):
// the pieces go to the temporary file, and Commit flushes it and renames it over the path. Dropped
// or failed before Commit, the temporary is removed and the old file stays. Any failure closes it.
class AtomicFileWriter {
 public:
  static Result<AtomicFileWriter> Open(const std::filesystem::path& path, unsigned mode = 0644);
  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  ~AtomicFileWriter();

  Status Write(const void* data, size_t size);  // at the end of what was written
  Status WriteAt(uint64_t offset, const void* data, size_t size);
  Status ReadAt(uint64_t offset, void* data, size_t size);  // back from the temporary
  Status Truncate(uint64_t size);
  Status Commit();
  const std::filesystem::path& temporary() const { return temp_; }

 private:
  AtomicFileWriter() = default;
  void Discard();
  Status Failed(const std::string& what);
  std::filesystem::path path_, temp_;
  int fd_ = -1;
};

// The temporary files WriteFileAtomic leaves behind when interrupted look like "<name>.tmp-<pid>-<n>".
bool IsAtomicTempOf(const std::filesystem::path& candidate, const std::filesystem::path& target);
// Where WriteFileAtomic puts the bytes of `path`: `path` itself, or the file a symbolic link at
// `path` points to.
std::filesystem::path WriteTarget(const std::filesystem::path& path);
// Removes stale temporaries of `target` (of its link's target) left by an interrupted write; returns
// how many. Only the process that holds the data folder's lock may call it there (data_folder_lock.h).
int RemoveStaleAtomicTemps(const std::filesystem::path& target);

// A file opened for reading without blocking (a FIFO, a device, a folder or a socket at `path` is an
// error, never waited for); the descriptor is the caller's to close.
Result<int> OpenRegularFile(const std::filesystem::path& path);
// "1 MiB", "64 KiB", "100 bytes": a size limit as messages say it.
std::string SizeText(uint64_t bytes);
// The whole file; one larger than `limit` bytes is an error ("it is larger than 1 MiB") and is not
// read past the limit.
// Renames `from` to `to` unless `to` exists (then false with ec = file_exists): never replaces a
// file, even one made meanwhile, where the system can say so (renameat2 or a hard link).
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);
Result<std::string> ReadFileText(const std::filesystem::path& path, size_t limit = SIZE_MAX);
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace glyph
