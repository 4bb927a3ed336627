// glyphrun-author midi FILE: every track's notes as JSON, times in seconds through the tempo map.
#include <cstdio>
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

int RunMidi(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return Usage("midi", "expects one FILE");
  auto bytes = ReadFileBytes(args[0]);
  if (!bytes) return Fail("midi", bytes.message());
  auto file = ReadMidi(*bytes, {.notes = true, .texts = false});
  if (!file) return Fail("midi", args[0] + ": " + file.message());
  nlohmann::ordered_json out;
  out["format"] = file->format;
  out["ticksPerQuarter"] = file->ticksPerQuarter;
  auto& tracks = out["tracks"] = nlohmann::ordered_json::array();
  for (const MidiTrack& track : file->tracks) {
    nlohmann::ordered_json t;
    t["name"] = track.name;
    auto& notes = t["notes"] = nlohmann::ordered_json::array();
    for (const MidiNote& n : track.notes) {
      nlohmann::ordered_json note;
      note["pitch"] = n.pitch;
      note["channel"] = n.channel;
      note["time"] = n.time;
      note["duration"] = n.duration;
      note["velocity"] = n.velocity;
      notes.push_back(std::move(note));
    }
    tracks.push_back(std::move(t));
  }
  const std::string text = out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

const Registration kMidi{{"midi", "print a MIDI file's tracks and notes as JSON", kUsage, &RunMidi}};

}  // namespace
}  // namespace glyph::author
