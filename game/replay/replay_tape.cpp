// replay_tape.cpp: recording and playing a run's frames.
#include "game/replay/replay_tape.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"

namespace glyph {

// Records a run frame by frame and plays it back through the frame loop. The recorder copies each
// frame's steps and input events; the player queues a frame's events before that frame and
// overwrites its steps in OnFrame. Each owns an ad listener that stamps answers with the frame
// last set, so both must number frames alike, from 1, for the answers to be comparable. The
// capture and restore functions carry the world's state at the start between the two.
struct AdAnswerListener::Tokens {
  std::vector<std::function<void()>> removals;
};

// Subscribes to the ad events with handlers that hold this object's address, which is why it
// cannot be copied and must unsubscribe when destroyed.
AdAnswerListener::AdAnswerListener() : tokens_(std::make_unique<Tokens>()) {
  auto& video = HouseAdNetwork::RewardedVideo();
  auto& interstitial = HouseAdNetwork::Interstitial();
  // Stores each unsubscribe as a plain function, so events with different handler signatures fit
  // in one list. The event is held by reference and must outlive the listener.
  auto keep = [this](auto& event, auto handler) {
    const auto token = event.Add(std::move(handler));
    tokens_->removals.push_back([&event, token] { event.Remove(token); });
  };
  keep(video.availabilityChanged, [this](bool available) { Hear(available ? "rewarded_available" : "rewarded_unavailable"); });
  keep(video.opened, [this] { Hear("rewarded_opened"); });
  keep(video.rewarded, [this](const AdNetworkPlacementInfo&) { Hear("rewarded"); });
  keep(video.showFailed, [this](const AdNetworkError&) { Hear("rewarded_show_failed"); });
  keep(video.closed, [this] { Hear("rewarded_closed"); });
  keep(interstitial.ready, [this] { Hear("interstitial_ready"); });
  keep(interstitial.loadFailed, [this](const AdNetworkError&) { Hear("interstitial_load_failed"); });
  keep(interstitial.showSucceeded, [this] { Hear("interstitial_shown"); });
  keep(interstitial.showFailed, [this](const AdNetworkError&) { Hear("interstitial_show_failed"); });
  keep(interstitial.closed, [this] { Hear("interstitial_closed"); });
}

// Unsubscribes before the members are destroyed; a handler left behind would write into a dead
// object.
AdAnswerListener::~AdAnswerListener() {
  for (auto& remove : tokens_->removals) remove();
}

ReplayStart CaptureReplayStart() {
  ReplayStart start;
  World& world = World::Current();
  const World::Clock& clock = world.clock();
  const Vec2 screen = world.backend().screenSize();
  start.width = screen.x;
  start.height = screen.y;
  start.time = clock.time;
  start.unscaledTime = clock.unscaledTime;
  start.fixedTime = clock.fixedTime;
  start.accumulator = clock.accumulator;
  start.timeScale = clock.timeScale;
  start.normalSpeed = clock.normalSpeed;
  start.maximumDeltaTime = clock.maximumDeltaTime;
  start.fixedDeltaTime = clock.fixedDeltaTime;
  const Vec2 pointer = Input::mousePosition();
  start.pointerX = pointer.x;
  start.pointerY = pointer.y;
  const HouseAdNetwork::Readiness ads = HouseAdNetwork::readiness();
  start.rewardedAvailable = ads.rewardedAvailable;
  start.interstitialReady = ads.interstitialReady;
  // -1 stands for nothing due, and RestoreReplayStart reads a negative value back as no time.
  start.rewardedDueIn = ads.rewardedDueIn.value_or(-1);
  start.interstitialDueIn = ads.interstitialDueIn.value_or(-1);
  const HouseAdOnScreen& ad = ads.onScreen;
  switch (ad.kind) {
    case HouseAdKind::None: break;
    case HouseAdKind::RewardedVideo: start.ad = "rewarded"; break;
    case HouseAdKind::Interstitial: start.ad = "interstitial"; break;
    case HouseAdKind::SongPage: start.ad = "song_page"; break;
  }
  start.adSong = ad.songKey;
  start.adTitle = ad.songTitle;
  start.adOpenedAt = ad.openedAt;
  start.adLength = ad.length;
  // -1 marks an ad that had not ended, since 0 is a time it could have ended at.
  start.adEndedAt = ad.ended ? ad.endedAt : -1;
  start.audioPaused = AudioListener::pause();
  start.inputCaptured = Input::captured();
  return start;
}

// The inverse of CaptureReplayStart for the clock, pointer, ads, audio pause and input capture.
// The recorded width and height are not applied here.
void RestoreReplayStart(const ReplayStart& start) {
  World::Clock& clock = World::Current().clock();
  clock.time = start.time;
  clock.unscaledTime = start.unscaledTime;
  clock.fixedTime = start.fixedTime;
  clock.accumulator = start.accumulator;
  clock.timeScale = static_cast<float>(start.timeScale);
  clock.normalSpeed = static_cast<float>(start.normalSpeed);
  clock.maximumDeltaTime = static_cast<float>(start.maximumDeltaTime);
  clock.fixedDeltaTime = static_cast<float>(start.fixedDeltaTime);
  Input::PlacePointer({static_cast<float>(start.pointerX), static_cast<float>(start.pointerY)});
  // Zero is kept as a real due time; only negative values mean none.
  auto due = [](double in) { return in >= 0 ? std::optional<double>(in) : std::nullopt; };
  HouseAdOnScreen ad;
  ad.kind = start.ad == "rewarded"       ? HouseAdKind::RewardedVideo
            : start.ad == "interstitial" ? HouseAdKind::Interstitial
            : start.ad == "song_page"    ? HouseAdKind::SongPage
                                         : HouseAdKind::None;
  ad.songKey = start.adSong;
  ad.songTitle = start.adTitle;
  ad.openedAt = start.adOpenedAt;
  ad.length = start.adLength;
  ad.ended = start.adEndedAt >= 0;
  ad.endedAt = ad.ended ? start.adEndedAt : 0;
  HouseAdNetwork::Restore({start.rewardedAvailable, start.interstitialReady, due(start.rewardedDueIn),
                           due(start.interstitialDueIn), ad});
  AudioListener::SetPause(start.audioPaused);
  Input::Capture(start.inputCaptured);
}

// Only reads the steps, leaving the frame's timing as it was.
void ReplayRecorder::OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) {
  (void)frame;
  steps_.push_back({real, game});
  // Taken after the push, so the first recorded frame is number 1. The loop's own frame number is
  // ignored, which makes the count run from the start of the recording.
  const int64_t at = frames();
  ads_.SetFrame(at);
  for (const InputEvent& e : events) events_.push_back({at, e});
}

void ReplayRecorder::Into(Replay& replay) const {
  replay.steps = steps_;
  replay.events = events_;
  replay.adAnswers = ads_.answers();
}

// Needs the recorded events in ascending frame order, because nextEvent_ only moves forward.
// Events of frames already passed are dropped rather than queued late.
void ReplayPlayer::QueueFrame(int64_t frame) {
  while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame < frame) ++nextEvent_;
  for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frame; ++nextEvent_)
    Input::Queue(replay_.events[nextEvent_].event);
}

void ReplayPlayer::OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) {
  (void)frame;
  (void)events;
  // Past the last recorded step the frame keeps the timing it came with.
  if (played_ < replay_.frames()) {
    const ReplayStep& step = replay_.steps[static_cast<size_t>(played_)];
    real = step.real;
    game = step.game;
  }
  // played_ is the step's index before this line and the frame's number after it: steps[0] belongs
  // to frame 1, as in the recorder.
  ++played_;
  ads_.SetFrame(played_);
}

void ReplayPlayer::BeforeSceneBuild(const std::string& scene) {
  (void)scene;
  // Later scenes of the same run are built on the world as playback left it; restoring again would
  // turn the clock back.
  if (started_) return;
  started_ = true;
  if (replay_.start) RestoreReplayStart(*replay_.start);
}

// Compares the two lists in order. Called before playback is over, it reports the next recorded
// answer as a difference even if that answer is still to come.
std::optional<int64_t> ReplayPlayer::AdAnswersDifferAt() const {
  const auto& heard = ads_.answers();
  const auto& kept = replay_.adAnswers;
  const auto [a, b] = std::mismatch(heard.begin(), heard.end(), kept.begin(), kept.end());
  if (a == heard.end() && b == kept.end()) return std::nullopt;
  if (a == heard.end()) return b->frame;
  if (b == kept.end()) return a->frame;
  // Both lists have an answer here but they disagree, so the earlier frame is where they part:
  // heard at 120 and recorded at 95 gives 95.
  return std::min(a->frame, b->frame);
}

}  // namespace glyph
