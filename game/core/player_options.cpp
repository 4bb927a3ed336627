// player_options.cpp: the options in the preferences store.
#include "game/core/player_options.h"

#include <algorithm>
#include <string>

#include "engine/prefs.h"

namespace glyph {

namespace {
std::optional<int> audioOffsetOverride;  // main thread only, as every reader is
}  // namespace

int AudioOffsetMs() {
  // The override is stored as given, so its range is enforced here on each read.
  if (audioOffsetOverride) return std::clamp(*audioOffsetOverride, -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
  return PlayerPrefs::GetInt(std::string(kAudioOffsetKey), 0, -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
}

// Writes the stored choice only: while an override is set, AudioOffsetMs goes on returning the
// override.
void SetAudioOffsetMs(int ms) {
  PlayerPrefs::SetInt(std::string(kAudioOffsetKey), std::clamp(ms, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

void OverrideAudioOffsetMs(std::optional<int> ms) { audioOffsetOverride = ms; }

bool ColourBlindCues() { return PlayerPrefs::GetInt(std::string(kColourBlindKey), 0, 0, 1) != 0; }

void SetColourBlindCues(bool on) { PlayerPrefs::SetInt(std::string(kColourBlindKey), on ? 1 : 0); }

namespace {
std::optional<bool> assistOverride;  // main thread only, as every reader is
}  // namespace

bool AssistHints() {
  // Tests whether an override is present, not its value, so an override of false also hides a
  // stored 1.
  if (assistOverride) return *assistOverride;
  return PlayerPrefs::GetInt(std::string(kAssistKey), 0, 0, 1) != 0;
}

void SetAssistHints(bool on) { PlayerPrefs::SetInt(std::string(kAssistKey), on ? 1 : 0); }

void OverrideAssistHints(std::optional<bool> on) { assistOverride = on; }

uint64_t MusicCacheLimitBytes() {
  // Widened to 64 bits before the shift from megabytes to bytes: 2048 << 20 is 2^31, already too
  // large for a 32-bit int.
  return uint64_t(PlayerPrefs::GetInt(std::string(kMusicCacheKey), 2048, 64, 1 << 20)) << 20;
}

}  // namespace glyph
