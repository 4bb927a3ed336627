// own_song_chart.h: a player's own MIDI file made into a song of the game: its title, and its
// levels in EASY, MEDIUM and HARD (from its chart track when it has one, else charted from its
// melody: game/charting/), a card each (their keys: own_song_names.h). Pure functions of the bytes.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "game/charting/chart_difficulty.h"
#include "game/level/level_data.h"
#include "game/core/vocabulary.h"

namespace glyph {

struct OwnSongChart {
  std::string title;          // the first track's name, else the file's name; escaped
  bool fromChartTrack = false;  // the notes came from a "GLYPH CHART" track
  double lengthSeconds = 0;   // of the whole file
  double bpm = 120;           // at the start
  // One level a difficulty, in the order of kChartDifficulties (EASY, MEDIUM, HARD); entries in
  // time order, the last one sets the goal.
  std::array<LevelData, kChartDifficulties.size()> levels;
};

// Reads the file and makes its levels. An error (one line) when the file is not readable MIDI,
// breaks a level limit, or has too few notes to make a level of.
Result<OwnSongChart> ChartOwnSong(std::span<const uint8_t> bytes, const std::string& fileStem);

}  // namespace glyph
