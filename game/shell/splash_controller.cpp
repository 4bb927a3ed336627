// splash_controller.cpp: the first start's decision and the splash's look.
#include "game/shell/splash_controller.h"

#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/level/level_customization_manager.h"
#include "game/shell/logo.h"
#include "game/shell/persistent_components.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"

namespace glyph {

// Shows the splash and decides where the app goes next. The scene's build function makes the
// persistent components first, then the picture, and last the SplashController, whose Start
// schedules Continue after the delay. Continue branches on one stored number: non-zero leads to
// the selection scene, zero to the tutorial.
void SplashController::Start() {
  Invoke([this] { Continue(); }, delay);
}

void SplashController::Continue() {
  first_time = PlayerPrefs::GetInt(first_time_key, 0, 0, 1);
  if (first_time != 0) {
    TravelTo(std::string(kLevelSelectScene));
    return;
  }
  // The key is stored before the tutorial is played: leaving during it starts at the selection
  // scene next time.
  first_time = 1;
  PlayerPrefs::SetInt(first_time_key, 1);
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  carrier->SetDifficulty(DIFFICULTY_TAG::EASY);
  carrier->SetObstacleType(LEVEL_OBSTACLES::PANEL);
  carrier->SetSongName("Tutorial");
  TravelTo(std::string(kTutorialScene));
}

SceneDefinition SplashSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kSplashScene);
  scene.build = [](World& w) {
    using C = HudColors;
    CreatePersistentComponents(w);
    RegisterLogo();
    GameObject* canvas = FlatScreen(w, "SplashCanvas");
    Transform* top = &canvas->transform();
    GameObject* logo = UiNode(w, top, "Logo", {0.5f, 0.5f}, {0, 70}, {260, 260});
    AddImage(*logo, kLogoSprite, Color::White());
    Text* title = Label(w, top, "Title", "GLYPH RUNNER", {0.5f, 0.5f}, {0, -120}, {1000, 90}, 76, C::Ink, true);
    PlaceUpright(*title->gameObject(), {{0.5f, 0.5f}, {0, -120}, {440, 70}, {0.5f, 0.5f}, 48});
    Text* tagline = Label(w, top, "Tagline", "draw the shape, run the song", {0.5f, 0.5f}, {0, -180}, {1000, 36}, 26, C::Cyan);
    PlaceUpright(*tagline->gameObject(), {{0.5f, 0.5f}, {0, -172}, {440, 36}, {0.5f, 0.5f}, 24});
    canvas->AddComponent<SplashController>();
  };
  return scene;
}

}  // namespace glyph
