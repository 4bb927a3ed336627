// prerendered_source.h: where the web build's synthesiser gets a song's music, rendered ahead by
// the desktop's tools: the command line under node reads the .pcm from the music folder
// (music_files.cpp), the page fetches the compressed .mp3 from its server and has the browser
// decode it (web/page/music_fetch.cpp). Each executable links one of the two.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/result.h"
#include "game/song/song_render.h"

namespace glyph {

// The song's `frames` stereo frames at the options' rate, the progress told from 0 to 1.
Result<PcmAudio> LoadPrerenderedMusic(const std::vector<uint8_t>& playable, size_t frames, const RenderOptions& options,
                                      const ProgressFn& progress);

}  // namespace glyph
