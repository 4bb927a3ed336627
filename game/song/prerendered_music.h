// prerendered_music.h: songs' music rendered ahead by the desktop tools for a build that has no
// synthesiser (the web's): one file per playable MIDI file (its chart track left out) and rate, in
// the song cache's format, found by a digest of those bytes alone.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "game/song/song_render.h"

namespace glyph {

// The key of a playable file's music at a rate (16 hex digits), and its file name "music-<key>.pcm"
// (".wav" and ".mp3": the same samples for an encoder, and the page's compressed music).
std::string PrerenderedMusicKey(std::span<const uint8_t> playable, int sampleRate);
std::string PrerenderedMusicName(std::span<const uint8_t> playable, int sampleRate, std::string_view extension = ".pcm");
// GLYPHRUN_MUSIC_DIR when set, else the content folder's music/.
std::filesystem::path PrerenderedMusicDir();

// Renders a song file (as a song's load does, default settings) into `dir`; returns the file written.
// With `wav`, the same samples go to music-<key>.wav beside it too, for an encoder to read.
Result<std::filesystem::path> WritePrerenderedMusic(const std::filesystem::path& midiFile,
                                                    const std::filesystem::path& dir, bool wav = false);

}  // namespace glyph
