// settings_controller.h: the settings panel: the master volume (heard live while the panel is
// open, saved when it closes), vibration on or off (the button's colour shows which), and the
// prefs-store options: the audio offset (nudged in 10 ms steps, or measured on the calibration
// screen), the colour-blind-safe cue colours and the assist (the next gate's pattern on the dots).
// Every value is read from and written to its store each time, never cached.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class Button;
class GameObject;
class Slider;
class Text;
class Transform;
class World;

class SettingsController : public Component {
 public:
  GameObject* SettingsPannel = nullptr;
  Button* VibrationButton = nullptr;
  Slider* VolumeSlider = nullptr;
  Color NormalColor{0.29f, 0.89f, 0.48f, 1};      // vibration on
  Color UnSelectedColor{0.42f, 0.44f, 0.52f, 1};  // vibration off
  // Beside the two settings: their words, and the prefs-store options.
  Text* vibrationText = nullptr;
  Text* volumeText = nullptr;
  Text* offsetText = nullptr;
  Button* colourBlindButton = nullptr;
  Text* colourBlindText = nullptr;
  Button* assistButton = nullptr;
  Text* assistText = nullptr;

  void OpenSettingsPanel();
  void CloseSettings();
  void ToggleVibration();
  void ManageVibrationButton();
  void NudgeOffset(int ms);
  void ToggleColourBlind();
  void ToggleAssist();
  bool isOpen() const { return isOpen_; }

  void Update() override;

 private:
  void GetAudioValues();
  void ApllyVolumeChanges();
  void ShowOptions();
  bool isOpen_ = false;
};

// Builds the (closed) panel over a canvas; `calibrate` adds the button that travels to the
// calibration screen (the selection scene has it; a run's pause panel does not leave the run).
SettingsController* BuildSettingsPanel(World& world, Transform* canvas, bool calibrate);

}  // namespace glyph
