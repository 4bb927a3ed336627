// note_generation.cpp: chart notes by pitch range, or notes derived from the melody, as NoteData.
#include "game/song/note_generation.h"

#include <algorithm>
#include <cmath>

#include "game/core/level_limits.h"

namespace glyph {

namespace {
// Turns a MIDI file into a song's notes for one difficulty tab, each placed on a line. NotesOf
// does the work: a chart track gives the lines directly by pitch, and without one FindMelody picks
// the track and channel that sound most like a tune, which is then thinned to suit the tab. Both
// ways end in ToNoteData. ReadNotes and GetNotes parse the bytes first and deliver by result or by
// callback, while ReadSummary only tells what a file offers. No state is kept between calls.
constexpr std::array<std::string_view, kNoteTabCount> kTabNames = {"SupperEasy", "Easy", "Medium", "Hard", "Expert"};
constexpr std::array<std::string_view, 6> kLineNames = {"All", "LineOne", "LineTwo", "LineThree", "LineFour", "LineFive"};
// Least seconds between two derived notes, indexed by tab in the order of kTabNames, so harder
// tabs keep more of the melody.
constexpr std::array<double, kNoteTabCount> kDerivedGaps = {2.0, 1.4, 1.0, 0.7, 0.5};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Index of every track's first note among all notes of the file, so nodeID is stable per note.
std::vector<int64_t> FirstNoteIds(const MidiFile& file) {
  // One entry more than there are tracks, the last being the total: tracks of 3, 0 and 5 notes
  // give 0, 3, 3, 8.
  std::vector<int64_t> first(file.tracks.size() + 1, 0);
  for (size_t i = 0; i < file.tracks.size(); ++i) first[i + 1] = first[i] + int64_t(file.tracks[i].notes.size());
  return first;
}

// `note` points into the MidiFile's own list, so the file must outlive the picked notes.
struct Picked {
  const MidiNote* note;
  int64_t id;
  int line;
};

std::vector<NoteData> ToNoteData(const std::vector<Picked>& picked) {
  std::vector<NoteData> out;
  out.reserve(picked.size());
  for (size_t i = 0; i < picked.size(); ++i) {
    const MidiNote& n = *picked[i].note;
    NoteData d;
    d.timeAppear = static_cast<float>(n.time);
    d.nodeID = static_cast<int32_t>(std::min<int64_t>(picked[i].id, INT32_MAX));
    d.duration = static_cast<float>(n.duration);
    d.stringIndex = picked[i].line;
    // The place among the picked notes, so it differs between tabs where nodeID does not.
    d.noteOrder = static_cast<int32_t>(i);
    // Looking at the neighbours is enough only while notes of one tick are adjacent. Ticks 0, 480,
    // 480 give Single, Multi, Multi.
    const bool together = (i > 0 && picked[i - 1].note->startTick == n.startTick) ||
                          (i + 1 < picked.size() && picked[i + 1].note->startTick == n.startTick);
    d.type = together ? NoteDataType::Multi : NoteDataType::Single;
    d.numberNoteID = n.pitch;
    out.push_back(d);
  }
  return out;
}
}  // namespace

std::string_view ToString(NoteTab tab) {
  const int i = static_cast<int>(tab);
  return i >= 0 && i < kNoteTabCount ? kTabNames[i] : std::string_view("?");
}

std::string_view ToString(NoteLine line) {
  const int i = static_cast<int>(line);
  return i >= 0 && i < 6 ? kLineNames[i] : std::string_view("?");
}

std::optional<NoteTab> NoteTabFromString(std::string_view name) {
  for (int i = 0; i < kNoteTabCount; ++i)
    if (kTabNames[i] == name) return static_cast<NoteTab>(i);
  return std::nullopt;
}

double DerivedMinimumGap(NoteTab tab) { return kDerivedGaps[std::clamp(static_cast<int>(tab), 0, kNoteTabCount - 1)]; }

// The first match wins; spaces, tabs and NULs around the name do not matter. -1 means no chart.
int NoteGeneration::FindChartTrack(const MidiFile& file) {
  for (size_t i = 0; i < file.tracks.size(); ++i)
    if (file.tracks[i].named && Trim(file.tracks[i].name) == kChartTrackName) return int(i);
  return -1;
}

// Gives indices into the track's notes, one per start tick, keeping the highest pitch: 60, 64 and
// 67 struck together leave 67. It compares only with the last index kept, so the notes must come
// in tick order.
std::vector<size_t> NoteGeneration::MelodyLine(const MidiFile& file, const MelodySource& source) {
  std::vector<size_t> skyline;
  if (source.track < 0 || size_t(source.track) >= file.tracks.size()) return skyline;
  const auto& notes = file.tracks[size_t(source.track)].notes;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (notes[i].channel != source.channel) continue;
    if (!skyline.empty() && notes[skyline.back()].startTick == notes[i].startTick) {
      if (notes[i].pitch > notes[skyline.back()].pitch) skyline.back() = i;
    } else {
      skyline.push_back(i);
    }
  }
  return skyline;
}

// Multiplies the measures below, so one weak measure pulls the whole score down. A line on a
// single pitch has no entropy and scores 0.
double NoteGeneration::MelodySalience(const MidiFile& file, const MelodySource& source) {
  const std::vector<size_t> line = MelodyLine(file, source);
  if (line.empty()) return 0;
  const auto& notes = file.tracks[size_t(source.track)].notes;
  const size_t n = line.size();
  // How much of the line moves: the pitches' entropy in bits (a two-note figure has at most one).
  std::array<size_t, 128> count{};
  for (size_t i : line) ++count[notes[i].pitch];
  double entropy = 0;
  for (size_t c : count)
    if (c > 0) entropy -= double(c) / double(n) * std::log2(double(c) / double(n));
  // How little it repeats itself: distinct runs of four steps among all of them. A riff or an
  // arpeggio plays the same few steps bar after bar; a tune goes on.
  std::vector<uint32_t> grams;
  for (size_t i = 0; i + 4 < n; ++i) {
    uint32_t g = 0;
    // Each step is limited to an octave and shifted to 0..24, which fits in base 32, so four steps
    // pack into one number without clashes. Steps rather than pitches make a transposed riff count
    // as a repeat.
    for (size_t k = 0; k < 4; ++k) g = g * 32 + uint32_t(std::clamp(int(notes[line[i + k + 1]].pitch) - int(notes[line[i + k]].pitch), -12, 12) + 12);
    grams.push_back(g);
  }
  // A line under five notes has no run of four steps and counts as wholly new.
  double novelty = 1;
  if (!grams.empty()) {
    const size_t all = grams.size();
    // std::unique drops only adjacent repeats, hence the sort. Ten runs with four distinct ones
    // give 0.4.
    std::sort(grams.begin(), grams.end());
    novelty = double(std::unique(grams.begin(), grams.end()) - grams.begin()) / double(all);
  }
  // Where it sits: the bass (below C3) is heard as the ground, not the tune.
  std::vector<int> pitches;
  for (size_t i : line) pitches.push_back(notes[i].pitch);
  std::nth_element(pitches.begin(), pitches.begin() + long(n / 2), pitches.end());
  // Judged by the median pitch: 48 gives 0.5, and 60 or higher gives 1.
  const double reg = std::clamp((pitches[n / 2] - 36) / 24.0, 0.15, 1.0);
  // Chords are the accompaniment's; a tune is mostly one note at a time.
  size_t chords = 0;
  // chordTick makes a chord count once however many notes it has.
  int64_t lastTick = -1, chordTick = -1;
  for (const MidiNote& note : notes) {
    if (note.channel != source.channel) continue;
    if (int64_t(note.startTick) == lastTick && chordTick != lastTick) {
      ++chords;
      chordTick = lastTick;
    }
    lastTick = note.startTick;
  }
  // The line has one note per tick, so this is the share of its ticks that are chords: half of
  // them gives 0.7, all of them 0.4.
  const double monophony = 1 - 0.6 * std::min(1.0, double(chords) / double(n));
  // Length counts by its logarithm, so doubling a long line adds only about 1 to this factor.
  return std::log2(1.0 + double(n)) * entropy * (0.15 + novelty) * reg * monophony;
}

std::optional<NoteGeneration::MelodySource> NoteGeneration::FindMelody(const MidiFile& file) {
  const int chart = FindChartTrack(file);
  std::optional<MelodySource> best;
  // Below any score, so a line that scores 0 can still be chosen. Ties keep the earlier track,
  // then the lower channel.
  double bestSalience = -1;
  for (size_t t = 0; t < file.tracks.size(); ++t) {
    if (int(t) == chart) continue;
    uint16_t channels = 0;
    for (const MidiNote& n : file.tracks[t].notes)
      if (n.channel != kDrumChannel) channels = uint16_t(channels | (1u << n.channel));
    for (int c = 0; c < 16; ++c) {
      if (!(channels & (1u << c))) continue;
      const double salience = MelodySalience(file, {int(t), c});
      if (salience > bestSalience) {
        bestSalience = salience;
        best = MelodySource{int(t), c};
      }
    }
  }
  return best;
}

Result<std::vector<NoteData>> NoteGeneration::NotesOf(const MidiFile& file, NoteTab tab) {
  const int tabIndex = static_cast<int>(tab);
  if (tabIndex < 0 || tabIndex >= kNoteTabCount) return MakeError("unknown note tab " + std::to_string(tabIndex));
  // A song longer than a level may last would place notes no run can reach.
  if (Status length = CheckSongLength(file.LengthSeconds(), "the song"); !length) return length.error();
  const auto firstIds = FirstNoteIds(file);
  std::vector<Picked> picked;

  // A chart track decides alone: if it has no notes for this tab the result is an empty list, not
  // a derived melody.
  if (const int chart = FindChartTrack(file); chart >= 0) {
    const int base = ChartBasePitch(tab);
    const auto& notes = file.tracks[chart].notes;
    for (size_t i = 0; i < notes.size(); ++i) {
      const int line = int(notes[i].pitch) - base;
      if (line >= 0 && line < kNoteLineCount) picked.push_back({&notes[i], firstIds[chart] + int64_t(i), line});
    }
    return ToNoteData(picked);  // chart notes are sorted by (time, pitch): ascending time, then line
  }

  const auto melody = FindMelody(file);
  if (!melody) return MakeError("the song has no \"GLYPH CHART\" track and no melodic notes to derive notes from");
  const auto& notes = file.tracks[melody->track].notes;
  const std::vector<size_t> skyline = MelodyLine(file, *melody);
  // Lines by pitch rank over the whole melody: higher notes on higher lines, the same note on the same
  // line in every tab.
  std::array<bool, 128> used{};
  for (size_t i : skyline) used[notes[i].pitch] = true;
  std::array<int, 128> rank{};
  int distinct = 0;
  for (int p = 0; p < 128; ++p)
    if (used[p]) rank[p] = distinct++;
  const double gap = DerivedMinimumGap(tab);
  // Far enough back that the first note always passes the gap.
  double last = -1e300;
  for (size_t i : skyline) {
    const MidiNote& n = notes[i];
    // Measured from the last note kept, not the last one seen: with a gap of 0.5, notes at 0, 0.3
    // and 0.6 leave the first and third. The small allowance keeps rounding from dropping a note
    // exactly on the gap.
    if (n.time - last < gap - 1e-9) continue;
    last = n.time;
    const int line = distinct > 1 ? rank[n.pitch] * kNoteLineCount / distinct : kNoteLineCount / 2;
    picked.push_back({&n, firstIds[melody->track] + int64_t(i), line});
  }
  return ToNoteData(picked);
}

Result<std::vector<NoteData>> NoteGeneration::ReadNotes(std::span<const uint8_t> data, NoteTab tab) {
  MidiReadOptions options;
  options.texts = false;
  auto file = ReadMidi(data, options);
  if (!file) return file.error();
  return NotesOf(*file, tab);
}

// A failure is reported once: to errorLog if there is one, else as a null list to
// callbackNoteData.
void NoteGeneration::GetNotes(std::span<const uint8_t> data, NoteTab tab, const NotesCallback& callbackNoteData,
                              const ErrorCallback& errorLog) {
  MidiReadOptions options;
  options.texts = false;
  auto file = ReadMidi(data, options);
  Result<std::vector<NoteData>> notes = file ? NotesOf(*file, tab) : Result<std::vector<NoteData>>(file.error());
  if (!notes) {
    if (errorLog) errorLog(notes.message());
    else if (callbackNoteData) callbackNoteData(nullptr, 0.0f);
    return;
  }
  if (!callbackNoteData) return;
  NoteList list;
  list.reserve(notes->size());
  for (const NoteData& n : *notes) list.push_back(std::make_shared<NoteData>(n));
  // The list is local, so its pointer holds only during the call. A callback that wants the notes
  // later must copy the list, whose shared pointers keep them alive.
  callbackNoteData(&list, static_cast<float>(file->tempoMap.BpmAt(0)));
}

// The result shares its notes with the input, so a change to one shows in both; null entries are
// left out.
NoteList NoteGeneration::Filter(const NoteList& notes, NoteLine line) {
  const int wanted = static_cast<int>(line) - 1;  // All (0) -> -1: every note
  NoteList out;
  for (const auto& n : notes)
    if (n && (wanted < 0 || n->stringIndex == wanted)) out.push_back(n);
  return out;
}

std::vector<NoteData> NoteGeneration::Filter(const std::vector<NoteData>& notes, NoteLine line) {
  const int wanted = static_cast<int>(line) - 1;
  std::vector<NoteData> out;
  for (const auto& n : notes)
    if (wanted < 0 || n.stringIndex == wanted) out.push_back(n);
  return out;
}

// Asks the reader for no note lists, so tabs are judged by each track's note count, channel mask
// and pitch lookup. The length is not checked here, so a song can have a summary and still be
// refused by NotesOf.
Result<SongSummary> NoteGeneration::ReadSummary(std::span<const uint8_t> data) {
  MidiReadOptions options;
  options.notes = false;
  options.texts = false;
  auto file = ReadMidi(data, options);
  if (!file) return file.error();
  SongSummary s;
  // The first track's name serves as the title unless that track is the chart.
  if (!file->tracks.empty() && FindChartTrack(*file) != 0) s.title = file->tracks[0].name;
  s.lengthSeconds = file->LengthSeconds();
  s.bpm = file->tempoMap.BpmAt(0);
  if (const int chart = FindChartTrack(*file); chart >= 0) {
    s.hasChart = true;
    for (int t = 0; t < kNoteTabCount; ++t) {
      const int base = ChartBasePitch(static_cast<NoteTab>(t));
      for (int line = 0; line < kNoteLineCount; ++line) s.tabs[t] = s.tabs[t] || file->tracks[chart].HasPitch(base + line);
    }
  } else {
    bool melodic = false;
    // Clearing the drum bit keeps a track that plays only drums from counting as melodic. One
    // melodic track opens every tab, since NotesOf derives them all from the same melody.
    for (const auto& track : file->tracks) melodic = melodic || (track.noteOnCount > 0 && (track.channelMask & ~(1u << kDrumChannel)));
    s.tabs.fill(melodic);
  }
  return s;
}

}  // namespace glyph
