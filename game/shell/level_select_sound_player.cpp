// level_select_sound_player.cpp: the preview's restart and the one-shot player.
#include "game/shell/level_select_sound_player.h"

#include "engine/game_object.h"

namespace glyph {

// Two components that each play through one audio source, found on their own object or added in
// Awake. SetClip replaces what the source plays and starts it over, while PlayClip lays a one-shot
// over it. Without a source both calls do nothing.
void LevelSelectSoundPlayer::Awake() {
  if (!myAudioSource) myAudioSource = GetComponent<AudioSource>();
  if (!myAudioSource) myAudioSource = gameObject()->AddComponent<AudioSource>();
}

void LevelSelectSoundPlayer::SetClip(std::shared_ptr<AudioClip> clip) {
  if (!myAudioSource) return;
  myAudioSource->Stop();
  myAudioSource->clip = std::move(clip);
  myAudioSource->Play();
}

void PlaySound::Awake() {
  myAudioSource = GetComponent<AudioSource>();
  if (!myAudioSource) myAudioSource = gameObject()->AddComponent<AudioSource>();
}

void PlaySound::PlayClip(std::shared_ptr<AudioClip> clip) {
  if (myAudioSource && clip) myAudioSource->PlayOneShot(std::move(clip));
}

}  // namespace glyph
