// audio_stream.cpp: 16-bit samples read from a file with pread, converted as they arrive.
#include "engine/audio_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace glyph {

// Opens a file of interleaved 16-bit samples, checks that it holds all the frames promised, and
// then serves any range of them as floats. The stream owns the descriptor from opening to
// destruction. Reads give their own file position, so they need no seek and may come in any order.
Result<std::shared_ptr<PcmFileStream>> PcmFileStream::Open(const std::filesystem::path& path, uint64_t offset,
                                                           int channels, int64_t frames) {
  if (channels < 1 || frames < 0) return MakeError("audio stream " + path.string() + ": bad layout");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MakeError("audio stream " + path.string() + ": " + std::strerror(errno));
  std::shared_ptr<PcmFileStream> stream(new PcmFileStream());
  // Handed over before the checks, so a failed one closes the file through the destructor.
  stream->fd_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) < offset + static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) * 2)
    return MakeError("audio stream " + path.string() + " is shorter than its samples");
  stream->offset_ = offset;
  stream->channels_ = channels;
  stream->frames_ = frames;
  return stream;
}

PcmFileStream::~PcmFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t PcmFileStream::Read(int64_t first, int64_t count, float* out) {
  if (first < 0 || first >= frames_ || count <= 0) return 0;
  count = std::min(count, frames_ - first);
  const size_t samples = static_cast<size_t>(count) * static_cast<size_t>(channels_);
  // Each thread reuses its own buffer, which avoids an allocation per read and sharing between
  // threads.
  thread_local std::vector<uint8_t> bytes;
  bytes.resize(samples * 2);
  size_t got = 0;
  const off_t at = static_cast<off_t>(offset_ + static_cast<uint64_t>(first) * static_cast<uint64_t>(channels_) * 2);
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, at + static_cast<off_t>(got));
    // An interrupted read is retried; end of file or another error keeps what has arrived so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // Drops a partial frame: 11 bytes of stereo hold 5 samples, of which 4 are kept, making 2
  // frames.
  const size_t whole = got / 2 / static_cast<size_t>(channels_) * static_cast<size_t>(channels_);
  for (size_t i = 0; i < whole; ++i) {
    // Low byte first, whatever the machine's own byte order.
    const auto q = static_cast<int16_t>(static_cast<uint16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8)));
    out[i] = static_cast<float>(q) / 32767.0f;
  }
  return static_cast<int64_t>(whole / static_cast<size_t>(channels_));
}

}  // namespace glyph
