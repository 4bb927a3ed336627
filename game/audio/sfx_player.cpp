// sfx_player.cpp: one-shot playback of the synthesized effects.
#include "game/audio/sfx_player.h"

#include <string>

#include "engine/game_object.h"

namespace glyph {

void SoundEffectPlayer::Awake() {
  Instance = this;
  RegisterSoundEffects();
  if (!source) source = GetComponent<AudioSource>();
  if (!source) source = gameObject()->AddComponent<AudioSource>();
}

void SoundEffectPlayer::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

SoundEffectPlayer::~SoundEffectPlayer() {
  if (Instance == this) Instance = nullptr;
}

void SoundEffectPlayer::Play(SoundEffect effect) {
  if (Instance) Instance->PlayEffect(effect);
}

void SoundEffectPlayer::PlayEffect(SoundEffect effect) {
  auto clip = AudioClip::Find(std::string(SoundEffectClipName(effect)));
  if (!clip || !source) return;
  source->PlayOneShot(clip, volume);
  ++played[static_cast<int>(effect)];
}

}  // namespace glyph
