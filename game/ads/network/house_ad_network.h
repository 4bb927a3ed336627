// house_ad_network.h: our own ad network, the platform layer under the ad services. It starts
// with an app key and ad units, loads and shows rewarded videos and interstitials as a full-screen
// house ad (one of our songs with its title, a few seconds of its music and a countdown) and
// draws banners at the screen's edge. Every outcome comes from its settings (fill, no fill,
// failure codes, lengths). It reports through its callbacks on the main thread, from the frame of
// its own kept scene object, after delays on the engine's real-time clock (simulated headless).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "game/ads/network/ad_network_settings.h"

namespace glyph {

struct AdNetworkError {
  int code = 0;
  std::string description;
};

struct AdNetworkPlacementInfo {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

enum class AdNetworkBannerSize { SMART };
// The network's own position values (the same numbers as the game's BannerPosition).
enum class AdNetworkBannerPosition { TOP = 1, BOTTOM = 2 };

enum class HouseAdKind { None, RewardedVideo, Interstitial, SongPage };

// What the network has shown in this run.
struct AdNetworkStats {
  int rewardedShown = 0;
  int rewardedRewarded = 0;
  int interstitialsShown = 0;
};

// The house ad on screen, for its view.
struct HouseAdOnScreen {
  HouseAdKind kind = HouseAdKind::None;
  std::string songKey;
  std::string songTitle;
  double openedAt = 0;    // real seconds
  double length = 0;      // the video's or the interstitial's countdown
  bool ended = false;     // the countdown ran out (the reward is earned for a video)
  double endedAt = 0;
};

class HouseAdNetwork {
 public:
  // Start-up.
  static void SetConsent(bool consent);
  static void SetAdaptersDebug(bool enabled);
  static void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
  static void ValidateIntegration();
  static void OnApplicationPause(bool paused);
  static void ShouldTrackNetworkState(bool track);

  // Rewarded videos.
  static void ShowRewardedVideo();
  static void ShowRewardedVideo(const std::string& placementName);
  static bool IsRewardedVideoAvailable();
  static std::optional<AdNetworkPlacementInfo> GetPlacementInfo(const std::string& placementName);

  // Interstitials.
  static void LoadInterstitial();
  static void ShowInterstitial();
  static void ShowInterstitial(const std::string& placementName);
  static bool IsInterstitialReady();

  // Banners.
  static void LoadBanner(AdNetworkBannerSize size, AdNetworkBannerPosition position);
  static void HideBanner();
  // The song the player is on (a key; empty or unknown: none): the ads promote our other songs.
  static void SetSongInPlay(const std::string& songKey);
  static void DisplayBanner();

  struct RewardedVideoCallbacks {
    Event<> opened, closed;
    Event<bool> availabilityChanged;
    Event<> started, ended;
    Event<AdNetworkPlacementInfo> rewarded;
    Event<AdNetworkError> showFailed;
    Event<AdNetworkPlacementInfo> clicked;
  };
  struct InterstitialCallbacks {
    Event<> ready;
    Event<AdNetworkError> loadFailed;
    Event<> showSucceeded;
    Event<AdNetworkError> showFailed;
    Event<> clicked, opened, closed;
  };
  struct BannerCallbacks {
    Event<> loaded;
    Event<AdNetworkError> loadFailed;
    Event<> clicked, screenPresented, screenDismissed, leftApplication;
  };
  static RewardedVideoCallbacks& RewardedVideo();
  static InterstitialCallbacks& Interstitial();
  static BannerCallbacks& Banner();

  // The player's hands on the house ad (its view's controls call these).
  static void CloseAd();     // the close control: a video closed before its end earns nothing
  static void ClickAd();     // a click on the ad's body
  static void ClickBanner();

  // The frame's work: due callbacks, the ad's countdown. Called by the network's own object.
  static void Tick(double realNow);

  // What tools, views and tests read.
  static bool initialized();
  static bool consent();
  static bool appPaused();
  static const std::vector<std::string>& adUnits();
  // The start-up calls in the order they came ("SetConsent(true)", "SetAdaptersDebug(true)",
  // "Init", "ValidateIntegration"): the key itself is never kept here.
  static const std::vector<std::string>& startupCalls();
  static const HouseAdOnScreen& onScreen();
  static bool showing() { return onScreen().kind != HouseAdKind::None; }
  static bool bannerVisible();
  static AdNetworkBannerPosition bannerPosition();
  static const std::string& bannerSongTitle();
  static const AdNetworkStats& stats();
  static const AdNetworkSettings& settings();

  // The outcome of every request, over the settings file's (glyphrun simulate --ads).
  static void SetOutcomeOverride(std::optional<AdOutcome> outcome);
  // Settings a test gives in place of the file's.
  static void SetSettingsForTests(std::optional<AdNetworkSettings> settings);
  // Back to not started, nothing loaded or shown (when the network's object goes with its world).
  static void Reset();

  // What the network holds ready: a run recorded mid-session starts with what was loaded then,
  // and its replay puts the network back in that state.
  struct Readiness {
    bool rewardedAvailable = false;
    bool interstitialReady = false;
    // Seconds of real time until a load in flight answers (none: no load in flight).
    std::optional<double> rewardedDueIn, interstitialDueIn;
    HouseAdOnScreen onScreen;  // an ad still on the screen (an interstitial over a scene change)
  };
  static Readiness readiness();
  // Puts the network in that state: other callbacks in flight are dropped, the loads in flight
  // answer when they were due.
  static void Restore(const Readiness& readiness);
  // What every ad request meets now (the override, else the settings').
  static AdOutcome outcome();
};

}  // namespace glyph
