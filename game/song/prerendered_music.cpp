// prerendered_music.cpp: the names of prerendered music and its writer (the desktop's renderer).
#include "game/song/prerendered_music.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/digest.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace fs = std::filesystem;

// Songs rendered ahead are filed under a digest, so that a build without a synthesiser can find
// them from the playable bytes and the rate alone. The writer strips the chart track, renders the
// song, and stores it under the name the key gives. Key, name and writer must agree: changing the
// tag text, the order or the width of what is digested renames every file.
std::string PrerenderedMusicKey(std::span<const uint8_t> playable, int sampleRate) {
  Digest64 digest;
  digest.Text("glyphrun prerendered music v1");
  digest.Value(int64_t(sampleRate));
  digest.Add(playable.data(), playable.size());
  char hex[17];
  // Zero-padded so that the key is 16 digits for any digest: 0xab gives "00000000000000ab", and
  // the 17th char holds the terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest.value()));
  return hex;
}

std::string PrerenderedMusicName(std::span<const uint8_t> playable, int sampleRate, std::string_view extension) {
  return "music-" + PrerenderedMusicKey(playable, sampleRate) + std::string(extension);
}

fs::path PrerenderedMusicDir() {
  // A variable set to nothing counts as unset.
  if (const char* env = std::getenv("GLYPHRUN_MUSIC_DIR"); env && *env) return fs::path(env);
  return Folders::DataPath() / "music";
}

Result<fs::path> WritePrerenderedMusic(const fs::path& midiFile, const fs::path& dir, bool wav) {
  auto midi = ReadFileBytes(midiFile);
  if (!midi) return MakeError(midiFile.string() + ": " + midi.message());
  // Only the key is taken from these stripped bytes; the render below is given the whole file.
  auto playable = WithoutChartTrack(*midi);
  if (!playable) return MakeError(midiFile.string() + ": " + playable.message());
  const RenderOptions options;
  auto audio = RenderSong(*midi, options);
  if (!audio) return MakeError(midiFile.string() + ": " + audio.message());
  std::error_code ec;
  // A folder that already exists is no error here.
  fs::create_directories(dir, ec);
  if (ec) return MakeError(dir.string() + ": " + ec.message());
  const fs::path file = dir / PrerenderedMusicName(*playable, options.sampleRate);
  if (Status written = WriteSongCache(file, PrerenderedMusicKey(*playable, options.sampleRate), *audio); !written)
    return written.error();
  // A failure from here on returns an error but leaves the .pcm file already written.
  if (wav) {
    const std::vector<uint8_t> bytes = EncodeWav(*audio);
    const fs::path wavFile = dir / PrerenderedMusicName(*playable, options.sampleRate, ".wav");
    if (Status w = WriteFileAtomic(wavFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        !w)
      return MakeError(wavFile.string() + ": " + w.message());
  }
  return file;
}

}  // namespace glyph
