// glyphrun-author midi FILE: every track's notes as JSON, times in seconds through the tempo map.
#include <sched.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <mutex>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "game/core/json_number.h"
#include "game/song/midi_file.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/large_pages.h"

namespace glyph::author {
namespace {

constexpr const char* kUsage =
    "usage: glyphrun-author midi FILE\n"
    "Prints the notes of a Standard MIDI File as one JSON object:\n"
    "  {\"format\", \"ticksPerQuarter\", \"tracks\": [{\"name\", \"notes\": [{\"pitch\", \"channel\", \"time\",\n"
    "  \"duration\", \"velocity\"}]}]}\n"
    "Tracks in file order (also those without notes; \"\" when unnamed), notes sorted by time then pitch,\n"
    "time and duration in seconds, channels 0-15. An unreadable file exits 1 with one line on stderr.\n";

// The JSON is written as it goes, with the document writer's own number and string forms, so the
// output is what a document of every note would print without building one. Formatting the
// numbers is most of the work: long tracks are cut in runs of notes formatted on a few threads,
// each run into a buffer of its own (a few, used in turn), written out in order.
char* Number(char* out, double v) {
  if (!std::isfinite(v)) return std::copy_n("null", 4, out);
  return WriteJsonNumber(out, v);
}

// The digits of every byte value (pitch, channel, velocity), looked up.
struct ByteTexts {
  char text[256][4];
  uint8_t length[256];
  constexpr ByteTexts() : text{}, length{} {
    for (unsigned v = 0; v < 256; ++v) {
      const unsigned digits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
      for (unsigned i = 0, rest = v; i < digits; ++i, rest /= 10) text[v][digits - 1 - i] = char('0' + rest % 10);
      length[v] = uint8_t(digits);
    }
  }
};
constexpr ByteTexts kBytes;

char* Byte(char* out, uint8_t v) {
  std::memcpy(out, kBytes.text[v], 4);
  return out + kBytes.length[v];
}

// The texts of numbers written lately, for numbers that repeat: the notes of a chord start
// together, and a tempo's note values have the same few durations (which come back after other
// durations in between, so a few are kept, each in its place by its bits).
template <size_t kKept>
struct Remembered {
  struct Text {
    uint64_t bits = 0;
    uint32_t length = 0;  // 0: none held
    char text[52];
  };
  Text kept[kKept];

  char* Write(char* out, double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    Text& t = kept[kKept == 1 ? 0 : (bits * 0x9E3779B97F4A7C15u) >> (64 - std::countr_zero(kKept))];
    if (t.length == 0 || t.bits != bits) {
      t.bits = bits;
      t.length = static_cast<uint32_t>(Number(t.text, v) - t.text);
    }
    std::memcpy(out, t.text, 32);  // a number is at most 24 characters; the buffer has room
    return out + t.length;
  }
};

// A note's object, at most about 140 bytes.
struct NoteWriter {
  Remembered<1> time;
  Remembered<32> duration;

  char* Write(char* out, const MidiNote& n, bool first) {
    out = std::copy_n(first ? "{\"pitch\":" : ",{\"pitch\":", first ? 9 : 10, out);
    out = Byte(out, n.pitch);
    out = std::copy_n(",\"channel\":", 11, out);
    out = Byte(out, n.channel);
    out = std::copy_n(",\"time\":", 8, out);
    out = time.Write(out, n.time);
    out = std::copy_n(",\"duration\":", 12, out);
    out = duration.Write(out, n.duration);
    out = std::copy_n(",\"velocity\":", 12, out);
    out = Byte(out, n.velocity);
    *out++ = '}';
    return out;
  }
};

constexpr size_t kNoteBytes = 160;
constexpr size_t kRunNotes = 4096;
constexpr size_t kHelpers = 3;
constexpr uintmax_t kLongSong = 128 * 1024;
constexpr size_t kBuffer = kRunNotes * kNoteBytes;
constexpr size_t kBuffersAhead = 2 * (kHelpers + 1);

// A piece of the output: the text between two tracks' notes (names, brackets), then a run of one
// track's notes (or none).
struct Piece {
  std::string text;
  const MidiNote* notes = nullptr;
  size_t count = 0;
  bool first = false;  // holds the track's first note (no comma before it)
};

size_t Format(const Piece& piece, char* out) {
  NoteWriter writer;
  char* const start = out;
  for (size_t i = 0; i < piece.count; ++i) out = writer.Write(out, piece.notes[i], piece.first && i == 0);
  return static_cast<size_t>(out - start);
}

void Put(const char* data, size_t size) { std::fwrite(data, 1, size, stdout); }

// A few helpers beside this thread, started before the song is read: they read its tracks side by
// side (Run, given to the reader as its jobs), then format the pieces of the output (Write). A
// thread started just as the work arrives often waits a few milliseconds for a core behind the busy
// thread that started it, about as long as the whole read.
// Pieces are formatted in order, at most a few ahead of the one being written (the memory stays a
// few runs), each into a buffer of its own used in turn, and written in order by this thread.
class PieceWriter {
 public:
  explicit PieceWriter(size_t helpers)
      : ahead_(2 * (helpers + 1)), buffers_(std::make_unique_for_overwrite<char[]>(ahead_ * kBuffer)) {
    for (size_t t = 0; t < helpers; ++t) workers_.emplace_back([this] { Help(); });
  }
  ~PieceWriter() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    for (auto& w : workers_) w.join();
  }
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Runs job(0) ... job(count - 1) on the helpers and this thread; returns when all have run.
  void Run(size_t count, const std::function<void(size_t)>& job) {
    std::unique_lock lock(mutex_);
    job_ = &job;
    jobCount_ = count;
    jobNext_ = jobsDone_ = 0;
    changed_.notify_all();
    while (jobsDone_ < jobCount_) {
      if (jobNext_ < jobCount_) RunNextJob(lock);
      else changed_.wait(lock);
    }
    job_ = nullptr;
    jobCount_ = 0;
  }

  void Write(const std::vector<Piece>& pieces) {
    {
      std::lock_guard lock(mutex_);
      pieces_ = &pieces;
      count_ = pieces.size();
      sizes_.assign(count_, 0);
      done_.assign(count_, 0);
    }
    changed_.notify_all();
    for (size_t piece = 0; piece < count_; ++piece) {
      {
        std::unique_lock lock(mutex_);
        while (!done_[piece]) {
          if (Ready()) FormatNext(lock);
          else changed_.wait(lock);
        }
      }
      Put(pieces[piece].text.data(), pieces[piece].text.size());
      Put(Buffer(piece), sizes_[piece]);
      std::lock_guard lock(mutex_);
      written_ = piece + 1;
      changed_.notify_all();
    }
  }

 private:
  char* Buffer(size_t piece) const { return buffers_.get() + (piece % ahead_) * kBuffer; }
  bool Ready() const { return next_ < count_ && next_ < written_ + ahead_; }

  // Runs the next job; called and returns with the lock held.
  void RunNextJob(std::unique_lock<std::mutex>& lock) {
    const size_t index = jobNext_++;
    const std::function<void(size_t)>& job = *job_;
    lock.unlock();
    job(index);
    lock.lock();
    if (++jobsDone_ == jobCount_) changed_.notify_all();
  }

  // Formats the next piece; called and returns with the lock held.
  void FormatNext(std::unique_lock<std::mutex>& lock) {
    const size_t piece = next_++;
    lock.unlock();
    const size_t size = Format((*pieces_)[piece], Buffer(piece));
    lock.lock();
    sizes_[piece] = size;
    done_[piece] = 1;
    changed_.notify_all();
  }

  void Help() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return closing_ || jobNext_ < jobCount_ || Ready(); });
      if (closing_) return;
      if (jobNext_ < jobCount_) RunNextJob(lock);
      else FormatNext(lock);
    }
  }

  const size_t ahead_;
  const std::unique_ptr<char[]> buffers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::vector<Piece>* pieces_ = nullptr;
  size_t count_ = 0, next_ = 0, written_ = 0;
  bool closing_ = false;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t jobCount_ = 0, jobNext_ = 0, jobsDone_ = 0;
  std::vector<size_t> sizes_;
  std::vector<char> done_;
  std::vector<std::thread> workers_;
};

// The cores this process may run on (a container or `taskset` may allow fewer than the machine has).
size_t UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

int RunMidi(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return Usage("midi", "expects one FILE");
  // A long song's memory (the file twice while it is read, some 8 bytes of notes a byte of file,
  // the text buffers) in 2 MB pages; a short one's is a few 4 KB pages.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(args[0], ec);
  const bool longSong = !ec && size >= kLongSong;
  if (longSong) UseLargePages(size_t(size) * 12 + kBuffersAhead * kBuffer);
  // One helper fewer than the cores: on two cores a second helper only takes turns with the first.
  PieceWriter writer(longSong ? std::min(kHelpers, UsableCores() - 1) : 0);
  auto bytes = ReadFileBytes(args[0]);
  if (!bytes) return Fail("midi", bytes.message());
  MidiJobs jobs;
  if (longSong) jobs = [&](size_t count, const std::function<void(size_t)>& job) { writer.Run(count, job); };
  auto file = ReadMidi(*bytes, {.notes = true, .texts = false, .jobs = jobs});
  if (!file) return Fail("midi", args[0] + ": " + file.message());
  std::vector<uint8_t>().swap(*bytes);
  const auto string = [](const std::string& v) {
    return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::vector<Piece> pieces;
  std::string head = "{\"format\":" + std::to_string(file->format) +
                     ",\"ticksPerQuarter\":" + std::to_string(file->ticksPerQuarter) + ",\"tracks\":[";
  for (size_t t = 0; t < file->tracks.size(); ++t) {
    const MidiTrack& track = file->tracks[t];
    head += (t ? ",{\"name\":" : "{\"name\":") + string(track.name) + ",\"notes\":[";
    for (size_t begin = 0; begin < track.notes.size(); begin += kRunNotes) {
      pieces.push_back({std::move(head), track.notes.data() + begin, std::min(kRunNotes, track.notes.size() - begin), begin == 0});
      head.clear();
    }
    head += "]}";
  }
  head += "]}\n";
  pieces.push_back({std::move(head)});
  writer.Write(pieces);
  return 0;
}

const Registration kMidi{{"midi", "print a MIDI file's tracks and notes as JSON", kUsage, &RunMidi}};

}  // namespace
}  // namespace glyph::author
