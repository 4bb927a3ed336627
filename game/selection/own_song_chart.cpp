// own_song_chart.cpp: the title and the levels of a player's own song.
#include "game/selection/own_song_chart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/charting/charter.h"
#include "game/selection/own_song_names.h"
#include "game/song/midi_file.h"
#include "game/song/note_generation.h"

namespace glyph {

// Parses the bytes once and charts that one parsed file for each difficulty. The first failure
// returns its error at once, so a caller gets either a full set of levels or none.
Result<OwnSongChart> ChartOwnSong(std::span<const uint8_t> bytes, const std::string& fileStem) {
  auto file = ReadMidi(bytes);
  if (!file) return file.error();
  OwnSongChart chart;
  chart.lengthSeconds = file->LengthSeconds();
  chart.bpm = file->tempoMap.BpmAt(0);
  chart.fromChartTrack = NoteGeneration::FindChartTrack(*file) >= 0;
  // EscapedTitle trims blanks, so a first track named only with spaces comes out empty and the
  // file's name is used, just as when there are no tracks.
  std::string title = file->tracks.empty() ? std::string() : EscapedTitle(file->tracks.front().name);
  chart.title = title.empty() ? EscapedTitle(fileStem) : title;
  for (size_t i = 0; i < kChartDifficulties.size(); ++i) {
    auto level = ChartLevel(*file, kChartDifficulties[i]);
    if (!level) return level.error();
    chart.levels[i] = std::move(level->level);
  }
  return chart;
}

}  // namespace glyph
