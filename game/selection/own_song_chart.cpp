// own_song_chart.cpp: titles, the Medium tab's notes and the level of a player's own song.
#include "game/selection/own_song_chart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/core/level_limits.h"
#include "game/song/midi_file.h"
#include "game/song/note_generation.h"

namespace glyph {
namespace {

constexpr size_t kFewestEntries = 3;  // the first and the last entry are never placed as obstacles

// Shapes by third of the song, easy strokes first, then corners: a Medium song's pools.
using S = SHAPE;
const std::vector<S> kFirstThird = {S::VERTICAL_LINE, S::HORIZONTAL_LINE, S::DIAGONAL_LINE, S::V, S::L};
const std::vector<S> kSecondThird = {S::VERTICAL_LINE, S::HORIZONTAL_LINE, S::DIAGONAL_LINE, S::V,
                                     S::L,             S::L_DOWN,          S::L_INVERTED};
const std::vector<S> kLastThird = {S::L_DOWN, S::L_INVERTED, S::SEVEN, S::HOOK, S::HOOK_INVERTED, S::C};

// The length in bytes of the UTF-8 sequence at `i`, or 0 when it is not a valid one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  size_t n = 0;
  uint32_t cp = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  if (cp >= 0x80 && cp < 0xA0) return 0;  // C1 control characters
  return n;
}

std::string Hex(unsigned char b) {
  char out[5];
  std::snprintf(out, sizeof out, "\\x%02X", b);
  return out;
}

}  // namespace

std::string OwnSongKey(const std::filesystem::path& file) {
  return std::string(kOwnSongKeyPrefix) + file.stem().string();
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
    const unsigned char b = static_cast<unsigned char>(raw[i]);
    const size_t n = Utf8Length(raw, i);
    if (b == '\\') {
      pieces.emplace_back("\\\\");
      i += 1;
    } else if (n == 0 || b < 0x20 || b == 0x7F) {
      pieces.push_back(Hex(b));
      i += 1;
    } else {
      pieces.emplace_back(raw.substr(i, n));
      i += n;
    }
  }
  size_t length = 0;
  for (const std::string& p : pieces) length += Utf8Length(p, 0) == p.size() ? 1 : p.size();
  std::string out;
  if (length <= maxLength) {
    for (const std::string& p : pieces) out += p;
    return out;
  }
  size_t used = 0;
  for (const std::string& p : pieces) {
    const size_t width = Utf8Length(p, 0) == p.size() ? 1 : p.size();
    if (used + width + 1 > maxLength) break;
    out += p;
    used += width;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\xE2\x80\xA6";  // …
}

Result<OwnSongChart> ChartOwnSong(std::span<const uint8_t> bytes, const std::string& fileStem) {
  auto file = ReadMidi(bytes);
  if (!file) return file.error();
  OwnSongChart chart;
  chart.lengthSeconds = file->LengthSeconds();
  chart.bpm = file->tempoMap.BpmAt(0);
  chart.fromChartTrack = NoteGeneration::FindChartTrack(*file) >= 0;
  std::string title = file->tracks.empty() ? std::string() : EscapedTitle(file->tracks.front().name);
  chart.title = title.empty() ? EscapedTitle(fileStem) : title;
  if (Status length = CheckSongLength(chart.lengthSeconds, "the song"); !length) return length.error();

  auto notes = NoteGeneration::NotesOf(*file, NoteTab::Medium);
  if (!notes) return notes.error();
  if (Status count = CheckEntryCount(notes->size(), "its Medium tab"); !count) return count.error();

  // Room to draw: a note closer than half a second to the one kept before it is left out.
  std::vector<NoteData> kept;
  for (const NoteData& n : *notes) {
    if (Status time = CheckNoteTime(n.timeAppear, "a note at"); !time) return time.error();
    if (Status line = CheckLine(n.stringIndex, "a note's line"); !line) return line.error();
    if (!kept.empty() && n.timeAppear - kept.back().timeAppear < kOwnSongLeastGap) continue;
    kept.push_back(n);
  }
  if (kept.size() < kFewestEntries)
    return MakeError("too few notes to make a level of (" + std::to_string(kept.size()) + " on the Medium tab)");

  // Shapes that follow the music: within a phrase (four bars at the opening tempo) a line keeps its
  // shape, from phrase to phrase the shapes move on, and each third of the song asks for harder ones.
  // The top line gives coins, unless it carries so much of the song that little would be left to draw.
  std::array<size_t, 5> perLine{};
  for (const NoteData& n : kept) ++perLine[static_cast<size_t>(n.stringIndex)];
  const bool coinLine = perLine[4] * 3 <= kept.size();
  const double phrase = 4 * 4 * 60.0 / std::max(chart.bpm, 1.0);
  const double end = kept.back().timeAppear + 0.001;
  for (const NoteData& n : kept) {
    ObstacleData entry;
    entry.note_data = std::make_shared<NoteData>(n);
    const int third = std::min(2, static_cast<int>(3 * n.timeAppear / end));
    const auto& pool = third == 0 ? kFirstThird : third == 1 ? kSecondThird : kLastThird;
    const size_t pick = (static_cast<size_t>(n.stringIndex) + static_cast<size_t>(n.timeAppear / phrase)) % pool.size();
    entry.Obstacle = coinLine && n.stringIndex == 4 ? SHAPE::COIN : pool[pick];
    chart.level.Obstacles.push_back(std::move(entry));
  }
  return chart;
}

}  // namespace glyph
