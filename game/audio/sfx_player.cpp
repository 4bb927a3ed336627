// sfx_player.cpp: one-shot playback of the synthesized effects.
#include "game/audio/sfx_player.h"

#include <string>

#include "engine/game_object.h"
#include "game/player/drawing_controller.h"

namespace glyph {

void SoundEffectPlayer::Awake() {
  Instance = this;
  RegisterSoundEffects();
  // A source assigned beforehand wins, then one already on the object; a new one is added only as
  // a last resort.
  if (!source) source = GetComponent<AudioSource>();
  if (!source) source = gameObject()->AddComponent<AudioSource>();
}

void SoundEffectPlayer::Start() {
  onShapeChanged_ = Subscription<SHAPE>(DrawingController::OnShapeChanged, [this](SHAPE) {
    matched_ = true;
    PlayEffect(SoundEffect::Correct);
  });
  onPatternCheck_ = Subscription<>(DrawingController::OnPatterCheck, [this] { PatternChecked(); });
}

void SoundEffectPlayer::LateUpdate() {
  // Sampled at the end of each frame, so PatternChecked judges by this remembered state and not by
  // the panel's values at that moment.
  dotsDrawn_ = DrawingController::Instance && !DrawingController::Instance->values.empty();
}

void SoundEffectPlayer::PatternChecked() {
  // A match has already played its own sound, and both flags are cleared afterwards so the next
  // check starts fresh.
  if (!matched_ && dotsDrawn_) PlayEffect(SoundEffect::Wrong);
  matched_ = false;
  dotsDrawn_ = false;
}

void SoundEffectPlayer::OnDestroy() {
  // Both handlers capture this, so they must not outlive the player.
  onShapeChanged_.Reset();
  onPatternCheck_.Reset();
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
  // Counts only effects that had a clip and a source.
  ++played[static_cast<int>(effect)];
}

}  // namespace glyph
