// practice_song.h: what a song offers a practice: its bars and sections (from its MIDI file) and
// where its goal stands (from its level), and a practice's settings checked against them.
#pragma once
#include <vector>

#include "engine/result.h"
#include "game/core/practice.h"
#include "game/practice/practice_sections.h"

namespace glyph {

struct SongEntry;

struct PracticeSong {
  std::vector<double> bars;               // each bar's start, seconds at the song's own tempo
  std::vector<PracticeSection> sections;
  double goalSeconds = 0;                 // the song's last gate, where its goal stands
};

// Reads the song's file and its registered level; the reason when either cannot be read.
Result<PracticeSong> ReadPracticeSong(const SongEntry& song);
// The practice checked against the song, its stretch made definite (ResolvePracticeStretch).
Result<PracticeSettings> ResolvePractice(const SongEntry& song, const PracticeSettings& practice);

}  // namespace glyph
