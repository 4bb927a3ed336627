// glyphrun-author midi FILE: every track's notes as JSON, times in seconds through the tempo map.
#include <algorithm>
#include <condition_variable>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/files.h"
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
// each run into its own buffer, written out in order.
char* Int(char* out, unsigned v) { return std::to_chars(out, out + 12, v).ptr; }

char* Number(char* out, double v) {
  if (!std::isfinite(v)) return std::copy_n("null", 4, out);
  return nlohmann::detail::to_chars(out, out + 64, v);
}

// A note's object, at most about 140 bytes. Durations repeat (a tempo's note values), so the last
// one's text is kept.
struct NoteWriter {
  double lastDuration = std::numeric_limits<double>::quiet_NaN();
  char durationText[64];
  size_t durationLength = 0;

  char* Write(char* out, const MidiNote& n, bool first) {
    out = std::copy_n(first ? "{\"pitch\":" : ",{\"pitch\":", first ? 9 : 10, out);
    out = Int(out, n.pitch);
    out = std::copy_n(",\"channel\":", 11, out);
    out = Int(out, n.channel);
    out = std::copy_n(",\"time\":", 8, out);
    out = Number(out, n.time);
    out = std::copy_n(",\"duration\":", 12, out);
    if (!(n.duration == lastDuration && std::signbit(n.duration) == std::signbit(lastDuration))) {
      lastDuration = n.duration;
      durationLength = static_cast<size_t>(Number(durationText, n.duration) - durationText);
    }
    out = std::copy_n(durationText, durationLength, out);
    out = std::copy_n(",\"velocity\":", 12, out);
    out = Int(out, n.velocity);
    *out++ = '}';
    return out;
  }
};

constexpr size_t kNoteBytes = 160;
constexpr size_t kRunNotes = 8192;

void WriteNotes(const std::vector<MidiNote>& notes) {
  const size_t runs = (notes.size() + kRunNotes - 1) / kRunNotes;
  auto format = [&notes](size_t run) {
    const size_t begin = run * kRunNotes, end = std::min(notes.size(), begin + kRunNotes);
    std::string text((end - begin) * kNoteBytes, '\0');
    NoteWriter writer;
    char* out = text.data();
    for (size_t i = begin; i < end; ++i) out = writer.Write(out, notes[i], i == 0);
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
  };
  const size_t helpers = std::min<size_t>(runs > 1 ? runs - 1 : 0, std::min(3u, std::thread::hardware_concurrency()));
  if (helpers == 0) {
    for (size_t run = 0; run < runs; ++run) {
      const std::string text = format(run);
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return;
  }
  // Runs are taken in order by the helpers, at most a few ahead of the one being written (the
  // memory stays a few runs), and written in order by this thread.
  const size_t ahead = 2 * helpers;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> texts(runs);
  std::vector<char> done(runs, 0);
  size_t next = 0, written = 0;
  auto help = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return next >= runs || next < written + ahead; });
      if (next >= runs) return;
      const size_t run = next++;
      lock.unlock();
      std::string text = format(run);
      lock.lock();
      texts[run] = std::move(text);
      done[run] = 1;
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  for (size_t t = 0; t < helpers; ++t) workers.emplace_back(help);
  for (size_t run = 0; run < runs; ++run) {
    std::string text;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return done[run] != 0; });
      text = std::move(texts[run]);
      written = run + 1;
      changed.notify_all();
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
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
  std::string head = "{\"format\":" + std::to_string(file->format) +
                     ",\"ticksPerQuarter\":" + std::to_string(file->ticksPerQuarter) + ",\"tracks\":[";
  for (size_t t = 0; t < file->tracks.size(); ++t) {
    const MidiTrack& track = file->tracks[t];
    head += (t ? ",{\"name\":" : "{\"name\":") + string(track.name) + ",\"notes\":[";
    std::fwrite(head.data(), 1, head.size(), stdout);
    head.clear();
    WriteNotes(track.notes);
    head = "]}";
  }
  head += "]}\n";
  std::fwrite(head.data(), 1, head.size(), stdout);
  return 0;
}

const Registration kMidi{{"midi", "print a MIDI file's tracks and notes as JSON", kUsage, &RunMidi}};

}  // namespace
}  // namespace glyph::author
