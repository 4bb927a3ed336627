// glyphrun-webmusic: renders songs' music ahead for a build without a synthesiser (the web's).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/song/prerendered_music.h"

namespace fs = std::filesystem;

// Turns MIDI files into prerendered music, handing one song after another to
// WritePrerenderedMusic. Arguments go by position: --wav counts only when it comes first, then the
// output folder, then the songs. A song that fails is reported and the others still render. The
// exit status is 2 for bad usage, 1 for an unreadable song folder or a failed song, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(argc < 2 ? stderr : stdout,
                 "usage: glyphrun-webmusic [--wav] OUT_DIR [SONG.mid ...]\n"
                 "Renders each song (by default every .mid of the content's StreamingAssets) into OUT_DIR\n"
                 "as music-<key>.pcm, the music the web build plays; with --wav, the same samples as\n"
                 "music-<key>.wav too, for the encoder of the page's compressed music.\n");
    return argc < 2 ? 2 : 0;
  }
  glyph::Log::SetMinimumLevel(glyph::LogLevel::Warning);
  int first = 1;
  const bool wav = std::string(argv[1]) == "--wav";
  // With --wav the output folder moves from argv[1] to argv[2], so a lone --wav gives first 2 and
  // argc 2 and is refused just below.
  if (wav) ++first;
  if (first >= argc) {
    std::fprintf(stderr, "glyphrun-webmusic: no OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[first];
  std::vector<fs::path> songs(argv + first + 1, argv + argc);
  if (songs.empty()) {
    std::error_code ec;
    // Given ec, a folder that cannot be opened yields an empty range instead of throwing, which is
    // why ec is tested after the loop.
    for (const auto& entry : fs::directory_iterator(glyph::Folders::StreamingAssetsPath(), ec))
      if (entry.path().extension() == ".mid") songs.push_back(entry.path());
    if (ec) {
      std::fprintf(stderr, "glyphrun-webmusic: %s: %s\n", glyph::Folders::StreamingAssetsPath().c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  int failed = 0;
  for (const fs::path& song : songs) {
    auto written = glyph::WritePrerenderedMusic(song, out, wav);
    if (written) {
      std::printf("%s -> %s\n", song.filename().c_str(), written->c_str());
    } else {
      std::fprintf(stderr, "glyphrun-webmusic: %s\n", written.message().c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
