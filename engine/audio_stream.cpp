// audio_stream.cpp: 16-bit samples read from a file with pread, converted as they arrive.
#include "engine/audio_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/digest.h"
#include "engine/files.h"

namespace glyph {

// Open checks the layout and the file's length before it hands out a stream, and Read then serves
// frames from any position. Without digests, Read goes straight to the file; with them, it splits
// the request at block borders and passes each piece to ReadChecked. Both paths fetch through
// ReadBytes, where pread carries its own offset so threads share no file position, and convert
// through ToFloats. checkMutex_ guards only checked_ and damaged_, since the other fields stay as
// Open left them.
Result<std::shared_ptr<PcmFileStream>> PcmFileStream::Open(const std::filesystem::path& path, uint64_t offset,
                                                           int channels, int64_t frames, PcmBlockChecks checks) {
  if (channels < 1 || frames < 0) return MakeError("audio stream " + path.string() + ": bad layout");
  // Rounds up for a short last block: 10 frames in blocks of 4 need (10 + 3) / 4 = 3 digests.
  // ReadChecked relies on this match when it indexes by block.
  if (checks.blockFrames > 0 &&
      static_cast<int64_t>(checks.digests.size()) != (frames + checks.blockFrames - 1) / checks.blockFrames)
    return MakeError("audio stream " + path.string() + ": bad layout");
  auto fd = OpenRegularFile(path);
  if (!fd) return MakeError("audio stream: " + fd.message());
  std::shared_ptr<PcmFileStream> stream(new PcmFileStream());
  // From here the stream owns the descriptor, so an error return below closes it through the
  // destructor.
  stream->fd_ = *fd;
  // Opened without blocking so nothing at the path could hold the open up; reads block as usual.
  ::fcntl(*fd, F_SETFL, ::fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st {};
  if (::fstat(*fd, &st) != 0 ||
      static_cast<uint64_t>(st.st_size) < offset + static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) * 2)
    return MakeError("audio stream " + path.string() + " is shorter than its samples");
  stream->offset_ = offset;
  stream->channels_ = channels;
  stream->frames_ = frames;
  if (checks.blockFrames > 0) {
    // Sized before the move on the next line, which takes the digests away from `checks`.
    stream->checked_.assign(checks.digests.size(), false);
    stream->checks_ = std::move(checks);
  }
  return stream;
}

PcmFileStream::~PcmFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {
void ToFloats(const uint8_t* bytes, size_t samples, float* out) {
  for (size_t i = 0; i < samples; ++i) {
    // The low byte comes first, and the 16-bit cast restores the sign: FF FF gives 65535, then -1.
    const auto q = static_cast<int16_t>(static_cast<uint16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8)));
    out[i] = static_cast<float>(q) / 32767.0f;
  }
}
}  // namespace

size_t PcmFileStream::ReadBytes(uint64_t at, uint8_t* bytes, size_t size) const {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, bytes + got, size - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of file; either way the caller sees a short count.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

bool PcmFileStream::intact() const {
  std::lock_guard lock(checkMutex_);
  return !damaged_;
}

int64_t PcmFileStream::ReadChecked(int64_t block, int64_t first, int64_t count, float* out) {
  const size_t ch = static_cast<size_t>(channels_);
  const int64_t blockStart = block * checks_.blockFrames;
  const int64_t blockFrames = std::min(checks_.blockFrames, frames_ - blockStart);
  thread_local std::vector<uint8_t> bytes;
  bool check;
  {
    // Not held during the read and digest, so two threads may both check a fresh block.
    std::lock_guard lock(checkMutex_);
    check = !checked_[static_cast<size_t>(block)];
  }
  // A block already checked reads only the frames asked for; else the whole block, once.
  const int64_t from = check ? blockStart : first;
  const int64_t frames = check ? blockFrames : count;
  bytes.resize(static_cast<size_t>(frames) * ch * 2);
  const size_t got = ReadBytes(offset_ + static_cast<uint64_t>(from) * ch * 2, bytes.data(), bytes.size());
  if (got < bytes.size()) return 0;
  if (check) {
    const bool whole = Digest64::Of(bytes.data(), bytes.size()) == checks_.digests[static_cast<size_t>(block)];
    bool tell = false;
    {
      std::lock_guard lock(checkMutex_);
      if (whole) checked_[static_cast<size_t>(block)] = true;
      else {
        // Decided under the lock so one thread reports; the callback runs after it is released and
        // may call intact().
        tell = !damaged_;
        damaged_ = true;
      }
    }
    if (!whole) {
      if (tell && checks_.onDamaged) checks_.onDamaged(block);
      std::fill(out, out + static_cast<size_t>(count) * ch, 0.0f);  // never played
      return count;
    }
  }
  // After a whole-block read this skips the frames before `first`.
  ToFloats(bytes.data() + static_cast<size_t>(first - from) * ch * 2, static_cast<size_t>(count) * ch, out);
  return count;
}

int64_t PcmFileStream::Read(int64_t first, int64_t count, float* out) {
  if (first < 0 || first >= frames_ || count <= 0) return 0;
  count = std::min(count, frames_ - first);
  const size_t ch = static_cast<size_t>(channels_);
  if (checks_.blockFrames > 0) {
    int64_t done = 0;
    while (done < count) {
      const int64_t at = first + done;
      const int64_t block = at / checks_.blockFrames;
      // Stops at the block's end: with blocks of 4, frames 3 to 8 are read as 1, 4 and 1.
      const int64_t n = std::min(count - done, (block + 1) * checks_.blockFrames - at);
      const int64_t got = ReadChecked(block, at, n, out + static_cast<size_t>(done) * ch);
      if (got < n) break;
      done += n;
    }
    return done;
  }
  const size_t samples = static_cast<size_t>(count) * ch;
  thread_local std::vector<uint8_t> bytes;
  bytes.resize(samples * 2);
  const size_t got = ReadBytes(offset_ + static_cast<uint64_t>(first) * ch * 2, bytes.data(), bytes.size());
  // Drops a partial frame: 11 stereo bytes hold 5 samples, of which 4 are kept.
  const size_t whole = got / 2 / ch * ch;
  ToFloats(bytes.data(), whole, out);
  return static_cast<int64_t>(whole / ch);
}

}  // namespace glyph
