// charter.h: a song file made into a level as a designer would chart it. The gates follow the
// melody (the line a listener follows, not a riff or the bass): strong beats and phrase starts
// first, the rest thinned to the difficulty's density, with room after long notes and at phrase
// ends; the melody's contour moves the gates across the five lines, and each line asks for its
// own shape within a phrase. A file with its own chart track keeps it. Pure: no engine, no files.
#pragma once
#include "engine/result.h"
#include "game/core/vocabulary.h"
#include "game/level/level_data.h"
#include "game/song/midi_file.h"

namespace glyph {

enum class ChartSource {
  FileFirst,  // the file's "GLYPH CHART" track when it has one, else the melody
  Melody,     // always the melody (what the charter makes of a file without a chart)
};

struct ChartedLevel {
  LevelData level;            // entries in time order; the first and the last (the goal) are not gates
  bool fromChartTrack = false;
};

// The level of one difficulty. An error (one line) when the file has no notes to chart from or
// too few to make a level of.
Result<ChartedLevel> ChartLevel(const MidiFile& file, DIFFICULTY_TAG difficulty,
                                ChartSource source = ChartSource::FileFirst);

// The charter's rules: raise it whenever what a file charts to changes (its levels, or whether and
// why it is refused), so the song summaries kept from older rules are charted again.
inline constexpr int kChartRulesVersion = 2;

// The run a level may ask for one shape at most, gate after gate.
inline constexpr int kLongestShapeRun = 5;

}  // namespace glyph
