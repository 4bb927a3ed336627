// songs.cpp: the original songs of Glyph Runner, as sections, chords, melodies and patterns.
//   Divevidav        G major, 100 BPM, bright folk-pop: flute, guitar, piano, strings, glockenspiel
//   Vidodi Quennaro  D minor, 120 BPM, driving synth: saw lead, electric piano, pad, square arpeggio
//   Accord Quennaro  E minor, 132 BPM, folk-rock: accordion, guitar, banjo, fiddle, strings
//   Orsolina Drift   F major,  88 BPM, a slow evening song: vibraphone, nylon guitar, harp, oboe, choir
//   Kelvara Dusk     C minor, 108 BPM, funk: alto sax, clavinet, slap bass, organ, brass stabs
//   Tamburo Vesk     A minor, 150 BPM, a fast fanfare: trumpet, horns, marimba, crunchy guitar, strings
//   Tutorial         C major, 84 BPM, a calm eight-bar loop: electric piano, warm pad, soft bass, bells
// Melodies are written as "<note><octave>:<sixteenths>" with "|" between bars (see composer.h).
#include "tools/glyphrun-songwriter/composer.h"

namespace songwriter {

namespace {

using Drums = std::vector<std::pair<int, std::string>>;
// GM drum notes.
constexpr int kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kOpenHat = 46, kRide = 51,
              kTambourine = 54, kMaracas = 70;

Section Make(std::string name, Part part, std::vector<std::string> chords, std::string melody, int energy) {
  Section s;
  s.name = std::move(name);
  s.part = part;
  s.chords = std::move(chords);
  s.melody = std::move(melody);
  s.energy = energy;
  return s;
}

// ---- Divevidav ------------------------------------------------------------------------------------

SongSheet Divevidav() {
  SongSheet song;
  song.title = "Divevidav";
  song.fileName = "Divevidav.mid";
  song.levelKey = "Level01";
  song.bpm = 100;
  song.keySharps = 1;
  song.minor = false;
  song.seed = 0xD1E5;
  song.melody = {"Flute", 0, 73, 100, 64, 60, 0};
  song.comp = {"Acoustic Guitar", 1, 25, 80, 40, 40, 10};
  song.bass = {"Bass", 2, 33, 100, 64, 15, 0};
  song.pad = {"Strings", 3, 48, 68, 84, 70, 0};
  song.arp = {"Piano", 4, 0, 76, 90, 45, 0};
  song.counter = {"Glockenspiel", 5, 9, 58, 48, 60, 0};
  song.compLow = 52;
  song.compHigh = 72;
  song.padLow = 55;
  song.padHigh = 76;
  song.arpLow = 55;
  song.bassLow = 31;  // G1: the key's bass sits well from G1 to F#2

  song.drumPatterns = {
      {"intro", Drums{{kKick, "x.......x......."}, {kSideStick, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      {"verse", Drums{{kKick, "x.....x.x......."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      {"pre", Drums{{kKick, "x.......x.x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."},
                    {kTambourine, "....x.......x..."}}},
      {"chorus", Drums{{kKick, "x.....x.x.....x."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x..."},
                       {kOpenHat, "..............x."}, {kTambourine, "..x...x...x...x."}}},
      {"bridge", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kRide, "x...x...x...x..."}}},
      {"outro", Drums{{kKick, "x.......x......."}, {kClosedHat, "x...x...x...x..."}, {kSideStick, "....x.......x..."}}},
      {"end", Drums{{kKick, "x..............."}}},
  };
  song.bassPatterns = {{"roots", "R..............."}, {"half", "R.......5......."},
                       {"pop", "R.....r.R...5.A."}, {"eighths", "R.R.R.R.R.R.R.R."}};
  song.compPatterns = {{"strum", "d...d.u...u.d.u."}, {"soft", "d.......d......."}, {"hold", "d..............."}};
  song.padPatterns = {{"long", "x..............."}, {"halves", "x.......x......."}};
  song.arpPatterns = {{"broken", "0.2.1.2.3.2.1.2."}, {"rise", "0.1.2.3.4.3.2.1."}};
  song.counterMelodies = {
      {"bells", "d6:8 b5:8 | a5:8 f#5:8 | g5:8 e5:8 | e5:8 g5:8 | d6:8 b5:8 | a5:8 d6:8 | c6:8 g5:8 | a5:16"},
      {"bridgeBells", "r:16 | r:16 | b5:8 d6:8 | a5:16 | r:16 | r:16 | e6:8 c6:8 | d6:8 f#6:8"},
  };

  const std::vector<std::string> verseChords = {"G", "D/F#", "Em", "C", "G", "D", "C", "D"};
  const std::vector<std::string> preChords = {"Am", "C", "D", "D"};
  const std::vector<std::string> chorusChords = {"G", "D", "Em", "C", "G", "D", "C", "D"};
  const std::string verseA =
      "g4:4 b4:2 a4:2 g4:4 d4:4 | f#4:4 a4:2 g4:2 f#4:4 d4:4 | e4:4 g4:2 b4:2 e5:6 d5:2 | c5:4 b4:2 a4:2 g4:8 | "
      "g4:4 b4:2 d5:2 d5:4 b4:4 | a4:4 f#4:2 a4:2 d5:8 | e5:4 d5:2 c5:2 b4:4 a4:4 | a4:8 r:4 d4:4";
  const std::string verseB =
      "d5:4 b4:2 a4:2 b4:4 g4:4 | a4:4 f#4:2 e4:2 f#4:4 d4:4 | e4:2 f#4:2 g4:2 a4:2 b4:4 e5:4 | "
      "e5:2 d5:2 c5:2 a4:2 g4:8 | g4:2 a4:2 b4:4 d5:4 g5:4 | f#5:4 e5:2 d5:2 a4:8 | "
      "c5:4 e5:4 d5:2 c5:2 b4:2 a4:2 | a4:12 d5:4";
  const std::string pre =
      "c5:2 c5:2 c5:2 b4:2 a4:4 e4:4 | e5:2 e5:2 e5:2 d5:2 c5:4 g4:4 | f#5:4 e5:2 d5:2 a4:4 d5:4 | d5:4 e5:2 f#5:2 a5:8";
  const std::string chorus =
      "b5:6 a5:2 g5:4 d5:4 | a5:6 g5:2 f#5:4 d5:4 | g5:4 f#5:2 e5:2 b4:4 e5:4 | e5:4 d5:2 c5:2 g5:8 | "
      "b5:6 a5:2 g5:4 b5:4 | d6:4 a5:4 f#5:4 a5:4 | g5:4 e5:2 g5:2 a5:4 g5:2 e5:2 | f#5:8 e5:4 d5:4";
  const std::string bridge =
      "b4:8 e5:8 | g5:8 e5:4 c5:4 | d5:12 b4:4 | a4:8 f#4:4 a4:4 | b4:8 e5:4 g5:4 | a5:8 g5:4 e5:4 | "
      "e5:8 c5:4 a4:4 | d5:4 e5:4 f#5:4 a5:4";

  auto intro = Make("Intro", Part::Intro, {"G", "D/F#", "Em", "C"},
                    "r:16 | r:16 | b4:4 d5:4 e5:4 g5:4 | e5:6 d5:2 c5:4 a4:4", 1);
  intro.drums = "intro";
  intro.bass = "roots";
  intro.arp = "broken";
  auto verse1 = Make("Verse 1", Part::Verse, verseChords, verseA, 2);
  verse1.drums = "verse";
  verse1.bass = "pop";
  verse1.arp = "broken";
  verse1.comp = "soft";
  auto pre1 = Make("Pre-chorus 1", Part::Pre, preChords, pre, 3);
  pre1.drums = "pre";
  pre1.bass = "eighths";
  pre1.comp = "strum";
  pre1.arp = "rise";
  pre1.fillAtEnd = true;
  auto chorus1 = Make("Chorus 1", Part::Chorus, chorusChords, chorus, 4);
  chorus1.drums = "chorus";
  chorus1.bass = "pop";
  chorus1.comp = "strum";
  chorus1.pad = "long";
  chorus1.crashAtStart = true;
  auto verse2 = Make("Verse 2", Part::Verse, verseChords, verseB, 2);
  verse2.drums = "verse";
  verse2.bass = "pop";
  verse2.comp = "strum";
  verse2.arp = "broken";
  verse2.crashAtStart = true;
  auto pre2 = pre1;
  pre2.name = "Pre-chorus 2";
  auto chorus2 = chorus1;
  chorus2.name = "Chorus 2";
  chorus2.counter = "bells";
  auto bridgeSection = Make("Bridge", Part::Bridge, {"Em", "C", "G", "D", "Em", "C", "Am", "D"}, bridge, 2);
  bridgeSection.drums = "bridge";
  bridgeSection.bass = "half";
  bridgeSection.pad = "long";
  bridgeSection.arp = "broken";
  bridgeSection.counter = "bridgeBells";
  bridgeSection.fillAtEnd = true;
  auto chorus3 = chorus2;
  chorus3.name = "Chorus 3";
  auto outro = Make("Outro", Part::Outro, {"G", "C", "Em", "D"},
                    "g5:8 d5:8 | e5:8 c5:8 | b4:8 g4:8 | a4:8 f#4:8", 1);
  outro.drums = "outro";
  outro.bass = "half";
  outro.comp = "soft";
  outro.pad = "long";
  outro.arp = "broken";
  auto ending = Make("Ending", Part::Outro, {"G"}, "g4:16", 1);
  ending.drums = "end";
  ending.bass = "roots";
  ending.comp = "hold";
  ending.pad = "long";
  ending.crashAtStart = true;
  song.sections = {intro, verse1, pre1, chorus1, verse2, pre2, chorus2, bridgeSection, chorus3, outro, ending};
  song.tempoChanges = {{62, 94}, {63, 88}, {64, 80}};  // a ritardando into the last chord
  return song;
}

// ---- Vidodi Quennaro --------------------------------------------------------------------------------

SongSheet VidodiQuennaro() {
  SongSheet song;
  song.title = "Vidodi Quennaro";
  song.fileName = "Vidodi_Quennaro.mid";
  song.levelKey = "Vidodi_Quennaro";
  song.bpm = 120;
  song.keySharps = -1;
  song.minor = true;
  song.seed = 0x51D0;
  song.melody = {"Saw Lead", 0, 81, 86, 64, 50, 20};
  song.comp = {"Electric Piano", 1, 4, 78, 44, 50, 30};
  song.bass = {"Synth Bass", 2, 38, 100, 64, 10, 0};
  song.pad = {"Warm Pad", 3, 89, 80, 64, 80, 40};
  song.arp = {"Square Arp", 4, 80, 52, 88, 50, 0};
  song.counter = {"Synth Strings", 5, 50, 74, 40, 70, 0};
  song.compLow = 55;
  song.compHigh = 74;
  song.padLow = 57;
  song.padHigh = 77;
  song.arpLow = 62;
  song.bassLow = 26;  // D1

  song.drumPatterns = {
      {"pulse", Drums{{kKick, "o...o...o...o..."}, {kClosedHat, "..o...o...o...o."}}},
      {"four", Drums{{kKick, "x...x...x...x..."}, {kClap, "....x.......x..."}, {kClosedHat, "..x...x...x...x."},
                     {kMaracas, "xxxxxxxxxxxxxxxx"}}},
      {"drive", Drums{{kKick, "x...x...x...x..x"}, {kSnare, "....x.......x..."}, {kClap, "....x.......x..."},
                      {kClosedHat, "xx.xxx.xxx.xxx.x"}, {kOpenHat, "..x...x...x...x."}}},
      {"half", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      {"end", Drums{{kKick, "x..............."}}},
  };
  song.bassPatterns = {{"roots", "R..............."}, {"roots8", "R.......R......."},
                       {"drive", "R.R.8.R.R.R.8.5A"}, {"pulse", "R.R.R.R.R.R.R.R."}};
  song.compPatterns = {{"stabs", "..x...x...x...x."}, {"hold", "x..............."}};
  song.padPatterns = {{"long", "x..............."}};
  song.arpPatterns = {{"sixteen", "0124212401242124"}, {"eighths", "0.2.4.2.0.2.4.2."}};
  song.counterMelodies = {
      {"strings", "f4:16 | g4:16 | a4:16 | a4:8 f4:8 | f4:16 | e4:16 | e4:16 | c#4:16"},
      {"bridgeStrings", "d4:16 | e4:16 | f4:16 | g4:16 | bb4:16 | c5:16 | d5:16 | c#5:16"},
  };

  const std::vector<std::string> verseChords = {"Dm", "Bb", "C", "Am", "Dm", "Bb", "Gm", "A"};
  const std::vector<std::string> chorusChords = {"Bb", "C", "Dm", "Dm", "Bb", "C", "A", "A7"};
  const std::string verse =
      "d4:2 f4:2 a4:2 d5:2 c5:2 a4:2 f4:4 | d4:2 f4:2 bb4:2 d5:2 c5:2 bb4:2 f4:4 | "
      "e4:2 g4:2 c5:2 e5:2 d5:2 c5:2 g4:4 | a4:4 c5:2 e5:2 e5:8 | d5:4 f5:2 e5:2 d5:2 c5:2 a4:4 | "
      "bb4:4 d5:2 c5:2 bb4:2 a4:2 f4:4 | g4:2 bb4:2 d5:2 g5:2 f5:2 d5:2 bb4:4 | a4:4 c#5:4 e5:4 g5:4";
  const std::string chorus =
      "d5:3 d5:3 f5:2 f5:4 d5:4 | e5:3 e5:3 g5:2 g5:4 e5:4 | f5:4 e5:2 d5:2 a5:8 | a5:4 g5:2 f5:2 e5:4 d5:4 | "
      "d5:3 d5:3 f5:2 bb5:4 a5:4 | g5:3 g5:3 e5:2 c6:4 g5:4 | a5:6 g5:2 e5:2 c#5:2 e5:4 | e5:12 r:4";
  const std::string bridge =
      "bb5:8 a5:4 g5:4 | a5:8 g5:4 e5:4 | f5:8 d5:4 f5:4 | g5:12 e5:4 | d6:8 bb5:4 g5:4 | c6:8 a5:4 e5:4 | "
      "d6:4 c6:4 bb5:4 f5:4 | e5:4 g5:4 a5:8";

  auto introA = Make("Intro", Part::Intro, {"Dm", "Bb", "C", "Am"}, "", 1);
  introA.drums = "pulse";
  introA.arp = "sixteen";
  introA.pad = "long";
  auto introB = Make("Intro theme", Part::Intro, {"Dm", "Bb", "Gm", "A"},
                     "a5:8 f5:4 d5:4 | f5:8 d5:4 bb4:4 | g5:8 d5:4 bb4:4 | a4:8 c#5:4 e5:4", 2);
  introB.drums = "four";
  introB.arp = "sixteen";
  introB.pad = "long";
  introB.bass = "roots8";
  introB.fillAtEnd = true;
  auto verse1 = Make("Verse 1", Part::Verse, verseChords, verse, 2);
  verse1.drums = "four";
  verse1.bass = "drive";
  verse1.comp = "stabs";
  verse1.crashAtStart = true;
  auto verse2 = verse1;
  verse2.name = "Verse 2";
  verse2.arp = "eighths";
  verse2.pad = "long";
  verse2.energy = 3;
  verse2.crashAtStart = false;
  verse2.fillAtEnd = true;
  auto chorus1 = Make("Chorus 1", Part::Chorus, chorusChords, chorus, 4);
  chorus1.drums = "drive";
  chorus1.bass = "drive";
  chorus1.pad = "long";
  chorus1.arp = "sixteen";
  chorus1.crashAtStart = true;
  auto breakSection = Make("Break", Part::Break, {"Dm", "Dm", "Bb", "A"}, "", 1);
  breakSection.drums = "pulse";
  breakSection.bass = "pulse";
  breakSection.arp = "sixteen";
  breakSection.fillAtEnd = true;
  auto verse3 = verse1;
  verse3.name = "Verse 3";
  verse3.arp = "eighths";
  verse3.energy = 3;
  auto chorus2 = chorus1;
  chorus2.name = "Chorus 2";
  chorus2.counter = "strings";
  auto bridgeSection = Make("Bridge", Part::Bridge, {"Gm", "Am", "Bb", "C", "Gm", "Am", "Bb", "A"}, bridge, 2);
  bridgeSection.drums = "half";
  bridgeSection.bass = "roots8";
  bridgeSection.pad = "long";
  bridgeSection.counter = "bridgeStrings";
  bridgeSection.arp = "eighths";
  bridgeSection.fillAtEnd = true;
  auto chorus3 = chorus2;
  chorus3.name = "Chorus 3";
  auto outro = Make("Outro", Part::Outro, {"Dm", "Bb", "A", "Dm"}, "d5:16 | d5:8 f5:8 | e5:8 c#5:8 | d5:16", 2);
  outro.drums = "four";
  outro.bass = "roots8";
  outro.pad = "long";
  outro.arp = "sixteen";
  auto ending = Make("Ending", Part::Outro, {"Dm"}, "d4:16", 1);
  ending.drums = "end";
  ending.bass = "roots";
  ending.comp = "hold";
  ending.pad = "long";
  ending.crashAtStart = true;
  song.sections = {introA, introB, verse1, verse2, chorus1, breakSection, verse3, chorus2, bridgeSection,
                   chorus3, outro, ending};
  return song;
}

// ---- Accord Quennaro --------------------------------------------------------------------------------

SongSheet AccordQuennaro() {
  SongSheet song;
  song.title = "Accord Quennaro";
  song.fileName = "Accord_Quennaro.mid";
  song.levelKey = "Accord_Quennaro";
  song.bpm = 132;
  song.keySharps = 1;
  song.minor = true;
  song.seed = 0xACC0;
  song.melody = {"Accordion", 0, 21, 96, 60, 50, 0};
  song.comp = {"Acoustic Guitar", 1, 25, 82, 40, 40, 10};
  song.bass = {"Bass", 2, 34, 100, 64, 15, 0};
  song.pad = {"Strings", 3, 48, 66, 84, 70, 0};
  song.arp = {"Banjo", 4, 105, 70, 94, 40, 0};
  song.counter = {"Fiddle", 5, 110, 74, 30, 60, 0};
  song.compLow = 52;
  song.compHigh = 71;
  song.padLow = 55;
  song.padHigh = 76;
  song.arpLow = 62;
  song.bassLow = 28;  // E1

  song.drumPatterns = {
      {"folk", Drums{{kKick, "x.......x......."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."},
                     {kTambourine, "....x.......x..."}}},
      {"rock", Drums{{kKick, "x.x.....x.x....."}, {kSnare, "....x.......x..."}, {kRide, "x.x.x.x.x.x.x.x."},
                     {kTambourine, "..x...x...x...x."}}},
      {"polka", Drums{{kKick, "x...x...x...x..."}, {kSnare, "..x...x...x...x."}, {kClosedHat, "..x...x...x...x."}}},
      {"half", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kRide, "x...x...x...x..."}}},
      {"end", Drums{{kKick, "x..............."}}},
  };
  song.bassPatterns = {{"roots", "R..............."}, {"boom", "R.......5......."},
                       {"eighths", "R.R.R.R.R.R.R.RA"}, {"walk", "R...5...8...A..."}};
  song.compPatterns = {{"strum", "d...d.u...u.d.u."}, {"chop", "..d...d...d...d."}, {"hold", "d..............."}};
  song.padPatterns = {{"long", "x..............."}};
  song.arpPatterns = {{"roll", "0.2.4.0.2.4.0.2."}, {"climb", "0.1.2.3.4.5.4.3."}};
  song.counterMelodies = {
      {"fiddle", "e4:8 g4:8 | f#4:8 a4:8 | g4:8 b4:8 | g4:8 e4:8 | e4:8 g4:8 | a4:8 f#4:8 | f#4:8 d#4:8 | e4:16"},
      {"bridgeFiddle", "e5:16 | b4:16 | c5:16 | b4:8 d#5:8 | e5:16 | d5:16 | e5:16 | f#5:16"},
  };

  const std::vector<std::string> verseChords = {"Em", "C", "G", "D", "Em", "C", "B7", "B7"};
  const std::vector<std::string> chorusChords = {"C", "D", "G", "Em", "C", "D", "B7", "Em"};
  const std::string verse =
      "e4:4 g4:4 b4:6 a4:2 | g4:4 e4:4 e4:2 g4:2 c5:4 | b4:4 d5:4 b4:2 a4:2 g4:4 | a4:6 f#4:2 d4:8 | "
      "e4:4 g4:4 b4:4 e5:4 | e5:4 d5:2 c5:2 g4:8 | f#4:2 a4:2 b4:2 d#5:2 f#5:4 d#5:4 | b4:12 r:4";
  const std::string chorus =
      "e5:4 e5:2 g5:2 g5:4 e5:4 | f#5:4 f#5:2 a5:2 a5:4 f#5:4 | g5:4 b5:4 d6:4 b5:4 | b5:6 a5:2 g5:4 e5:4 | "
      "e5:4 e5:2 g5:2 g5:4 c6:4 | a5:4 f#5:2 d5:2 a5:4 f#5:4 | f#5:4 a5:2 f#5:2 d#5:4 b4:4 | e5:12 r:4";
  const std::string bridge =
      "c5:8 e5:8 | b4:12 g4:4 | a4:4 c5:4 e5:4 a5:4 | f#5:12 d#5:4 | e5:8 g5:8 | d5:8 b4:8 | "
      "c5:4 e5:4 a5:4 c6:4 | b5:8 a5:4 f#5:4";

  auto intro = Make("Intro", Part::Intro, {"Em", "C", "G", "B7"},
                    "e5:2 f#5:2 g5:2 e5:2 b4:4 e5:4 | c5:2 d5:2 e5:2 c5:2 g4:4 c5:4 | "
                    "d5:2 e5:2 d5:2 b4:2 g4:4 b4:4 | d#5:4 f#5:4 a5:4 b5:4",
                    2);
  intro.drums = "folk";
  intro.comp = "strum";
  intro.arp = "roll";
  intro.bass = "boom";
  auto verse1 = Make("Verse 1", Part::Verse, verseChords, verse, 2);
  verse1.drums = "folk";
  verse1.bass = "boom";
  verse1.comp = "strum";
  verse1.crashAtStart = true;
  auto verse2 = verse1;
  verse2.name = "Verse 2";
  verse2.pad = "long";
  verse2.energy = 3;
  verse2.crashAtStart = false;
  verse2.fillAtEnd = true;
  auto chorus1 = Make("Chorus 1", Part::Chorus, chorusChords, chorus, 4);
  chorus1.drums = "rock";
  chorus1.bass = "eighths";
  chorus1.comp = "strum";
  chorus1.arp = "roll";
  chorus1.pad = "long";
  chorus1.counter = "fiddle";
  chorus1.crashAtStart = true;
  auto interlude = Make("Interlude", Part::Break, {"Em", "D", "C", "B7"},
                        "e5:2 f#5:2 g5:2 e5:2 b4:4 e5:4 | d5:2 e5:2 f#5:2 d5:2 a4:4 d5:4 | "
                        "c5:2 d5:2 e5:2 c5:2 g4:4 c5:4 | b4:4 d#5:4 f#5:4 a5:4",
                        3);
  interlude.drums = "polka";
  interlude.bass = "boom";
  interlude.comp = "chop";
  interlude.fillAtEnd = true;
  auto verse3 = verse1;
  verse3.name = "Verse 3";
  verse3.arp = "roll";
  verse3.energy = 3;
  verse3.fillAtEnd = true;
  auto chorus2 = chorus1;
  chorus2.name = "Chorus 2";
  auto bridgeSection = Make("Bridge", Part::Bridge, {"Am", "Em", "Am", "B7", "C", "G", "Am", "B7"}, bridge, 2);
  bridgeSection.drums = "half";
  bridgeSection.bass = "walk";
  bridgeSection.pad = "long";
  bridgeSection.arp = "climb";
  bridgeSection.counter = "bridgeFiddle";
  bridgeSection.fillAtEnd = true;
  auto chorus3 = chorus1;
  chorus3.name = "Chorus 3";
  auto chorus4 = chorus1;
  chorus4.name = "Chorus 4";
  chorus4.drums = "polka";
  auto outro = Make("Outro", Part::Outro, {"Em", "C", "B7", "Em"}, "e5:8 b4:8 | c5:8 e5:8 | d#5:8 f#5:8 | e5:8 b4:8", 2);
  outro.drums = "folk";
  outro.bass = "boom";
  outro.comp = "strum";
  outro.pad = "long";
  auto ending = Make("Ending", Part::Outro, {"Em"}, "e5:16", 1);
  ending.drums = "end";
  ending.bass = "roots";
  ending.comp = "hold";
  ending.pad = "long";
  ending.crashAtStart = true;
  song.sections = {intro, verse1, verse2, chorus1, interlude, verse3, chorus2, bridgeSection, chorus3, chorus4,
                   outro, ending};
  return song;
}


// ---- Orsolina Drift ---------------------------------------------------------------------------------

SongSheet OrsolinaDrift() {
  SongSheet song;
  song.title = "Orsolina Drift";
  song.fileName = "Orsolina_Drift.mid";
  song.levelKey = "Orsolina_Drift";
  song.bpm = 88;
  song.keySharps = -1;
  song.minor = false;
  song.seed = 0x0D51;
  song.melody = {"Vibraphone", 0, 11, 100, 60, 60, 0};
  song.comp = {"Nylon Guitar", 1, 24, 84, 44, 45, 0};
  song.bass = {"Fretless Bass", 2, 35, 100, 64, 20, 0};
  song.pad = {"Choir", 3, 52, 60, 80, 80, 0};
  song.arp = {"Harp", 4, 46, 74, 92, 55, 0};
  song.counter = {"Oboe", 5, 68, 70, 40, 55, 0};
  song.compLow = 53;
  song.compHigh = 72;
  song.padLow = 57;
  song.padHigh = 76;
  song.arpLow = 60;
  song.bassLow = 29;  // F1

  song.drumPatterns = {
      {"brush", Drums{{kKick, "x.......x......."}, {kSideStick, "....x.......x..."}, {kMaracas, "x.x.x.x.x.x.x.x."}}},
      {"groove", Drums{{kKick, "x.....x...x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      {"lift", Drums{{kKick, "x.....x.x.....x."}, {kSnare, "....x.......x..."}, {kRide, "x.x.x.x.x.x.x.x."},
                     {kOpenHat, "..............x."}}},
      {"half", Drums{{kKick, "x.........x....."}, {kSideStick, "........x......."}, {kRide, "x...x...x...x..."}}},
      {"end", Drums{{kKick, "x..............."}}},
  };
  song.bassPatterns = {{"roots", "R..............."}, {"slow", "R.......5......."},
                       {"walk", "R.....5.8...5.A."}, {"pulse", "R...R...R...R..."}};
  song.compPatterns = {{"soft", "d.......d......."}, {"strum", "d...d.u...u.d.u."}, {"hold", "d..............."}};
  song.padPatterns = {{"long", "x..............."}};
  song.arpPatterns = {{"ripple", "0.1.2.3.4.3.2.1."}, {"wide", "0...2...4...2..."}};
  song.counterMelodies = {
      {"oboe", "f4:16 | e4:16 | e4:8 c4:8 | d4:16 | d4:16 | e4:8 g4:8 | a4:16 | a4:16"},
      {"bridgeOboe", "d5:16 | c5:16 | bb4:16 | a4:16 | f5:16 | e5:16 | d5:16 | e5:16"},
  };

  const std::vector<std::string> verseChords = {"F", "C/E", "Dm", "Bb", "F", "Gm", "Bb", "C"};
  const std::vector<std::string> chorusChords = {"Bb", "C", "Am", "Dm", "Bb", "C", "F", "F"};
  const std::string verseA =
      "f5:4 a5:4 c6:6 a5:2 | g5:4 e5:4 c5:8 | d5:4 f5:4 a5:4 g5:2 f5:2 | f5:6 d5:2 bb4:8 | "
      "c5:4 f5:4 a5:4 c6:4 | bb5:6 a5:2 g5:4 d5:4 | f5:4 g5:2 a5:2 bb5:4 d6:4 | c6:8 r:4 c5:4";
  const std::string verseB =
      "a5:4 c6:4 a5:4 f5:4 | g5:6 e5:2 c5:4 e5:4 | f5:4 a5:4 d6:6 c6:2 | bb5:4 a5:2 g5:2 f5:8 | "
      "c5:2 d5:2 f5:4 a5:4 c6:4 | d6:4 bb5:4 g5:4 bb5:4 | a5:4 bb5:2 a5:2 g5:4 f5:4 | e5:8 g5:4 c6:4";
  const std::string chorus =
      "d6:6 c6:2 bb5:4 f5:4 | e6:6 d6:2 c6:4 g5:4 | c6:4 e6:4 a5:4 c6:4 | d6:8 a5:4 f5:4 | "
      "d6:6 c6:2 bb5:4 d6:4 | g6:4 e6:4 c6:4 e6:4 | f6:6 e6:2 c6:4 a5:4 | f5:12 r:4";
  const std::string bridge =
      "a5:8 f5:8 | e5:8 c5:8 | d5:4 f5:4 bb5:8 | a5:12 c6:4 | d6:8 a5:4 f5:4 | e6:8 c6:4 a5:4 | "
      "bb5:4 a5:4 g5:4 d5:4 | e5:4 g5:4 c6:8";

  auto intro = Make("Intro", Part::Intro, {"F", "Bbmaj7", "F", "C"},
                    "r:16 | r:16 | c5:4 f5:4 a5:4 c6:4 | bb5:6 a5:2 g5:8", 1);
  intro.drums = "brush";
  intro.arp = "ripple";
  intro.bass = "roots";
  intro.pad = "long";
  auto verse1 = Make("Verse 1", Part::Verse, verseChords, verseA, 2);
  verse1.drums = "brush";
  verse1.bass = "slow";
  verse1.comp = "soft";
  verse1.arp = "wide";
  auto chorus1 = Make("Chorus 1", Part::Chorus, chorusChords, chorus, 3);
  chorus1.drums = "groove";
  chorus1.bass = "walk";
  chorus1.comp = "strum";
  chorus1.pad = "long";
  chorus1.arp = "ripple";
  chorus1.crashAtStart = true;
  auto verse2 = Make("Verse 2", Part::Verse, verseChords, verseB, 2);
  verse2.drums = "groove";
  verse2.bass = "slow";
  verse2.comp = "soft";
  verse2.arp = "ripple";
  verse2.fillAtEnd = true;
  auto chorus2 = chorus1;
  chorus2.name = "Chorus 2";
  chorus2.drums = "lift";
  chorus2.counter = "oboe";
  chorus2.energy = 4;
  auto bridgeSection = Make("Bridge", Part::Bridge, {"Dm", "Am", "Bb", "F", "Dm", "Am", "Gm", "C"}, bridge, 2);
  bridgeSection.drums = "half";
  bridgeSection.bass = "pulse";
  bridgeSection.pad = "long";
  bridgeSection.arp = "wide";
  bridgeSection.counter = "bridgeOboe";
  bridgeSection.fillAtEnd = true;
  auto chorus3 = chorus2;
  chorus3.name = "Chorus 3";
  auto outro = Make("Outro", Part::Outro, {"Bb", "C", "F", "F"}, "d6:8 c6:8 | bb5:8 g5:8 | a5:8 f5:8 | c5:16", 1);
  outro.drums = "brush";
  outro.bass = "slow";
  outro.comp = "soft";
  outro.pad = "long";
  outro.arp = "ripple";
  auto ending = Make("Ending", Part::Outro, {"F"}, "f5:16", 1);
  ending.drums = "end";
  ending.bass = "roots";
  ending.comp = "hold";
  ending.pad = "long";
  ending.crashAtStart = true;
  song.sections = {intro, verse1, chorus1, verse2, chorus2, bridgeSection, chorus3, outro, ending};
  song.tempoChanges = {{55, 84}, {56, 78}};  // it slows into the last chord
  return song;
}

// ---- Kelvara Dusk -----------------------------------------------------------------------------------

SongSheet KelvaraDusk() {
  SongSheet song;
  song.title = "Kelvara Dusk";
  song.fileName = "Kelvara_Dusk.mid";
  song.levelKey = "Kelvara_Dusk";
  song.bpm = 108;
  song.keySharps = -3;
  song.minor = true;
  song.seed = 0x4E1A;
  song.melody = {"Alto Sax", 0, 65, 96, 58, 45, 0};
  song.comp = {"Clavinet", 1, 7, 80, 40, 25, 0};
  song.bass = {"Slap Bass", 2, 36, 104, 64, 10, 0};
  song.pad = {"Organ", 3, 16, 58, 84, 50, 30};
  song.arp = {"Muted Guitar", 4, 28, 70, 92, 30, 0};
  song.counter = {"Brass", 5, 61, 82, 70, 45, 0};
  song.compLow = 55;
  song.compHigh = 74;
  song.padLow = 55;
  song.padHigh = 74;
  song.arpLow = 55;
  song.bassLow = 24;  // C1

  constexpr int kCowbell = 56;
  song.drumPatterns = {
      {"tight", Drums{{kKick, "x.....x...x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      {"funk", Drums{{kKick, "x..x..x...x..x.."}, {kSnare, "....x..o.o..x..o"}, {kClosedHat, "xxxxxxxxxxxxxxxx"}}},
      {"chorus", Drums{{kKick, "x..x..x...x..x.x"}, {kSnare, "....x.......x..."}, {kClap, "....x.......x..."},
                       {kClosedHat, "x.xxx.xxx.xxx.xx"}, {kOpenHat, "......x.......x."}}},
      {"break", Drums{{kKick, "x..x......x....."}, {kSnare, "....x.......x..."}, {kCowbell, "x.x.x.x.x.x.x.x."}}},
      {"half", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kRide, "x.x.x.x.x.x.x.x."}}},
      {"end", Drums{{kKick, "x..............."}}},
  };
  song.bassPatterns = {{"roots", "R..............."}, {"slap", "R..8..R...R.8.5."},
                       {"octaves", "R.8.R.8.R.8.R.8."}, {"walk", "R...5...8...A..."}};
  song.compPatterns = {{"chank", "..x..x....x..x.."}, {"off", "..x...x...x...x."}, {"hold", "x..............."}};
  song.padPatterns = {{"long", "x..............."}};
  song.arpPatterns = {{"scratch", "0.0.1.0.2.0.1.0."}, {"climb", "0.1.2.3.4.3.2.1."}};
  song.counterMelodies = {
      {"stabs", "ab4:4 r:12 | bb4:4 r:12 | bb4:4 r:4 d5:4 r:4 | c5:4 r:4 eb5:4 r:4 | ab4:4 r:12 | bb4:4 r:12 | "
                "b4:4 r:4 d5:4 r:4 | b4:16"},
      {"bridgeBrass", "c5:16 | d5:16 | eb5:16 | eb5:16 | c5:16 | b4:16 | c5:16 | b4:16"},
  };

  const std::vector<std::string> verseChords = {"Cm7", "Cm7", "F7", "F7", "Cm7", "Ebmaj7", "Abmaj7", "G7"};
  const std::vector<std::string> preChords = {"Abmaj7", "Bb", "Gm7", "G7"};
  const std::vector<std::string> chorusChords = {"Ab", "Bb", "Gm7", "Cm7", "Ab", "Bb", "G7", "G7"};
  const std::string verse =
      "c5:3 eb5:3 g5:2 bb5:4 g5:4 | f5:2 eb5:2 c5:4 r:4 g4:4 | a4:3 c5:3 eb5:2 f5:4 eb5:4 | c5:2 a4:2 f4:4 r:4 f4:4 | "
      "g4:3 bb4:3 c5:2 eb5:4 g5:4 | bb5:4 g5:2 f5:2 eb5:8 | c5:3 eb5:3 g5:2 ab5:4 g5:4 | f5:4 d5:4 b4:4 g4:4";
  const std::string pre = "eb5:4 eb5:2 f5:2 g5:4 c6:4 | bb5:4 f5:2 d5:2 bb4:8 | d5:4 f5:4 bb5:4 a5:2 g5:2 | g5:4 f5:4 d5:4 b4:4";
  const std::string chorus =
      "c6:3 c6:3 bb5:2 ab5:4 eb5:4 | d6:3 d6:3 c6:2 bb5:4 f5:4 | bb5:4 g5:2 f5:2 d5:4 f5:4 | g5:8 eb5:4 c5:4 | "
      "c6:3 c6:3 bb5:2 ab5:4 c6:4 | d6:4 f6:4 d6:4 bb5:4 | b5:6 a5:2 g5:4 f5:4 | d5:12 r:4";
  const std::string bridge =
      "ab5:8 f5:4 c5:4 | d5:8 f5:4 ab5:4 | g5:8 eb5:4 bb4:4 | c5:12 eb5:4 | f5:4 ab5:4 c6:4 ab5:4 | "
      "b5:8 g5:4 d5:4 | eb5:4 g5:4 c6:8 | b5:4 d6:4 g5:8";

  auto intro = Make("Intro", Part::Intro, {"Cm7", "F7", "Cm7", "G7"},
                    "r:16 | r:16 | g5:3 bb5:3 c6:2 bb5:4 g5:4 | f5:4 d5:4 b4:8", 1);
  intro.drums = "tight";
  intro.bass = "slap";
  intro.arp = "scratch";
  auto verse1 = Make("Verse 1", Part::Verse, verseChords, verse, 2);
  verse1.drums = "funk";
  verse1.bass = "slap";
  verse1.comp = "chank";
  verse1.crashAtStart = true;
  auto pre1 = Make("Pre-chorus 1", Part::Pre, preChords, pre, 3);
  pre1.drums = "tight";
  pre1.bass = "octaves";
  pre1.comp = "off";
  pre1.pad = "long";
  pre1.fillAtEnd = true;
  auto chorus1 = Make("Chorus 1", Part::Chorus, chorusChords, chorus, 4);
  chorus1.drums = "chorus";
  chorus1.bass = "slap";
  chorus1.comp = "chank";
  chorus1.pad = "long";
  chorus1.counter = "stabs";
  chorus1.crashAtStart = true;
  auto verse2 = verse1;
  verse2.name = "Verse 2";
  verse2.arp = "scratch";
  verse2.energy = 3;
  verse2.crashAtStart = false;
  auto pre2 = pre1;
  pre2.name = "Pre-chorus 2";
  auto chorus2 = chorus1;
  chorus2.name = "Chorus 2";
  chorus2.arp = "scratch";
  auto breakSection = Make("Break", Part::Break, {"Cm7", "Cm7", "F7", "G7"}, "", 2);
  breakSection.drums = "break";
  breakSection.bass = "slap";
  breakSection.arp = "climb";
  breakSection.fillAtEnd = true;
  auto bridgeSection = Make("Bridge", Part::Bridge, {"Fm7", "Bb7", "Ebmaj7", "Abmaj7", "Fm7", "G7", "Cm7", "G7"}, bridge, 2);
  bridgeSection.drums = "half";
  bridgeSection.bass = "walk";
  bridgeSection.pad = "long";
  bridgeSection.comp = "off";
  bridgeSection.counter = "bridgeBrass";
  bridgeSection.fillAtEnd = true;
  auto chorus3 = chorus2;
  chorus3.name = "Chorus 3";
  auto outro = Make("Outro", Part::Outro, {"Cm7", "F7", "Abmaj7", "G7"}, "c5:8 eb5:8 | f5:8 a5:8 | g5:8 eb5:8 | d5:8 b4:8", 2);
  outro.drums = "tight";
  outro.bass = "slap";
  outro.comp = "chank";
  outro.pad = "long";
  auto ending = Make("Ending", Part::Outro, {"Cm7"}, "c5:16", 1);
  ending.drums = "end";
  ending.bass = "roots";
  ending.comp = "hold";
  ending.pad = "long";
  ending.crashAtStart = true;
  song.sections = {intro, verse1, pre1, chorus1, verse2, pre2, chorus2, breakSection, bridgeSection, chorus3, outro, ending};
  return song;
}

// ---- Tamburo Vesk -----------------------------------------------------------------------------------

SongSheet TamburoVesk() {
  SongSheet song;
  song.title = "Tamburo Vesk";
  song.fileName = "Tamburo_Vesk.mid";
  song.levelKey = "Tamburo_Vesk";
  song.bpm = 150;
  song.keySharps = 0;
  song.minor = true;
  song.seed = 0x7A3B;
  song.melody = {"Trumpet", 0, 56, 94, 62, 45, 0};
  song.comp = {"Crunch Guitar", 1, 29, 70, 36, 30, 0};
  song.bass = {"Picked Bass", 2, 34, 104, 64, 10, 0};
  song.pad = {"Strings", 3, 49, 70, 84, 70, 0};
  song.arp = {"Marimba", 4, 12, 78, 96, 40, 0};
  song.counter = {"Horns", 5, 60, 80, 44, 55, 0};
  song.compLow = 52;
  song.compHigh = 69;
  song.padLow = 57;
  song.padHigh = 76;
  song.arpLow = 57;
  song.bassLow = 28;  // E1

  song.drumPatterns = {
      {"intro", Drums{{kKick, "x...x...x...x..."}, {kClosedHat, "..x...x...x...x."}, {kTambourine, "x.x.x.x.x.x.x.x."}}},
      {"march", Drums{{kKick, "x...x...x...x..."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      {"drive", Drums{{kKick, "x...x...x...x..."}, {kSnare, "....x.......x..x"}, {kClosedHat, "x.x.x.x.x.x.x.x."},
                      {kOpenHat, "..x...x...x...x."}}},
      {"half", Drums{{kKick, "x.......x......."}, {kSnare, "........x......."}, {kRide, "x.x.x.x.x.x.x.x."}}},
      {"end", Drums{{kKick, "x..............."}}},
  };
  song.bassPatterns = {{"roots", "R..............."}, {"eighths", "R.R.R.R.R.R.R.R."},
                       {"gallop", "R.RR.RR.RR.R8.5A"}, {"drive", "R.R.8.R.R.R.8.5."}};
  song.compPatterns = {{"chug", "x.x.x.x.x.x.x.x."}, {"hits", "x.......x......."}, {"hold", "x..............."}};
  song.padPatterns = {{"long", "x..............."}};
  song.arpPatterns = {{"run", "0123432101234321"}, {"eighths", "0.2.4.2.0.2.4.2."}};
  song.counterMelodies = {
      {"horns", "f4:16 | g4:16 | g4:16 | e4:16 | a4:16 | b4:16 | g#4:16 | e4:16"},
      {"bridgeHorns", "a4:16 | f4:16 | e4:16 | a4:16 | c5:16 | a4:16 | b4:16 | g#4:16"},
  };

  const std::vector<std::string> verseChords = {"Am", "Am", "F", "G", "Am", "Am", "Dm", "E"};
  const std::vector<std::string> chorusChords = {"F", "G", "C", "Am", "F", "G", "E", "E"};
  const std::string verse =
      "a4:2 a4:2 c5:2 e5:2 a5:4 e5:4 | g5:2 f5:2 e5:2 d5:2 c5:4 a4:4 | a4:2 c5:2 f5:4 e5:2 d5:2 c5:4 | g4:4 b4:4 d5:4 g5:4 | "
      "a5:2 g5:2 e5:4 a5:2 g5:2 e5:4 | a4:4 c5:4 e5:4 a4:4 | d5:2 f5:2 a5:4 g5:2 f5:2 d5:4 | e5:4 g#5:4 b5:8";
  const std::string chorus =
      "c6:4 a5:4 f5:4 a5:4 | b5:4 g5:4 d5:4 g5:4 | c6:6 b5:2 g5:4 e5:4 | e6:4 c6:4 a5:4 e5:4 | "
      "f5:2 g5:2 a5:4 c6:4 a5:4 | g5:2 a5:2 b5:4 d6:4 b5:4 | g#5:4 b5:4 e6:4 d6:4 | e6:12 r:4";
  const std::string bridge =
      "d5:8 f5:8 | a5:12 f5:4 | e5:8 a5:8 | c6:12 a5:4 | f5:8 a5:8 | c6:8 a5:8 | g#5:8 b5:8 | e6:16";

  auto introA = Make("Intro", Part::Intro, {"Am", "Am", "F", "G"}, "", 1);
  introA.drums = "intro";
  introA.arp = "eighths";
  introA.bass = "roots";
  auto introB = Make("Intro theme", Part::Intro, {"Am", "F", "G", "E"},
                     "e5:4 a5:4 c6:4 a5:4 | f5:4 a5:4 c6:4 a5:4 | g5:4 b5:4 d6:4 b5:4 | g#5:4 b5:4 e5:8", 2);
  introB.drums = "march";
  introB.arp = "eighths";
  introB.bass = "eighths";
  introB.comp = "hits";
  introB.fillAtEnd = true;
  auto verse1 = Make("Verse 1", Part::Verse, verseChords, verse, 2);
  verse1.drums = "march";
  verse1.bass = "eighths";
  verse1.comp = "hits";
  verse1.crashAtStart = true;
  auto verse2 = verse1;
  verse2.name = "Verse 2";
  verse2.arp = "eighths";
  verse2.comp = "chug";
  verse2.energy = 3;
  verse2.crashAtStart = false;
  verse2.fillAtEnd = true;
  auto chorus1 = Make("Chorus 1", Part::Chorus, chorusChords, chorus, 4);
  chorus1.drums = "drive";
  chorus1.bass = "gallop";
  chorus1.comp = "chug";
  chorus1.pad = "long";
  chorus1.arp = "run";
  chorus1.counter = "horns";
  chorus1.crashAtStart = true;
  auto breakSection = Make("Break", Part::Break, {"Am", "Am", "F", "E"}, "", 1);
  breakSection.drums = "intro";
  breakSection.bass = "drive";
  breakSection.arp = "run";
  breakSection.fillAtEnd = true;
  auto verse3 = verse2;
  verse3.name = "Verse 3";
  verse3.crashAtStart = true;
  auto chorus2 = chorus1;
  chorus2.name = "Chorus 2";
  auto bridgeSection = Make("Bridge", Part::Bridge, {"Dm", "Dm", "Am", "Am", "F", "F", "E", "E"}, bridge, 2);
  bridgeSection.drums = "half";
  bridgeSection.bass = "roots";
  bridgeSection.pad = "long";
  bridgeSection.arp = "eighths";
  bridgeSection.counter = "bridgeHorns";
  bridgeSection.fillAtEnd = true;
  auto chorus3 = chorus1;
  chorus3.name = "Chorus 3";
  auto chorus4 = chorus1;
  chorus4.name = "Chorus 4";
  chorus4.comp = "hits";
  auto outro = Make("Outro", Part::Outro, {"Am", "F", "E", "Am"}, "a5:8 e5:8 | f5:8 c5:8 | e5:8 g#5:8 | a5:16", 2);
  outro.drums = "march";
  outro.bass = "eighths";
  outro.comp = "hits";
  outro.pad = "long";
  auto ending = Make("Ending", Part::Outro, {"Am"}, "a4:16", 1);
  ending.drums = "end";
  ending.bass = "roots";
  ending.comp = "hold";
  ending.pad = "long";
  ending.crashAtStart = true;
  song.sections = {introA, introB, verse1, verse2, chorus1, breakSection, verse3, chorus2, bridgeSection,
                   chorus3, chorus4, outro, ending};
  return song;
}

// ---- Tutorial -------------------------------------------------------------------------------------

// The tutorial's track: eight quiet bars that loop without a seam (every note ends by the last bar
// line, and the render keeps no tail), so the player can take as long as the lesson needs.
SongSheet TutorialLoop() {
  SongSheet song;
  song.title = "Tutorial";
  song.fileName = "Tutorial.mid";
  song.levelKey = "Tutorial";
  song.bpm = 84;
  song.keySharps = 0;
  song.minor = false;
  song.seed = 0x7070;
  song.melody = {"Electric Piano", 0, 4, 78, 60, 60, 20};
  song.comp = {"Nylon Guitar", 1, 24, 60, 44, 40, 0};
  song.bass = {"Soft Bass", 2, 32, 80, 64, 20, 0};
  song.pad = {"Warm Pad", 3, 89, 70, 64, 80, 30};
  song.arp = {"Celesta", 4, 8, 50, 84, 60, 0};
  song.counter = {"Vibraphone", 5, 11, 50, 40, 60, 0};
  song.compLow = 52;
  song.compHigh = 72;
  song.padLow = 55;
  song.padHigh = 76;
  song.arpLow = 60;
  song.bassLow = 28;
  song.drumPatterns = {{"brush", Drums{{kSideStick, "....x.......x..."}, {kMaracas, "x.x.x.x.x.x.x.x."}}}};
  song.bassPatterns = {{"half", "R.......5......."}};
  song.compPatterns = {{"soft", "d.......d......."}};
  song.padPatterns = {{"long", "x..............."}};
  song.arpPatterns = {{"broken", "0...2...1...2..."}};
  const std::vector<std::string> chords = {"C", "Am", "F", "G", "C", "Am", "F", "G"};
  const std::string melody =
      "e5:8 g5:4 e5:4 | c5:8 e5:4 a4:4 | a4:8 c5:4 f5:4 | d5:12 b4:4 | "
      "e5:8 g5:4 c6:4 | a5:8 e5:4 c5:4 | f5:4 e5:4 d5:4 c5:4 | d5:12 r:4";
  auto loop = Make("Loop", Part::Verse, chords, melody, 1);
  loop.drums = "brush";
  loop.bass = "half";
  loop.pad = "long";
  loop.arp = "broken";
  song.sections = {loop};
  return song;
}

}  // namespace

std::vector<SongSheet> AllSongs() {
  return {Divevidav(), VidodiQuennaro(), AccordQuennaro(), OrsolinaDrift(), KelvaraDusk(), TamburoVesk(), TutorialLoop()};
}

}  // namespace songwriter
