// glyphrun-author generate FILE --tab TAB --lines 0,2 --out NAME [--force]: the first level file.
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/backend.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/level/level_generator.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

// Turns a song file into a first level file by driving the game's own LevelGenerator inside a
// headless World. RunGenerate checks the arguments, finds the song and refuses an existing target
// without --force, all before the generator reads a note. The generator then loads the song,
// filters it down to the chosen lines and writes the level. Its errors are picked up from the log,
// so loading and writing each run under a LogCapture whose error lines become the failure message.
constexpr const char* kUsage =
    "usage: glyphrun-author generate FILE --tab TAB --lines 0,2 --out NAME [--force]\n"
    "Reads a song file, takes the notes of the chosen lines (grouped by line, lowest first) and\n"
    "writes the first level file: every entry SEVEN, none skipped.\n"
    "  FILE          a song file (a path, or a name in the content folder's StreamingAssets/)\n"
    "  --tab TAB     SupperEasy, Easy, Medium, Hard or Expert\n"
    "  --lines L     the lines to take, 0 to 4, separated by commas\n"
    "  --out NAME    a level name in Resources/Levels/, or a path to a .txt file\n"
    "  --force       replace an existing level file; the old one is kept beside it as a backup\n"
    "Warns when two chosen lines hold notes at the same time: their obstacles would stand at one\n"
    "spot of the road.\n";

// Notes of different chosen lines that sound together, per pair of lines.
void WarnAboutSharedTimes(const std::vector<NoteData>& notes) {
  // Notes are grouped by exact equality of timeAppear, so two notes a hair apart do not count as
  // simultaneous.
  std::map<float, std::vector<int>> linesAt;
  for (const NoteData& n : notes) linesAt[n.timeAppear].push_back(n.stringIndex);
  std::map<std::pair<int, int>, std::pair<int, float>> shared;  // lines -> (count, first time)
  for (const auto& [time, lines] : linesAt) {
    for (size_t a = 0; a < lines.size(); ++a)
      for (size_t b = a + 1; b < lines.size(); ++b) {
        if (lines[a] == lines[b]) continue;
        // The lower line goes first, so 2 with 0 and 0 with 2 share one key. minmax returns
        // references, which stay valid because both arguments are elements of lines.
        auto key = std::minmax(lines[a], lines[b]);
        auto& entry = shared[{key.first, key.second}];
        // linesAt runs in rising time, so the time stored at the first hit is the pair's earliest.
        if (entry.first++ == 0) entry.second = time;
      }
  }
  for (const auto& [pair, info] : shared)
    std::fprintf(stderr,
                 "glyphrun-author generate: warning: lines %d and %d hold %d notes at the same time (first at "
                 "%.3f s): their obstacles would stand at one spot\n",
                 pair.first, pair.second, info.first, static_cast<double>(info.second));
}

int RunGenerate(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {"--tab", "--lines", "--out"}, {"--force"}, error);
  if (!parsed) return Usage("generate", error);
  if (parsed->positional.size() != 1) return Usage("generate", "expects one song FILE");
  auto tabText = parsed->Get("--tab");
  auto linesText = parsed->Get("--lines");
  auto out = parsed->Get("--out");
  if (!tabText || !linesText || !out) return Usage("generate", "expects --tab, --lines and --out");
  auto tab = NoteTabFromString(*tabText);
  if (!tab) return Usage("generate", "unknown tab '" + *tabText + "' (SupperEasy, Easy, Medium, Hard or Expert)");
  auto lines = ParseLines(*linesText, error);
  if (!lines) return Usage("generate", error);

  std::filesystem::path song = parsed->positional[0];
  std::error_code ec;
  // Only a bare file name falls back to StreamingAssets; a path with a folder part is used as
  // given, and a missing file then fails in ReadFileBytes.
  if (!std::filesystem::exists(song, ec) && song.filename() == song)
    song = Folders::StreamingAssetsPath() / song;
  auto bytes = ReadFileBytes(song);
  if (!bytes) return Fail("generate", bytes.message());

  // generator is a plain pointer to a component made inside world, so world has to stay alive
  // until its last use below.
  World world(MakeHeadlessBackend());
  LevelGenerator* generator = world.CreateObject("Level")->AddComponent<LevelGenerator>();
  if (auto st = PointAt(*generator, *out); !st) return Fail("generate", st.message());
  const std::filesystem::path file = generator->LevelFilePath();
  const bool exists = std::filesystem::exists(file, ec);
  if (exists && !parsed->Has("--force"))
    return Fail("generate", file.string() + " already exists (its shapes and skips would be lost); use --force to "
                                            "replace it and keep a backup");

  // The generator's own reading: the tab's notes, then the chosen lines.
  generator->DifficultyLevel = *tab;
  // All five lines are set, the unchosen ones too, so the selection does not depend on the
  // generator's defaults.
  for (int line = 0; line < 5; ++line) generator->SetLine(line, (*lines)[static_cast<size_t>(line)]);
  std::string readerError;
  {
    // This capture ends with its block, before the one around the writing starts. If several
    // errors are logged, the last one is reported.
    LogCapture capture;
    Log::SetQuiet(true);
    generator->LoadContent(*bytes);
    generator->FilterSongLines();
    Log::SetQuiet(false);
    for (const LogLine& l : capture.Lines())
      if (l.level == LogLevel::Error) readerError = l.text;
  }
  if (!readerError.empty()) return Fail("generate", song.string() + ": " + readerError);
  if (generator->FilteredSong.empty())
    return Fail("generate", "lines " + *linesText + " of tab " + *tabText + " hold no notes; nothing written");
  WarnAboutSharedTimes(generator->FilteredSong);

  LogCapture capture;
  generator->GenerateLevelJson();
  for (const LogLine& l : capture.Lines())
    if (l.level == LogLevel::Error) return Fail("generate", l.text);
  if (!generator->lastBackup.empty())
    std::fprintf(stderr, "glyphrun-author generate: kept the previous file as %s\n", generator->lastBackup.string().c_str());
  std::printf("wrote %s: %zu entries from lines %s of tab %s\n", file.string().c_str(), generator->FilteredSong.size(),
              LinesText(*lines).c_str(), tabText->c_str());
  return 0;
}

const Registration kGenerate{{"generate", "make the first level file from the notes of a tab's lines", kUsage, &RunGenerate}};

}  // namespace
}  // namespace glyph::author
