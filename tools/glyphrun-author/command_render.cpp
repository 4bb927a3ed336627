// glyphrun-author render FILE --out FILE.wav: the song's audio, rendered with FluidSynth.
#include <unistd.h>

#include <cstdio>

#include "engine/files.h"
#include "game/song/song_cache.h"
#include "game/song/song_render.h"
#include "tools/glyphrun-author/command.h"

namespace glyph::author {
namespace {

// Renders a song to PCM audio, directly or through a render cache, and writes it as a WAV file.
// RunRender parses its arguments, picks one of the two ways and hands both the same progress
// callback, then encodes and saves the result. Progress and the closing summary go to stderr.
constexpr const char* kUsage =
    "usage: glyphrun-author render FILE --out FILE.wav [--soundfont FILE.sf2] [--cache DIR]\n"
    "Renders a song's MIDI file (without its GLYPH CHART track) to a 16-bit stereo WAV file at 44100 Hz,\n"
    "showing progress on stderr.\n"
    "  --soundfont  a General MIDI soundfont (default: GLYPHRUN_SOUNDFONT, FluidR3_GM, TimGM6mb)\n"
    "  --cache DIR  use and fill the render cache in DIR (the game uses <data-dir>/cache)\n";

int RunRender(const std::vector<std::string>& args) {
  std::string path, out, cache;
  RenderOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option without a following value matches none of the branches and is reported as
    // unexpected.
    if (a == "--out" && i + 1 < args.size()) out = args[++i];
    else if (a == "--soundfont" && i + 1 < args.size()) options.soundfont = args[++i];
    else if (a == "--cache" && i + 1 < args.size()) cache = args[++i];
    else if (path.empty() && !a.empty() && a[0] != '-') path = a;
    else return Usage("render", "unexpected argument '" + a + "'");
  }
  if (path.empty() || out.empty()) return Usage("render", "expects FILE and --out FILE.wav");
  const bool terminal = ::isatty(2);
  // Starts below 0 so that a first report of 0% still counts as a change and is printed.
  int last = -1;
  auto progress = [&](double fraction) {
    const int percent = int(fraction * 100 + 0.5);
    if (percent == last) return;
    last = percent;
    // A terminal gets one line rewritten in place through the carriage return. Redirected output
    // gets a new line only at multiples of 10, which keeps logs short.
    if (terminal) std::fprintf(stderr, "\rrendering %s: %3d%%", path.c_str(), percent);
    else if (percent % 10 == 0) std::fprintf(stderr, "rendering %s: %d%%\n", path.c_str(), percent);
    if (terminal && percent == 100) std::fputc('\n', stderr);
  };
  // A placeholder that both branches below overwrite before audio is tested.
  Result<PcmAudio> audio = MakeError("");
  if (!cache.empty()) {
    SongLoadInfo info;
    // The cached way takes the path and leaves reading the song to the loader; the direct way
    // reads the bytes here.
    audio = LoadOrRenderSong(path, cache, progress, options, &info);
    if (audio && info.fromCache) std::fprintf(stderr, "from the cache %s\n", info.cacheFile.c_str());
  } else {
    auto midi = ReadFileBytes(path);
    if (!midi) return Fail("render", midi.message());
    audio = RenderSong(*midi, options, progress);
  }
  if (!audio) return Fail("render", path + ": " + audio.message());
  const std::vector<uint8_t> wav = EncodeWav(*audio);
  // The view only points into wav, which therefore has to live until the write returns.
  auto written = WriteFileAtomic(out, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
  if (!written) return Fail("render", written.message());
  std::fprintf(stderr, "wrote %s: %.1f s, peak %.2f\n", out.c_str(), audio->Seconds(), audio->Peak());
  return 0;
}

const Registration kRender{{"render", "render a song's audio to a WAV file (FluidSynth)", kUsage, &RunRender}};

}  // namespace
}  // namespace glyph::author
