// page_hooks.cpp: what the page tells about the game, for its tests and anyone automating it:
// window.glyphrun.state() and window.glyphrun.controls() (web/page/shell.html) read these.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/run_state.h"
#include "game/progress/player_data.h"
#include "game/shell/scene_loader.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += char(c);
    else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else out += char(c);
  }
  return out + "\"";
}

std::string g_text;  // the last answer, read by the page at once

// The loading scene's bar, "null" out of it.
std::string LoadingBar() {
  using namespace glyph;
  if (!World::HasCurrent()) return "null";
  for (SceneLoader* loader : World::Current().FindObjectsOfType<SceneLoader>()) {
    if (!loader->ProgressBar) continue;
    char fill[32];
    std::snprintf(fill, sizeof fill, "%.4f", double(loader->ProgressBar->fillAmount));
    return fill;
  }
  return "null";
}

}  // namespace

extern "C" {

// {scene, song, outcome, lives, score, coins, loading}: outcome is "cleared" or "game_over" once the
// run ends (as simulate says it), null while it plays or out of a run; loading is the loading
// scene's bar (0 to 1), null out of it.
EMSCRIPTEN_KEEPALIVE const char* glyphrun_state() {
  using namespace glyph;
  std::string scene = World::HasCurrent() ? World::Current().scenes().GetActiveScene().name : "";
  const RunState* run = RunState::Instance;
  std::string outcome = "null";
  if (run && run->IS_GAME_CLEAR()) outcome = "\"cleared\"";
  else if (run && run->IS_GAME_OVER()) outcome = "\"game_over\"";
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, ",\"lives\":%d,\"score\":%d,\"coins\":%.0f", run ? run->LIVES() : 0,
                run ? run->CurrentScore() : 0, PlayerData::Instance ? double(PlayerData::Instance->GetCurrency()) : 0.0);
  g_text = "{\"scene\":" + Quoted(scene) + ",\"song\":" + (run ? Quoted(run->Level_Name) : "null") +
           ",\"outcome\":" + outcome + numbers + ",\"loading\":" + LoadingBar() + "}";
  return g_text.c_str();
}

// The buttons that can be pressed now, in frame pixels (the page turns them into CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* glyphrun_controls() {
  using namespace glyph;
  g_text = "[";
  if (World::HasCurrent()) {
    bool first = true;
    for (Button* button : World::Current().FindObjectsOfType<Button>()) {
      if (!button->interactable || !button->enabled() || !button->gameObject()->activeInHierarchy()) continue;
      const auto* rect = button->GetComponent<RectTransform>();
      if (!rect) continue;
      const Rect r = rect->ScreenRect();
      char box[160];
      std::snprintf(box, sizeof box, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x, r.y, r.w, r.h);
      g_text += (first ? "" : ",") + std::string("{\"name\":") + Quoted(button->gameObject()->name) + box;
      first = false;
    }
  }
  g_text += "]";
  return g_text.c_str();
}

}  // extern "C"
