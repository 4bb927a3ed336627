// bench_songs.h: what the benchmarks that play a shipped song share: their data folder, kept
// between runs so the songs render once on a machine, and the longest shipped song.
#pragma once

#include <filesystem>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/app/simulator.h"
#include "game/level/song_table.h"

namespace glyph::bench {

inline std::filesystem::path BenchData() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "glyphrun-bench";
    Folders::Configure("", d.string(), "");
    Log::SetQuiet(true);
    return d;
  }();
  return dir;
}

// The song cache every benchmark run shares.
inline std::filesystem::path BenchSongCache() { return BenchData() / "cache"; }

// The longest song of the selection list (the first of them if two are as long), read through the
// simulator so its length is the run's own.
inline const SongEntry& LongestShippedSong() {
  static const SongEntry* longest = [] {
    const SongEntry* best = nullptr;
    double bestLength = 0;
    SimulateOptions o;
    o.songCache = BenchSongCache();
    for (const SongEntry& song : SongTable()) {
      o.song = song.key;
      auto sim = RunSimulation::Create(o);
      if (sim && (*sim)->songLength() > bestLength) {
        bestLength = (*sim)->songLength();
        best = &song;
      }
    }
    return best ? best : &SongTable().front();
  }();
  return *longest;
}

}  // namespace glyph::bench
