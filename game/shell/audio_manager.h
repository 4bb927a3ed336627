// audio_manager.h: the one player of the game's named sound effects. Lives for the whole app;
// each named sound gets an audio source of its own on the manager's object. Game code asks for a
// sound by name ("correct", "wrong", "coin", "hit", "clear", "pass").
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

namespace glyph {

struct Sound {
  std::string name;                    // what the sound is played by
  std::shared_ptr<AudioClip> clip;
  AudioSource* source = nullptr;       // made by the manager when it is created
  float volume = 1;
  float pitch = 1;                     // how fast it plays: 2 an octave up (AudioSource::pitch)
  bool loop = false;
};

class AudioManager : public Component {
 public:
  static inline AudioManager* Instance = nullptr;

  // Plays the named sound from its start; an unknown name logs a warning and plays nothing.
  void Pay(const std::string& sound_name);
  // Asks the live manager; nothing happens where there is none (a bare test world).
  static void Play(const std::string& sound_name);

  // The sounds, set before the manager is created (with its template).
  void SetSounds(std::vector<Sound> sounds) { Sounds = std::move(sounds); }
  const std::vector<Sound>& sounds() const { return Sounds; }
  // How often a name was played by this manager (tests, the simulator).
  int PlayCount(const std::string& sound_name) const;

  void Awake() override;
  void OnDestroy() override;
  ~AudioManager() override;

 private:
  std::vector<Sound> Sounds;
  std::map<std::string, int> played_;
};

// The game's sounds: the synthesized run effects under their names.
void AddGameSounds(AudioManager& manager);

}  // namespace glyph
