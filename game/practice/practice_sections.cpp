// practice_sections.cpp: bars from the signatures, sections from the markers or every 8 bars.
#include "game/practice/practice_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/files.h"

namespace glyph {
namespace {

// The MIDI meta event type of a marker; texts of other types are passed over when sections are
// made.
constexpr uint8_t kMarker = 0x06;
// A bound for a file whose signatures make bars of a tick or two: a four-hour song at 240 beats a
// minute in 4/4 has 14,400 bars.
constexpr size_t kMaxBars = 65536;

// Ticks of one bar under a signature: numerator beats of a 1/denominator note each.
uint64_t BarTicks(const MidiTimeSignature& signature, int ticksPerQuarter) {
  // A denominator of 0 counts as 1, which keeps the division below defined.
  const uint64_t denominator = std::max<uint8_t>(1, signature.denominator);
  // Multiplies before dividing to lose no ticks early: at 480 ticks a quarter, 4/4 gives 1920 and
  // 6/8 gives 6 * 4 * 480 / 8 = 1440.
  const uint64_t ticks = static_cast<uint64_t>(std::max<uint8_t>(1, signature.numerator)) * 4u *
                         static_cast<uint64_t>(std::max(1, ticksPerQuarter)) / denominator;
  // The division can round down to 0; a bar of at least one tick keeps BarStarts moving forward.
  return std::max<uint64_t>(1, ticks);
}

}  // namespace

// Walks the song bar by bar in ticks and turns each start into seconds through the tempo map, so
// tempo changes are accounted for. The result holds at least one bar, even for an empty song.
std::vector<double> BarStarts(const MidiFile& song) {
  std::vector<double> bars;
  const uint64_t end = song.EndTick();
  const int quarter = song.tempoMap.TicksPerQuarter();
  MidiTimeSignature current;  // 4/4 until the first signature
  size_t next = 0;
  const auto& signatures = song.timeSignatures;
  while (next < signatures.size() && signatures[next].tick == 0) current = signatures[next++];
  // Kept in 64 bits so that adding a bar near the 32-bit limit does not wrap; only the lookup in
  // the tempo map is clamped.
  uint64_t tick = 0;
  while ((tick <= end || bars.empty()) && bars.size() < kMaxBars) {
    bars.push_back(song.tempoMap.SecondsAt(static_cast<uint32_t>(std::min<uint64_t>(tick, UINT32_MAX))));
    uint64_t following = tick + BarTicks(current, quarter);
    // A signature that falls inside this bar starts the next bar where it stands.
    if (next < signatures.size() && signatures[next].tick <= following) {
      // At 480 ticks a quarter in 4/4, a signature at tick 2400 gives bars at 0, 1920 and 2400
      // instead of 3840. The minimum of tick + 1 rules out a bar of no length. Of several
      // signatures reached by then, the last one holds.
      following = std::max<uint64_t>(signatures[next].tick, tick + 1);
      current = signatures[next++];
      while (next < signatures.size() && signatures[next].tick <= following) current = signatures[next++];
    }
    // A bar starting exactly on the last event still counts; one after it does not.
    if (following > end) break;
    tick = following;
  }
  return bars;
}

// The index of the first start after the point equals the bar's number: with starts 0, 2 and 4,
// second 2 finds index 2, bar 2. The tiny margin keeps a time rounded just below a start in that
// bar, and an empty list gives 1.
int BarAt(const std::vector<double>& barStarts, double seconds) {
  const auto after = std::upper_bound(barStarts.begin(), barStarts.end(), seconds + 1e-9);
  return std::max(1, static_cast<int>(after - barStarts.begin()));
}

std::vector<PracticeSection> PracticeSections(const MidiFile& song) {
  const double length = song.LengthSeconds();
  const std::vector<double> bars = BarStarts(song);
  std::vector<PracticeSection> sections;
  std::vector<const MidiText*> markers;
  for (const MidiTrack& track : song.tracks)
    for (const MidiText& text : track.texts)
      if (text.type == kMarker) markers.push_back(&text);
  // Markers may come from several tracks. The sort is stable, so at equal ticks the earlier
  // track's marker stays first and names the section.
  std::stable_sort(markers.begin(), markers.end(), [](const MidiText* a, const MidiText* b) { return a->tick < b->tick; });
  // Relies on being called in time order. Each section ends at the song's end for now, and the
  // first is taken whatever its start, so the list is never left empty.
  auto add = [&](std::string name, double from) {
    if (from >= length && !sections.empty()) return;  // a marker at the very end starts nothing
    if (!sections.empty() && from <= sections.back().from) return;  // two markers at one point: the first names it
    sections.push_back({std::move(name), from, length, BarAt(bars, from)});
  };
  if (!markers.empty()) {
    // Covers the stretch before the first marker, which no section would hold otherwise.
    if (markers.front()->time > 0) add("Start", 0);
    for (const MidiText* marker : markers)
      add(marker->text.empty() ? "Bar " + std::to_string(BarAt(bars, marker->time)) : marker->text, marker->time);
  } else {
    // Gives "Bar 1", "Bar 9", "Bar 17" and so on.
    for (size_t bar = 0; bar < bars.size(); bar += kBarsPerSection) add("Bar " + std::to_string(bar + 1), bars[bar]);
  }
  // Closes each section at the next one's start, leaving no gaps; the last keeps the song's end.
  for (size_t i = 0; i + 1 < sections.size(); ++i) sections[i].to = sections[i + 1].from;
  return sections;
}

Result<std::vector<PracticeSection>> ReadPracticeSections(const std::filesystem::path& midiFile) {
  auto bytes = ReadFileBytes(midiFile);
  if (!bytes) return bytes.error();
  auto song = ReadMidi(*bytes, {.notes = false, .texts = true});
  if (!song) return song.error();
  return PracticeSections(*song);
}

namespace {
std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", value);
  return text;
}
}  // namespace

// Checks the settings as given first, then fills in or trims the end, and last checks the stretch
// that came of it. The practice is a copy, so the caller's settings stay as they were.
Result<PracticeSettings> ResolvePracticeStretch(PracticeSettings practice, double goalSeconds,
                                                const std::vector<PracticeSection>& sections) {
  if (!IsPracticeSpeed(practice.speed)) return MakeError("a practice speed is 50, 75, 90 or 100 %");
  // NaN would pass both comparisons, hence the test for a finite number.
  if (!std::isfinite(practice.from) || practice.from < 0 || practice.from >= goalSeconds)
    return MakeError("a practice starts inside the song: from 0 to before its end at " + Seconds(goalSeconds));
  if (practice.to && (!std::isfinite(*practice.to) || *practice.to <= practice.from))
    return MakeError("a practice's stretch ends after its start at " + Seconds(practice.from));
  if (practice.passes > 0 && !practice.loop) return MakeError("a number of passes is a loop's");
  // A start on a boundary belongs to the section beginning there. If no section holds it, the end
  // stays unset and is filled in further down.
  if (practice.loop && !practice.to) {
    for (const PracticeSection& section : sections)
      if (section.from <= practice.from && practice.from < section.to) practice.to = section.to;
  }
  // With the goal at 120, an end of 130 becomes 119.5 in a loop and is dropped otherwise.
  if (practice.to && *practice.to >= goalSeconds) {
    if (!practice.loop) practice.to.reset();  // the song's end
    else practice.to = goalSeconds - kLoopEndBeforeGoal;
  }
  if (practice.loop && !practice.to) practice.to = goalSeconds - kLoopEndBeforeGoal;
  // Pulling the end back can put it before the start: a loop from 119.7 with its end moved to
  // 119.5 is refused here.
  if (practice.to && *practice.to <= practice.from)
    return MakeError("a loop ends before the song's goal (" + Seconds(goalSeconds) + "): start it earlier");
  return practice;
}

}  // namespace glyph
