// interstitial_manager.cpp: the one load, the show on a marked scene change and the audio around it.
#include "game/ads/interstitial_manager.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "game/ads/ad_event_log.h"
#include "game/services/bootstrap.h"

namespace glyph {

// Clears the pointer here as well as in OnDestroy, so HoldsAudio and a later Awake don't reach a
// destroyed object. A duplicate fails the comparison and leaves the first manager registered.
InterstitialManager::~InterstitialManager() {
  if (Instance == this) Instance = nullptr;
}

// The first manager to wake wins and survives scene changes; a later one destroys its own object
// at once, so nothing may touch members after that call.
void InterstitialManager::Awake() {
  if (!Instance) {
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
  } else if (Instance != this) {
    world().DestroyImmediate(gameObject());
  }
}

void InterstitialManager::Start() {
  if (Instance != this) return;
  // The container's start-up (which starts the ad network) comes first, so the one load below
  // finds the network started whichever of the two the frame reaches first.
  if (Bootstrap::Instance) Bootstrap::Instance->StartupServices();
  // With no service the link stays null, and DisplayInterstitial, FillContext and OnDestroy then
  // do nothing.
  interstitial_service.Reset(Bootstrap::GetService<IInterstitialAds>());
  IInterstitialAds* service = interstitial_service.get();
  if (!service) return;
  // Filled before the load, so that events raised while loading already carry the screen and song.
  FillContext();
  service->LoadInterstitial();
  // The handlers capture this, so their tokens are kept for OnDestroy to withdraw them before the
  // object goes.
  closeToken_ = service->onInterstitialAdClosedEvent().Add([this] { OnInterstitialClose(); });
  failedToken_ = service->onInterstitialAdShowFailedEvent().Add([this](const std::string& why) { OnInterstitialFailed(why); });
  showToken_ = service->onInterstitialAdShowSucceededEvent().Add([this] { OnInterstitialShow(); });
}

void InterstitialManager::OnDestroy() {
  if (IInterstitialAds* service = interstitial_service.get()) {
    service->onInterstitialAdClosedEvent().Remove(closeToken_);
    service->onInterstitialAdShowFailedEvent().Remove(failedToken_);
    service->onInterstitialAdShowSucceededEvent().Remove(showToken_);
  }
  // Dropped only after the removals, which need the service.
  interstitial_service.Reset(nullptr);
  if (Instance == this) Instance = nullptr;
}

bool InterstitialManager::ShowsAt(InterstitialPlacement placement) {
  switch (placement) {
    case InterstitialPlacement::RunPaused:
    case InterstitialPlacement::RunOver:
    case InterstitialPlacement::RunCleared: return true;
    case InterstitialPlacement::None: break;
  }
  return false;
}

void InterstitialManager::DisplayInterstitial(InterstitialPlacement placement) {
  if (ShowsAt(placement)) DisplayInterstitial();
}

void InterstitialManager::DisplayInterstitial() {
  IInterstitialAds* service = interstitial_service.get();
  if (!service) return;
  if (service->IsInterstitialReady()) {
    // The scene and song may have changed since the load in Start, so the context is written
    // again.
    FillContext();
    service->ShowInterstitial();
  } else {
    Log::Info("Interstital not ready");
  }
}

// Only stores the values; they reach the service at the next FillContext.
void InterstitialManager::SetSong(const std::string& id, const std::string& name) {
  songId_ = id;
  songName_ = name;
}

void InterstitialManager::FillContext() {
  if (IInterstitialAds* service = interstitial_service.get())
    FillAdsContext(service->Context(), world().scenes().GetActiveScene().name, songId_, songName_);
}

void InterstitialManager::OnInterstitialShow() {
  // Flag and pause change together, because HoldsAudio tells a scene built meanwhile to stay
  // paused.
  holdingAudio_ = true;
  AudioListener::SetPause(true);
}

void InterstitialManager::OnInterstitialClose() {
  holdingAudio_ = false;
  AudioListener::SetPause(false);
}

void InterstitialManager::OnInterstitialFailed(const std::string& failure_reason) {
  // A failed show releases the hold just as a close does, otherwise the game could stay silent.
  holdingAudio_ = false;
  AudioListener::SetPause(false);
  Log::Info(failure_reason);
}

}  // namespace glyph
