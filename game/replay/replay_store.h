// replay_store.h: the replays kept in the data folder's replays/: the newest ones and, for each
// song and mode, the run with the highest score; the rest are removed as each new one is kept.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/replay/replay.h"

namespace glyph {

inline constexpr size_t kNewestReplaysKept = 50;

class ReplayStore {
 public:
  explicit ReplayStore(std::filesystem::path folder, size_t newestKept = kNewestReplaysKept)
      : folder_(std::move(folder)), newestKept_(newestKept) {}
  // The data folder's replays/.
  static std::filesystem::path DefaultFolder();

  // Writes the replay under a new name (names sort by age), then removes what is past the bounds.
  Result<std::filesystem::path> Keep(const Replay& replay);
  // Removes every replay that is neither among the newest nor the best of its song and mode (a
  // practice run is never a best); returns what was removed.
  std::vector<std::filesystem::path> Prune() const;

  // The newest replay of the song and mode, and its highest-scoring normal run.
  std::optional<std::filesystem::path> Last(const std::string& song, LEVEL_OBSTACLES mode) const;
  std::optional<std::filesystem::path> Best(const std::string& song, LEVEL_OBSTACLES mode) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct Entry {
    std::filesystem::path file;
    std::string song;
    std::string mode;
    int score = 0;
    bool practice = false;
    bool readable = false;
  };
  std::vector<Entry> List() const;  // oldest first

  std::filesystem::path folder_;
  size_t newestKept_;
};

}  // namespace glyph
