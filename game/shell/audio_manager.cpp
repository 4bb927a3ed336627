// audio_manager.cpp: one source per named sound.
#include "game/shell/audio_manager.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/audio/sfx.h"

namespace glyph {

// Keeps a single live manager and plays its sounds by name. Awake gives each entry of Sounds its
// audio source, so the table from AddGameSounds has to be set before it runs; entries set later
// have no source and stay silent. The static Play forwards to the live manager's Pay, where the
// first entry with the name wins.
void AudioManager::Awake() {
  if (!Instance) {
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
  } else if (Instance != this) {
    world().DestroyImmediate(gameObject());
    // Without this return the loop would add sources to the object just destroyed.
    return;
  }
  for (Sound& s : Sounds) {
    s.source = gameObject()->AddComponent<AudioSource>();
    s.source->clip = s.clip;
    s.source->loop = s.loop;
    s.source->volume = s.volume;
    s.source->pitch = s.pitch;
  }
}

void AudioManager::OnDestroy() {
  // The test keeps a destroyed duplicate from clearing the live manager's pointer.
  if (Instance == this) Instance = nullptr;
}

AudioManager::~AudioManager() {
  if (Instance == this) Instance = nullptr;
}

void AudioManager::Pay(const std::string& sound_name) {
  for (Sound& s : Sounds) {
    if (s.name != sound_name) continue;
    if (s.source) s.source->Play();
    // Counts matched requests, even when the entry has no source to play.
    ++played_[sound_name];
    return;
  }
  Log::Warning("Sound named " + sound_name + "Not found!");
}

void AudioManager::Play(const std::string& sound_name) {
  if (Instance) Instance->Pay(sound_name);
}

int AudioManager::PlayCount(const std::string& sound_name) const {
  auto it = played_.find(sound_name);
  return it == played_.end() ? 0 : it->second;
}

void AddGameSounds(AudioManager& manager) {
  RegisterSoundEffects();
  std::vector<Sound> sounds;
  const struct {
    const char* name;
    SoundEffect effect;
  } table[] = {{"correct", SoundEffect::Correct}, {"wrong", SoundEffect::Wrong}, {"coin", SoundEffect::Coin},
               {"hit", SoundEffect::Hit}, {"clear", SoundEffect::Clear},
               {"pass", SoundEffect::Pass}};
  for (const auto& entry : table) {
    Sound s;
    s.name = entry.name;
    s.clip = AudioClip::Find(std::string(SoundEffectClipName(entry.effect)));
    // A missing clip keeps its entry at volume 0, so the name is still found and Pay logs no
    // warning.
    s.volume = s.clip ? EffectVolume(*s.clip) : 0.0f;  // at the music's loudness
    sounds.push_back(std::move(s));
  }
  manager.SetSounds(std::move(sounds));
}

}  // namespace glyph
