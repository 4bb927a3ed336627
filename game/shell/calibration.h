// calibration.h: the calibration screen: a click track of four count-in clicks and ten beats; the
// player taps (click, touch or Space) along with the beats; the median of how late the taps came
// (clamped to ±300 ms) becomes the audio offset the runs apply.
#pragma once
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/scene_manager.h"

namespace glyph {

class AudioSource;
class Image;
class Text;

inline constexpr const char* kCalibrationScene = "Calibration";

class CalibrationController : public Component {
 public:
  double beatSeconds = 0.6;   // 100 beats a minute
  int countIn = 4;            // clicks before the beats to tap
  int beats = 10;
  double window = 0.3;        // a tap further than this from every beat is not counted
  AudioSource* clicks = nullptr;
  Text* prompt = nullptr;
  Text* result = nullptr;
  std::vector<Image*> marks;  // one per beat: lit when its beat sounds

  // Starts (again) from the count-in.
  void Begin();
  // The median offset in seconds when enough taps came; stored and shown at the end.
  std::optional<double> Measure() const;
  const std::vector<double>& taps() const { return taps_; }
  bool finished() const { return finished_; }

  void Start() override;
  void Update() override;

 private:
  void Finish();
  double Now() const;  // seconds of the click track played (the frames follow its clock)
  std::vector<double> taps_;
  double started_ = -1;
  bool finished_ = false;
};

// The median of the taps' distances to their nearest beat (positive: late), or nothing when fewer
// than half the beats got a tap within the window.
std::optional<double> MedianOffset(const std::vector<double>& taps, double firstBeat, double beatSeconds, int beats,
                                   double window);

SceneDefinition CalibrationSceneDefinition();

}  // namespace glyph
