// house_ad_network.cpp: the network's state, its timed callbacks and the life of a shown ad.
#include "game/ads/network/house_ad_network.h"

#include <algorithm>
#include <functional>
#include <random>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_songs.h"
#include "game/ads/network/house_ad_view.h"
#include "game/level/song_table.h"

namespace glyph {
namespace {

// What a callback in flight is, where a replay needs to know (the loads a run may wait for).
enum class PendingKind { Other, RewardedLoad, InterstitialLoad };

// One delayed callback. due is an absolute time on the clock Now() reads, and Tick runs the action
// in the first pass that reaches it.
struct Pending {
  double due;
  uint64_t order;  // callbacks due at the same moment keep the order they were asked in
  std::function<void()> action;
  PendingKind kind = PendingKind::Other;
};

// Everything Reset clears in one assignment. A load is tracked by a pair of flags: the loading one
// is set while its callback waits in pending, the available or ready one once it has filled.
// onScreen holds at most one ad, shared by videos, interstitials and song pages.
struct NetworkState {
  bool initialized = false;
  bool consent = false;
  bool appPaused = false;
  bool trackNetworkState = false;
  std::vector<std::string> adUnits;
  std::vector<std::string> startupCalls;
  bool rewardedAvailable = false;
  bool rewardedLoading = false;
  bool interstitialReady = false;
  bool interstitialLoading = false;
  bool bannerLoaded = false;
  bool bannerHidden = false;
  AdNetworkBannerPosition bannerPosition = AdNetworkBannerPosition::BOTTOM;
  std::string bannerSong;
  HouseAdOnScreen onScreen;
  AdNetworkPlacementInfo placement;  // of the video on screen
  std::vector<Pending> pending;
  uint64_t nextOrder = 0;
  AdNetworkStats stats;
  std::mt19937 fillDraws;
  bool drawsSeeded = false;
  // Which of our songs the ads promote: drawn, never the one in play nor twice running.
  std::mt19937 songDraws;
  bool songDrawsSeeded = false;
  std::string songInPlay;
  std::string lastPromoted;
};

NetworkState& S() {
  static NetworkState state;
  return state;
}

// Kept outside NetworkState, like the test settings, so Reset leaves it in force.
std::optional<AdOutcome>& OutcomeOverride() {
  static std::optional<AdOutcome> outcome;
  return outcome;
}

std::optional<AdNetworkSettings>& TestSettings() {
  static std::optional<AdNetworkSettings> settings;
  return settings;
}

double Now() { return World::HasCurrent() ? Time::unscaledTime() : 0.0; }

// Read afresh at each decision, so an override set between load and show governs the show: a video
// filled under Fill still fails to show once Fail is set.
AdOutcome Outcome() { return OutcomeOverride().value_or(HouseAdNetwork::settings().outcome); }

// Whether a load fills: never with NoFill, else by the fill rate (Fail fills, then fails to show).
bool Fills() {
  NetworkState& s = S();
  if (Outcome() == AdOutcome::NoFill) return false;
  // Rates of 0 and 1 are settled without a draw and so do not advance the sequence. A rate of 0.25
  // fills when the draw from 0 up to 1 falls below 0.25, about one load in four.
  const double rate = HouseAdNetwork::settings().fillRate;
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  if (!s.drawsSeeded) {
    s.fillDraws.seed(static_cast<uint32_t>(HouseAdNetwork::settings().seed));
    s.drawsSeeded = true;
  }
  return std::uniform_real_distribution<double>(0, 1)(s.fillDraws) < rate;
}

// A callback after `seconds` of real time, raised from the network's object on the main thread.
void After(double seconds, std::function<void()> action, PendingKind kind = PendingKind::Other) {
  if (!World::HasCurrent()) return;  // nothing runs without a world: no frames, no callbacks
  EnsureHouseAdObject();
  NetworkState& s = S();
  // Asked at 10.0 with a delay of 0.2, the action is due at 10.2. nextOrder rises with each
  // request, which lets Tick separate equal times.
  s.pending.push_back(Pending{Now() + seconds, s.nextOrder++, std::move(action), kind});
}

// The next song to promote. Headless the draws follow the settings' seed, so a run repeats; in a
// window they start anew at every start, so a player does not meet the same song first each time.
HouseAdSong NextSong() {
  NetworkState& s = S();
  if (!s.songDrawsSeeded) {
    const bool headless = !World::HasCurrent() || World::Current().backend().headless();
    // The exclusive-or gives the song draws a different seed from the fill draws, so the two
    // generators do not start from the same state.
    const uint32_t seed = static_cast<uint32_t>(HouseAdNetwork::settings().seed) ^ 0x9e3779b9u;
    s.songDraws.seed(headless ? seed : std::random_device{}());
    s.songDrawsSeeded = true;
  }
  HouseAdSong song = PickHouseAdSong(SongTable(), s.songInPlay, s.lastPromoted, static_cast<uint32_t>(s.songDraws()));
  // Remembered so the next pick can avoid this song; banners, videos and interstitials share the
  // one memory.
  s.lastPromoted = song.key;
  return song;
}

bool HasUnit(const std::string& unit) {
  const auto& units = S().adUnits;
  return std::find(units.begin(), units.end(), unit) != units.end();
}

// Keeps one rewarded video coming. Without a delay it uses the configured one; Restore passes the
// seconds a recorded load still had to run.
void LoadRewardedVideo(std::optional<double> delay = std::nullopt) {
  NetworkState& s = S();
  // At most one load runs and one video is held, so repeated requests are harmless and raise
  // nothing.
  if (s.rewardedLoading || s.rewardedAvailable) return;
  s.rewardedLoading = true;
  After(delay.value_or(HouseAdNetwork::settings().loadDelaySeconds), [] {
    NetworkState& st = S();
    // Must be cleared before the retry below, which would otherwise return at the guard and end
    // the chain of loads.
    st.rewardedLoading = false;
    if (!st.initialized) return;
    // Only the Fill outcome tries again, one load delay later. Under NoFill the load ends
    // silently: no availability change is raised, and nothing asks again by itself.
    if (Fills()) {
      st.rewardedAvailable = true;
      HouseAdNetwork::RewardedVideo().availabilityChanged.Raise(true);
    } else if (Outcome() == AdOutcome::Fill) {
      LoadRewardedVideo();  // an unlucky draw: the network keeps a video coming
    }
  }, PendingKind::RewardedLoad);
}

void LoadInterstitialAfter(double delay) {
  NetworkState& s = S();
  // A request during a load joins it, so one ready or loadFailed answers both. An interstitial
  // that is already ready does not stop a new load, unlike a rewarded video.
  if (s.interstitialLoading) return;
  s.interstitialLoading = true;
  After(delay, [] {
    NetworkState& st = S();
    st.interstitialLoading = false;
    if (Fills()) {
      st.interstitialReady = true;
      HouseAdNetwork::Interstitial().ready.Raise();
    } else {
      // There is no automatic retry here; the game has to call LoadInterstitial again.
      HouseAdNetwork::Interstitial().loadFailed.Raise(AdNetworkError{HouseAdNetwork::settings().noFillCode, "No fill"});
    }
  }, PendingKind::InterstitialLoad);
}

void Open(HouseAdKind kind, double length) {
  NetworkState& s = S();
  HouseAdSong song = NextSong();
  // openedAt is stamped now, and Tick measures the length from it. Whatever was on screen is
  // overwritten, so callers check showing() first.
  s.onScreen = HouseAdOnScreen{kind, song.key, song.title, Now(), length, false, 0};
}

// An unlisted placement still plays, but its reward callback carries an empty reward name and an
// amount of 0.
AdNetworkPlacementInfo PlacementOrDefault(const std::string& name) {
  if (auto info = HouseAdNetwork::GetPlacementInfo(name)) return *info;
  return AdNetworkPlacementInfo{name, "", 0};
}

// Works in two steps: the video is claimed now, and the show is decided after the delay. The
// callback copies the placement name because it runs after this call has returned.
void StartShowingVideo(const std::string& placementName) {
  NetworkState& s = S();
  auto& cb = HouseAdNetwork::RewardedVideo();
  // The request takes the loaded video at once: while it opens it is available to nobody else, so
  // a second request meanwhile finds none instead of failing the first one's show.
  const bool taken = s.rewardedAvailable && !HouseAdNetwork::showing();
  if (taken) {
    s.rewardedAvailable = false;
    cb.availabilityChanged.Raise(false);
  }
  After(HouseAdNetwork::settings().showDelaySeconds, [placementName, taken] {
    NetworkState& st = S();
    auto& callbacks = HouseAdNetwork::RewardedVideo();
    // The miss is reported after the same delay as a real show, so the caller never hears of it
    // inside its own request.
    if (!taken) {
      callbacks.showFailed.Raise(AdNetworkError{HouseAdNetwork::settings().noFillCode, "No rewarded video to show"});
      return;
    }
    if (HouseAdNetwork::showing()) {  // another ad took the screen meanwhile: the video stays loaded
      st.rewardedAvailable = true;
      callbacks.availabilityChanged.Raise(true);
      callbacks.showFailed.Raise(AdNetworkError{HouseAdNetwork::settings().showFailureCode, "Another ad is on screen"});
      return;
    }
    // The claimed video is spent by the failure, so the next load starts here rather than in
    // CloseAd, which never runs for an ad that did not open.
    if (Outcome() == AdOutcome::Fail) {
      callbacks.showFailed.Raise(AdNetworkError{HouseAdNetwork::settings().showFailureCode, "The video could not be played"});
      LoadRewardedVideo();
      return;
    }
    // Stored before anything is raised, since ClickAd and the reward in Tick read it from the
    // state.
    st.placement = PlacementOrDefault(placementName);
    // The ad is on screen before opened and started go out, so a handler that asks showing() or
    // onScreen() already sees it.
    Open(HouseAdKind::RewardedVideo, HouseAdNetwork::settings().videoSeconds);
    ++st.stats.rewardedShown;
    callbacks.opened.Raise();
    callbacks.started.Raise();
  });
}

// Nothing is claimed at the request, unlike a video: readiness is tested when the delay is over.
// Of two requests made close together the first takes the interstitial and the second fails with
// noFillCode.
void StartShowingInterstitial() {
  After(HouseAdNetwork::settings().showDelaySeconds, [] {
    NetworkState& s = S();
    auto& cb = HouseAdNetwork::Interstitial();
    if (!s.interstitialReady || HouseAdNetwork::showing()) {
      cb.showFailed.Raise(AdNetworkError{HouseAdNetwork::settings().noFillCode, "No interstitial ready"});
      return;
    }
    // Spent even when the outcome is Fail, and no new load follows. If another ad held the screen,
    // the check above returned earlier and the interstitial stays ready.
    s.interstitialReady = false;
    if (Outcome() == AdOutcome::Fail) {
      cb.showFailed.Raise(AdNetworkError{HouseAdNetwork::settings().showFailureCode, "The interstitial could not be shown"});
      return;
    }
    Open(HouseAdKind::Interstitial, HouseAdNetwork::settings().interstitialSeconds);
    ++s.stats.interstitialsShown;
    cb.opened.Raise();
    cb.showSucceeded.Raise();
  });
}

}  // namespace

// Test settings win while set. Otherwise the file is read once, at the first call that needs it,
// and later changes to it are not seen during the run.
const AdNetworkSettings& HouseAdNetwork::settings() {
  if (TestSettings()) return *TestSettings();
  static const AdNetworkSettings fromFile = AdNetworkSettings::Load();
  return fromFile;
}

void HouseAdNetwork::SetConsent(bool consent) {
  S().consent = consent;
  // startupCalls records the order of the start-up calls. A debug start by IronSourceService
  // leaves SetConsent, SetAdaptersDebug(true), Init, ValidateIntegration.
  S().startupCalls.push_back(consent ? "SetConsent(true)" : "SetConsent(false)");
}

void HouseAdNetwork::SetAdaptersDebug(bool enabled) {
  S().startupCalls.push_back(enabled ? "SetAdaptersDebug(true)" : "SetAdaptersDebug(false)");
}

void HouseAdNetwork::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  NetworkState& s = S();
  s.startupCalls.push_back("Init");
  // A second Init keeps the first one's units and starts no further load, though it is still
  // recorded above.
  if (s.initialized) return;
  // initialized stays false, so a later Init with a key can still start the network; until then
  // video requests are answered with code 508.
  if (appKey.empty()) {
    Log::Warning("HouseAdNetwork: no application key; the network stays unstarted");
    return;
  }
  s.initialized = true;
  s.adUnits = adUnits;
  if (World::HasCurrent()) EnsureHouseAdObject();
  // HasUnit reads the units stored above, so they must be set first. Only rewarded videos load
  // unasked; interstitials and banners wait for a request.
  if (HasUnit("rewardedvideo")) LoadRewardedVideo();
}

void HouseAdNetwork::ValidateIntegration() {
  S().startupCalls.push_back("ValidateIntegration");
  Log::Info(std::string("HouseAdNetwork integration: ") + (S().initialized ? "started" : "not started") + ", " +
            std::to_string(S().adUnits.size()) + " ad units");
}

void HouseAdNetwork::OnApplicationPause(bool paused) { S().appPaused = paused; }
void HouseAdNetwork::ShouldTrackNetworkState(bool track) { S().trackNetworkState = track; }

void HouseAdNetwork::ShowRewardedVideo() { ShowRewardedVideo(settings().defaultPlacement); }

void HouseAdNetwork::ShowRewardedVideo(const std::string& placementName) {
  if (!S().initialized || !HasUnit("rewardedvideo")) {
    // Failing through After keeps the callback out of the caller's own stack, as with a real show.
    After(settings().showDelaySeconds, [] {
      RewardedVideo().showFailed.Raise(AdNetworkError{508, "The ad network is not started"});
    });
    return;
  }
  StartShowingVideo(placementName);
}

bool HouseAdNetwork::IsRewardedVideoAvailable() { return S().rewardedAvailable; }

std::optional<AdNetworkPlacementInfo> HouseAdNetwork::GetPlacementInfo(const std::string& placementName) {
  // The first match wins, so a later placement with the same name is never reached.
  for (const auto& p : settings().placements) {
    if (p.placementName == placementName) return AdNetworkPlacementInfo{p.placementName, p.rewardName, p.rewardAmount};
  }
  return std::nullopt;
}

void HouseAdNetwork::LoadInterstitial() {
  NetworkState& s = S();
  if (!s.initialized || !HasUnit("interstitial")) {
    After(settings().loadDelaySeconds, [] {
      Interstitial().loadFailed.Raise(AdNetworkError{508, "The ad network is not started"});
    });
    return;
  }
  LoadInterstitialAfter(settings().loadDelaySeconds);
}

// Needs no check that the network has started: without a loaded interstitial the request fails as
// not ready. The named form shows the same ad.
void HouseAdNetwork::ShowInterstitial() { StartShowingInterstitial(); }
void HouseAdNetwork::ShowInterstitial(const std::string&) { StartShowingInterstitial(); }
bool HouseAdNetwork::IsInterstitialReady() { return S().interstitialReady; }

void HouseAdNetwork::LoadBanner(AdNetworkBannerSize, AdNetworkBannerPosition position) {
  NetworkState& s = S();
  // Position and visibility apply at once, so a banner from an earlier load moves and reappears
  // before the new load answers.
  s.bannerPosition = position;
  s.bannerHidden = false;
  if (!s.initialized || !HasUnit("banner")) {
    After(settings().loadDelaySeconds, [] { Banner().loadFailed.Raise(AdNetworkError{508, "The ad network is not started"}); });
    return;
  }
  After(settings().loadDelaySeconds, [] {
    NetworkState& st = S();
    // A banner has no separate show step, so Fail strikes at the load. The outcome is tested
    // first, so Fill alone uses up a fill draw.
    if (Outcome() == AdOutcome::Fill && Fills()) {
      st.bannerLoaded = true;
      st.bannerSong = NextSong().title;
      Banner().loaded.Raise();
    } else {
      const bool failed = Outcome() == AdOutcome::Fail;
      Banner().loadFailed.Raise(AdNetworkError{failed ? settings().loadFailureCode : settings().noFillCode,
                                               failed ? "The banner failed to load" : "No fill"});
    }
  });
}

void HouseAdNetwork::SetSongInPlay(const std::string& songKey) { S().songInPlay = songKey; }

void HouseAdNetwork::HideBanner() { S().bannerHidden = true; }
void HouseAdNetwork::DisplayBanner() { S().bannerHidden = false; }

// Ends the ad on screen, whether Tick or a caller asks. Closing a video early raises closed but
// neither ended nor rewarded, because Tick raises those only while the ad is up.
void HouseAdNetwork::CloseAd() {
  NetworkState& s = S();
  const HouseAdKind kind = s.onScreen.kind;
  if (kind == HouseAdKind::None) return;
  // Cleared before the callbacks, so a handler finds the screen free and a nested CloseAd returns
  // at once. kind was copied for that reason.
  s.onScreen = HouseAdOnScreen{};
  switch (kind) {
    case HouseAdKind::RewardedVideo:
      RewardedVideo().closed.Raise();
      LoadRewardedVideo();  // the next video
      break;
    case HouseAdKind::Interstitial: Interstitial().closed.Raise(); break;
    case HouseAdKind::SongPage: Banner().screenDismissed.Raise(); break;
    case HouseAdKind::None: break;
  }
}

// Only reports the click; the ad stays open, its timing unchanged, and each further click is
// reported again.
void HouseAdNetwork::ClickAd() {
  NetworkState& s = S();
  if (s.onScreen.kind == HouseAdKind::RewardedVideo) RewardedVideo().clicked.Raise(s.placement);
  if (s.onScreen.kind == HouseAdKind::Interstitial) Interstitial().clicked.Raise();
}

void HouseAdNetwork::ClickBanner() {
  NetworkState& s = S();
  // A hidden banner, or one beneath another ad, takes no clicks; this also keeps Open from
  // replacing that ad.
  if (!bannerVisible() || showing()) return;
  Banner().clicked.Raise();
  // The banner opens its song's page over the game.
  Open(HouseAdKind::SongPage, 0);
  // The page has no running time. Tick times only videos and interstitials, so it stays until
  // CloseAd is called.
  s.onScreen.ended = true;
  s.onScreen.endedAt = Now();
  Banner().screenPresented.Raise();
}

// Runs due callbacks first, then moves the ad on screen through its end and close. realNow must
// come from the same clock as Now(), because due and openedAt were stamped from it.
void HouseAdNetwork::Tick(double realNow) {
  NetworkState& s = S();
  // Due callbacks, in the order they fell due; those they ask for wait for a later pass.
  std::vector<Pending> due;
  // Due entries leave pending before any of them runs, since an action may call After, and its
  // push_back could invalidate iterators into the list.
  auto split = std::stable_partition(s.pending.begin(), s.pending.end(), [realNow](const Pending& p) { return p.due > realNow; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(s.pending.end()));
  s.pending.erase(split, s.pending.end());
  // std::sort is not stable, so the order number has to break ties: of two callbacks due at 10.2,
  // the one asked for first runs first.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Pending& p : due) p.action();

  // A reference, so an ad opened or closed by the callbacks just run is already seen here.
  HouseAdOnScreen& ad = s.onScreen;
  if (ad.kind == HouseAdKind::RewardedVideo || ad.kind == HouseAdKind::Interstitial) {
    // With a length of 3, a video opened at 10.2 ends in the first pass at or after 13.2. endedAt
    // takes that pass's time, and the automatic close counts from there.
    if (!ad.ended && realNow >= ad.openedAt + ad.length) {
      ad.ended = true;
      ad.endedAt = realNow;
      if (ad.kind == HouseAdKind::RewardedVideo) {
        // Copied so that a handler of ended that changes the state cannot alter the reward raised
        // next.
        const AdNetworkPlacementInfo placement = s.placement;
        ++s.stats.rewardedRewarded;
        RewardedVideo().ended.Raise();
        RewardedVideo().rewarded.Raise(placement);
      }
    } else if (ad.ended && realNow >= ad.endedAt + settings().autoCloseSeconds) {
      // Being the else branch, this never runs in the pass that ended the ad, even with an
      // automatic close of 0 seconds.
      CloseAd();
    }
  }
}

// The callback slots live outside NetworkState, so subscriptions survive Reset.
HouseAdNetwork::RewardedVideoCallbacks& HouseAdNetwork::RewardedVideo() {
  static RewardedVideoCallbacks callbacks;
  return callbacks;
}
HouseAdNetwork::InterstitialCallbacks& HouseAdNetwork::Interstitial() {
  static InterstitialCallbacks callbacks;
  return callbacks;
}
HouseAdNetwork::BannerCallbacks& HouseAdNetwork::Banner() {
  static BannerCallbacks callbacks;
  return callbacks;
}

bool HouseAdNetwork::initialized() { return S().initialized; }
bool HouseAdNetwork::consent() { return S().consent; }
bool HouseAdNetwork::appPaused() { return S().appPaused; }
const std::vector<std::string>& HouseAdNetwork::adUnits() { return S().adUnits; }
const std::vector<std::string>& HouseAdNetwork::startupCalls() { return S().startupCalls; }
const HouseAdOnScreen& HouseAdNetwork::onScreen() { return S().onScreen; }
// Hiding only masks the banner; DisplayBanner brings it back without a new load.
bool HouseAdNetwork::bannerVisible() { return S().bannerLoaded && !S().bannerHidden; }
AdNetworkBannerPosition HouseAdNetwork::bannerPosition() { return S().bannerPosition; }
const std::string& HouseAdNetwork::bannerSongTitle() { return S().bannerSong; }
const AdNetworkStats& HouseAdNetwork::stats() { return S().stats; }

void HouseAdNetwork::SetOutcomeOverride(std::optional<AdOutcome> outcome) { OutcomeOverride() = outcome; }
void HouseAdNetwork::SetSettingsForTests(std::optional<AdNetworkSettings> settings) { TestSettings() = std::move(settings); }

// Drops waiting callbacks without raising them and returns the network to unstarted. The
// generators are seeded again at their next use; the overrides, the settings read from file and
// the subscriptions stay.
void HouseAdNetwork::Reset() { S() = NetworkState{}; }

HouseAdNetwork::Readiness HouseAdNetwork::readiness() {
  const NetworkState& s = S();
  Readiness r{s.rewardedAvailable, s.interstitialReady, std::nullopt, std::nullopt, s.onScreen};
  for (const Pending& p : s.pending) {
    // Stored as time left: a load due at 12.5 reads 0.5 at 12.0, and an overdue one reads 0.
    // Callbacks of kind Other are not recorded.
    if (p.kind == PendingKind::RewardedLoad) r.rewardedDueIn = std::max(0.0, p.due - Now());
    if (p.kind == PendingKind::InterstitialLoad) r.interstitialDueIn = std::max(0.0, p.due - Now());
  }
  return r;
}

// Puts a recorded readiness back without raising any callback, so listeners are not told of the
// change.
void HouseAdNetwork::Restore(const Readiness& readiness) {
  NetworkState& s = S();
  s.pending.clear();
  // Cleared before the loads below, whose guards would otherwise refuse them as already running.
  s.rewardedLoading = s.interstitialLoading = false;
  s.rewardedAvailable = readiness.rewardedAvailable;
  s.interstitialReady = readiness.interstitialReady;
  if (readiness.rewardedDueIn) LoadRewardedVideo(*readiness.rewardedDueIn);
  if (readiness.interstitialDueIn) LoadInterstitialAfter(*readiness.interstitialDueIn);
  s.onScreen = readiness.onScreen;
  if (showing()) EnsureHouseAdObject();
}

AdOutcome HouseAdNetwork::outcome() { return Outcome(); }

}  // namespace glyph
