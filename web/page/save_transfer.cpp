// save_transfer.cpp: the page's "Save file" download and its upload (web/page/save_transfer.js):
// where the save is, and a save brought in, checked by the game's own reader before it replaces
// the player's and taken into the running game.
#include <emscripten.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/progress/player_data.h"
#include "game/progress/save_import.h"

namespace {
std::string g_answer;  // read by the page at once
}  // namespace

extern "C" {

// The file the game writes its progress to now ("" before the game has started).
EMSCRIPTEN_KEEPALIVE const char* glyphrun_save_path() {
  g_answer = glyph::PlayerData::Instance ? glyph::PlayerData::Instance->savePath : "";
  return g_answer.c_str();
}

// "" once the bytes are the player's save (and the game holds them), else why nothing was replaced.
EMSCRIPTEN_KEEPALIVE const char* glyphrun_import_save(const uint8_t* bytes, int size) {
  using namespace glyph;
  PlayerData* data = PlayerData::Instance;
  if (!data) {
    g_answer = "the game has not started yet; try again in a moment";
    return g_answer.c_str();
  }
  const auto path = Folders::PersistentDataPath() / data->save_name;
  Status st = ImportSave(std::span<const uint8_t>(bytes, size > 0 ? size_t(size) : 0), path);
  if (!st) {
    Log::Warning("A save file was not taken: " + st.message());
    g_answer = st.message();
    return g_answer.c_str();
  }
  data->savePath = path.string();
  data->Load();
  Log::Info("A save file was taken in place of " + path.string());
  g_answer.clear();
  return g_answer.c_str();
}

}  // extern "C"
