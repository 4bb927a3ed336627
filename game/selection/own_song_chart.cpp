// own_song_chart.cpp: titles, the Medium tab's notes and the level of a player's own song.
#include "game/selection/own_song_chart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/quoted_bytes.h"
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

}  // namespace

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
