// run_dresser.h: what every game scene gets for a run: the figure with its controller, the camera
// rig, the road that lays itself ahead, the drawing panel, the HUD and overlays, the desktop's
// keys and the way back to the song list. The parts are kept on one component of the scene.
#pragma once
#include "engine/component.h"
#include "game/display/run_hud.h"

namespace glyph {

class CameraShake;
class DrawingController;
class LevelGenerator;
class PlayerController;
class VideoAddUnit;
class World;
struct GameSceneContext;

// The parts of one game scene's run, for the simulator, the screenshots and the tests.
class RunSceneParts : public Component {
 public:
  static inline RunSceneParts* Instance = nullptr;

  RunHud hud;
  PlayerController* player = nullptr;
  DrawingController* panel = nullptr;
  LevelGenerator* generator = nullptr;
  CameraShake* shake = nullptr;
  VideoAddUnit* video = nullptr;  // on "GameCanvas": the revive control's rewarded video

  void Awake() override;
  void OnDestroy() override;
  ~RunSceneParts() override;
};

// The dresser the game registers for every game scene (AddGameSceneDresser).
void DressGameSceneForRun(World& world, GameSceneContext& context);

}  // namespace glyph
