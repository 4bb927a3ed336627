// calibration.cpp: the click track, the taps and the median.
#include "game/shell/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/player_options.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"

namespace glyph {
namespace {

using C = HudColors;

// Clicks on every beat: the count-in higher, the beats to tap lower; silent between them.
std::shared_ptr<AudioClip> ClickTrack(double beatSeconds, int countIn, int beats) {
  const int rate = 44100;
  // One beat more than there are clicks: 4 + 10 + 1 = 15 beats of 0.6 s give 9 s of sound, which
  // outlasts the end of the measurement at 8.7 s.
  const int total = countIn + beats + 1;
  // Two floats per frame, left then right, all zero so that the gaps between clicks are silent.
  std::vector<float> samples(static_cast<size_t>(total * beatSeconds * rate) * 2, 0.0f);
  for (int b = 0; b < countIn + beats; ++b) {
    const double freq = b < countIn ? 1760.0 : 1320.0;
    const size_t start = static_cast<size_t>(b * beatSeconds * rate);
    const int length = rate / 25;  // 40 ms
    for (int i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The decay brings the click down to about 3% of its level by 40 ms (exp(-3.6)), so cutting
      // it off there leaves no sharp edge.
      const float v = static_cast<float>(0.6 * std::sin(6.283185307 * freq * t) * std::exp(-t * 90));
      samples[(start + static_cast<size_t>(i)) * 2] = v;
      samples[(start + static_cast<size_t>(i)) * 2 + 1] = v;
    }
  }
  return AudioClip::FromSamples("calibration clicks", rate, 2, std::move(samples));
}

}  // namespace

std::optional<double> MedianOffset(const std::vector<double>& taps, double firstBeat, double beatSeconds, int beats,
                                   double window) {
  std::vector<double> offsets;
  for (double t : taps) {
    // Index of the nearest beat, counted from 0. With the first beat at 2.4 s, a tap at 3.05 s
    // gives 0.65 / 0.6 = 1.08, so beat 1 at 3.0 s and an offset of +0.05 s.
    const double k = std::round((t - firstBeat) / beatSeconds);
    // Drops taps made during the count-in or after the last beat. A tap slightly before the first
    // beat still rounds to 0 and counts as early.
    if (k < 0 || k >= beats) continue;
    const double d = t - (firstBeat + k * beatSeconds);
    if (std::fabs(d) <= window) offsets.push_back(d);
  }
  // Ten beats need five counted taps. Doubling the size instead of halving the beats keeps odd
  // numbers right: nine beats also need five.
  if (offsets.size() * 2 < static_cast<size_t>(beats)) return std::nullopt;
  std::sort(offsets.begin(), offsets.end());
  const size_t n = offsets.size();
  // An even count takes the mean of the middle two: 0.02, 0.04, 0.06 and 0.30 give 0.05, so one
  // stray tap hardly moves the result.
  return n % 2 ? offsets[n / 2] : (offsets[n / 2 - 1] + offsets[n / 2]) / 2;
}

void CalibrationController::Start() { Begin(); }

// Serves both the first start and each retry, so it resets the taps, the texts and the marks
// before the clicks play again.
void CalibrationController::Begin() {
  taps_.clear();
  finished_ = false;
  if (result) result->text = "";
  if (prompt) prompt->text = "Listen to four clicks, then tap on each of the next ten";
  for (Image* m : marks) m->color = {1, 1, 1, 0.15f};
  // Without a source there is no track to time; on a first start started_ then stays negative and
  // Now() keeps returning 0.
  if (!clicks) return;
  clicks->clip = ClickTrack(beatSeconds, countIn, beats);
  clicks->isSongClock = true;  // the frames follow the clicks, so a tap's time is the track's
  clicks->Play();
  // The zero point for the tap times, taken right after Play so that it matches the start of the
  // track.
  started_ = Time::unscaledTime();
}

double CalibrationController::Now() const { return started_ < 0 ? 0.0 : Time::unscaledTime() - started_; }

std::optional<double> CalibrationController::Measure() const {
  // The beats to tap begin after the count-in, at 4 * 0.6 = 2.4 s by default.
  return MedianOffset(taps_, countIn * beatSeconds, beatSeconds, beats, window);
}

void CalibrationController::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    TravelTo(std::string(kLevelSelectScene));
    return;
  }
  if (finished_) {
    // Returning here keeps the Space that restarts the run from being recorded as its first tap.
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) Begin();
    return;
  }
  const double now = Now();
  const bool tap = Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Space);
  if (tap) taps_.push_back(now);
  // Negative during the count-in, so no mark lights. At 3.1 s it is 5 - 4 = 1: the second mark is
  // bright and the first one dimmed.
  const int sounding = static_cast<int>(std::floor(now / beatSeconds)) - countIn;
  for (int i = 0; i < static_cast<int>(marks.size()); ++i)
    if (i <= sounding) marks[static_cast<size_t>(i)]->color = i == sounding ? C::Cyan : Color{0.21f, 0.88f, 1.0f, 0.45f};
  // The last beat sounds at 7.8 s and the run ends at 14 * 0.6 + 0.3 = 8.7 s, so late taps on it
  // are still collected.
  if (now >= (countIn + beats) * beatSeconds + window) Finish();
}

void CalibrationController::Finish() {
  finished_ = true;
  if (clicks) clicks->Stop();
  const auto offset = Measure();
  char line[128];
  if (!offset) {
    std::snprintf(line, sizeof line, "Not enough taps on the beat: Space to try again");
  } else {
    SetAudioOffsetMs(static_cast<int>(std::lround(*offset * 1000)));
    // Reads the stored offset back, so the player sees the value that was kept rather than the raw
    // measurement.
    std::snprintf(line, sizeof line, "Audio offset: %+d ms, saved. Space: again   Esc: back", AudioOffsetMs());
  }
  if (result) result->text = line;
  if (prompt) prompt->text = "";
}

SceneDefinition CalibrationSceneDefinition() {
  SceneDefinition scene;
  scene.name = kCalibrationScene;
  scene.build = [](World& w) {
    GameObject* canvas = FlatScreen(w, "CalibrationCanvas");
    Transform* top = &canvas->transform();
    auto* calibration = canvas->AddComponent<CalibrationController>();
    calibration->clicks = canvas->AddComponent<AudioSource>();
    Label(w, top, "Title", "CALIBRATE THE AUDIO", {0.5f, 1}, {0, -90}, {1000, 70}, 52, C::Ink, true);
    Label(w, top, "Why", "If the music seems to lag behind the gates, tap along and the game will wait for it.",
          {0.5f, 1}, {0, -150}, {1100, 32}, 22, C::Dim);
    calibration->prompt = Label(w, top, "Prompt", "", {0.5f, 0.5f}, {0, 90}, {1100, 40}, 30, C::Cyan, true);
    for (int i = 0; i < calibration->beats; ++i) {
      GameObject* mark = UiNode(w, top, "Beat " + std::to_string(i + 1), {0.5f, 0.5f},
                                {-405.0f + 90.0f * static_cast<float>(i), -10}, {60, 60});
      // Added in beat order, because Update uses the beat's index to find its mark.
      calibration->marks.push_back(AddImage(*mark, kHudDisc, {1, 1, 1, 0.15f}));
    }
    calibration->result = Label(w, top, "Result", "", {0.5f, 0.5f}, {0, -110}, {1100, 40}, 30, C::Gold, true);
    Label(w, top, "Hint", "Click, touch or press Space on each beat   ·   Esc: back to the songs", {0.5f, 0},
          {0, 44}, {1100, 26}, 18, C::Dim);
  };
  return scene;
}

}  // namespace glyph
