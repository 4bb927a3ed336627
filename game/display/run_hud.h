// run_hud.h: everything the run adds to a game scene besides the road and the figure: the run's
// controllers (game, pause, progress), the HUD canvas "GameCanvas" (score, combo, hearts,
// coins, progress bar, start and finish panels, messages) and the overlays (pause button and panel,
// the shape chart over it, game over with the revive countdown, the result screen). One call
// dresses a scene.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"

namespace glyph {

class Button;
class CameraShake;
class DisplayPlayerRank;
class GameController;
class GameObject;
class GameOverTimer;
class MessageController;
class PauseController;
class SettingsController;
class ShapeChart;
class ProgressManager;
class World;

struct RunHudOptions {
  std::string levelName;         // the save key; kept from an existing controller when empty
  float reviveSeconds = 5;       // how long the revive offer stays up
  float starsDelay = 0.45f;      // real seconds before each result star
  bool videoDebugMode = false;   // a revive request skips the video
  CameraShake* shake = nullptr;  // the scene's camera shake, found when not given
};

// What was built, for the scene's other parts, the simulator and tests.
struct RunHud {
  GameController* controller = nullptr;
  PauseController* pause = nullptr;
  ProgressManager* progress = nullptr;
  MessageController* messages = nullptr;
  GameOverTimer* countdown = nullptr;
  DisplayPlayerRank* result = nullptr;
  GameObject* canvas = nullptr;         // "GameCanvas": the HUD
  GameObject* overlayCanvas = nullptr;  // pause, game over and result, above everything else
  Button* pauseButton = nullptr;
  Button* resumeButton = nullptr;
  Button* reviveButton = nullptr;       // the revive control: GameController::CallReviveVideo
  // The ways out for a mouse: again from the start, or back to the song list, on the final
  // game-over panel, the result screen and the pause panel (the dresser makes them travel).
  std::vector<Button*> retryButtons;
  std::vector<Button*> menuButtons;
  SettingsController* settings = nullptr;  // opened from the pause panel (added by the app's dresser)
  ShapeChart* chart = nullptr;             // the shapes, over the pause panel (its SHAPES button, H)
  Button* chartButton = nullptr;
};

// Dresses the scene's game controller (the one already in the scene, or a new one) with the run's
// displays. The scene's figure (tag "Player") may be built before or after.
RunHud BuildRunHud(World& world, const RunHudOptions& options = {});

}  // namespace glyph
