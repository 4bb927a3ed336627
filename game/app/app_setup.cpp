// app_setup.cpp: registering the content and creating the kept objects.
#include "game/app/app_setup.h"

#include "engine/background_queue.h"
#include "engine/folders.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "game/analytics/song_moments.h"
#include "game/app/ad_sample.h"
#include "game/app/analytics_sample.h"
#include "game/app/run_dresser.h"
#include "game/audio/sfx.h"
#include "game/pictures/hud_sprites.h"
#include "game/level/game_scenes.h"
#include "game/level/level_customization_manager.h"
#include "game/pictures/shape_sprites.h"
#include "game/pictures/shape_glyphs.h"
#include "game/progress/player_data.h"
#include "game/ads/interstitial_manager.h"
#include "game/selection/own_songs.h"
#include "game/services/bootstrap.h"
#include "game/shell/calibration.h"
#include "game/shell/persistent_components.h"
#include "game/shell/scene_loader.h"
#include "game/shell/splash_controller.h"
#include "game/tutorial/tutorial_scene.h"
#include "game/selection/selection_scene.h"
#include "game/song/music_preparation.h"
#include "game/song/song_cache.h"

namespace glyph {

void RegisterGameContent() {
  // The splash first: it is the scene a start lands in (build index 0).
  SceneManager::Register(SplashSceneDefinition());
  SceneManager::Register(LoadingSceneDefinition());
  SceneManager::Register(SelectionSceneDefinition());
  RegisterGameScenes();
  SceneManager::Register(OwnSongSceneDefinition());
  RegisterTutorialScene();
  SceneManager::Register(CalibrationSceneDefinition());
  // The developer's checks of the services (F12 and F10 on the selection screen).
  SceneManager::Register(AnalyticsSampleSceneDefinition());
  SceneManager::Register(AdSampleSceneDefinition());
  RegisterSoundEffects();
  RegisterHudSprites();
  RegisterShapeSprites();
  RegisterShapeGlyphs();
  // The service container lives for the whole app too: the first scene makes it with the rest,
  // then the interstitial trigger, which starts the container's services before its one load.
  AddPersistentComponent({"Bootstrap", [] { return Bootstrap::Instance != nullptr; },
                          [](GameObject& o) { o.AddComponent<Bootstrap>(); }});
  AddPersistentComponent({"InterstitialManager", [] { return InterstitialManager::Instance != nullptr; },
                          [](GameObject& o) { o.AddComponent<InterstitialManager>(); }});
  static bool dressed = false;  // dressers add up: one for the whole program
  if (!dressed) {
    dressed = true;
    AddGameSceneDresser(DressGameSceneForRun);
    AddGameSceneDresser(DressGameSceneForAnalytics);  // the run's moments for the studio
  }
}

AppObjects CreateAppObjects(World& world, const std::string& saveName) {
  // The first scene's persistent components, made here too for a start that skips the splash
  // (a song opened directly, the simulator, tests).
  if (!PlayerData::Instance) SetPersistentSaveName(saveName);
  CreatePersistentComponents(world);
  AppObjects app;
  app.playerData = PlayerData::Instance;
  app.carrier = LevelCustomizationManager::Instance;
  app.root = app.playerData ? app.playerData->gameObject() : nullptr;
  return app;
}

void StartMusicPreparation(bool lowPriority) {
  if (lowPriority) BackgroundQueue::Get().LowerPriority();
  std::vector<SongToPrepare> songs;
  const auto add = [&](const SongEntry& song, RenderOptions options) {
    songs.push_back({song.displayName, Folders::StreamingAssetsPath() / song.midiFile, std::move(options)});
  };
  add(TutorialSong(), TutorialTrackOptions());
  for (const SongEntry& song : SongTable()) add(song, RenderOptions{});  // as the game scenes render them
  MusicPreparation::Get().Start(std::move(songs), DefaultSongCacheDir());
}

}  // namespace glyph
