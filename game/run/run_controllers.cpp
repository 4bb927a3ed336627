// run_controllers.cpp: the game controller and its pause made or found, then shown.
#include "game/run/run_controllers.h"

#include <string>

#include "engine/world.h"
#include "game/core/pause_controller.h"
#include "game/display/message_controller.h"
#include "game/player/camera_shake.h"
#include "game/run/game_controller.h"

namespace glyph {

// Reuses the scene's game controller or adds one, fills it from the options and hands it, with a
// pause on the same object, to the display builder, whose message controller is then linked back
// into it.
RunHud BuildRunHud(World& w, const RunHudOptions& options) {
  GameController* run = w.FindObjectOfType<GameController>(true);
  if (!run) {
    GameObject* object = options.controllerObject ? options.controllerObject : w.CreateObject("GameController");
    run = object->AddComponent<GameController>();
  }
  // An empty level name leaves Level_Name as it is, so a controller that was already in the scene
  // keeps the name it carries.
  if (!options.levelName.empty()) run->Level_Name = options.levelName;
  run->video_debug_mode = options.videoDebugMode;
  run->shakeController = options.shake ? options.shake : w.FindObjectOfType<CameraShake>(true);
  GameObject& controllerObject = *run->gameObject();
  auto* pause = controllerObject.GetComponent<PauseController>();
  if (!pause) pause = controllerObject.AddComponent<PauseController>();
  run->pauseController = pause;

  RunHud hud = BuildRunDisplays(w, *run, *pause, options);
  hud.controller = run;
  run->messagesController = hud.messages;
  return hud;
}

}  // namespace glyph
