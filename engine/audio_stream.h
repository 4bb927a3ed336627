// audio_stream.h: samples read from a file as they play, so a long song is not held in memory.
// The file holds 16-bit little-endian interleaved samples from a byte offset on (a song's cache
// file); reads go straight to the file, from whichever thread mixes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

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

class PcmFileStream : public AudioStream {
 public:
  // `frames` frames of `channels` samples at byte `offset` of the file; an error when the file
  // cannot be opened or is shorter than that.
  static Result<std::shared_ptr<PcmFileStream>> Open(const std::filesystem::path& path, uint64_t offset, int channels,
                                                     int64_t frames);
  ~PcmFileStream() override;
  PcmFileStream(const PcmFileStream&) = delete;
  PcmFileStream& operator=(const PcmFileStream&) = delete;

  int channels() const override { return channels_; }
  int64_t frames() const override { return frames_; }
  int64_t Read(int64_t first, int64_t count, float* out) override;

 private:
  PcmFileStream() = default;
  int fd_ = -1;
  uint64_t offset_ = 0;
  int channels_ = 2;
  int64_t frames_ = 0;
};

}  // namespace glyph
