// page_hooks.cpp: what the page tells about the game, for its tests and anyone automating it:
// window.glyphrun.state() and window.glyphrun.controls() (web/page/shell.html) read these.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/run_bots.h"
#include "game/app/run_dresser.h"
#include "game/core/patterns.h"
#include "game/core/run_state.h"
#include "game/obstacles/enemy_tag.h"
#include "game/player/drawing_controller.h"
#include "game/player/player_controller.h"
#include "game/player/point_number.h"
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

// The next gate as a player sees it, for a test that draws on the dots by touch: the dots of its
// shape's stroke in order, the seconds until the figure meets it, whether the figure holds that
// shape already and whether the run runs, and the nine dots' centres in frame pixels.
// {"running":false,"dots":[...]} and no gate out of a run or past its last gate.
EMSCRIPTEN_KEEPALIVE const char* glyphrun_gate() {
  using namespace glyph;
  RunSceneParts* parts = RunSceneParts::Instance;
  const RunState* run = RunState::Instance;
  g_text = std::string("{\"running\":") + (run && run->IsRunning() ? "true" : "false") + ",\"dots\":[";
  if (parts && parts->panel) {
    for (int dot = 1; dot <= 9; ++dot) {
      PointNumber* point = parts->panel->DotNumbered(dot);
      const Vec2 at = point ? point->ScreenCenter() : Vec2{};
      char xy[64];
      std::snprintf(xy, sizeof xy, "%s[%.1f,%.1f]", dot > 1 ? "," : "", at.x, at.y);
      g_text += xy;
    }
  }
  g_text += "]";
  if (parts && parts->player && World::HasCurrent()) {
    GatesAhead gates;  // read anew: the scene may be another since the last call
    const float z = parts->player->transform().position().z;
    if (GameObject* next = gates.Next(World::Current(), z)) {
      const SHAPE wanted = next->GetComponent<EnemyTag>()->Shape;
      g_text += ",\"stroke\":[";
      const std::vector<int> stroke = DotByDot(StrokeFor(wanted));
      for (size_t i = 0; i < stroke.size(); ++i) g_text += (i ? "," : "") + std::to_string(stroke[i]);
      char rest[96];
      std::snprintf(rest, sizeof rest, "],\"seconds\":%.3f,\"held\":%s",
                    (next->transform().position().z - z) / GameConstants::PlayerSpeed,
                    parts->player->CompareShape(wanted) ? "true" : "false");
      g_text += rest;
    }
  }
  g_text += "}";
  return g_text.c_str();
}

}  // extern "C"
