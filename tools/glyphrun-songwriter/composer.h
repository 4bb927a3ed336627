// composer.h: the songwriter's building blocks. A song is a list of sections (bars with chords); each
// part (drums, bass, chords, arpeggio, melody) is written from small pattern strings, and the chart
// track is chosen from the melody and drum accents. Deterministic: the same code writes the same bytes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/song/midi_writer.h"

namespace songwriter {

inline constexpr int kTpq = 480;           // ticks per quarter note
inline constexpr int kStep = kTpq / 4;     // a sixteenth
inline constexpr int kBar = kTpq * 4;      // 4/4 throughout
inline constexpr int kChartChannel = 15;   // the chart's notes: channel 16, velocity 1, volume 0

// A chord symbol such as "Em", "D/F#", "B7", "Cmaj7", "Gsus4".
struct Chord {
  int root = 0;                 // pitch class 0..11
  int bass = 0;                 // pitch class of the bass note (the root unless a slash chord)
  std::vector<int> intervals;   // above the root, e.g. {0, 4, 7}
  std::vector<int> PitchClasses() const;
};
Chord ParseChord(const std::string& symbol);
int ParsePitch(const std::string& name);  // "c4" = 60, "f#5", "bb3"

// Section kinds shape the drums and the chart's density.
enum class Part { Intro, Verse, Pre, Chorus, Bridge, Break, Outro };

struct Section {
  std::string name;                 // marker text, e.g. "Chorus 2"
  Part part = Part::Verse;
  std::vector<std::string> chords;  // one per bar
  std::string melody;               // notation, see ParseMelody; "" = no melody
  // Arrangement: pattern names per layer ("" = silent), looked up in the song's pattern tables.
  std::string drums, bass, comp, arp, pad, counter;
  int energy = 2;                   // 0..4: velocities and the chart's density
  bool fillAtEnd = false;           // a drum fill in the last bar
  bool crashAtStart = false;
};

struct Instrument {
  std::string name;
  int channel;
  int program;
  int volume = 100;  // CC7
  int pan = 64;      // CC10
  int reverb = 40;   // CC91
  int chorus = 0;    // CC93
};

struct SongSheet {
  std::string title;
  std::string fileName;  // e.g. "Divevidav.mid"
  std::string levelKey;  // the save key
  double bpm = 120;
  int keySharps = 0;     // key signature meta event
  bool minor = false;
  std::vector<std::pair<int, double>> tempoChanges;  // (bar, bpm), e.g. a ritardando at the end
  Instrument melody, comp, bass, pad, arp, counter;
  std::vector<Section> sections;
  // Pattern tables: name -> 16-step strings (see composer.cpp for the letters).
  std::map<std::string, std::vector<std::pair<int, std::string>>> drumPatterns;  // (GM drum note, steps)
  std::map<std::string, std::string> bassPatterns;
  std::map<std::string, std::string> compPatterns;
  std::map<std::string, std::string> arpPatterns;
  std::map<std::string, std::string> padPatterns;
  int compLow = 52, compHigh = 72;  // comp voicing range
  int padLow = 55, padHigh = 76;
  int arpLow = 67;
  int bassLow = 28;                 // lowest bass note (E1)
  std::map<std::string, std::string> counterMelodies;  // name -> notation
  uint32_t seed = 1;
  bool chartTrack = true;           // false: a file as a player brings it, with no chart
};

// Melody notation: tokens "<note><octave>[:<sixteenths>]" or "r[:<sixteenths>]", "|" between bars
// (checked); a length carries over to the next token when omitted.
struct MelodyNote {
  uint32_t tick;
  uint32_t length;
  int pitch;
};
std::vector<MelodyNote> ParseMelody(const std::string& text, uint32_t startTick, int bars, const std::string& where);

// Writes the song: conductor, parts and the "GLYPH CHART" track. Throws std::runtime_error on a
// malformed sheet (a bar of the wrong length, an unknown pattern).
std::vector<uint8_t> WriteSong(const SongSheet& sheet);

std::vector<SongSheet> AllSongs();  // songs.cpp
// What every sheet shares (songs.cpp): the closing bar on the tonic, and the patterns it plays.
Section Ending(std::string chord, const std::string& note);
void AddCommonPatterns(SongSheet& song);
// Files like those players bring (no chart track), for the tests of the charter: players_files.cpp.
std::vector<SongSheet> PlayersFiles();

}  // namespace songwriter
