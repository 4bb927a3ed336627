// save_file_io.cpp: interim text form of the save until the binary codec is wired in.
#include "game/progress/save_file_io.h"

#include <sstream>

#include "engine/files.h"

namespace glyph {

// Stores a save as whitespace-separated text: a header with the magic word, currency, two settings
// and an entry count, then five fields per entry. The reader extracts values by position, in the
// order the writer streams them, so both functions must change together.
Result<SaveData> ReadSaveFile(const std::filesystem::path& path) {
  auto text = ReadFileText(path);
  if (!text) return text.error();
  std::istringstream in(*text);
  SaveData d;
  std::string magic;
  size_t n = 0;
  if (!(in >> magic >> d.currency >> d.vibrationsOff >> d.audio_volume >> n) || magic != "interim-save")
    return MakeError(path.string() + " is not a save file");
  // A null list is written with count 0, so it reads back as an empty list.
  d.LevelScores.emplace();
  for (size_t i = 0; i < n; ++i) {
    LevelScores e;
    std::string name;
    int rank = -1;
    if (!(in >> name >> e.best_Combo >> e.best_score >> rank >> e.pattern_obstacle_unlocked))
      return MakeError(path.string() + " is truncated");
    e.levelName = name;
    // The rank is stored as its number, so renumbering RANK would change what existing files mean.
    e.higest_Rank = static_cast<RANK>(rank);
    d.LevelScores->push_back(e);
  }
  return d;
}

Status WriteSaveFile(const std::filesystem::path& path, const SaveData& d, const std::string&) {
  std::ostringstream out;
  out << "interim-save " << d.currency << " " << d.vibrationsOff << " " << d.audio_volume << " "
      << (d.LevelScores ? d.LevelScores->size() : 0) << "\n";
  if (d.LevelScores) {
    for (auto& e : *d.LevelScores)
      out << e.levelName.value_or("") << " " << e.best_Combo << " " << e.best_score << " "
          << static_cast<int>(e.higest_Rank) << " " << e.pattern_obstacle_unlocked << "\n";
  }
  return WriteFileAtomic(path, out.str());
}

}  // namespace glyph
