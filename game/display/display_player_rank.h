// display_player_rank.h: the result screen of a cleared run (stars one by one, best combo, song,
// difficulty, coins, the pattern-mode notice or the assist's mark) and the star row of a song button.
#pragma once
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "game/core/vocabulary.h"

namespace glyph {

class AudioClip;
class AudioSource;
class Text;

// Star i (from 0) shows when the rank's number is at least i: BAD one, GOOD two, PERFECT three.
inline bool StarShown(RANK rank, int index) { return static_cast<int>(rank) >= index; }

class DisplayPlayerRank : public Component {
 public:
  std::vector<GameObject*> Stars;            // first star first
  Text* BestComboText = nullptr;
  Text* SongName = nullptr;
  Text* ObtainedCoinsText = nullptr;         // carried; not written
  Text* WalletCoinsText = nullptr;           // "+12"
  float stars_delay = 0.5f;                  // real seconds before each star
  AudioSource* myAudioSource = nullptr;      // carried; the display plays no sound
  std::shared_ptr<AudioClip> stars_appear_sound;
  GameObject* ModeUnlockedPanel = nullptr;   // hidden until the pattern mode is unlocked
  GameObject* Easy_Tag = nullptr;
  GameObject* Medium_Tag = nullptr;
  GameObject* Hard_Tag = nullptr;
  GameObject* AssistPanel = nullptr;         // hidden unless the run was assisted
  Text* AssistText = nullptr;

  // The stars one by one, each after `delay` real seconds; holding the pointer down shows the
  // rest at once. Every slot takes its turn, also those the rank leaves hidden.
  Routine ShowStarsDelay(RANK rank, float delay);
  void ShowStars(RANK rank);
  // "Best Combo: N", the song's name and its difficulty label.
  void ShowBestCombo(int best_combo);
  // Adds the run's coins to the player's currency and shows "+N".
  void CountCoins(int obtained);
  // The pattern-mode notice, one real second later.
  Routine ShowPatternModeUnlocked();
  void ShowModeUnlocked();
  // The mark of an assisted run; `keptLocked`: the clear would have unlocked pattern mode.
  void ShowAssisted(bool keptLocked);

 private:
  bool skip_ = false;
};

// The stars of a song button: a stored best at once.
class DisplayLevelStars : public Component {
 public:
  std::vector<GameObject*> Stars;
  void ShowHighestRank(RANK rank);
};

}  // namespace glyph
