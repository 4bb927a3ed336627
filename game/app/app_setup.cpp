// app_setup.cpp: registering the content and creating the kept objects.
#include "game/app/app_setup.h"

#include "engine/scene_manager.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/app/song_list_scene.h"
#include "game/audio/sfx.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/notices.h"
#include "game/level/game_scenes.h"
#include "game/level/level_customization_manager.h"
#include "game/pictures/shape_sprites.h"
#include "game/pictures/shape_glyphs.h"
#include "game/progress/player_data.h"
#include "game/services/service_objects.h"
#include "game/selection/own_songs.h"

namespace glyph {

void RegisterGameContent() {
  // The song list first: it is the scene a start lands in (build index 0).
  SceneManager::Register(SongListSceneDefinition());
  RegisterGameScenes();
  SceneManager::Register(OwnSongSceneDefinition());
  RegisterSoundEffects();
  RegisterHudSprites();
  RegisterShapeSprites();
  RegisterShapeGlyphs();
  static bool dressed = false;  // dressers add up: one for the whole program
  if (!dressed) {
    dressed = true;
    AddGameSceneDresser(DressGameSceneForRun);
  }
}

AppObjects CreateAppObjects(World& world, const std::string& saveName) {
  AppObjects app;
  if (PlayerData::Instance && LevelCustomizationManager::Instance) {
    app.playerData = PlayerData::Instance;
    app.carrier = LevelCustomizationManager::Instance;
    app.root = app.playerData->gameObject();
    CreateServiceObjects(world);
    return app;
  }
  // Built as one template so the save name is set before the progress loads (at its Awake).
  app.root = world.Instantiate(
      [&app, &saveName](GameObject& root) {
        if (!PlayerData::Instance) {
          app.playerData = root.AddComponent<PlayerData>();
          app.playerData->save_name = saveName;
        }
        if (!LevelCustomizationManager::Instance) app.carrier = root.AddComponent<LevelCustomizationManager>();
        root.AddComponent<SaveProblemBanner>();
      },
      nullptr, "App");
  world.DontDestroyOnLoad(app.root);
  if (!app.playerData) app.playerData = PlayerData::Instance;
  if (!app.carrier) app.carrier = LevelCustomizationManager::Instance;
  CreateServiceObjects(world);  // the service container and the ad triggers
  return app;
}

}  // namespace glyph
