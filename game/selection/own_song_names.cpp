// own_song_names.cpp: a player's song's keys, its cards' keys and its title.
#include "game/selection/own_song_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/quoted_bytes.h"
#include "game/charting/chart_difficulty.h"

namespace glyph {

std::string OwnSongKey(const std::filesystem::path& file) {
  // Quoted, so a name in another encoding is still a key of its own that can be typed and printed.
  return std::string(kOwnSongKeyPrefix) + QuoteText(file.stem().string());
}

bool IsMidiFileName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mid" || ext == ".midi";
}

std::string EscapedTitle(std::string_view raw, size_t maxLength) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!raw.empty() && blank(raw.front())) raw.remove_prefix(1);
  while (!raw.empty() && blank(raw.back())) raw.remove_suffix(1);
  // Each shown piece: one character, or one escape (kept whole when the text is cut).
  std::vector<std::string> pieces;
  for (size_t i = 0; i < raw.size();) {
    const size_t n = std::max<size_t>(Utf8CharLength(raw, i), 1);
    pieces.push_back(QuoteText(raw.substr(i, n)));
    i += n;
  }
  size_t length = 0;
  for (const std::string& p : pieces) length += Utf8CharLength(p, 0) == p.size() ? 1 : p.size();
  std::string out;
  if (length <= maxLength) {
    for (const std::string& p : pieces) out += p;
    return out;
  }
  size_t used = 0;
  for (const std::string& p : pieces) {
    const size_t width = Utf8CharLength(p, 0) == p.size() ? 1 : p.size();
    if (used + width + 1 > maxLength) break;
    out += p;
    used += width;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\xE2\x80\xA6";  // …
}

std::string OwnSongCardKey(std::string_view songKey, DIFFICULTY_TAG difficulty) {
  std::string key(songKey);
  if (difficulty != DIFFICULTY_TAG::MEDIUM) key += "/" + std::string(ToString(difficulty));
  return key;
}

OwnSongCardOf SplitOwnSongCardKey(std::string_view cardKey) {
  const size_t slash = cardKey.rfind('/');
  if (slash != std::string_view::npos && cardKey.rfind(kOwnSongKeyPrefix, 0) == 0) {
    const std::string_view tail = cardKey.substr(slash + 1);
    for (DIFFICULTY_TAG d : kChartDifficulties)
      if (d != DIFFICULTY_TAG::MEDIUM && tail == ToString(d)) return {std::string(cardKey.substr(0, slash)), d};
  }
  return {std::string(cardKey), DIFFICULTY_TAG::MEDIUM};
}

}  // namespace glyph
