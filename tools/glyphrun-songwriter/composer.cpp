// composer.cpp: parts from pattern strings, voice-led chords, and the chart chosen from the accents.
//
// Pattern letters, one per sixteenth, 16 per bar:
//   drums  x hit, X accent, o ghost, . nothing
//   bass   R root (or slash bass), r short root, 5 fifth, 3 third, 7 seventh, 8 octave, A chromatic
//          approach to the next bar's bass, - rest, . hold
//   comp   x chord, d strum down, u strum up (softer), - release, . hold
//   pad    x chord, - release, . hold
//   arp    0-9 chord tone counted upwards from arpLow, - rest, . hold
#include "tools/glyphrun-songwriter/composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <stdexcept>

#include "game/song/midi_file.h"
#include "game/song/note_generation.h"

namespace songwriter {

using glyph::MidiWriter;

namespace {

// Nothing in the composer catches this, so a mistake in the sheet ends WriteSong with an exception
// and no bytes.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Semitones above C, for lower-case letters only, so callers lower the letter first. They also
// have to test for -1 before doing arithmetic with the result.
int PitchClass(char letter) {
  switch (letter) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
  }
  return -1;
}

// A tiny deterministic generator for velocity variation.
struct Lcg {
  uint32_t state;
  int Vary(int spread) {
    // Unsigned overflow is the intended modulus of 2^32. The result is taken from the upper half
    // because the low bits of such a generator repeat after short cycles.
    state = state * 1664525u + 1013904223u;
    // Vary(4) takes the state modulo 9, giving 0..8, and subtracts 4, so the result lies in -4..4.
    return int((state >> 16) % uint32_t(2 * spread + 1)) - spread;
  }
};

// The floor is 1 because a MIDI note-on with velocity 0 means note off.
int Vel(int v) { return std::clamp(v, 1, 127); }

// The pitch of pitch class `pc` at or above `low`.
int AtOrAbove(int pc, int low) {
  // The remainder of a negative number is negative in C++, hence the second modulo. For pc 0 and
  // low 40: -40 % 12 is -4, plus 12 is 8, so the pitch is 48.
  int p = low + ((pc - low) % 12 + 12) % 12;
  return p;
}

// Tries each inversion in close position within the first octave above `low` and keeps the
// cheapest one that stays within `high`. C major from 48 offers 48-52-55, 52-55-60 and 55-60-64.
// The caller passes the last result back in as `previous`, which makes the chords move by small
// steps.
std::vector<int> Voicing(const Chord& chord, int low, int high, const std::vector<int>& previous) {
  const std::vector<int> pcs = chord.PitchClasses();
  const int n = int(pcs.size());
  std::vector<int> best;
  double bestCost = std::numeric_limits<double>::max();
  const double center = (low + high) / 2.0;
  for (int inversion = 0; inversion < n; ++inversion) {
    for (int start = low; start < low + 12; ++start) {
      // Twelve successive starts hold each pitch class once, so an inversion yields at most one
      // voicing.
      if ((start % 12 + 12) % 12 != pcs[inversion]) continue;
      std::vector<int> v{start};
      // Starting the search one above the last voice keeps the pitches strictly rising, which the
      // comparison voice by voice and the strum order depend on.
      for (int k = 1; k < n; ++k) v.push_back(AtOrAbove(pcs[(inversion + k) % n], v.back() + 1));
      if (v.back() > high) continue;
      double cost = 0;
      // Total movement in semitones can be compared only between chords with equally many voices.
      // For the first chord, or when a triad follows a seventh chord, the distance of the mean
      // pitch from the middle of the range decides instead.
      if (previous.size() == v.size()) {
        for (size_t k = 0; k < v.size(); ++k) cost += std::abs(v[k] - previous[k]);
      } else {
        double mean = 0;
        for (int p : v) mean += p;
        cost = std::abs(mean / n - center) * 2;
      }
      // Strictly less, so on a tie the earlier inversion stays and the result is repeatable.
      if (cost < bestCost) {
        bestCost = cost;
        best = v;
      }
    }
  }
  // Reached when the range is too narrow for even one inversion, for example less than the span of
  // the chord.
  if (best.empty()) Fail("no voicing of a chord fits " + std::to_string(low) + ".." + std::to_string(high));
  return best;
}

struct Onset {
  uint32_t tick;
  uint32_t length;
  int pitch;
};

// What the chart reads: melody onsets and drum accents.
struct Accents {
  // In rising tick order, since MelodyTrack walks the sections in time order; the forward scan in
  // ChartTrack depends on that.
  std::vector<Onset> melody;
  // Keyed by tick. ChartTrack asks only whether a tick is present; the velocities do not enter its
  // scoring.
  std::map<uint32_t, int> kicks, snares, crashes, toms;
};

// Builds one song and is meant for a single Write: LayOut appends to the bar list, so a second
// call would lay the song out twice.
class Writer {
 public:
  explicit Writer(const SongSheet& sheet) : sheet_(sheet), midi_(1, kTpq), rng_{sheet.seed} {}

  // LayOut has to come first, because the tracks read the bars, section starts and end tick it
  // fills in. The chart comes last because it reads the accents that the melody and drum tracks
  // leave behind.
  std::vector<uint8_t> Write() {
    LayOut();
    Conductor();
    if (!sheet_.melody.name.empty()) MelodyTrack(sheet_.melody, false);
    if (!sheet_.counter.name.empty()) MelodyTrack(sheet_.counter, true);
    if (!sheet_.comp.name.empty()) CompTrack();
    if (!sheet_.pad.name.empty()) PadTrack();
    if (!sheet_.arp.name.empty()) ArpTrack();
    if (!sheet_.bass.name.empty()) BassTrack();
    DrumTrack();
    if (sheet_.chartTrack) ChartTrack();
    return midi_.Write();
  }

 private:
  struct Bar {
    uint32_t tick;
    // Points into the sheet's own section list, so the sheet must outlive the Writer and its
    // sections must not be changed meanwhile.
    const Section* section;
    int indexInSection;
    Chord chord;
  };

  // Puts the sections end to end on one tick axis and parses the chords up front, so a bad symbol
  // fails before any track is written. Sections of 4 and 8 bars start at 0 and 4 * kBar, and the
  // song ends at 12 * kBar.
  void LayOut() {
    uint32_t tick = 0;
    for (const Section& s : sheet_.sections) {
      if (s.chords.empty()) Fail(s.name + ": no bars");
      sectionStart_.push_back(tick);
      for (size_t i = 0; i < s.chords.size(); ++i) {
        bars_.push_back({tick, &s, int(i), ParseChord(s.chords[i])});
        tick += kBar;
      }
    }
    endTick_ = tick;
  }

  // Null after the last bar; otherwise the next bar may already belong to another section.
  const Bar* NextBar(size_t i) const { return i + 1 < bars_.size() ? &bars_[i + 1] : nullptr; }
  bool LastBar(size_t i) const { return i + 1 == bars_.size(); }

  // The reset is sent before the other controllers so that it cannot undo them. The caller adds
  // the notes and has to close the track with EndOfTrack.
  MidiWriter::Track& NewTrack(const Instrument& in) {
    auto& t = midi_.AddTrack();
    t.Name(in.name);
    t.Control(0, in.channel, 121, 0);  // reset all controllers
    t.Program(0, in.channel, in.program);
    t.Control(0, in.channel, 7, in.volume);
    t.Control(0, in.channel, 10, in.pan);
    t.Control(0, in.channel, 91, in.reverb);
    t.Control(0, in.channel, 93, in.chorus);
    return t;
  }

  void Conductor() {
    auto& t = midi_.AddTrack();
    t.Name(sheet_.title);
    t.Meta(0, 0x02, "Glyph Runner original song, written by tools/glyphrun-songwriter");
    t.Text(0, "Glyph Runner level key: " + sheet_.levelKey);
    t.TempoBpm(0, sheet_.bpm);
    t.TimeSignature(0, 4, 4);
    t.KeySignature(0, sheet_.keySharps, sheet_.minor);
    // Bars count from 0 over the whole song, not within a section: bar 8 means the start of the
    // ninth bar. TempoMapOf computes the same ticks, and the two must agree or the chart's timing
    // drifts from the music.
    for (const auto& [bar, bpm] : sheet_.tempoChanges) t.TempoBpm(uint32_t(bar) * kBar, bpm);
    for (size_t i = 0; i < sheet_.sections.size(); ++i) t.Marker(sectionStart_[i], sheet_.sections[i].name);
    t.EndOfTrack(endTick_);
  }

  // The lead takes its text from the section itself, the counter line looks it up by name in
  // counterMelodies. Each section is parsed from its own start tick, so a skipped section leaves
  // silence and does not shift later ones.
  void MelodyTrack(const Instrument& in, bool counter) {
    auto& t = NewTrack(in);
    for (size_t si = 0; si < sheet_.sections.size(); ++si) {
      const Section& s = sheet_.sections[si];
      std::string text = s.melody;
      if (counter) {
        if (s.counter.empty()) continue;
        auto it = sheet_.counterMelodies.find(s.counter);
        if (it == sheet_.counterMelodies.end()) Fail(s.name + ": unknown counter melody " + s.counter);
        text = it->second;
      }
      // ParseMelody would refuse an empty text as too short, so a section without a melody is
      // passed over here.
      if (text.empty()) continue;
      auto notes = ParseMelody(text, sectionStart_[si], int(s.chords.size()), s.name);
      // The counter line sits 14 below the lead to stay behind it. At energy 3 the lead starts
      // from 96 and the counter from 82, before accent and variation.
      const int base = (counter ? 58 : 72) + s.energy * 8;
      for (size_t k = 0; k < notes.size(); ++k) {
        const auto& n = notes[k];
        const uint32_t inBar = n.tick % kBar;
        // The first beat of the bar gets +8, the other beats +3, notes between beats -2.
        int v = base + (inBar == 0 ? 8 : inBar % kTpq == 0 ? 3 : -2) + rng_.Vary(4);
        // Legato for long notes, a small breath before a rest or a repeated pitch.
        uint32_t len = n.length;
        const bool repeated = k + 1 < notes.size() && notes[k + 1].pitch == n.pitch && notes[k + 1].tick == n.tick + n.length;
        // Notes of up to two steps, and notes directly followed by the same pitch, sound for 7/8
        // of their length, so that the next attack is heard as separate. Longer ones give up just
        // 10 ticks.
        if (repeated || len <= uint32_t(kStep * 2)) len = len * 7 / 8;
        else len -= 10;
        t.Note(n.tick, len, in.channel, n.pitch, Vel(v));
        // Stores the written length, not the shortened one, so ChartTrack regards a note as held
        // right up to the next.
        if (!counter) accents_.melody.push_back({n.tick, n.length, n.pitch});
      }
    }
    t.EndOfTrack(endTick_);
  }

  // Walks a 16-step pattern and calls `strike(step, length in steps, letter)` for each onset.
  template <class F>
  void Steps(const std::string& pattern, const std::string& where, F strike) {
    // The loops below index 0 to 15 without further checks, so the length has to be settled here.
    if (pattern.size() != 16) Fail(where + ": a pattern needs 16 steps: \"" + pattern + "\"");
    for (int i = 0; i < 16; ++i) {
      const char c = pattern[i];
      // A dot that follows a rest or opens the bar belongs to no note and is silent; holds do not
      // reach across a bar line.
      if (c == '.' || c == '-') continue;
      // "R..r-.5........." gives R at step 0 for 3 steps, r at 3 for 1 step, and 5 at 6 for 10
      // steps.
      int j = i + 1;
      while (j < 16 && pattern[j] == '.') ++j;
      strike(i, j - i, c);
    }
  }

  const std::string& Pattern(const std::map<std::string, std::string>& table, const std::string& name,
                             const std::string& where) {
    auto it = table.find(name);
    if (it == table.end()) Fail(where + ": unknown pattern \"" + name + "\"");
    return it->second;
  }

  void CompTrack() {
    auto& t = NewTrack(sheet_.comp);
    // Carried from bar to bar for Voicing. A section without comp leaves it alone, so the voice
    // leading resumes from the last chord played.
    std::vector<int> previous;
    for (size_t b = 0; b < bars_.size(); ++b) {
      const Bar& bar = bars_[b];
      if (bar.section->comp.empty()) continue;
      const std::string& p = Pattern(sheet_.compPatterns, bar.section->comp, bar.section->name);
      const auto voices = Voicing(bar.chord, sheet_.compLow, sheet_.compHigh, previous);
      previous = voices;
      const int base = 58 + bar.section->energy * 8;
      Steps(p, bar.section->name, [&](int step, int len, char c) {
        const uint32_t tick = bar.tick + uint32_t(step * kStep);
        // Stops 12 ticks early so that the chord is released before the next strike.
        const uint32_t length = uint32_t(len * kStep) - 12;
        const bool up = c == 'u';
        const int accent = step % 4 == 0 ? 6 : 0;
        for (size_t k = 0; k < voices.size(); ++k) {
          // An up stroke runs through the voices from the top down; the other letters go from the
          // bottom up.
          const size_t idx = up ? voices.size() - 1 - k : k;
          const uint32_t spread = (c == 'd' || c == 'u') ? uint32_t(k * 8) : 0;  // a strum, low to high
          // A delayed voice is shortened by its delay, so the whole chord ends together. The min
          // leaves at least one tick and keeps the unsigned subtraction from wrapping.
          t.Note(tick + spread, length - std::min(length - 1, spread), sheet_.comp.channel, voices[idx],
                 Vel(base + accent - (up ? 14 : 0) + rng_.Vary(5)));
        }
        // The bass note of the chord under the voicing on down strokes and hits.
        if (c != 'u') {
          // Starting an octave under compLow puts this note between compLow - 12 and compLow - 1,
          // below the lowest possible voice of the chord.
          const int root = AtOrAbove(bar.chord.bass, sheet_.compLow - 12);
          t.Note(tick, length, sheet_.comp.channel, root, Vel(base + accent - 8 + rng_.Vary(4)));
        }
      });
    }
    t.EndOfTrack(endTick_);
  }

  void PadTrack() {
    auto& t = NewTrack(sheet_.pad);
    std::vector<int> previous;
    for (size_t b = 0; b < bars_.size(); ++b) {
      const Bar& bar = bars_[b];
      if (bar.section->pad.empty()) continue;
      const std::string& p = Pattern(sheet_.padPatterns, bar.section->pad, bar.section->name);
      const auto voices = Voicing(bar.chord, sheet_.padLow, sheet_.padHigh, previous);
      previous = voices;
      // The letter is ignored: whatever is neither a dot nor a dash strikes the whole chord,
      // without strum or added bass.
      Steps(p, bar.section->name, [&](int step, int len, char) {
        const uint32_t tick = bar.tick + uint32_t(step * kStep);
        for (int v : voices)
          t.Note(tick, uint32_t(len * kStep) - 6, sheet_.pad.channel, v, Vel(52 + bar.section->energy * 7 + rng_.Vary(3)));
      });
    }
    t.EndOfTrack(endTick_);
  }

  void ArpTrack() {
    auto& t = NewTrack(sheet_.arp);
    for (size_t b = 0; b < bars_.size(); ++b) {
      const Bar& bar = bars_[b];
      if (bar.section->arp.empty()) continue;
      const std::string& p = Pattern(sheet_.arpPatterns, bar.section->arp, bar.section->name);
      std::vector<int> tones;
      const auto pcs = bar.chord.PitchClasses();
      int low = sheet_.arpLow;
      // Builds a rising ladder of chord tones over four octaves, which the pattern digits index. C
      // major from 60 gives 60, 64, 67, 72, 76 and so on, so digit 3 plays 72.
      for (int octave = 0; octave < 4; ++octave) {
        std::vector<int> layer;
        for (int pc : pcs) layer.push_back(AtOrAbove(pc, low + 12 * octave));
        // Pitch classes come in chord order, not by height, so each octave is sorted before it
        // joins the ladder.
        std::sort(layer.begin(), layer.end());
        for (int x : layer)
          if (tones.empty() || x > tones.back()) tones.push_back(x);
      }
      Steps(p, bar.section->name, [&](int step, int len, char c) {
        if (c < '0' || c > '9') Fail(bar.section->name + ": arp letter " + std::string(1, c));
        // Wraps round for small chords: a two-note "5" chord has 8 tones in four octaves, so digit
        // 9 plays tone 1.
        const int pitch = tones[size_t(c - '0') % tones.size()];
        const uint32_t tick = bar.tick + uint32_t(step * kStep);
        t.Note(tick, uint32_t(len * kStep) - 20, sheet_.arp.channel, pitch,
               Vel(50 + bar.section->energy * 8 + (step % 4 == 0 ? 8 : 0) + rng_.Vary(5)));
      });
    }
    t.EndOfTrack(endTick_);
  }

  void BassTrack() {
    auto& t = NewTrack(sheet_.bass);
    for (size_t b = 0; b < bars_.size(); ++b) {
      const Bar& bar = bars_[b];
      if (bar.section->bass.empty()) continue;
      const std::string& p = Pattern(sheet_.bassPatterns, bar.section->bass, bar.section->name);
      const int root = AtOrAbove(bar.chord.bass, sheet_.bassLow);
      // The third, fifth and seventh are measured from the chord's root, not from the slash bass.
      // For C/E with bassLow 28 the R note is 28 (E), while the fifth is 36 + 7 = 43 (G).
      const int chordRoot = AtOrAbove(bar.chord.root, sheet_.bassLow);
      const auto& iv = bar.chord.intervals;
      // Taken by position in the chord, not by size, so in a sus4 chord letter 3 plays the fourth.
      // The fixed intervals stand in when the chord has too few tones, as with 7 on a triad.
      const int third = chordRoot + (iv.size() > 1 ? iv[1] : 4);
      const int fifth = chordRoot + (iv.size() > 2 ? iv[2] : 7);
      const int seventh = chordRoot + (iv.size() > 3 ? iv[3] : 10);
      const Bar* next = NextBar(b);
      // The last bar has no successor, so an A there leads back to its own root.
      const int nextRoot = next ? AtOrAbove(next->chord.bass, sheet_.bassLow) : root;
      Steps(p, bar.section->name, [&](int step, int len, char c) {
        int pitch = root;
        uint32_t length = uint32_t(len * kStep) - 15;
        switch (c) {
          case 'R': pitch = root; break;
          // Capped at one and a half steps even if dots after the letter ask for more.
          case 'r': pitch = root; length = std::min<uint32_t>(length, kStep + kStep / 2); break;
          case '5': pitch = fifth; break;
          case '3': pitch = third; break;
          case '7': pitch = seventh; break;
          case '8': pitch = root + 12; break;
          // A semitone below the next bar's bass, so the line resolves upwards over the bar line.
          case 'A': pitch = nextRoot - 1; break;
          default: Fail(bar.section->name + ": bass letter " + std::string(1, c));
        }
        const uint32_t tick = bar.tick + uint32_t(step * kStep);
        t.Note(tick, length, sheet_.bass.channel, pitch,
               Vel(70 + bar.section->energy * 8 + (step % 8 == 0 ? 8 : 0) + rng_.Vary(5)));
      });
    }
    t.EndOfTrack(endTick_);
  }

  void DrumTrack() {
    Instrument kit{"Drums", 9, 0, 110, 64, 30, 0};
    auto& t = NewTrack(kit);
    for (size_t b = 0; b < bars_.size(); ++b) {
      const Bar& bar = bars_[b];
      const Section& s = *bar.section;
      const bool first = bar.indexInSection == 0;
      const bool last = bar.indexInSection + 1 == int(s.chords.size());
      // Placed before the test for an empty pattern so that a section without drums can still open
      // with a crash.
      if (first && s.crashAtStart) Hit(t, bar.tick, 49, 112);
      if (s.drums.empty()) continue;
      auto it = sheet_.drumPatterns.find(s.drums);
      if (it == sheet_.drumPatterns.end()) Fail(s.name + ": unknown drum pattern " + s.drums);
      // A one-bar section is both first and last, so it can have the crash and the fill together.
      const bool fill = last && s.fillAtEnd;
      for (const auto& [note, steps] : it->second) {
        if (steps.size() != 16) Fail(s.name + ": drum pattern needs 16 steps");
        for (int i = 0; i < 16; ++i) {
          // Only the hi-hats (42, 44 and 46) keep their pattern through the second half of the
          // bar; the other drums make room for the roll.
          if (fill && i >= 8 && note != 42 && note != 44 && note != 46) continue;  // the fill takes beats 3-4
          const char c = steps[i];
          if (c == '.') continue;
          // Energy raises plain hits only; accents and ghost notes keep fixed levels.
          int v = c == 'X' ? 118 : c == 'o' ? 52 : 92 + s.energy * 4;
          // Closed and pedal hi-hat, tambourine and maracas are kept down, more so off the beat.
          // At energy 2 a plain hat hit is 100 - 12 = 88 on the beat and 76 between beats, before
          // variation.
          if (note == 42 || note == 44 || note == 70 || note == 54) v -= (i % 4 == 0) ? 12 : 24;
          Hit(t, bar.tick + uint32_t(i * kStep), note, Vel(v + rng_.Vary(6)));
        }
      }
      if (fill) {
        // Pairs of step and note: snare first, then the toms downwards, with a kick under the last
        // step, which is why step 15 appears twice.
        const std::array<std::pair<int, int>, 8> roll = {{{8, 38}, {10, 38}, {11, 38}, {12, 50}, {13, 50}, {14, 47}, {15, 45}, {15, 36}}};
        int v = 84;
        // The velocity climbs from 89 to 124. Variation can take the last hit to 128, which Vel
        // brings back to 127.
        for (const auto& [step, note] : roll) Hit(t, bar.tick + uint32_t(step * kStep), note, Vel((v += 5) + rng_.Vary(4)));
      }
    }
    t.EndOfTrack(endTick_);
  }

  // Drum notes have to go through here instead of straight to the track, or the chart will not see
  // them. Channel 9 counted from zero is the General MIDI drum channel.
  void Hit(MidiWriter::Track& t, uint32_t tick, int note, int velocity) {
    t.Note(tick, kStep / 2, 9, note, velocity);
    // Indexing creates a missing entry as 0, so the max stores the first hit and afterwards keeps
    // the loudest on that tick.
    if (note == 35 || note == 36) accents_.kicks[tick] = std::max(accents_.kicks[tick], velocity);
    if (note == 38 || note == 40 || note == 39) accents_.snares[tick] = std::max(accents_.snares[tick], velocity);
    if (note == 49 || note == 57) accents_.crashes[tick] = velocity;
    if (note == 45 || note == 47 || note == 48 || note == 50) accents_.toms[tick] = velocity;
  }

  // ---- the chart --------------------------------------------------------------------------------

  struct Candidate {
    uint32_t tick;
    double time;
    double strength;
    int pitch;       // melody pitch sounding here, -1 when none
    int drumLine;    // a line for drum-only candidates
    uint32_t length; // the melody note's length, or an eighth
    const Section* section;
  };

  // Multiplies the gap between chart notes: above 1 thins a part out, below 1 packs it. Only the
  // chorus is below 1.
  static double SectionFactor(Part p) {
    switch (p) {
      case Part::Intro: return 1.35;
      case Part::Verse: return 1.1;
      case Part::Pre: return 1.0;
      case Part::Chorus: return 0.88;
      case Part::Bridge: return 1.05;
      case Part::Break: return 1.25;
      case Part::Outro: return 1.4;
    }
    // Covers a Part value outside the listed ones and leaves the gap unchanged.
    return 1;
  }

  // First scores the beats of the song once, then lets each of the five tabs choose from that same
  // list with its own spacing. The tabs differ in which beats they take and in the lines those
  // beats land on.
  void ChartTrack() {
    glyph::TempoMap map = TempoMapOf();
    const double songSeconds = map.SecondsAt(endTick_);
    std::vector<Candidate> candidates;
    size_t m = 0;
    const uint32_t lastCandidate = bars_.back().tick;  // the final bar's downbeat ends the chart
    for (uint32_t tick = kBar; tick <= lastCandidate; tick += kTpq) {  // on the beat, after the first bar
      while (m < accents_.melody.size() && accents_.melody[m].tick < tick) ++m;
      // Only a melody note that starts exactly on the beat counts as an onset. One that starts
      // between beats can still supply the sounding pitch further down.
      const Onset* onset = m < accents_.melody.size() && accents_.melody[m].tick == tick ? &accents_.melody[m] : nullptr;
      const bool kick = accents_.kicks.count(tick) > 0;
      const bool snare = accents_.snares.count(tick) > 0;
      const bool crash = accents_.crashes.count(tick) > 0;
      const bool tom = accents_.toms.count(tick) > 0;
      // A tom alone does not make a candidate; it only strengthens a beat that has something else
      // on it.
      if (!onset && !kick && !snare && !crash) continue;
      double s = 0;
      // A one-beat note adds 2.5, and from two beats on the value stays at 3.0. With a kick on the
      // first beat of a bar, the one-beat note reaches 2.5 + 1.0 + 1.5 = 5.0.
      if (onset) s += 2.0 + std::min(double(onset->length) / kTpq, 2.0) * 0.5;
      if (kick) s += 1.0;
      if (snare) s += 1.0;
      if (crash) s += 1.5;
      if (tom) s += 0.3;
      const uint32_t inBar = tick % kBar;
      s += inBar == 0 ? 1.5 : inBar == 2 * kTpq ? 0.75 : 0.5;
      // The melody pitch sounding at this tick (the latest onset at or before it, if still held).
      int pitch = -1;
      // m is the first onset at or after this tick, so the scan starts there and runs backwards.
      // The first onset not later than the tick settles it, held or not. Decrementing inside the
      // condition lets an unsigned index reach 0 without wrapping.
      for (size_t k = std::min(m + 1, accents_.melody.size()); k-- > 0;) {
        const auto& n = accents_.melody[k];
        if (n.tick > tick) continue;
        if (n.tick + n.length > tick) pitch = n.pitch;
        break;
      }
      const int drumLine = crash ? 4 : snare ? 3 : kick ? 1 : 2;
      const uint32_t length = onset ? std::min<uint32_t>(onset->length, kTpq) : kTpq / 2;
      // Bars are all kBar long, so the division gives the bar index; the loop's upper limit keeps
      // it within bars_.
      candidates.push_back({tick, map.SecondsAt(tick), s, pitch, drumLine, length, bars_[tick / kBar].section});
    }

    auto& t = midi_.AddTrack();
    t.Name(glyph::kChartTrackName);
    t.Text(0, "Chart of Glyph Runner: tabs by pitch 48-52, 60-64, 72-76, 84-88, 96-100; silent (channel 16, velocity 1)");
    t.Control(0, kChartChannel, 7, 0);  // muted even where a player does not skip this track
    // Seconds between notes for each tab, before the adjustments in gapAt; tab 0 is the sparsest.
    static constexpr std::array<double, 5> kBaseGap = {2.6, 1.8, 1.25, 0.85, 0.62};
    for (int tab = 0; tab < 5; ++tab) {
      const auto gapAt = [&](const Candidate& c) {
        const double progress = c.time / songSeconds;
        const double energy = 1.08 - 0.04 * c.section->energy;
        // The last factor falls from 1.35 at the start to 0.75 at the end, so charts get denser as
        // the song goes on. Tab 2 in a chorus of energy 4, halfway through: 1.25 * 0.88 * 0.92 *
        // 1.05, about 1.06 s. No tab goes below half a second.
        return std::max(0.5, kBaseGap[tab] * SectionFactor(c.section->part) * energy * (1.35 - 0.6 * progress));
      };
      std::vector<size_t> picked;
      size_t i = 0;
      // Below any song time, so the first candidate is open to choice.
      double earliest = -1;
      while (i < candidates.size()) {
        // Skips what lies too close to the last chosen note. The small tolerance keeps a beat
        // exactly on the limit from being lost to rounding.
        size_t j = i;
        while (j < candidates.size() && candidates[j].time < earliest - 1e-9) ++j;
        if (j == candidates.size()) break;
        const double gap = gapAt(candidates[j]);
        // The choice may wait for a stronger beat, but for no more than 0.6 of the gap and no more
        // than one beat at the opening tempo, so that no large hole opens.
        const double windowEnd = candidates[j].time + std::min(0.6 * gap, 60.0 / sheet_.bpm);
        size_t best = j;
        // Only a clearly stronger candidate displaces an earlier one, so equal beats go to the
        // first.
        for (size_t k = j; k < candidates.size() && candidates[k].time <= windowEnd + 1e-9; ++k)
          if (candidates[k].strength > candidates[best].strength + 1e-9) best = k;
        picked.push_back(best);
        // The next gap counts from the note chosen, not from the start of the window, and uses the
        // section that note is in.
        earliest = candidates[best].time + std::max(0.5, gapAt(candidates[best]));
        // Moving past the chosen candidate guarantees progress, so the loop ends.
        i = best + 1;
      }
      // Lines: the melody's height among this tab's notes (a mid-rank, so all five lines are used),
      // varied so that no line repeats three times running.
      std::map<int, int> tabPitches;
      // Counted for this tab's own picks, so the same pitch can fall on different lines in
      // different tabs.
      for (size_t k : picked)
        if (candidates[k].pitch >= 0) ++tabPitches[candidates[k].pitch];
      std::map<int, double> rank;
      double before = 0;
      double count = 0;
      for (const auto& [p, n] : tabPitches) count += n;
      for (const auto& [p, n] : tabPitches) {
        rank[p] = (before + n / 2.0) / std::max(count, 1.0);
        before += n;
      }
      std::array<int, 5> used{};
      int prev = -1, prevCount = 0, prevPitch = -1;
      for (size_t k : picked) {
        const Candidate& c = candidates[k];
        int line = c.pitch >= 0 ? std::clamp(int(rank[c.pitch] * 5), 0, 4) : c.drumLine;
        if (line == prev && prevCount >= 2) {
          // A third note on the same line moves the way the melody moves. If the pitch has not
          // changed, it goes to the neighbour used less so far, and upwards on a tie.
          int dir = c.pitch > prevPitch ? 1 : c.pitch < prevPitch ? -1 : (used[std::min(line + 1, 4)] <= used[std::max(line - 1, 0)] ? 1 : -1);
          if (line + dir < 0 || line + dir > 4) dir = -dir;
          line += dir;
        }
        // Compares the line after the shift, so a moved note starts a new run.
        prevCount = line == prev ? prevCount + 1 : 1;
        prev = line;
        prevPitch = c.pitch;
        ++used[line];
        // The line is an offset from the tab's base pitch, so it has to stay within 0 to 4. Ticks
        // start over with each tab, so this track is not filled in time order.
        t.Note(c.tick, c.length, kChartChannel, glyph::ChartBasePitch(static_cast<glyph::NoteTab>(tab)) + line, 1);
      }
    }
    t.EndOfTrack(endTick_);
  }

  // Turns the tempos into microseconds per quarter note, 500000 for 120 bpm. It has to list the
  // same changes as Conductor, as the chart's spacing in seconds rests on it.
  glyph::TempoMap TempoMapOf() const {
    std::vector<std::pair<uint32_t, uint32_t>> changes{{0, uint32_t(std::lround(60e6 / sheet_.bpm))}};
    for (const auto& [bar, bpm] : sheet_.tempoChanges) changes.emplace_back(uint32_t(bar) * kBar, uint32_t(std::lround(60e6 / bpm)));
    return glyph::TempoMap(kTpq, changes);
  }

  const SongSheet& sheet_;
  glyph::MidiWriter midi_;
  // One sequence shared by all tracks, drawn in the order they are written. An added draw or a
  // reordered track changes the velocities of everything after it.
  Lcg rng_;
  std::vector<Bar> bars_;
  // Runs parallel to sheet_.sections: entry i is the start tick of section i.
  std::vector<uint32_t> sectionStart_;
  uint32_t endTick_ = 0;
  Accents accents_;
};

}  // namespace

// Kept in chord order with the root first and folded into one octave: the 14 of C add9 becomes 2,
// giving 0, 4, 7, 2. The slash bass is not among them.
std::vector<int> Chord::PitchClasses() const {
  std::vector<int> out;
  for (int i : intervals) out.push_back((root + i) % 12);
  return out;
}

// "F#m7/C#" splits at the slash. F# gives root 6, the rest "m7" selects 0, 3, 7, 10, and the bass
// becomes 1. Without a slash the bass equals the root.
Chord ParseChord(const std::string& symbol) {
  Chord c;
  std::string s = symbol;
  std::string bass;
  if (auto slash = s.find('/'); slash != std::string::npos) {
    bass = s.substr(slash + 1);
    s = s.substr(0, slash);
  }
  // Shared by the chord root and the slash bass. `used` reports how many characters the name took,
  // so the caller knows where the quality begins.
  const auto root = [&](const std::string& text, size_t& used) {
    if (text.empty()) Fail("empty chord symbol in \"" + symbol + "\"");
    int pc = PitchClass(char(std::tolower(text[0])));
    if (pc < 0) Fail("bad chord root in \"" + symbol + "\"");
    used = 1;
    // A flat adds 11 instead of subtracting 1 so the sum stays non-negative for the modulo: Cb is
    // 0 + 11 = 11.
    if (text.size() > 1 && text[1] == '#') { pc += 1; used = 2; }
    else if (text.size() > 1 && text[1] == 'b') { pc += 11; used = 2; }
    return pc % 12;
  };
  size_t used = 0;
  c.root = root(s, used);
  const std::string quality = s.substr(used);
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},     {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}, {"sus2", {0, 2, 7}},  {"dim", {0, 3, 6}},
      {"add9", {0, 4, 7, 14}}, {"5", {0, 7}}};
  auto it = kQualities.find(quality);
  if (it == kQualities.end()) Fail("unknown chord quality in \"" + symbol + "\"");
  c.intervals = it->second;
  c.bass = c.root;
  if (!bass.empty()) c.bass = root(bass, used);
  return c;
}

int ParsePitch(const std::string& name) {
  if (name.size() < 2) Fail("bad pitch \"" + name + "\"");
  int pc = PitchClass(char(std::tolower(name[0])));
  if (pc < 0) Fail("bad pitch \"" + name + "\"");
  size_t i = 1;
  // An accidental may push pc to -1 or 12 on purpose: cb4 comes out as 59 and b#3 as 60, each in
  // the right octave. In "bb3" the first b is the note and the second the flat, which gives 58.
  if (name[i] == '#') { ++pc; ++i; }
  else if (name[i] == 'b' && i + 1 < name.size()) { --pc; ++i; }
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) Fail("bad pitch \"" + name + "\"");
  const int octave = std::stoi(name.substr(i));
  // Octaves are numbered so that c4 is 60.
  return (octave + 1) * 12 + pc;
}

// Turns text into notes at absolute ticks and checks that it fills the section exactly, so that
// later sections stay aligned. From the start, "a4:2 r c5:4" gives a4 for 2 steps, a rest of 2,
// then c5 at step 4 for 4 steps.
std::vector<MelodyNote> ParseMelody(const std::string& text, uint32_t startTick, int bars, const std::string& where) {
  std::vector<MelodyNote> out;
  uint32_t tick = startTick;
  // The length stays in force until a token sets another; it starts at four steps, one beat.
  uint32_t length = kStep * 4;
  int barIndex = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string token = text.substr(pos, end - pos);
    pos = end;
    if (token == "|") {
      ++barIndex;
      // The position is compared with the section start, not the previous bar line, so a wrong bar
      // is reported at its own end.
      if (tick != startTick + uint32_t(barIndex) * kBar)
        Fail(where + ": bar " + std::to_string(barIndex) + " of the melody has " +
             std::to_string((tick - startTick) % kBar / kStep) + " sixteenths too many or is short");
      continue;
    }
    std::string note = token;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      note = token.substr(0, colon);
      length = uint32_t(std::stoi(token.substr(colon + 1))) * kStep;
    }
    // A rest adds no note but still advances the time, and a length given with it carries on to
    // the next notes.
    if (note != "r") out.push_back({tick, length, ParsePitch(note)});
    tick += length;
  }
  // Needed besides the bar line check because a text may leave out bar lines or stop before the
  // last bar.
  if (tick != startTick + uint32_t(bars) * kBar)
    Fail(where + ": the melody lasts " + std::to_string((tick - startTick) / double(kBar)) + " bars, not " +
         std::to_string(bars));
  return out;
}

// A new Writer for each call, so the generator starts from the sheet's seed and the same sheet
// gives the same velocities again.
std::vector<uint8_t> WriteSong(const SongSheet& sheet) { return Writer(sheet).Write(); }

}  // namespace songwriter
