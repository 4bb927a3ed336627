// own_song_summaries.h: what charting found of each of the player's song files (its title and
// length, or why it cannot be played), kept in one small file of the song cache so that a later
// start lists the songs it knows without reading or charting them. An entry is known by the file's
// name, size and modification time; the whole file by its format, the program's version and the
// charter's rules (kChartRulesVersion), so a new release or new rules chart every song again.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace glyph {

struct OwnSongSummary {
  std::string title;   // as the card shows it (escaped)
  double lengthSeconds = 0;
  std::string error;   // why it cannot be played; empty when it charted
};

// What tells one state of a file from another: its name, size and modification time.
struct OwnSongStamp {
  std::string name;  // the file's name in the folder
  uintmax_t size = 0;
  int64_t modified = 0;  // nanoseconds of the file clock
  bool operator<(const OwnSongStamp& o) const;
};

// The stamp of a regular file, or nothing when it cannot be read.
std::optional<OwnSongStamp> StampOf(const std::filesystem::path& file);

class OwnSongSummaries {
 public:
  // The file's entries; none when it is missing, damaged or of another version (it is then made
  // again by the next Save).
  void Load(const std::filesystem::path& file);
  const OwnSongSummary* Find(const OwnSongStamp& stamp) const;
  void Put(const OwnSongStamp& stamp, OwnSongSummary summary);
  // Keeps only the entries for which `listed` holds (the files found by the last listing).
  template <class Pred>
  void KeepOnly(Pred listed) {
    for (auto it = entries_.begin(); it != entries_.end();)
      if (listed(it->first)) ++it; else { it = entries_.erase(it); changed_ = true; }
  }
  // Writes the entries (atomically) when they changed since the Load; false when it could not.
  bool Save(const std::filesystem::path& file);
  size_t size() const { return entries_.size(); }

 private:
  std::map<OwnSongStamp, OwnSongSummary> entries_;
  bool changed_ = false;
};

}  // namespace glyph
