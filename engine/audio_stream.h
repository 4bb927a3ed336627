// audio_stream.h: samples read from a file as they play, so a long song is not held in memory.
// The file holds 16-bit little-endian interleaved samples from a byte offset on (a song's cache
// file); reads go straight to the file, from whichever thread mixes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/result.h"

namespace glyph {

// What a streamed clip reads its samples from.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual int channels() const = 0;
  virtual int64_t frames() const = 0;
  // Up to `count` frames from frame `first` into `out` as floats (channel after channel); returns
  // how many were read (fewer at the end, 0 on a read error).
  virtual int64_t Read(int64_t first, int64_t count, float* out) = 0;
};

// A digest of each block of the samples' bytes (Digest64::Of), checked the first time a read
// reaches the block: a damaged block is found before it plays, however long the file, without
// reading the whole file up front. A damaged block reads as silence and is told once.
struct PcmBlockChecks {
  int64_t blockFrames = 0;
  std::vector<uint64_t> digests;                   // one a block, the last one perhaps short
  std::function<void(int64_t block)> onDamaged;    // from the thread that read it
};

class PcmFileStream : public AudioStream {
 public:
  // `frames` frames of `channels` samples at byte `offset` of the file; an error when the file
  // cannot be opened (a FIFO or a folder is never waited for) or is shorter than that.
  static Result<std::shared_ptr<PcmFileStream>> Open(const std::filesystem::path& path, uint64_t offset, int channels,
                                                     int64_t frames, PcmBlockChecks checks = {});
  ~PcmFileStream() override;
  PcmFileStream(const PcmFileStream&) = delete;
  PcmFileStream& operator=(const PcmFileStream&) = delete;

  int channels() const override { return channels_; }
  int64_t frames() const override { return frames_; }
  int64_t Read(int64_t first, int64_t count, float* out) override;
  // Whether every block a read has reached so far checked out (true without checks).
  bool intact() const;

 private:
  PcmFileStream() = default;
  size_t ReadBytes(uint64_t at, uint8_t* bytes, size_t size) const;
  // Reads frames [first, first + count) of one block, checking the block if no read has yet.
  int64_t ReadChecked(int64_t block, int64_t first, int64_t count, float* out);
  PcmBlockChecks checks_;
  mutable std::mutex checkMutex_;
  std::vector<bool> checked_;
  bool damaged_ = false;
  int fd_ = -1;
  uint64_t offset_ = 0;
  int channels_ = 2;
  int64_t frames_ = 0;
};

}  // namespace glyph
