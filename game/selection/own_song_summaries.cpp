// own_song_summaries.cpp: the song summaries' file: a header line, then one JSON line a file.
#include "game/selection/own_song_summaries.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/quoted_bytes.h"
#include "engine/version.h"
#include "game/charting/charter.h"

namespace glyph {
namespace {

// A thousand songs take some 150 KB; anything far larger is not ours.
constexpr size_t kLargestSummaries = 16u << 20;

// Load compares this line whole, so a change of program version or of kChartRulesVersion drops
// every stored entry.
std::string Header() {
  return "glyphrun song summaries 1 " + std::string(ProjectVersion()) + " rules " + std::to_string(kChartRulesVersion);
}

}  // namespace

// All three fields take part, so an edited file gets a new key and its old entry stays until
// KeepOnly removes it.
bool OwnSongStamp::operator<(const OwnSongStamp& o) const {
  return std::tie(name, size, modified) < std::tie(o.name, o.size, o.modified);
}

std::optional<OwnSongStamp> StampOf(const std::filesystem::path& file) {
  struct stat info {};
  // stat follows links: a link to a regular file passes, with the target's size and time but the
  // link's own name.
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  OwnSongStamp stamp;
  stamp.name = QuoteText(file.filename().string());
  stamp.size = uintmax_t(info.st_size);
  // Seconds and nanoseconds join in one integer: 5 s and 20 ns give 5000000020.
  stamp.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec);
  return stamp;
}

void OwnSongSummaries::Load(const std::filesystem::path& file) {
  entries_.clear();
  changed_ = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  auto text = ReadFileText(file, kLargestSummaries);
  std::istringstream lines(text ? *text : std::string());
  std::string line;
  if (!std::getline(lines, line) || line != Header()) {
    changed_ = true;  // of another version, or damaged: made again
    return;
  }
  while (std::getline(lines, line)) {
    // With exceptions off, a malformed line yields a discarded value, which is not an object, so
    // only that line is lost.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) {
      changed_ = true;
      continue;
    }
    // A missing field or a wrong type throws here before entries_ is touched, so no half-read
    // entry is stored.
    try {
      OwnSongStamp stamp{json.at("name").get<std::string>(), json.at("size").get<uintmax_t>(),
                         json.at("modified").get<int64_t>()};
      OwnSongSummary summary{json.at("title").get<std::string>(), json.at("length").get<double>(),
                             json.at("error").get<std::string>()};
      entries_[std::move(stamp)] = std::move(summary);
    } catch (const nlohmann::json::exception&) {
      changed_ = true;  // a line of the wrong shape is charted again
    }
  }
}

// The pointer leads into the map: it is valid until the entry is erased or Load clears the map,
// and a Put on the same stamp changes what it shows.
const OwnSongSummary* OwnSongSummaries::Find(const OwnSongStamp& stamp) const {
  auto it = entries_.find(stamp);
  return it == entries_.end() ? nullptr : &it->second;
}

void OwnSongSummaries::Put(const OwnSongStamp& stamp, OwnSongSummary summary) {
  // A new stamp gets an empty entry here. The title test below keeps an all-empty summary from
  // matching that fresh entry and going unsaved.
  OwnSongSummary& kept = entries_[stamp];
  if (kept.title == summary.title && kept.lengthSeconds == summary.lengthSeconds && kept.error == summary.error &&
      !kept.title.empty())
    return;
  kept = std::move(summary);
  changed_ = true;
}

bool OwnSongSummaries::Save(const std::filesystem::path& file) {
  if (!changed_) return true;
  std::string out = Header() + "\n";
  for (const auto& [stamp, summary] : entries_) {
    nlohmann::ordered_json line;
    line["name"] = stamp.name;
    line["size"] = stamp.size;
    line["modified"] = stamp.modified;
    line["title"] = summary.title;
    line["length"] = summary.lengthSeconds;
    line["error"] = summary.error;
    // Without the replace handler, dump throws on text that is not UTF-8. Line breaks inside
    // strings are escaped, so an entry stays on one line, as Load needs.
    out += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (Status written = WriteFileAtomic(file, out); !written) {
    Log::Warning("The song summaries " + QuoteText(file.string()) + " cannot be written: " + written.message() +
                 " (the songs are charted again at the next start)");
    // changed_ stays true, so a later Save tries again.
    return false;
  }
  changed_ = false;
  return true;
}

}  // namespace glyph
