// sfx_player.h: the game scene's one player of sound effects; anyone asks it for an effect. It
// also follows the drawing panel: a recognised pattern sounds "correct", a drawn one that matches
// nothing sounds "wrong" (a plain tap that visits no dot stays silent).
#pragma once
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/event.h"
#include "game/audio/sfx.h"
#include "game/core/vocabulary.h"

namespace glyph {

class SoundEffectPlayer : public Component {
 public:
  static inline SoundEffectPlayer* Instance = nullptr;

  float volume = 0.8f;
  AudioSource* source = nullptr;  // made on the same object when not given
  int played[kSoundEffectCount] = {};  // effects started by this player, by kind

  // Plays an effect on the scene's player; nothing happens when the scene has none.
  static void Play(SoundEffect effect);
  void PlayEffect(SoundEffect effect);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  ~SoundEffectPlayer() override;

 private:
  void PatternChecked();
  Subscription<SHAPE> onShapeChanged_;
  Subscription<> onPatternCheck_;
  bool matched_ = false;      // a shape was announced since the last check
  bool dotsDrawn_ = false;    // the panel held visited dots at the end of the last frame
};

}  // namespace glyph
