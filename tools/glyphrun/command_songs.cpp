// command_songs.cpp: `glyphrun songs`: the songs of the selection screen as JSON lines.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/progress/save_codec.h"
#include "game/selection/own_songs.h"
#include "game/selection/song_catalogue.h"
#include "tools/glyphrun/commands.h"

namespace glyph::cli {

// Loads the player's save if there is one, scans the folder of own songs and prints a JSON line
// for each card the selection builds from them. It takes no lock on the data folder, as it only
// reads there.
const char* const kSongsUsage =
    "usage: glyphrun songs [--data-dir DIR]\n"
    "Prints the songs of the selection screen, one JSON line each in screen order: key, title, artist,\n"
    "status (UNLOCKED, CURRENCY_LOCKED or VIDEO_LOCKED), price, difficulty, best (a grade or NONE),\n"
    "pattern_unlocked, source (\"built-in\" or the file's path) and error (why a file cannot be played,\n"
    "else null). The player's own songs are the MIDI files in the data folder's songs/. It reads the\n"
    "save and writes nothing.\n";

int RunSongs(const std::vector<std::string>& args) {
  Log::SetMinimumLevel(LogLevel::Error);  // an unreadable song's warning is in its line already
  if (!args.empty()) return Usage("songs", "unexpected argument '" + args.front() + "'", kSongsUsage);
  SaveData save;
  const std::filesystem::path savePath = Folders::PersistentDataPath() / "glyphrun.save";
  std::error_code ec;
  // Having no save is normal and lists the songs against a default SaveData. A save that exists
  // but cannot be loaded ends the command, so default progress is not shown as the player's.
  if (std::filesystem::exists(savePath, ec)) {
    auto loaded = LoadSaveFile(savePath);
    if (!loaded) return Fail("songs", "the save " + savePath.string() + " cannot be read: " + loaded.message());
    save = std::move(*loaded);
  }
  // The scan's findings stay in the shared library instead of being passed on, so it has to come
  // before SelectionSongs.
  OwnSongLibrary::Get().Scan(OwnSongLibrary::Folder());
  for (const SongCard& card : SelectionSongs(save)) std::printf("%s\n", SongCardJson(card).c_str());
  return 0;
}

}  // namespace glyph::cli
