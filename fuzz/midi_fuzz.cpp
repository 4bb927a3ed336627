// Fuzz target of the MIDI reader, the song-content reader and the charter: any bytes give a file or an error, never
// a crash, an out-of-bounds read or a hang; what is read keeps the reader's promises.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>

#include "game/charting/chart_difficulty.h"
#include "game/charting/charter.h"
#include "game/song/midi_file.h"
#include "game/song/midi_tempo.h"
#include "game/song/note_generation.h"
#include "game/song/song_render.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyph;
  const std::span<const uint8_t> bytes(data, size);
  auto file = ReadMidi(bytes);
  auto cheap = ReadMidi(bytes, {.notes = false, .texts = false});
  Check(file.ok() == cheap.ok());
  // The same file at a practice tempo keeps its notes (where both read it).
  if (auto slowed = MidiAtTempo(bytes, 75); slowed.ok() && file.ok()) {
    // (a slowed song may run past the length a song may last, which the reader refuses)
    if (auto reread = ReadMidi(*slowed); reread.ok()) {
      Check(reread->tracks.size() == file->tracks.size());
      for (size_t t = 0; t < file->tracks.size(); ++t) Check(reread->tracks[t].notes.size() == file->tracks[t].notes.size());
    }
  }
  if (file.ok()) {
    Check(file->format == 0 || file->format == 1);
    Check(file->ticksPerQuarter > 0);
    const auto& segments = file->tempoMap.Segments();
    Check(!segments.empty() && segments[0].tick == 0);
    for (size_t i = 1; i < segments.size(); ++i)
      Check(segments[i].tick > segments[i - 1].tick && segments[i].seconds >= segments[i - 1].seconds);
    for (const auto& track : file->tracks) {
      for (size_t i = 0; i < track.notes.size(); ++i) {
        const MidiNote& n = track.notes[i];
        Check(n.endTick >= n.startTick && n.endTick <= track.endTick);
        Check(std::isfinite(n.time) && n.time >= 0 && n.duration >= 0);
        Check(n.channel < 16 && n.pitch < 128 && n.velocity > 0 && n.velocity < 128);
        if (i > 0) Check(track.notes[i - 1].startTick <= n.startTick);
      }
    }
    for (int t = 0; t < kNoteTabCount; ++t) {
      auto notes = NoteGeneration::NotesOf(*file, static_cast<NoteTab>(t));
      if (!notes.ok()) continue;
      for (size_t i = 0; i < notes->size(); ++i) {
        const NoteData& n = (*notes)[i];
        Check(n.stringIndex >= 0 && n.stringIndex < kNoteLineCount && n.noteOrder == int32_t(i));
        if (i > 0) Check((*notes)[i - 1].timeAppear <= n.timeAppear);
      }
    }
    // Each difficulty's chart: entries in time order on the five lines, never more than the limit.
    for (DIFFICULTY_TAG d : kChartDifficulties) {
      auto chart = ChartLevel(*file, d);
      if (!chart.ok()) continue;
      const auto& entries = chart->level.Obstacles;
      Check(entries.size() >= 3 && entries.size() <= 100000);
      for (size_t i = 0; i < entries.size(); ++i) {
        const NoteData& n = *entries[i].note_data;
        Check(std::isfinite(n.timeAppear) && n.timeAppear >= 0 && n.stringIndex >= 0 && n.stringIndex < kNoteLineCount);
        if (i > 0) Check(entries[i - 1].note_data->timeAppear <= n.timeAppear);
      }
    }
    // The renderer's copy without the chart track is still a readable file with one track less.
    auto stripped = WithoutChartTrack(bytes);
    Check(stripped.ok());
    auto again = ReadMidi(*stripped, {.notes = false, .texts = false});
    Check(again.ok());
    const bool hasChart = NoteGeneration::FindChartTrack(*file) >= 0 && file->tracks.size() >= 2;
    Check(again->tracks.size() == file->tracks.size() - (hasChart ? 1 : 0));
  }
  // Tracks read in runs, the last run first, are read as one after another: the same error or the
  // same notes.
  auto side = ReadMidi(bytes, {.jobs = [](size_t count, const std::function<void(size_t)>& job) {
                                 for (size_t i = count; i-- > 0;) job(i);
                               }});
  Check(side.ok() == file.ok());
  if (!file.ok()) {
    Check(side.message() == file.message());
  } else {
    Check(side->tracks.size() == file->tracks.size());
    Check(side->tempoMap.Segments().size() == file->tempoMap.Segments().size());
    for (size_t t = 0; t < file->tracks.size(); ++t) {
      const auto &a = file->tracks[t].notes, &b = side->tracks[t].notes;
      Check(a.size() == b.size());
      for (size_t i = 0; i < a.size(); ++i)
        Check(a[i].startTick == b[i].startTick && a[i].endTick == b[i].endTick && a[i].pitch == b[i].pitch &&
              a[i].time == b[i].time && a[i].duration == b[i].duration);
    }
  }
  auto summary = NoteGeneration::ReadSummary(bytes);
  Check(summary.ok() == file.ok());
  return 0;
}
