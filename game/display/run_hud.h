// run_hud.h: the run's displays in a game scene: the progress on the run's controller object, the
// HUD canvas "GameCanvas" (score, combo, hearts, coins, progress bar, start and finish panels,
// messages) and the overlays (pause button and panel, the shape chart over it, game over with the
// revive countdown, the result screen). The run's own BuildRunHud (run/run_controllers.h) makes the
// controllers and dresses them with these.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/display/card_layout.h"

namespace glyph {

class Button;
class CameraShake;
class DisplayPlayerRank;
class GameController;
class GameObject;
class RunState;
class GameOverTimer;
class MessageController;
class PauseController;
class SettingsController;
class ShapeChart;
class WatchButtons;
class ProgressManager;
class World;

struct RunHudOptions {
  std::string levelName;         // the save key; kept from an existing controller when empty
  float reviveSeconds = 5;       // how long the revive offer stays up
  float starsDelay = 0.45f;      // real seconds before each result star
  bool videoDebugMode = false;   // a revive request skips the video
  CameraShake* shake = nullptr;  // the scene's camera shake, found when not given
  GameObject* controllerObject = nullptr;  // where new controllers go (a new "GameController" when none)
  bool practiceOnPause = true;   // a slot beside RESUME for PRACTICE (which the app's dresser adds)
};

// What was built, for the scene's other parts, the simulator and tests.
struct RunHud {
  GameController* controller = nullptr;  // set by the run's BuildRunHud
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
  WatchButtons* watch = nullptr;           // the result's WATCH LAST and WATCH BEST (the dresser names the run)
};

// The result's card: its buttons in two rows (RETRY and MENU, above them WATCH LAST and WATCH BEST).
inline constexpr Vec2 kResultCard{600, 680};

// The pause panel's card, and its row above RETRY and MENU: SETTINGS (added by the app's dresser)
// and SHAPES.
inline constexpr Vec2 kPauseCard{480, 470};
std::vector<ButtonSlot> PauseToolRow();
// The pause card's top row: RESUME, and beside it PRACTICE (which the app's dresser adds); RESUME
// alone where no practice is offered.
std::vector<ButtonSlot> PauseResumeRow(bool practice = true);

// Where heart `index` of `count` sits (anchored at the top right, 40 × 40): a row that ends left
// of the pause button and grows to the left.
Vec2 HeartSlotPosition(int index, int count);

// Builds the run's displays for `run` and its `pause`, handing the run the parts it shows itself
// (score, hearts, combo, panels). The scene's figure (tag "Player") may be built before or after.
RunHud BuildRunDisplays(World& world, RunState& run, PauseController& pause, const RunHudOptions& options);

}  // namespace glyph
