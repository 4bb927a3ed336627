// note_generation.h: the song-content reader. Turns a MIDI song file into the timed notes of one tab
// on five lines (NoteData), and picks the notes of one line for the level generator; the file format (the "GLYPH CHART" track) is docs/song-format.md.
// `SupperEasy` is the easiest tab's name as level tools and files write it; it stays.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "game/song/midi_file.h"
#include "game/song/note_data.h"

namespace glyph {

enum class NoteTab : int32_t { SupperEasy = 0, Easy = 1, Medium = 2, Hard = 3, Expert = 4 };
enum class NoteLine : int32_t { All = 0, LineOne = 1, LineTwo = 2, LineThree = 3, LineFour = 4, LineFive = 5 };
inline constexpr int kNoteTabCount = 5;
inline constexpr int kNoteLineCount = 5;  // lines 0..4 (stringIndex)

std::string_view ToString(NoteTab tab);
std::string_view ToString(NoteLine line);
std::optional<NoteTab> NoteTabFromString(std::string_view name);  // "SupperEasy" .. "Expert"

// The chart track: its name, and the pitch of line 0 of each tab (lines 0..4 are base..base+4).
inline constexpr std::string_view kChartTrackName = "GLYPH CHART";
constexpr int ChartBasePitch(NoteTab tab) { return 48 + 12 * static_cast<int>(tab); }  // 48, 60, .., 96
// Without a chart: the least time between two derived notes of a tab, in seconds.
double DerivedMinimumGap(NoteTab tab);

// A list of notes as the level generator holds it: lists made from one another share the records.
using NoteList = std::vector<std::shared_ptr<NoteData>>;

// The cheap read for song lists: no note lists are built.
struct SongSummary {
  std::string title;          // the name of the first track ("" when unnamed)
  double lengthSeconds = 0;   // time of the file's last event
  double bpm = 120;           // tempo at the start
  bool hasChart = false;      // a "GLYPH CHART" track exists
  std::array<bool, kNoteTabCount> tabs{};  // which tabs have notes (all of them when derived from a melody)
};

class NoteGeneration {
 public:
  // notes == nullptr reports a failure (only when errorLog is empty); bpn is the tempo at the song's
  // start in beats per minute.
  using NotesCallback = std::function<void(const NoteList* notes, float bpn)>;
  using ErrorCallback = std::function<void(const std::string& message)>;

  // Reads `data` and calls back at once: callbackNoteData with the tab's notes in ascending
  // timeAppear, or errorLog with a message when the file cannot be read.
  static void GetNotes(std::span<const uint8_t> data, NoteTab tab, const NotesCallback& callbackNoteData,
                       const ErrorCallback& errorLog);
  // The notes of one line (All: every note), in input order, sharing the records.
  static NoteList Filter(const NoteList& notes, NoteLine line);
  static std::vector<NoteData> Filter(const std::vector<NoteData>& notes, NoteLine line);

  // The same as values, for tools and tests.
  static Result<std::vector<NoteData>> ReadNotes(std::span<const uint8_t> data, NoteTab tab);
  static Result<std::vector<NoteData>> NotesOf(const MidiFile& file, NoteTab tab);
  static Result<SongSummary> ReadSummary(std::span<const uint8_t> data);

  // The chart track's index, or -1.
  static int FindChartTrack(const MidiFile& file);
  // The melody a chart-less file is read from: the (track, channel) a listener follows, drums
  // (channel 10) and the chart track left out; nullopt when there is none.
  struct MelodySource {
    int track;
    int channel;
  };
  static std::optional<MelodySource> FindMelody(const MidiFile& file);
  // The highest note of each onset of one (track, channel): indices into the track's notes.
  static std::vector<size_t> MelodyLine(const MidiFile& file, const MelodySource& source);
  // How much a (track, channel) sounds like the tune, 0 when silent: more notes, more pitches,
  // fewer repeated figures, above the bass, one note at a time. FindMelody takes the highest.
  static double MelodySalience(const MidiFile& file, const MelodySource& source);
};

}  // namespace glyph
