// practice_sections.h: where a song can be practised from: its sections (the file's markers, else
// every 8 bars) and its bars, read from the tempo map and the time signatures.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/core/practice.h"
#include "game/song/midi_file.h"

namespace glyph {

inline constexpr int kBarsPerSection = 8;

struct PracticeSection {
  std::string name;   // the marker's text, else "Bar N"
  double from = 0;    // seconds into the song at its own tempo
  double to = 0;      // where the next section starts, or the song's end
  int bar = 1;        // the bar it starts in, counted from 1
};

// The start of every bar from the song's beginning to its last event, in seconds (the first at 0).
// A time signature takes effect at its tick, which starts a bar.
std::vector<double> BarStarts(const MidiFile& song);
// The song's sections in order: one from each marker event (a first "Start" section when the first
// marker comes after the song's beginning), or, without markers, one every 8 bars. Never empty for
// a song with any length; sections of no length are left out.
std::vector<PracticeSection> PracticeSections(const MidiFile& song);
// Reads the file (its tempo map, signatures and texts, no notes) and gives its sections.
Result<std::vector<PracticeSection>> ReadPracticeSections(const std::filesystem::path& midiFile);
// The bar a point of the song lies in, counted from 1 (past the last bar start: the last bar).
int BarAt(const std::vector<double>& barStarts, double seconds);

// A loop's stretch ends this long before the song's goal, so its last pass turns back before the
// goal would end the practice.
inline constexpr double kLoopEndBeforeGoal = 0.5;

// A practice's settings checked against its song, whose goal stands at `goalSeconds`, with the
// stretch made definite: the start inside the song, the end after the start (none: the song's
// end), a loop without an end looping the section its start lies in. A clear reason otherwise.
Result<PracticeSettings> ResolvePracticeStretch(PracticeSettings practice, double goalSeconds,
                                                const std::vector<PracticeSection>& sections);

}  // namespace glyph
