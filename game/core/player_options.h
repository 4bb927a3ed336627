// player_options.h: the player's options beyond the save's two settings, kept in the preferences
// store: the audio offset (how much later than the music the player hears and taps, as a
// calibration found it), the colour-blind-safe cue colours and the assist. The save keeps its
// format: these never go into it.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace glyph {

inline constexpr std::string_view kAudioOffsetKey = "audio_offset_ms";
inline constexpr std::string_view kColourBlindKey = "colour_blind_cues";
inline constexpr std::string_view kAssistKey = "assist_hints";
inline constexpr std::string_view kMusicCacheKey = "music_cache_mb";
inline constexpr int kMaxAudioOffsetMs = 300;

// Milliseconds, clamped to ±300 (a store edited by hand cannot push the run off the music).
int AudioOffsetMs();
void SetAudioOffsetMs(int ms);
inline double AudioOffsetSeconds() { return AudioOffsetMs() / 1000.0; }
// A replay plays with the offset its run had, for the process, without changing the player's
// choice; nullopt gives the choice back.
void OverrideAudioOffsetMs(std::optional<int> ms);

bool ColourBlindCues();
void SetColourBlindCues(bool on);

// The assist (off by default): in PANEL mode the next gate's pattern is shown faintly on the dots.
// A run that showed it is an assisted run, which never unlocks pattern mode.
bool AssistHints();
void SetAssistHints(bool on);
// A bot's run (the simulator, pictures) sets the assist for the process without reading or
// changing the player's choice; nullopt gives the choice back.
void OverrideAssistHints(std::optional<bool> on);

// The music cache's total bound in bytes: the setting in MB (64 to 1,048,576), 2 GB without one.
uint64_t MusicCacheLimitBytes();

}  // namespace glyph
