// glyphrun-author midi FILE: every track's notes as JSON, times in seconds through the tempo map.
#include <algorithm>
#include <bit>
#include <memory>
#include <condition_variable>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <mutex>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "game/core/json_number.h"
#include "game/song/midi_file.h"
#include "tools/glyphrun-author/command.h"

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
char* Int(char* out, unsigned v) { return std::to_chars(out, out + 12, v).ptr; }

char* Number(char* out, double v) {
  if (!std::isfinite(v)) return std::copy_n("null", 4, out);
  return WriteJsonNumber(out, v);
}

// The text of the last number written, for numbers that repeat (the notes of a chord start
// together, a tempo's note values have the same durations).
struct Remembered {
  uint64_t bits = 0;
  bool held = false;
  char text[64];
  size_t length = 0;

  char* Write(char* out, double v) {
    if (!held || std::bit_cast<uint64_t>(v) != bits) {
      held = true;
      bits = std::bit_cast<uint64_t>(v);
      length = static_cast<size_t>(Number(text, v) - text);
    }
    std::memcpy(out, text, 32);  // a number is at most 24 characters; the buffer has room
    return out + length;
  }
};

// A note's object, at most about 140 bytes.
struct NoteWriter {
  Remembered time, duration;

  char* Write(char* out, const MidiNote& n, bool first) {
    out = std::copy_n(first ? "{\"pitch\":" : ",{\"pitch\":", first ? 9 : 10, out);
    out = Int(out, n.pitch);
    out = std::copy_n(",\"channel\":", 11, out);
    out = Int(out, n.channel);
    out = std::copy_n(",\"time\":", 8, out);
    out = time.Write(out, n.time);
    out = std::copy_n(",\"duration\":", 12, out);
    out = duration.Write(out, n.duration);
    out = std::copy_n(",\"velocity\":", 12, out);
    out = Int(out, n.velocity);
    *out++ = '}';
    return out;
  }
};

constexpr size_t kNoteBytes = 160;
constexpr size_t kRunNotes = 4096;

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

// Pieces are formatted in order by a few helpers and this thread, at most a few ahead of the one
// being written (the memory stays a few runs), each into a buffer of its own used in turn, and
// written in order by this thread.
void WritePieces(const std::vector<Piece>& pieces) {
  constexpr size_t kBuffer = kRunNotes * kNoteBytes;
  const size_t count = pieces.size();
  const size_t helpers = std::min<size_t>(count > 1 ? count - 1 : 0, std::min(3u, std::thread::hardware_concurrency()));
  const size_t ahead = 2 * (helpers + 1);
  const auto buffers = std::make_unique_for_overwrite<char[]>(ahead * kBuffer);
  auto buffer = [&](size_t piece) { return buffers.get() + (piece % ahead) * kBuffer; };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<size_t> sizes(count);
  std::vector<char> done(count, 0);
  size_t next = 0, written = 0;
  auto ready = [&] { return next < count && next < written + ahead; };
  // Formats the next piece; called and returns with the lock held.
  auto formatNext = [&](std::unique_lock<std::mutex>& lock) {
    const size_t piece = next++;
    lock.unlock();
    const size_t size = Format(pieces[piece], buffer(piece));
    lock.lock();
    sizes[piece] = size;
    done[piece] = 1;
    changed.notify_all();
  };
  auto help = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return next >= count || ready(); });
      if (next >= count) return;
      formatNext(lock);
    }
  };
  std::vector<std::thread> workers;
  for (size_t t = 0; t < helpers; ++t) workers.emplace_back(help);
  for (size_t piece = 0; piece < count; ++piece) {
    {
      std::unique_lock lock(mutex);
      while (!done[piece]) {
        if (ready()) formatNext(lock);
        else changed.wait(lock);
      }
    }
    Put(pieces[piece].text.data(), pieces[piece].text.size());
    Put(buffer(piece), sizes[piece]);
    std::lock_guard lock(mutex);
    written = piece + 1;
    changed.notify_all();
  }
  for (auto& w : workers) w.join();
}

int RunMidi(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return Usage("midi", "expects one FILE");
  auto bytes = ReadFileBytes(args[0]);
  if (!bytes) return Fail("midi", bytes.message());
  auto file = ReadMidi(*bytes, {.notes = true, .texts = false});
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
  WritePieces(pieces);
  return 0;
}

const Registration kMidi{{"midi", "print a MIDI file's tracks and notes as JSON", kUsage, &RunMidi}};

}  // namespace
}  // namespace glyph::author
