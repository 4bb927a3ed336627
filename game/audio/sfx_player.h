// sfx_player.h: the game scene's one player of sound effects; anyone asks it for an effect by name.
#pragma once
#include "engine/audio.h"
#include "engine/component.h"
#include "game/audio/sfx.h"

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
  void OnDestroy() override;
  ~SoundEffectPlayer() override;
};

}  // namespace glyph
