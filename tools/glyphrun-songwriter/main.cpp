// glyphrun-songwriter: writes the game's original songs (and the tutorial's loop) as MIDI files with chart tracks.
//   glyphrun-songwriter [--out DIR]    write them into DIR (default: the content folder's StreamingAssets)
//   glyphrun-songwriter --check DIR    exit 1 unless DIR holds exactly what this program writes
//   --players-files                    the tests' files like a player's (no chart track) instead
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/version.h"
#include "tools/glyphrun-songwriter/composer.h"

namespace {

constexpr const char* kUsage =
    "usage: glyphrun-songwriter [--players-files] [--out DIR] | --check DIR\n"
    "Writes the game's songs (Divevidav.mid, Vidodi_Quennaro.mid, Accord_Quennaro.mid, Orsolina_Drift.mid,\n"
    "Kelvara_Dusk.mid, Tamburo_Vesk.mid, Tutorial.mid) with their GLYPH CHART tracks. --out DIR writes into DIR (default: <content>/StreamingAssets); --check DIR compares the\n"
    "files in DIR with what would be written and exits 1 on any difference. --players-files writes the\n"
    "tests' files like those a player brings instead (Ostinato_Walk.mid, Slow_Hymn.mid: no chart track),\n"
    "into the folder given (tests/fixtures/midi). --version prints the version.\n";

}  // namespace

int main(int argc, char** argv) {
  // Runs before the arguments are read because the default target further down comes from Folders.
  // Exit code 2 stands for a bad setup or command line; 1 is kept for a song that fails or a file
  // that differs.
  if (glyph::Status folders = glyph::Folders::Configure(argc, argv); !folders) {
    std::fprintf(stderr, "glyphrun-songwriter: %s\n", folders.message().c_str());
    return 2;
  }
  std::filesystem::path out;
  std::filesystem::path check;
  bool playersFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") return glyph::PrintVersion("glyphrun-songwriter");
    if (arg == "--players-files") {
      playersFiles = true;
      continue;
    }
    // An option in last place has no value to take, so a trailing "--out" falls through to the
    // unknown-argument error and exit code 2.
    if ((arg == "--out" || arg == "--check") && i + 1 < argc) {
      (arg == "--out" ? out : check) = argv[++i];
      continue;
    }
    std::fprintf(stderr, "glyphrun-songwriter: unknown argument '%s'\n%s", arg.c_str(), kUsage);
    return 2;
  }
  // The default folder is filled in only when no folder was named. The players' files are refused
  // it, since they would otherwise land among the game's own songs.
  if (out.empty() && check.empty()) {
    if (playersFiles) {
      std::fprintf(stderr, "glyphrun-songwriter: --players-files needs --out DIR or --check DIR\n%s", kUsage);
      return 2;
    }
    out = glyph::Folders::StreamingAssetsPath();
  }

  int status = 0;
  // Both calls return a vector by value, and the loop keeps that temporary alive until it ends, so
  // the reference to the sheet stays valid.
  for (const auto& sheet : playersFiles ? songwriter::PlayersFiles() : songwriter::AllSongs()) {
    std::vector<uint8_t> bytes;
    try {
      bytes = songwriter::WriteSong(sheet);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "glyphrun-songwriter: %s: %s\n", sheet.title.c_str(), e.what());
      return 1;
    }
    // Checking wins: with both --out and --check given, nothing is written. A mismatch sets the
    // status and the loop goes on, so one run names each differing file.
    if (!check.empty()) {
      // A file that can't be read counts as different; ok() is tested first so that the contents
      // are dereferenced only after a good read.
      auto existing = glyph::ReadFileBytes(check / sheet.fileName);
      if (!existing.ok() || *existing != bytes) {
        std::fprintf(stderr, "glyphrun-songwriter: %s differs from what the songwriter writes; run glyphrun-songwriter\n",
                     (check / sheet.fileName).c_str());
        status = 1;
      } else {
        std::printf("%s: up to date\n", sheet.fileName.c_str());
      }
      continue;
    }
    const auto path = out / sheet.fileName;
    // A failure here ends the run at once; songs written earlier in the loop stay on disk.
    auto written = glyph::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written.ok()) {
      std::fprintf(stderr, "glyphrun-songwriter: %s\n", written.message().c_str());
      return 1;
    }
    std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
  }
  return status;
}
