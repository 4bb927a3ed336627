// midi_songs.h: every MIDI song the tests may read whole: the game's shipped songs and the tests'
// MIDI fixtures, but for the one that is not MIDI on purpose. Header-only: the folders are the
// test binaries' own definitions.
#pragma once
#include <filesystem>
#include <vector>

namespace glyph::test {

inline std::vector<std::filesystem::path> ReadableMidiSongs() {
  std::vector<std::filesystem::path> songs;
  for (const char* folder : {GLYPH_SOURCE_CONTENT_DIR "/StreamingAssets", GLYPH_TEST_FIXTURES "/midi"})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".mid" && entry.path().stem() != "not_midi") songs.push_back(entry.path());
  return songs;
}

}  // namespace glyph::test
