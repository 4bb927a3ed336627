// replay_store.cpp: naming, listing and pruning the kept replays.
#include "game/replay/replay_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/replay/replay_packing.h"

namespace glyph {
namespace {

// A song key as a file name's part: letters, digits, '-' and '_' (an own song's key has others).
std::string NamePart(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
    // The cap keeps file names short; it counts bytes, and each byte of a multibyte character has
    // become its own '_'.
    if (out.size() >= 48) break;
  }
  return out.empty() ? "song" : out;
}

// The header line alone: listing reads no more of each file.
std::optional<nlohmann::json> ReadHeaderLine(const std::filesystem::path& file) {
  // A header line longer than 64 KB arrives cut, does not parse as an object and counts as
  // unreadable.
  const auto line = ReadFirstLine(file, 64u << 10);
  if (!line) return std::nullopt;
  // With exceptions off, bad JSON comes back as a discarded value, which the object test below
  // turns away.
  auto header = nlohmann::json::parse(*line, nullptr, false);
  if (!header.is_object()) return std::nullopt;
  return header;
}

}  // namespace

std::filesystem::path ReplayStore::DefaultFolder() { return Folders::PersistentDataPath() / "replays"; }

// Files whose header cannot be read are listed too, with readable left false, so Prune can still
// count and remove them.
std::vector<ReplayStore::Entry> ReplayStore::List() const {
  std::vector<Entry> entries;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an empty walk, so a missing folder lists as
  // no replays.
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    if (!item.is_regular_file(ec) || item.path().extension() != kReplayExtension) continue;
    Entry entry{item.path()};
    if (auto header = ReadHeaderLine(item.path())) {
      const nlohmann::json& h = *header;
      const nlohmann::json result = h.value("result", nlohmann::json::object());
      // The null default makes a missing key fail the type test just as a wrong type does, so the
      // get calls below cannot throw.
      if (h.value("song", nlohmann::json()).is_string() && h.value("mode", nlohmann::json()).is_string()) {
        entry.song = h["song"].get<std::string>();
        entry.mode = h["mode"].get<std::string>();
        entry.readable = true;
      }
      if (result.is_object() && result.value("score", nlohmann::json()).is_number_integer())
        entry.score = result["score"].get<int>();
      // The key's presence alone marks a practice run, whatever its value.
      entry.practice = h.contains("practice");
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.file.filename() < b.file.filename(); });
  return entries;
}

Result<std::filesystem::path> ReplayStore::Keep(const Replay& replay) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Milliseconds since 1970 in fixed width, then a count for two in one millisecond: names sort by age.
  std::filesystem::path file;
  for (int n = 0; n < 1000; ++n) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%015lld-%03d", static_cast<long long>(ms), n);
    file = folder_ / (std::string(stamp) + "-" + NamePart(replay.song) + "-" + std::string(ToString(replay.mode)) +
                      std::string(kReplayExtension));
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) break;
  }
  // A failed write returns before Prune, so no old replay is given up for one that was not kept.
  if (Status written = WriteReplayFile(file, replay); !written)
    return MakeError("the replay could not be kept: " + written.message());
  Prune();
  return file;
}

// Gathers the files to keep from two rules, newest and best, then removes the others. An
// unreadable or practice replay can be kept only by being among the newest.
std::vector<std::filesystem::path> ReplayStore::Prune() const {
  const std::vector<Entry> entries = List();
  std::set<std::filesystem::path> keep;
  // With 53 entries and 50 kept the loop starts at index 3; the size test keeps the unsigned
  // subtraction from wrapping when there are fewer.
  for (size_t i = entries.size() > newestKept_ ? entries.size() - newestKept_ : 0; i < entries.size(); ++i)
    keep.insert(entries[i].file);
  std::map<std::pair<std::string, std::string>, const Entry*> best;
  for (const Entry& e : entries) {
    if (!e.readable || e.practice) continue;
    // A new key starts with a null pointer, so its first run is taken whatever its score. The
    // pointers stay valid because entries does not change.
    const Entry*& held = best[{e.song, e.mode}];
    if (!held || e.score >= held->score) held = &e;  // the newer of two equal scores
  }
  for (const auto& [key, e] : best) keep.insert(e->file);
  std::vector<std::filesystem::path> removed;
  for (const Entry& e : entries) {
    if (keep.count(e.file)) continue;
    std::error_code ec;
    // remove returns false without an error when the file is already gone; that is neither
    // reported as removed nor logged.
    if (std::filesystem::remove(e.file, ec)) removed.push_back(e.file);
    else if (ec) Log::Warning("the old replay " + e.file.string() + " could not be removed: " + ec.message());
  }
  return removed;
}

// Walks the oldest-first list from its end, so the first match is the newest. Practice runs count
// here, unlike in Best.
std::optional<std::filesystem::path> ReplayStore::Last(const std::string& song, LEVEL_OBSTACLES mode) const {
  const std::vector<Entry> entries = List();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->readable && it->song == song && it->mode == ToString(mode)) return it->file;
  return std::nullopt;
}

// Follows the same rule as Prune, with >= giving a tie to the newer run, so the file chosen here
// is one that Prune keeps.
std::optional<std::filesystem::path> ReplayStore::Best(const std::string& song, LEVEL_OBSTACLES mode) const {
  const std::vector<Entry> entries = List();
  const Entry* held = nullptr;
  for (const Entry& e : entries)
    if (e.readable && !e.practice && e.song == song && e.mode == ToString(mode) && (!held || e.score >= held->score)) held = &e;
  if (!held) return std::nullopt;
  return held->file;
}

}  // namespace glyph
