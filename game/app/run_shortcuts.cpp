// run_shortcuts.cpp: keys as presses, the hint line, leaving a finished run.
#include "game/ads/network/house_ad_network.h"
#include "game/app/run_shortcuts.h"

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"
#include "game/selection/selection_scene.h"
#include "game/display/shape_chart.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "game/display/revive_countdown.h"
#include "game/shell/scene_navigator.h"
#include "game/shell/settings_controller.h"

namespace glyph {

bool RunShortcuts::AtEndScreen() const {
  GameController* run = hud.controller;
  if (!run) return false;
  if (run->IS_GAME_CLEAR()) return true;
  GameOverTimer* countdown = hud.countdown;
  return run->IS_GAME_OVER() && !run->IsWaitingForRevive() && countdown && countdown->GameOverPanel &&
         countdown->GameOverPanel->activeInHierarchy();
}

namespace {
// The one of a panel's buttons on screen (one panel shows at a time), or none.
Button* Shown(const std::vector<Button*>& buttons) {
  for (Button* b : buttons)
    if (b && b->isActiveAndEnabled()) return b;
  return nullptr;
}
void Press(Button* button) {
  if (button) button->Click();  // a held button does not take it
}
}  // namespace

void RunShortcuts::Tap() {
  Input::QueuePointerDown(kRoadTapPoint);
  tapHeld_ = true;
}

std::string RunShortcuts::HintText() const {
  GameController* run = hud.controller;
  if (AtEndScreen()) return "R: retry   ·   M or Esc: song list";
  if (hud.chart && hud.chart->isOpen()) return "";  // the chart's card names its own keys
  // The settings lie over the pause panel: only Escape does anything there.
  if (hud.settings && hud.settings->isOpen()) return "Esc: close the settings";
  if (hud.pause && hud.pause->IS_PAUSED()) return "Esc or P: resume   ·   R: retry   ·   H: shapes   ·   M: song list";
  if (run && run->IS_GAME_OVER() && !run->IsWaitingForRevive()) return "Space: revive   ·   M: song list";
  if (run && !run->GameStarted) return "Click or press Space: start";
  return "Hold the dots' keys together, let go: draw   ·   Esc or P: pause";
}

void RunShortcuts::Update() {
  GameController* run = hud.controller;
  PauseController* pause = hud.pause;
  if (!run) return;
  if (tapHeld_) {
    Input::QueuePointerUp(kRoadTapPoint);
    tapHeld_ = false;
  }
  const bool space = Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return);
  // M for the song list; Backspace as before.
  const bool menuKey = Input::GetKeyDown(KeyCode::M) || Input::GetKeyDown(KeyCode::Backspace);

  if (HouseAdNetwork::showing()) {
    // An ad covers the run: the keys are its own (its view closes it on Escape).
  } else if (AtEndScreen()) {
    // The panel's buttons take their own clicks; the keys press them.
    if (Input::GetKeyDown(KeyCode::R)) Press(Shown(hud.retryButtons));
    else if (menuKey || Input::GetKeyDown(KeyCode::Escape)) Press(Shown(hud.menuButtons));
  } else {
    const bool paused = pause && pause->IS_PAUSED();
    if (hud.settings && hud.settings->isOpen()) {
      // The settings lie over the pause panel: Esc closes them, and the run's keys wait.
      if (Input::GetKeyDown(KeyCode::Escape)) hud.settings->CloseSettings();
    } else if (hud.chart && hud.chart->HandleKeys(paused)) {
      // The shape chart lies over the pause panel (H opens it there): H or Esc close it, and the
      // run's keys wait, so the game stays paused under it.
    } else if (paused && Input::GetKeyDown(KeyCode::R)) {
      Press(Shown(hud.retryButtons));
    } else if (paused && menuKey) {
      Press(Shown(hud.menuButtons));
    } else if (menuKey && run->IS_GAME_OVER()) {
      ReturnToSongList(world());  // the revive offer has no MENU of its own
    } else if ((Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P)) && pause &&
               (paused || run->GameStarted)) {
      pause->PauseGame();
    } else if (space && !paused) {
      const bool offer = run->IS_GAME_OVER() && !run->IsWaitingForRevive();
      if (offer && hud.reviveButton && hud.reviveButton->isActiveAndEnabled()) hud.reviveButton->Click();
      else if (!offer) Tap();
    }
  }
  if (hint) {
    hint->text = KeyHintsShown(world().backend().screenSize()) ? HintText() : "";
    // The way out of a finished run is the screen's one call to action: centred, larger, brighter.
    const bool end = AtEndScreen();
    if (auto* pill = hint->transform().parent()->gameObject()->GetComponent<RectTransform>()) {
      pill->anchorMin = pill->anchorMax = end ? Vec2{0.5f, 0} : Vec2{0, 0};
      pill->pivot = end ? Vec2{0.5f, 0} : Vec2{0, 0};
      pill->anchoredPosition = end ? Vec2{0, 24} : Vec2{16, 14};
      pill->sizeDelta = end ? Vec2{520, 40} : Vec2{560, 30};
      pill->gameObject()->SetActive(!hint->text.empty());
    }
    hint->alignment = end ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft;
    if (auto* line = hint->GetComponent<RectTransform>()) line->anchoredPosition = end ? Vec2{0, 0} : Vec2{18, 0};
    hint->fontSize = end ? 22.0f : 16.0f;
    hint->color = end ? HudColors::Ink : HudColors::Dim;
  }
}

RunShortcuts* AddRunShortcuts(World& world, const RunHud& hud) {
  Transform* parent = hud.overlayCanvas ? &hud.overlayCanvas->transform() : nullptr;
  GameObject* object = world.CreateObject("Shortcuts", parent);
  auto* shortcuts = object->AddComponent<RunShortcuts>();
  shortcuts->hud = hud;
  if (parent) {
    // A dim pill under the line keeps it readable over the road's curbs.
    GameObject* pill = UiNode(world, parent, "KeyHint", {0, 0}, {16, 14}, {560, 30}, {0, 0});
    AddImage(*pill, kHudPill, HudColors::Glass);
    GameObject* line = UiStretch(world, &pill->transform(), "Text");
    line->GetComponent<RectTransform>()->anchoredPosition = {18, 0};  // a margin on the left
    shortcuts->hint = AddText(*line, "", 16, HudColors::Dim, TextAnchor::MiddleLeft);
  }
  return shortcuts;
}

void ReturnToSongList(World& world) {
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
  if (SceneNavigator::Instance) SceneNavigator::Instance->TravelToScene(std::string(kSelectionScene));
  else world.scenes().LoadScene(std::string(kSelectionScene));  // a bare scene in a test
}

}  // namespace glyph
