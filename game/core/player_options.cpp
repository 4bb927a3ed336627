// player_options.cpp: the two options in the preferences store.
#include "game/core/player_options.h"

#include <algorithm>
#include <string>

#include "engine/prefs.h"

namespace glyph {

int AudioOffsetMs() {
  return std::clamp(PlayerPrefs::GetInt(std::string(kAudioOffsetKey), 0), -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
}

void SetAudioOffsetMs(int ms) {
  PlayerPrefs::SetInt(std::string(kAudioOffsetKey), std::clamp(ms, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

bool ColourBlindCues() { return PlayerPrefs::GetInt(std::string(kColourBlindKey), 0) != 0; }

void SetColourBlindCues(bool on) { PlayerPrefs::SetInt(std::string(kColourBlindKey), on ? 1 : 0); }

}  // namespace glyph
