// song_preview.h: a song's preview: about fifteen seconds of its own rendered music from its
// liveliest stretch, faded in and out. Cut on the background queue from the song cache (rendering
// the song first when the cache lacks it) and registered as the clip "Audio/<name>", which the
// song's card loads when it is selected.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/song/song_render.h"

namespace glyph {

inline constexpr double kPreviewSeconds = 15;
inline constexpr double kPreviewFadeSeconds = 1.5;

// The preview clip's resource name: "Audio/" + the card's song_file.
std::string PreviewClipName(const std::string& songFile);

// The loudest stretch of `seconds` (after the opening tenth of the song, where intros sit quiet),
// faded in and out over `fade` seconds; the whole song, faded, when it is shorter.
PcmAudio CutPreview(const PcmAudio& song, double seconds = kPreviewSeconds, double fade = kPreviewFadeSeconds);
// Where the stretch starts, in seconds.
double PreviewStart(const PcmAudio& song, double seconds = kPreviewSeconds);
// The same from the song's energy (the sum of squared samples) of each whole half second, as its
// cache file keeps them, and its length.
double PreviewStart(const std::vector<double>& halfSecondEnergies, int sampleRate, uint64_t frames,
                    double seconds = kPreviewSeconds);
std::vector<double> HalfSecondEnergies(const PcmAudio& song);

// The preview of a song through its cache file (rendered first when the cache lacks it), the
// same as CutPreview of the whole song, reading only the preview's blocks of the file.
Result<PcmAudio> ReadPreview(const std::filesystem::path& midi, const std::filesystem::path& cacheDir,
                             const RenderOptions& render = {}, double seconds = kPreviewSeconds,
                             double fade = kPreviewFadeSeconds);

// Queues the preview's making ahead of other background work; nothing when the clip exists or is
// already being made. A failure is logged; the card then stays without a preview.
void RequestPreview(const std::string& songFile, const std::filesystem::path& midi, const std::filesystem::path& cacheDir);
bool PreviewPending(const std::string& songFile);

}  // namespace glyph
