// player_options.h: the player's options beyond the save's two settings, kept in the preferences
// store: the audio offset (how much later than the music the player hears and taps, as a
// calibration found it) and the colour-blind-safe cue colours.
#pragma once
#include <string_view>

namespace glyph {

inline constexpr std::string_view kAudioOffsetKey = "audio_offset_ms";
inline constexpr std::string_view kColourBlindKey = "colour_blind_cues";
inline constexpr int kMaxAudioOffsetMs = 300;

// Milliseconds, clamped to ±300 (a store edited by hand cannot push the run off the music).
int AudioOffsetMs();
void SetAudioOffsetMs(int ms);
inline double AudioOffsetSeconds() { return AudioOffsetMs() / 1000.0; }

bool ColourBlindCues();
void SetColourBlindCues(bool on);

}  // namespace glyph
