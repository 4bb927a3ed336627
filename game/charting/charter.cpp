// charter.cpp: picking the gates from the melody, their lines from its contour, their shapes.
#include "game/charting/charter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/charting/chart_difficulty.h"
#include "game/core/level_limits.h"
#include "game/song/note_generation.h"

namespace glyph {
namespace {

constexpr size_t kFewestEntries = 3;   // the first and the last entry are never placed as obstacles
constexpr double kLeadIn = 1.5;        // seconds before the first gate: the run gets going
constexpr double kGoalAfter = 2.0;     // seconds from the last gate to the goal, as the song allows
constexpr double kChartTrackGap = 0.5; // a file's own chart: room to draw between its notes
constexpr int kBarsPerPhrase = 4;      // a phrase without a rest still ends after four bars
constexpr double kFinestFill = 0.25;   // seconds between two beats that may carry a gate
constexpr size_t kMostPlaces = 1'000'000;  // places a gate may stand: far more than any song has

// One place a gate may stand.
struct Candidate {
  double time = 0;
  uint32_t tick = 0;
  double hold = 0;       // how long its note sounds (0 for a beat between the melody's notes)
  int pitch = 0;         // the melody's pitch here
  int32_t nodeId = 0;
  int phrase = 0;
  bool phraseEnd = false;
  double priority = 0;
};

// The bar and beat grid from the file's time signatures (4/4 until the first).
class Meter {
 public:
  explicit Meter(const MidiFile& file) {
    const uint32_t tpq = uint32_t(std::max(1, file.ticksPerQuarter));
    segments_.push_back({0, tpq, 4 * tpq, 0});
    for (const MidiTimeSignature& sig : file.timeSignatures) {
      const Signature& last = segments_.back();
      Signature next;
      next.start = sig.tick;
      next.beat = std::max<uint32_t>(1, tpq * 4 / std::max<uint32_t>(1, sig.denominator));
      next.bar = std::max<uint32_t>(1, next.beat * std::max<uint32_t>(1, sig.numerator));
      next.barsBefore = last.barsBefore + (int64_t(sig.tick) - last.start + last.bar - 1) / last.bar;
      if (sig.tick == last.start) next.barsBefore = last.barsBefore, segments_.back() = next;
      else segments_.push_back(next);
    }
  }

  // 3 on a bar's first beat, 2 on its middle, 1.5 on another beat, 1 between beats on the half,
  // 0 elsewhere.
  double Strength(uint32_t tick) const {
    const Signature& s = At(tick);
    const uint32_t pos = (tick - s.start) % s.bar;
    if (pos == 0) return 3;
    if (pos % s.beat != 0) return pos % std::max<uint32_t>(1, s.beat / 2) == 0 ? 1 : 0;
    return s.bar % 2 == 0 && pos * 2 == s.bar ? 2 : 1.5;
  }
  uint32_t Beat(uint32_t tick) const { return At(tick).beat; }
  // The index of the bar that holds the tick, counted across changes of signature.
  int64_t BarIndex(uint32_t tick) const {
    const Signature& s = At(tick);
    return s.barsBefore + (tick - s.start) / s.bar;
  }

 private:
  struct Signature {
    uint32_t start = 0, beat = 480, bar = 1920;
    int64_t barsBefore = 0;
  };
  const Signature& At(uint32_t tick) const {
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](uint32_t t, const Signature& s) { return t < s.start; });
    return *std::prev(it);
  }
  std::vector<Signature> segments_;  // by start; the first at 0
};

// Rank of each distinct pitch among `pitches`, as a place from 0 (lowest) to 1 (highest).
std::map<int, double> PitchPlaces(const std::vector<int>& pitches) {
  std::map<int, double> places;
  for (int p : pitches) places[p] = 0;
  const double top = std::max<double>(1, double(places.size()) - 1);
  double i = 0;
  for (auto& [pitch, place] : places) place = places.size() > 1 ? i++ / top : 0.5;
  return places;
}

// The melody's notes and the beats between them, each with its weight: where a designer puts a gate.
std::vector<Candidate> Candidates(const MidiFile& file, const NoteGeneration::MelodySource& melody) {
  const Meter meter(file);
  const auto& notes = file.tracks[size_t(melody.track)].notes;
  const std::vector<size_t> line = NoteGeneration::MelodyLine(file, melody);
  int64_t firstId = 0;
  for (int t = 0; t < melody.track; ++t) firstId += int64_t(file.tracks[size_t(t)].notes.size());

  std::vector<Candidate> out;
  int phrase = 0;
  int64_t phraseBar = 0;
  double velocities = 0;
  for (size_t i : line) velocities += notes[i].velocity;
  const double meanVelocity = line.empty() ? 0 : velocities / double(line.size());
  for (size_t k = 0; k < line.size(); ++k) {
    const MidiNote& n = notes[line[k]];
    Candidate c;
    c.time = n.time;
    c.tick = n.startTick;
    c.hold = n.duration;
    c.pitch = n.pitch;
    c.nodeId = int32_t(std::min<int64_t>(firstId + int64_t(line[k]), INT32_MAX));
    const uint32_t beat = meter.Beat(n.startTick);
    // A rest of most of a beat, or four bars without one, ends a phrase.
    const bool afterRest = k == 0 || int64_t(n.startTick) - int64_t(notes[line[k - 1]].endTick) >= int64_t(beat) * 3 / 4;
    const bool longRun = meter.BarIndex(n.startTick) - phraseBar >= kBarsPerPhrase;
    if (k > 0 && (afterRest || longRun)) {
      ++phrase;
      out.back().phraseEnd = true;
    }
    if (k == 0 || afterRest || longRun) phraseBar = meter.BarIndex(n.startTick);
    c.phrase = phrase;
    c.priority = 2 + meter.Strength(n.startTick);
    if (k == 0 || afterRest) c.priority += 3;  // a phrase starts: the ear waits for it
    if (n.duration >= file.tempoMap.SecondsAt(double(n.startTick) + beat) - n.time - 1e-9) c.priority += 0.5;  // held
    if (n.velocity >= meanVelocity + 10) c.priority += 0.5;  // an accent
    if (k > 0 && k + 1 < line.size()) {  // a turn of the contour
      const int before = notes[line[k - 1]].pitch, after = notes[line[k + 1]].pitch;
      if ((n.pitch > before && n.pitch > after) || (n.pitch < before && n.pitch < after)) c.priority += 0.5;
    }
    out.push_back(c);
  }
  if (!out.empty()) out.back().phraseEnd = true;

  // The beats on which the melody holds a note or takes a short breath: places to fill a sparse tune.
  std::vector<Candidate> beats;
  for (size_t j = 0; j + 1 < out.size(); ++j) {
    const MidiNote& n = notes[line[j]];
    const MidiNote& next = notes[line[j + 1]];
    if (out[j].phraseEnd) continue;  // a phrase's end keeps its rest
    // Beats, not finer than an eighth nor closer than a quarter of a second: a file's odd tempo or
    // resolution never makes more places than there is time for.
    uint64_t step = std::max<uint64_t>(meter.Beat(n.startTick), uint64_t(std::max(1, file.ticksPerQuarter / 2)));
    while (file.tempoMap.SegmentAt(n.startTick).secondsPerTick * double(step) < kFinestFill && step < (1ull << 40))
      step *= 2;
    for (uint64_t t = (n.startTick / step + 1) * step; t + step / 8 < next.startTick; t += step) {
      if (out.size() + beats.size() >= kMostPlaces) break;
      Candidate c;
      c.tick = uint32_t(t);
      c.time = file.tempoMap.SecondsAt(c.tick);
      c.pitch = t < n.endTick ? n.pitch : (n.pitch + next.pitch) / 2;
      c.nodeId = out[j].nodeId;
      c.phrase = out[j].phrase;
      c.priority = 0.5 * meter.Strength(c.tick);
      beats.push_back(c);
    }
  }
  out.insert(out.end(), beats.begin(), beats.end());
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.time < b.time; });
  return out;
}

// Strong places first; among equals, spread over the song (not the first ones first), so that the
// density the difficulty asks for is reached evenly.
std::vector<Candidate> PickGates(std::vector<Candidate> candidates, const ChartDensity& density) {
  std::erase_if(candidates, [](const Candidate& c) { return c.time < kLeadIn; });
  if (candidates.empty()) return {};
  const double span = candidates.back().time - candidates.front().time;
  const size_t wanted = std::max<size_t>(kFewestEntries, size_t(std::lround(density.gatesPerMinute * span / 60.0)) + 1);
  std::vector<size_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto spread = [](size_t i) { return std::fmod(double(i) * 0.6180339887498949, 1.0); };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (candidates[a].priority != candidates[b].priority) return candidates[a].priority > candidates[b].priority;
    return spread(a) < spread(b);
  });
  // Room a gate leaves before the next: the least gap, more after a long note, and a breath
  // between two phrases.
  const auto room = [&](const Candidate& a, const Candidate& b) {
    double r = std::max(density.leastGap, std::min(a.hold * 0.8, 1.5 * density.leastGap));
    if (a.phrase != b.phrase) r = std::max(r, 1.5 * density.leastGap);
    return r;
  };
  std::map<double, const Candidate*> taken;
  for (size_t i : order) {
    if (taken.size() >= wanted) break;
    const Candidate& c = candidates[i];
    auto next = taken.lower_bound(c.time);
    if (next != taken.end() && next->first - c.time < room(c, *next->second)) continue;
    if (next != taken.begin() && c.time - std::prev(next)->first < room(*std::prev(next)->second, c)) continue;
    taken.emplace(c.time, &c);
  }
  std::vector<Candidate> gates;
  for (const auto& [time, c] : taken) gates.push_back(*c);
  return gates;
}

// The contour on the five lines: where a note sits in its phrase, and a little of where it sits in
// the whole tune, so a rising phrase climbs the lines and a high phrase stays high.
std::vector<int> Lines(const std::vector<Candidate>& gates) {
  std::vector<int> all;
  for (const Candidate& g : gates) all.push_back(g.pitch);
  const auto global = PitchPlaces(all);
  std::vector<int> lines(gates.size(), 2);
  for (size_t begin = 0; begin < gates.size();) {
    size_t end = begin;
    std::vector<int> phrase;
    while (end < gates.size() && gates[end].phrase == gates[begin].phrase) phrase.push_back(gates[end++].pitch);
    const auto local = PitchPlaces(phrase);
    for (size_t i = begin; i < end; ++i) {
      const double place = 0.65 * local.at(gates[i].pitch) + 0.35 * global.at(gates[i].pitch);
      lines[i] = std::clamp(int(std::lround(place * (kNoteLineCount - 1))), 0, kNoteLineCount - 1);
    }
    begin = end;
  }
  return lines;
}

// Shapes: within a phrase a line keeps its shape, from phrase to phrase the shapes move on, each
// third of the song deals from its pool, and no shape is asked for more than five gates running.
// The first gate met (the level's second entry: the first is never placed) never asks for the
// figure's start shape, which it holds until something is drawn.
void DealShapes(std::vector<ObstacleData>& entries, const std::vector<int>& phrases, DIFFICULTY_TAG difficulty,
                size_t firstGate, size_t endGate) {
  const auto& pools = ShapePools(difficulty);
  const double start = entries[firstGate].note_data->timeAppear;
  const double end = entries[endGate - 1].note_data->timeAppear + 0.001;
  SHAPE previous = SHAPE::COIN;
  int run = 0;
  for (size_t i = firstGate; i < endGate; ++i) {
    const NoteData& n = *entries[i].note_data;
    const int third = std::clamp(int(3 * (n.timeAppear - start) / (end - start)), 0, 2);
    const auto& pool = pools[size_t(third)];
    size_t pick = (size_t(n.stringIndex) + size_t(phrases[i])) % pool.size();
    if (pool[pick] == previous && run >= kLongestShapeRun) pick = (pick + 1) % pool.size();
    if (i == 1 && pool[pick] == GameConstants::FigureStartShape) pick = (pick + 1) % pool.size();
    const SHAPE shape = pool[pick];
    run = shape == previous ? run + 1 : 1;
    previous = shape;
    entries[i].Obstacle = shape;
  }
}

ObstacleData Entry(double time, int line, int32_t nodeId, float duration, int pitch) {
  ObstacleData e;
  e.note_data->timeAppear = static_cast<float>(time);
  e.note_data->stringIndex = line;
  e.note_data->nodeID = nodeId;
  e.note_data->duration = duration;
  e.note_data->numberNoteID = pitch;
  return e;
}

Result<ChartedLevel> FromMelody(const MidiFile& file, DIFFICULTY_TAG difficulty) {
  const auto melody = NoteGeneration::FindMelody(file);
  if (!melody) return MakeError("the song has no \"GLYPH CHART\" track and no melodic notes to chart from");
  const std::vector<Candidate> gates = PickGates(Candidates(file, *melody), DensityOf(difficulty));
  if (gates.empty())
    return MakeError("too few notes to make a level from: the melody has no note after its first " +
                     std::to_string(int(kLeadIn * 1000)) + " ms");
  const std::vector<int> lines = Lines(gates);
  ChartedLevel out;
  auto& entries = out.level.Obstacles;
  std::vector<int> phrases;
  // The first entry is never placed: it stands at the start. The last is the goal.
  entries.push_back(Entry(0, lines.front(), gates.front().nodeId, 0, gates.front().pitch));
  phrases.push_back(gates.front().phrase);
  for (size_t i = 0; i < gates.size(); ++i) {
    const Candidate& g = gates[i];
    entries.push_back(Entry(g.time, lines[i], g.nodeId, float(g.hold), g.pitch));
    phrases.push_back(g.phrase);
  }
  const double goal = std::max(gates.back().time + 0.25, std::min(gates.back().time + kGoalAfter, file.LengthSeconds()));
  entries.push_back(Entry(goal, lines.back(), gates.back().nodeId, 0, gates.back().pitch));
  phrases.push_back(gates.back().phrase);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].note_data->noteOrder = int32_t(i);
  DealShapes(entries, phrases, difficulty, 1, entries.size() - 1);
  entries.front().Obstacle = entries[1].Obstacle;
  entries.back().Obstacle = entries[entries.size() - 2].Obstacle;
  return out;
}

// The file's own chart: its tab for the difficulty (else the nearest tab with enough notes), with
// room to draw between its notes, shapes dealt as for a melody's.
Result<ChartedLevel> FromChartTrack(const MidiFile& file, DIFFICULTY_TAG difficulty) {
  const int wanted = static_cast<int>(DensityOf(difficulty).tab);
  std::vector<NoteData> kept;
  size_t most = 0;
  for (int distance = 0; distance < kNoteTabCount && kept.size() < kFewestEntries; ++distance) {
    for (int tab : {wanted - distance, wanted + distance}) {
      if (tab < 0 || tab >= kNoteTabCount || kept.size() >= kFewestEntries) continue;
      auto notes = NoteGeneration::NotesOf(file, static_cast<NoteTab>(tab));
      if (!notes) return notes.error();
      kept.clear();
      for (const NoteData& n : *notes) {
        if (Status time = CheckNoteTime(n.timeAppear, "a note at"); !time) return time.error();
        if (!kept.empty() && n.timeAppear - kept.back().timeAppear < kChartTrackGap) continue;
        kept.push_back(n);
      }
      most = std::max(most, kept.size());
    }
  }
  if (kept.size() < kFewestEntries)
    return MakeError("too few notes to make a level from: its chart's fullest tab has " + std::to_string(most) +
                     " notes far enough apart, a level needs " + std::to_string(kFewestEntries));
  ChartedLevel out;
  out.fromChartTrack = true;
  const double phrase = kBarsPerPhrase * 4 * 60.0 / std::max(file.tempoMap.BpmAt(0), 1.0);
  std::vector<int> phrases;
  for (const NoteData& n : kept) {
    ObstacleData e;
    e.note_data = std::make_shared<NoteData>(n);
    out.level.Obstacles.push_back(std::move(e));
    phrases.push_back(int(n.timeAppear / phrase));
  }
  DealShapes(out.level.Obstacles, phrases, difficulty, 0, out.level.Obstacles.size());
  return out;
}

}  // namespace

Result<ChartedLevel> ChartLevel(const MidiFile& file, DIFFICULTY_TAG difficulty, ChartSource source) {
  if (Status length = CheckSongLength(file.LengthSeconds(), "the song"); !length) return length.error();
  Result<ChartedLevel> level = source == ChartSource::FileFirst && NoteGeneration::FindChartTrack(file) >= 0
                                   ? FromChartTrack(file, difficulty)
                                   : FromMelody(file, difficulty);
  if (!level) return level;
  if (Status count = CheckEntryCount(level->level.Obstacles.size(), "the level"); !count) return count.error();
  return level;
}

}  // namespace glyph
