// scene_loader.cpp: the loading scene's routine and its look.
#include "game/shell/scene_loader.h"

#include <cmath>
#include <cstdio>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/ui_kit.h"
#include "game/level/song_table.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"
#include "game/song/music_preparation.h"

namespace glyph {
namespace {

// What the player is waiting for, in words.
std::string TargetTitle(const std::string& scene) {
  // The song table comes first, then the title registered with the scene, then the fixed names;
  // the bare scene name is the last resort.
  if (const SongEntry* song = FindSongByScene(scene)) return song->displayName;
  if (std::string title = SceneManager::SceneTitle(scene); !title.empty()) return title;
  if (scene == kTutorialScene) return "Tutorial";
  if (scene == kLevelSelectScene) return "Song selection";
  return scene;
}

// The keys of this moment only.
std::string HintLine(bool canGoBack, bool preparing) {
  std::string line = canGoBack ? "Esc: back to the song selection" : "";
  // The gap goes in only when the Esc hint stands before it.
  if (preparing) line += std::string(line.empty() ? "" : "      ") + "S: stop preparing music";
  return line;
}

}  // namespace

void SceneLoader::Start() {
  // With no valid target the loading scene stays up and loads nothing; Esc still leads to the
  // selection scene.
  if (TargetScene.empty() || !SceneManager::HasScene(TargetScene)) {
    Log::Warning("The loading scene has no scene to load ('" + TargetScene + "')");
    return;
  }
  StartCoroutine(LoadScene(TargetScene));
}

Routine SceneLoader::LoadScene(std::string scene) {
  // Must come before the wait, which counts game time: a scale left at 0 would hold it forever.
  Time::SetTimeScale(1);  // a pause or a slow motion of the scene left behind ends here
  co_await WaitForSeconds(waitSeconds);
  // During the wait load_ is still null and Cancel has nothing to stop there, so this flag keeps a
  // load from starting afterwards.
  if (cancelled_) co_return;
  load_ = world().scenes().LoadSceneAsync(scene);
  // A refused load comes back already done, with an error. The selection scene is left out because
  // it is itself the fallback, and travelling to it again could repeat the same failure without
  // end.
  if (load_->isDone() && !load_->error().empty() && scene != kLevelSelectScene) {
    // Refusal is static, so the text outlives this scene and the selection scene can show it.
    Refusal = TargetTitle(scene) + " cannot be played: " + load_->error();
    TravelTo(std::string(kLevelSelectScene));
    co_return;
  }
  // Copies the progress to the bar once a frame, until the load finishes or is cancelled.
  while (!load_->isDone() && !load_->cancelled()) {
    if (ProgressBar) ProgressBar->fillAmount = load_->progress();
    co_await NextFrame();
  }
}

void SceneLoader::Cancel() {
  // A second call must not travel again.
  if (cancelled_) return;
  cancelled_ = true;
  if (load_) load_->Cancel();
  StopAllCoroutines();
  TravelTo(std::string(kLevelSelectScene));
}

void SceneLoader::Update() {
  if (status) {
    const int percent = static_cast<int>(std::lround((load_ ? load_->progress() : 0.0f) * 100));
    char line[128];
    std::snprintf(line, sizeof line, "%d%%", percent);
    status->text = line;
  }
  MusicPreparation& background = preparation ? *preparation : MusicPreparation::Get();
  const std::string preparing = background.StatusLine();
  // The player's own songs rendered in the background stop with S too, once the built-in ones are done.
  const bool stoppable = !preparing.empty() || (background.Welcome() && background.OtherRendersPending() > 0);
  if (stoppable && Input::GetKeyDown(KeyCode::S)) background.CancelRemaining();
  if (music) music->text = preparing;
  if (hint) hint->text = HintLine(TargetScene != kLevelSelectScene, stoppable);
  // Esc leaves for the selection scene, unless that is where the load goes anyway.
  if (Input::GetKeyDown(KeyCode::Escape) && TargetScene != kLevelSelectScene) Cancel();
}

SceneDefinition LoadingSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kLoadingScene);
  scene.build = [](World& w) {
    using C = HudColors;
    GameObject* canvas = FlatScreen(w, "LoadingCanvas");
    Transform* top = &canvas->transform();
    auto* loader = canvas->AddComponent<SceneLoader>();
    Label(w, top, "Title", "Loading", {0.5f, 0.5f}, {0, 120}, {900, 40}, 30, C::Dim, true);
    // The title is taken from TargetScene while the scene is built, so the target must be set
    // before the loading scene is loaded, as TravelToScene does.
    Label(w, top, "Target", TargetTitle(SceneLoader::TargetScene), {0.5f, 0.5f}, {0, 66}, {1000, 64}, 52, C::Ink, true);
    GameObject* track = UiNode(w, top, "ProgressTrack", {0.5f, 0.5f}, {0, -10}, {720, 26});
    AddImage(*track, kHudPill, {1, 1, 1, 0.12f});
    // A child of the track with the same size, so a full bar covers it exactly.
    GameObject* fill = UiNode(w, &track->transform(), "ProgressBar", {0.5f, 0.5f}, {0, 0}, {720, 26});
    loader->ProgressBar = AddImage(*fill, kHudPill, C::Cyan);
    loader->ProgressBar->type = Image::Type::Filled;
    loader->ProgressBar->fillMethod = Image::FillMethod::Horizontal;
    loader->ProgressBar->fillAmount = 0;
    loader->status = Label(w, top, "Percent", "0%", {0.5f, 0.5f}, {0, -52}, {300, 32}, 24, C::Cyan, true);
    loader->music = Label(w, top, "Music", MusicPreparation::Get().StatusLine(), {0.5f, 0.5f}, {0, -110}, {900, 28}, 20, C::Dim);
    // Depends on the music label made just above: its text decides whether the S hint appears.
    loader->hint = Label(w, top, "Hint", HintLine(SceneLoader::TargetScene != kLevelSelectScene, !loader->music->text.empty()),
                         {0.5f, 0}, {0, 40}, {900, 26}, 18, C::Dim);
  };
  return scene;
}

}  // namespace glyph
