// own_song_hooks.cpp: the page's way to the player's own songs (web/page/own_songs.js): the folder
// a dropped or picked MIDI file is written into, and the songs found there as the selection lists
// them, each with the reason it cannot be played, if any.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/selection/own_songs.h"

namespace {
std::string g_text;  // the last answer, read by the page at once
}  // namespace

extern "C" {

// The data folder's songs/, made when missing.
EMSCRIPTEN_KEEPALIVE const char* glyphrun_own_songs_folder() {
  std::error_code ec;
  std::filesystem::create_directories(glyph::OwnSongLibrary::Folder(), ec);
  g_text = glyph::OwnSongLibrary::Folder().string();
  return g_text.c_str();
}

// [{key, title, error}] of the songs folder, looked at again now (a new file is charted).
EMSCRIPTEN_KEEPALIVE const char* glyphrun_own_songs() {
  glyph::OwnSongLibrary& library = glyph::OwnSongLibrary::Get();
  library.Scan(glyph::OwnSongLibrary::Folder());
  nlohmann::json songs = nlohmann::json::array();
  for (const glyph::OwnSong& song : library.Songs())
    songs.push_back({{"key", song.key}, {"title", song.title}, {"error", song.error}});
  g_text = songs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return g_text.c_str();
}

}  // extern "C"
