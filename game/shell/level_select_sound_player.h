// level_select_sound_player.h: the selection screen's song preview, and PlaySound, a scene's
// player of one-off clips on top of whatever its source already plays.
#pragma once
#include <memory>

#include "engine/audio.h"
#include "engine/component.h"

namespace glyph {

class LevelSelectSoundPlayer : public Component {
 public:
  AudioSource* myAudioSource = nullptr;  // made on the same object when not given

  // Stops the preview, sets the clip and plays it from the beginning.
  void SetClip(std::shared_ptr<AudioClip> clip);
  void Awake() override;
};

class PlaySound : public Component {
 public:
  void PlayClip(std::shared_ptr<AudioClip> clip);
  void Awake() override;

 private:
  AudioSource* myAudioSource = nullptr;
};

}  // namespace glyph
