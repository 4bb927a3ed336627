// glyphrun-author chart-stats FILE... [--melody]: the figures of the levels the game makes of MIDI
// files, per difficulty, beside our designed level of the song when it is one of ours.
#include <cstdio>
#include <filesystem>

#include "engine/files.h"
#include "game/charting/chart_difficulty.h"
#include "game/charting/chart_stats.h"
#include "game/charting/charter.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "game/song/beats.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

constexpr const char* kUsage =
    "usage: glyphrun-author chart-stats FILE... [--melody]\n"
    "For each MIDI file and difficulty (EASY, MEDIUM, HARD), the level the game makes of it as a\n"
    "player's song, as a Markdown table: gates a minute (first gate to last), the lines and shapes\n"
    "used, the longest run of gates asking for one shape, the least and the median gap in seconds,\n"
    "and the share of gates on a beat. A file of one of our songs also gets a row for its designed\n"
    "level, as the game plays it.\n"
    "  --melody    chart from the melody even when the file has a \"GLYPH CHART\" track\n";

// The values must keep the order of the ten headings printed by RunChartStats. onBeat is a
// fraction: 0.75 prints as "75 %".
void Row(const std::string& file, const std::string& tab, const std::string& source, const ChartStats& s) {
  std::printf("| %s | %s | %s | %.1f | %d | %d | %d | %.2f | %.2f | %.0f %% |\n", file.c_str(), tab.c_str(),
              source.c_str(), s.gatesPerMinute, s.lines, s.shapes, s.longestRun, s.leastGap, s.medianGap, 100 * s.onBeat);
}

// Only the file name is compared, so a copy of a song in another folder still matches, while a
// renamed one does not. A song whose scene is not found is passed over, which lets the caller use
// FindGameScene's result without a null check. The pointer refers into SongTable and is not the
// caller's to free.
const SongEntry* DesignedSong(const std::filesystem::path& file) {
  for (const SongEntry& song : SongTable())
    if (std::filesystem::path(song.midiFile).filename() == file.filename() && FindGameScene(song.scene)) return &song;
  return nullptr;
}

int RunChartStats(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  ChartSource source = ChartSource::FileFirst;
  for (const std::string& a : args) {
    if (a == "--melody") source = ChartSource::Melody;
    else if (!a.empty() && a[0] != '-') paths.push_back(a);
    else return Usage("chart-stats", "unexpected argument '" + a + "'");
  }
  if (paths.empty()) return Usage("chart-stats", "expects one FILE or more");
  // The heading goes out before any file is read, so it appears even when every file fails. Error
  // lines go to stderr and stay out of the table.
  std::printf("| file | tab | from | gates a minute | lines | shapes | longest same-shape run | least gap (s) | median gap (s) | on a beat |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  // One failure sets this to 1 and the loops carry on, so the other rows still print; a later
  // success does not reset it.
  int status = 0;
  for (const std::string& path : paths) {
    const std::string name = std::filesystem::path(path).filename().string();
    auto bytes = ReadFileBytes(path);
    // A read error is carried over into the MIDI result, so the one check below covers both an
    // unreadable file and a malformed one.
    auto file = bytes ? ReadMidi(*bytes) : Result<MidiFile>(bytes.error());
    if (!file) {
      status = Fail("chart-stats", path + ": " + file.message());
      continue;
    }
    // Taken once from the file's own timing and used for the designed level too, so the on-beat
    // shares in its rows are measured against the same beats.
    const std::vector<double> beats = BeatTimes(*file);
    for (DIFFICULTY_TAG d : kChartDifficulties) {
      auto chart = ChartLevel(*file, d, source);
      if (!chart) {
        status = Fail("chart-stats", path + " (" + std::string(ToString(d)) + "): " + chart.message());
        continue;
      }
      // A player's song has no scene entry to take settings from, so they are fixed here: all five
      // lines on, and no custom goal. The designed level below takes the same three from its
      // scene.
      const auto gates = GatesOf(chart->level, {true, true, true, true, true}, FILTER_MODE::SELECTED, false);
      Row(name, std::string(ToString(d)), chart->fromChartTrack ? "chart track" : "melody", StatsOf(gates, beats));
    }
    // This row comes after the difficulty rows, so a file of a designed song gives at most four.
    if (const SongEntry* song = DesignedSong(path)) {
      const GameSceneSettings* scene = FindGameScene(song->scene);
      LevelAuthoring level;
      Status loaded = PointAt(level, song->levelFile);
      // Loading is tried only when PointAt succeeded, and loaded keeps the first failure, so the
      // message belongs to the step that went wrong.
      if (loaded) loaded = LoadLevel(level);
      if (!loaded) {
        status = Fail("chart-stats", song->levelFile + ": " + loaded.message());
        continue;
      }
      const auto gates = GatesOf(level.Level, scene->lines, scene->filter, scene->useCustomGoal);
      Row(name, std::string(ToString(song->difficulty)), "designed level", StatsOf(gates, beats));
    }
  }
  return status;
}

const Registration kChartStats{{"chart-stats", "the figures of the levels the game makes of MIDI files, beside ours",
                                kUsage, &RunChartStats}};

}  // namespace
}  // namespace glyph::author
