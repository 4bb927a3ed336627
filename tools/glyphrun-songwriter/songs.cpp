// songs.cpp: the original songs of Glyph Runner, as sections, chords, melodies and patterns.
//   Divevidav        G major, 100 BPM, bright folk-pop: flute, guitar, piano, strings, glockenspiel
//   Vidodi Quennaro  D minor, 120 BPM, driving synth: saw lead, electric piano, pad, square arpeggio
//   Accord Quennaro  E minor, 132 BPM, folk-rock: accordion, guitar, banjo, fiddle, strings
//   Orsolina Drift   F major,  88 BPM, a slow evening song: vibraphone, nylon guitar, harp, oboe, choir
//   Kelvara Dusk     C minor, 108 BPM, funk: alto sax, clavinet, slap bass, organ, brass stabs
//   Tamburo Vesk     A minor, 150 BPM, a fast fanfare: trumpet, horns, marimba, crunchy guitar, strings
//   Tutorial         C major, 84 BPM, a calm eight-bar loop: electric piano, warm pad, soft bass, bells
// Each song is its sheet (names, tempo and key; the band as {name, channel, GM program, volume, pan,
// reverb, chorus}; its own patterns, beside the common ones, and voicing ranges), its melodies and
// chords, and its sections in order.
// Melodies are written as "<note><octave>:<sixteenths>" with "|" between bars (see composer.h).
#include "tools/glyphrun-songwriter/composer.h"

#include <optional>

namespace songwriter {

namespace {

using Drums = std::vector<std::pair<int, std::string>>;
// GM drum notes.
constexpr int kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kOpenHat = 46, kRide = 51,
              kTambourine = 54, kCowbell = 56, kMaracas = 70;

// What a section played again changes of the earlier one (a verse again with a pad, a chorus again
// with a counter-melody): a layer left out keeps the earlier one's, "" silences it.
struct Changes {
  // The optionals tell "leave it" from "set it to empty, 0 or false". Melody, chords and part have
  // no entry here, so a section with another tune has to be written out in full, as Divevidav's
  // second verse is.
  std::optional<std::string> drums, bass, comp, arp, pad, counter;
  std::optional<int> energy;
  std::optional<bool> fillAtEnd, crashAtStart;
};

// The section comes in by value, so the earlier one stays as it was and can serve again. Repeats
// may be chained: a section made from a changed one carries those changes on, which is how a third
// chorus keeps the counter-melody given to the second.
Section Again(Section s, std::string name, const Changes& changes = {}) {
  // The test asks whether a change was given, not what it holds: an optional holding false or ""
  // still passes and overwrites the field. One generic lambda serves the string, int and bool
  // fields alike.
  const auto take = [](auto& field, const auto& change) {
    if (change) field = *change;
  };
  s.name = std::move(name);
  take(s.drums, changes.drums);
  take(s.bass, changes.bass);
  take(s.comp, changes.comp);
  take(s.arp, changes.arp);
  take(s.pad, changes.pad);
  take(s.counter, changes.counter);
  take(s.energy, changes.energy);
  take(s.fillAtEnd, changes.fillAtEnd);
  take(s.crashAtStart, changes.crashAtStart);
  return s;
}

}  // namespace

// Every song closes on one bar of its tonic: a crash, the melody's last note held over the bass, the
// comp's "hold" (the song's own: strummed or struck) and the pad.
Section Ending(std::string chord, const std::string& note) {
  // The note is passed without a length: "g4" becomes "g4:16", sixteen sixteenths, exactly the one
  // bar that the single chord stands for. "end", "roots" and "long" come from AddCommonPatterns,
  // but "hold" must be in the song's own comp table, or the caller must clear the comp layer.
  return {.name = "Ending", .part = Part::Outro, .chords = {std::move(chord)}, .melody = note + ":16",
          .drums = "end", .bass = "roots", .comp = "hold", .pad = "long", .energy = 1, .crashAtStart = true};
}

// The patterns every song has beside its own: the closing kick, a held root and a held chord.
void AddCommonPatterns(SongSheet& song) {
  // try_emplace leaves an entry alone when the song already has that name, so a sheet can bring
  // its own "roots" or "long", and a second call changes nothing. "hold" is not added here because
  // some songs write it with "d" and others with "x".
  song.drumPatterns.try_emplace("end", Drums{{kKick, "x..............."}});
  song.bassPatterns.try_emplace("roots", "R...............");
  song.padPatterns.try_emplace("long", "x...............");
}

namespace {

// ---- Divevidav ------------------------------------------------------------------------------------

SongSheet Divevidav() {
  // Designated initializers must follow the order of the fields in SongSheet, and a field left out
  // keeps its default. The tempo changes are tied to the form by bar number: the sections add up
  // to 65 bars, so counted from 0 the ending is bar 64 and the outro closes on 62 and 63. Adding
  // or dropping a section means moving these numbers too.
  SongSheet song{
      .title = "Divevidav", .fileName = "Divevidav.mid", .levelKey = "Level01",
      .bpm = 100, .keySharps = 1, .minor = false,
      .tempoChanges = {{62, 94}, {63, 88}, {64, 80}},  // a ritardando into the last chord
      .melody = {"Flute", 0, 73, 100, 64, 60, 0},
      .comp = {"Acoustic Guitar", 1, 25, 80, 40, 40, 10},
      .bass = {"Bass", 2, 33, 100, 64, 15, 0},
      .pad = {"Strings", 3, 48, 68, 84, 70, 0},
      .arp = {"Piano", 4, 0, 76, 90, 45, 0},
      .counter = {"Glockenspiel", 5, 9, 58, 48, 60, 0},
      .drumPatterns = {
        {"intro", Drums{{kKick, "x.......x......."}, {kSideStick, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
        {"verse", Drums{{kKick, "x.....x.x......."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
        {"pre", Drums{{kKick, "x.......x.x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."},
                      {kTambourine, "....x.......x..."}}},
        {"chorus", Drums{{kKick, "x.....x.x.....x."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x..."},
                         {kOpenHat, "..............x."}, {kTambourine, "..x...x...x...x."}}},
        {"bridge", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kRide, "x...x...x...x..."}}},
        {"outro", Drums{{kKick, "x.......x......."}, {kClosedHat, "x...x...x...x..."}, {kSideStick, "....x.......x..."}}},
      },
      .bassPatterns = {{"half", "R.......5......."}, {"pop", "R.....r.R...5.A."}, {"eighths", "R.R.R.R.R.R.R.R."}},
      .compPatterns = {{"strum", "d...d.u...u.d.u."}, {"soft", "d.......d......."}, {"hold", "d..............."}},
      .arpPatterns = {{"broken", "0.2.1.2.3.2.1.2."}, {"rise", "0.1.2.3.4.3.2.1."}},
      .padPatterns = {{"halves", "x.......x......."}},
      .compLow = 52, .compHigh = 72, .padLow = 55, .padHigh = 76, .arpLow = 55,
      .bassLow = 31,  // G1: the key's bass sits well from G1 to F#2
      .counterMelodies = {
        {"bells", "d6:8 b5:8 | a5:8 f#5:8 | g5:8 e5:8 | e5:8 g5:8 | d6:8 b5:8 | a5:8 d6:8 | c6:8 g5:8 | a5:16"},
        {"bridgeBells", "r:16 | r:16 | b5:8 d6:8 | a5:16 | r:16 | r:16 | e6:8 c6:8 | d6:8 f#6:8"},
      },
      .seed = 0xD1E5,
  };

  // One chord per bar, so this list sets the length of the verse: eight chords, and both verse
  // melodies below have eight bars to match. "D/F#" puts F# in the bass, which lets the bass step
  // down G, F#, E over the first three bars.
  const std::vector<std::string> verseChords = {"G", "D/F#", "Em", "C", "G", "D", "C", "D"};
  const std::vector<std::string> preChords = {"Am", "C", "D", "D"};
  const std::vector<std::string> chorusChords = {"G", "D", "Em", "C", "G", "D", "C", "D"};
  // The pieces join into one string, so a piece that another follows must end in "| "; without it
  // two bars would run together. The lengths of a bar must add up to 16, as in the first one: 4 +
  // 2 + 2 + 4 + 4.
  const std::string verseA =
      "g4:4 b4:2 a4:2 g4:4 d4:4 | f#4:4 a4:2 g4:2 f#4:4 d4:4 | e4:4 g4:2 b4:2 e5:6 d5:2 | c5:4 b4:2 a4:2 g4:8 | "
      "g4:4 b4:2 d5:2 d5:4 b4:4 | a4:4 f#4:2 a4:2 d5:8 | e5:4 d5:2 c5:2 b4:4 a4:4 | a4:8 r:4 d4:4";
  // Played over the same chords as the first verse tune, so it has to keep to eight bars and fit
  // that harmony.
  const std::string verseB =
      "d5:4 b4:2 a4:2 b4:4 g4:4 | a4:4 f#4:2 e4:2 f#4:4 d4:4 | e4:2 f#4:2 g4:2 a4:2 b4:4 e5:4 | "
      "e5:2 d5:2 c5:2 a4:2 g4:8 | g4:2 a4:2 b4:4 d5:4 g5:4 | f#5:4 e5:2 d5:2 a4:8 | "
      "c5:4 e5:4 d5:2 c5:2 b4:2 a4:2 | a4:12 d5:4";
  // Four bars for the four pre-chorus chords; the last two share the chord D, and the tune climbs
  // from d5 to a long a5 to lead into the chorus.
  const std::string pre =
      "c5:2 c5:2 c5:2 b4:2 a4:4 e4:4 | e5:2 e5:2 e5:2 d5:2 c5:4 g4:4 | f#5:4 e5:2 d5:2 a4:4 d5:4 | d5:4 e5:2 f#5:2 a5:8";
  // Shared by the three choruses through Again, so an edit here changes them all.
  const std::string chorus =
      "b5:6 a5:2 g5:4 d5:4 | a5:6 g5:2 f#5:4 d5:4 | g5:4 f#5:2 e5:2 b4:4 e5:4 | e5:4 d5:2 c5:2 g5:8 | "
      "b5:6 a5:2 g5:4 b5:4 | d6:4 a5:4 f#5:4 a5:4 | g5:4 e5:2 g5:2 a5:4 g5:2 e5:2 | f#5:8 e5:4 d5:4";
  // Mostly half notes and quarters, slower than the chorus tune; the last bar rises d5, e5, f#5,
  // a5 over D, the chord that pulls back to the chorus on G.
  const std::string bridge =
      "b4:8 e5:8 | g5:8 e5:4 c5:4 | d5:12 b4:4 | a4:8 f#4:4 a4:4 | b4:8 e5:4 g5:4 | a5:8 g5:4 e5:4 | "
      "e5:8 c5:4 a4:4 | d5:4 e5:4 f#5:4 a5:4";

  // The two full-bar rests keep the tune level with the chords: it enters in the third bar, over
  // Em. At 100 BPM a bar lasts 2.4 seconds, so the band plays alone for 4.8. "roots" is a common
  // pattern that joins the table later; a section holds just its name.
  const Section intro{.name = "Intro", .part = Part::Intro, .chords = {"G", "D/F#", "Em", "C"},
                      .melody = "r:16 | r:16 | b4:4 d5:4 e5:4 g5:4 | e5:6 d5:2 c5:4 a4:4",
                      .drums = "intro", .bass = "roots", .arp = "broken", .energy = 1};
  const Section verse1{.name = "Verse 1", .part = Part::Verse, .chords = verseChords, .melody = verseA,
                       .drums = "verse", .bass = "pop", .comp = "soft", .arp = "broken", .energy = 2};
  // The fill in the last bar and the crash at the start of the chorus belong together: one
  // prepares the downbeat that the other marks. Energy climbs 2, 3, 4 from verse to pre-chorus to
  // chorus.
  const Section pre1{.name = "Pre-chorus 1", .part = Part::Pre, .chords = preChords, .melody = pre,
                     .drums = "pre", .bass = "eighths", .comp = "strum", .arp = "rise", .energy = 3, .fillAtEnd = true};
  const Section chorus1{.name = "Chorus 1", .part = Part::Chorus, .chords = chorusChords, .melody = chorus,
                        .drums = "chorus", .bass = "pop", .comp = "strum", .pad = "long", .energy = 4,
                        .crashAtStart = true};
  // Written out instead of made with Again because its melody differs. The crash marks the return
  // from the chorus.
  const Section verse2{.name = "Verse 2", .part = Part::Verse, .chords = verseChords, .melody = verseB,
                       .drums = "verse", .bass = "pop", .comp = "strum", .arp = "broken", .energy = 2,
                       .crashAtStart = true};
  // "bells" runs for eight bars, the length of the chorus; a counter-melody has to match the bars
  // of the section that plays it.
  const Section chorus2 = Again(chorus1, "Chorus 2", {.counter = "bells"});
  // The bells rest in bars 1, 2, 5 and 6 and answer in the others with chord tones, such as b5 and
  // d6 over G in bar 3. Changing the chords here means checking "bridgeBells" as well.
  const Section bridgeSection{.name = "Bridge", .part = Part::Bridge,
                              .chords = {"Em", "C", "G", "D", "Em", "C", "Am", "D"}, .melody = bridge,
                              .drums = "bridge", .bass = "half", .arp = "broken", .pad = "long",
                              .counter = "bridgeBells", .energy = 2, .fillAtEnd = true};
  // The four chords end on D, the dominant, so that the closing bar on G resolves them. The tempo
  // drops during its last two bars.
  const Section outro{.name = "Outro", .part = Part::Outro, .chords = {"G", "C", "Em", "D"},
                      .melody = "g5:8 d5:8 | e5:8 c5:8 | b4:8 g4:8 | a4:8 f#4:8",
                      .drums = "outro", .bass = "half", .comp = "soft", .arp = "broken", .pad = "long", .energy = 1};
  // The third chorus is made from the second, so it has the bells too. The bars run 4, 8, 4, 8, 8,
  // 4, 8, 8, 8, 4, 1, which gives the 65 that the tempo changes count on.
  song.sections = {intro, verse1, pre1, chorus1, verse2, Again(pre1, "Pre-chorus 2"), chorus2, bridgeSection,
                   Again(chorus2, "Chorus 3"), outro, Ending("G", "g4")};
  return song;
}

// ---- Vidodi Quennaro --------------------------------------------------------------------------------

SongSheet VidodiQuennaro() {
  // A negative keySharps counts flats: -1 is the one flat of D minor. Each layer looks its names
  // up in its own table, so "drive" and "pulse" can stand for a drum pattern and a bass pattern at
  // once. "hold" is written with "x" here, like the song's other comp pattern.
  SongSheet song{
      .title = "Vidodi Quennaro", .fileName = "Vidodi_Quennaro.mid", .levelKey = "Vidodi_Quennaro",
      .bpm = 120, .keySharps = -1, .minor = true,
      .melody = {"Saw Lead", 0, 81, 86, 64, 50, 20},
      .comp = {"Electric Piano", 1, 4, 78, 44, 50, 30},
      .bass = {"Synth Bass", 2, 38, 100, 64, 10, 0},
      .pad = {"Warm Pad", 3, 89, 80, 64, 80, 40},
      .arp = {"Square Arp", 4, 80, 52, 88, 50, 0},
      .counter = {"Synth Strings", 5, 50, 74, 40, 70, 0},
      .drumPatterns = {
        {"pulse", Drums{{kKick, "o...o...o...o..."}, {kClosedHat, "..o...o...o...o."}}},
        {"four", Drums{{kKick, "x...x...x...x..."}, {kClap, "....x.......x..."}, {kClosedHat, "..x...x...x...x."},
                       {kMaracas, "xxxxxxxxxxxxxxxx"}}},
        {"drive", Drums{{kKick, "x...x...x...x..x"}, {kSnare, "....x.......x..."}, {kClap, "....x.......x..."},
                        {kClosedHat, "xx.xxx.xxx.xxx.x"}, {kOpenHat, "..x...x...x...x."}}},
        {"half", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
      },
      .bassPatterns = {{"roots8", "R.......R......."}, {"drive", "R.R.8.R.R.R.8.5A"}, {"pulse", "R.R.R.R.R.R.R.R."}},
      .compPatterns = {{"stabs", "..x...x...x...x."}, {"hold", "x..............."}},
      .arpPatterns = {{"sixteen", "0124212401242124"}, {"eighths", "0.2.4.2.0.2.4.2."}},
      .compLow = 55, .compHigh = 74, .padLow = 57, .padHigh = 77, .arpLow = 62,
      .bassLow = 26,  // D1
      .counterMelodies = {
        {"strings", "f4:16 | g4:16 | a4:16 | a4:8 f4:8 | f4:16 | e4:16 | e4:16 | c#4:16"},
        {"bridgeStrings", "d4:16 | e4:16 | f4:16 | g4:16 | bb4:16 | c5:16 | d5:16 | c#5:16"},
      },
      .seed = 0x51D0,
  };

  // The verse ends on A, whose C# leads back to Dm. Both verse lists and tunes are used three
  // times, by way of verse1.
  const std::vector<std::string> verseChords = {"Dm", "Bb", "C", "Am", "Dm", "Bb", "Gm", "A"};
  // The last two bars stay on A and add the seventh in the second, so the chorus closes open and
  // whatever follows on Dm or Gm sounds like an arrival.
  const std::vector<std::string> chorusChords = {"Bb", "C", "Dm", "Dm", "Bb", "C", "A", "A7"};
  // Accidentals are written on the note itself, because the parser is not given the key: "bb4" is
  // B flat, while a bare "b4" would be B natural in spite of the flat in the key signature. The
  // same goes for the raised c#5 over A.
  const std::string verse =
      "d4:2 f4:2 a4:2 d5:2 c5:2 a4:2 f4:4 | d4:2 f4:2 bb4:2 d5:2 c5:2 bb4:2 f4:4 | "
      "e4:2 g4:2 c5:2 e5:2 d5:2 c5:2 g4:4 | a4:4 c5:2 e5:2 e5:8 | d5:4 f5:2 e5:2 d5:2 c5:2 a4:4 | "
      "bb4:4 d5:2 c5:2 bb4:2 a4:2 f4:4 | g4:2 bb4:2 d5:2 g5:2 f5:2 d5:2 bb4:4 | a4:4 c#5:4 e5:4 g5:4";
  // The hook is syncopated: lengths 3, 3, 2, 4, 4 start the notes on steps 0, 3, 6, 8 and 12, so
  // the second falls between two eighths. The next bar repeats the rhythm higher up, over C.
  const std::string chorus =
      "d5:3 d5:3 f5:2 f5:4 d5:4 | e5:3 e5:3 g5:2 g5:4 e5:4 | f5:4 e5:2 d5:2 a5:8 | a5:4 g5:2 f5:2 e5:4 d5:4 | "
      "d5:3 d5:3 f5:2 bb5:4 a5:4 | g5:3 g5:3 e5:2 c6:4 g5:4 | a5:6 g5:2 e5:2 c#5:2 e5:4 | e5:12 r:4";
  // Long notes over a half-time beat; the eight bars match both the bridge's chords and the
  // "bridgeStrings" line.
  const std::string bridge =
      "bb5:8 a5:4 g5:4 | a5:8 g5:4 e5:4 | f5:8 d5:4 f5:4 | g5:12 e5:4 | d6:8 bb5:4 g5:4 | c6:8 a5:4 e5:4 | "
      "d6:4 c6:4 bb5:4 f5:4 | e5:4 g5:4 a5:8";

  // With no melody set, the arpeggio, pad and drums play these four bars without a tune: 8 seconds
  // at 120 BPM, where a bar takes 2.
  const Section introA{.name = "Intro", .part = Part::Intro, .chords = {"Dm", "Bb", "C", "Am"},
                       .drums = "pulse", .arp = "sixteen", .pad = "long", .energy = 1};
  // The tune and the bass enter here, and the fill leads to the crash that opens the first verse.
  const Section introB{.name = "Intro theme", .part = Part::Intro, .chords = {"Dm", "Bb", "Gm", "A"},
                       .melody = "a5:8 f5:4 d5:4 | f5:8 d5:4 bb4:4 | g5:8 d5:4 bb4:4 | a4:8 c#5:4 e5:4",
                       .drums = "four", .bass = "roots8", .arp = "sixteen", .pad = "long", .energy = 2,
                       .fillAtEnd = true};
  const Section verse1{.name = "Verse 1", .part = Part::Verse, .chords = verseChords, .melody = verse,
                       .drums = "four", .bass = "drive", .comp = "stabs", .energy = 2, .crashAtStart = true};
  // The crash has to be switched off by name: verse1 sets it, and a change left out would copy it.
  const Section verse2 = Again(verse1, "Verse 2",
                               {.arp = "eighths", .pad = "long", .energy = 3, .fillAtEnd = true, .crashAtStart = false});
  // Made from verse1, not verse2, so it keeps the opening crash after the break and has neither
  // the pad nor the fill.
  const Section verse3 = Again(verse1, "Verse 3", {.arp = "eighths", .energy = 3});
  // This one goes without a counter-melody, so the second chorus has something to add.
  const Section chorus1{.name = "Chorus 1", .part = Part::Chorus, .chords = chorusChords, .melody = chorus,
                        .drums = "drive", .bass = "drive", .arp = "sixteen", .pad = "long", .energy = 4,
                        .crashAtStart = true};
  // No tune, comp or pad, and energy down to 1 between a chorus at 4 and a verse at 3. The fill
  // picks the beat up again.
  const Section breakSection{.name = "Break", .part = Part::Break, .chords = {"Dm", "Dm", "Bb", "A"},
                             .drums = "pulse", .bass = "pulse", .arp = "sixteen", .energy = 1, .fillAtEnd = true};
  // The "strings" line sits on chord tones in its eight bars, down to e4 and c#4 over the closing
  // A and A7; new chorus chords would need a new line.
  const Section chorus2 = Again(chorus1, "Chorus 2", {.counter = "strings"});
  // The strings climb in whole notes from d4 to d5 and end on c#5, a tone of the chord in each
  // bar. That c#5 belongs to the closing A.
  const Section bridgeSection{.name = "Bridge", .part = Part::Bridge,
                              .chords = {"Gm", "Am", "Bb", "C", "Gm", "Am", "Bb", "A"}, .melody = bridge,
                              .drums = "half", .bass = "roots8", .arp = "eighths", .pad = "long",
                              .counter = "bridgeStrings", .energy = 2, .fillAtEnd = true};
  // The outro has already come home to Dm in its last bar; the ending then repeats the tonic with
  // the tune an octave lower, on d4.
  const Section outro{.name = "Outro", .part = Part::Outro, .chords = {"Dm", "Bb", "A", "Dm"},
                      .melody = "d5:16 | d5:8 f5:8 | e5:8 c#5:8 | d5:16",
                      .drums = "four", .bass = "roots8", .arp = "sixteen", .pad = "long", .energy = 2};
  // The order gives 73 bars, or 146 seconds at 120 BPM. Chorus 3 comes from chorus2 and so keeps
  // the strings.
  song.sections = {introA, introB, verse1, verse2, chorus1, breakSection, verse3, chorus2, bridgeSection,
                   Again(chorus2, "Chorus 3"), outro, Ending("Dm", "d4")};
  return song;
}

// ---- Accord Quennaro --------------------------------------------------------------------------------

SongSheet AccordQuennaro() {
  // E minor has the same single sharp as G major, so the minor flag is what tells the two keys
  // apart in the signature. The D# of B7 is outside it and is spelled out in the tunes.
  SongSheet song{
      .title = "Accord Quennaro", .fileName = "Accord_Quennaro.mid", .levelKey = "Accord_Quennaro",
      .bpm = 132, .keySharps = 1, .minor = true,
      .melody = {"Accordion", 0, 21, 96, 60, 50, 0},
      .comp = {"Acoustic Guitar", 1, 25, 82, 40, 40, 10},
      .bass = {"Bass", 2, 34, 100, 64, 15, 0},
      .pad = {"Strings", 3, 48, 66, 84, 70, 0},
      .arp = {"Banjo", 4, 105, 70, 94, 40, 0},
      .counter = {"Fiddle", 5, 110, 74, 30, 60, 0},
      .drumPatterns = {
        {"folk", Drums{{kKick, "x.......x......."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."},
                       {kTambourine, "....x.......x..."}}},
        {"rock", Drums{{kKick, "x.x.....x.x....."}, {kSnare, "....x.......x..."}, {kRide, "x.x.x.x.x.x.x.x."},
                       {kTambourine, "..x...x...x...x."}}},
        {"polka", Drums{{kKick, "x...x...x...x..."}, {kSnare, "..x...x...x...x."}, {kClosedHat, "..x...x...x...x."}}},
        {"half", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kRide, "x...x...x...x..."}}},
      },
      .bassPatterns = {{"boom", "R.......5......."}, {"eighths", "R.R.R.R.R.R.R.RA"}, {"walk", "R...5...8...A..."}},
      .compPatterns = {{"strum", "d...d.u...u.d.u."}, {"chop", "..d...d...d...d."}, {"hold", "d..............."}},
      .arpPatterns = {{"roll", "0.2.4.0.2.4.0.2."}, {"climb", "0.1.2.3.4.5.4.3."}},
      .compLow = 52, .compHigh = 71, .padLow = 55, .padHigh = 76, .arpLow = 62,
      .bassLow = 28,  // E1
      .counterMelodies = {
        {"fiddle", "e4:8 g4:8 | f#4:8 a4:8 | g4:8 b4:8 | g4:8 e4:8 | e4:8 g4:8 | a4:8 f#4:8 | f#4:8 d#4:8 | e4:16"},
        {"bridgeFiddle", "e5:16 | b4:16 | c5:16 | b4:8 d#5:8 | e5:16 | d5:16 | e5:16 | f#5:16"},
      },
      .seed = 0xACC0,
  };

  // Two bars of B7 close the verse: the tune climbs through that chord up to f#5 in the first and
  // rests on b4 in the second, with a quarter of silence before the next section.
  const std::vector<std::string> verseChords = {"Em", "C", "G", "D", "Em", "C", "B7", "B7"};
  // Unlike the verse, this ends on Em itself, so choruses can follow one another, as the third and
  // fourth do.
  const std::vector<std::string> chorusChords = {"C", "D", "G", "Em", "C", "D", "B7", "Em"};
  // The shortest notes are eighths (length 2) and the line stays between d4 and f#5, below the
  // peak of the chorus at d6.
  const std::string verse =
      "e4:4 g4:4 b4:6 a4:2 | g4:4 e4:4 e4:2 g4:2 c5:4 | b4:4 d5:4 b4:2 a4:2 g4:4 | a4:6 f#4:2 d4:8 | "
      "e4:4 g4:4 b4:4 e5:4 | e5:4 d5:2 c5:2 g4:8 | f#4:2 a4:2 b4:2 d#5:2 f#5:4 d#5:4 | b4:12 r:4";
  // The second bar takes the rhythm of the first, 4, 2, 2, 4, 4, one step higher, as the chord
  // moves from C to D.
  const std::string chorus =
      "e5:4 e5:2 g5:2 g5:4 e5:4 | f#5:4 f#5:2 a5:2 a5:4 f#5:4 | g5:4 b5:4 d6:4 b5:4 | b5:6 a5:2 g5:4 e5:4 | "
      "e5:4 e5:2 g5:2 g5:4 c6:4 | a5:4 f#5:2 d5:2 a5:4 f#5:4 | f#5:4 a5:2 f#5:2 d#5:4 b4:4 | e5:12 r:4";
  // Eight bars on the bridge's chords. Bars 4 and 8 lie over B7, which is why the first of them
  // falls from f#5 to d#5.
  const std::string bridge =
      "c5:8 e5:8 | b4:12 g4:4 | a4:4 c5:4 e5:4 a5:4 | f#5:12 d#5:4 | e5:8 g5:8 | d5:8 b4:8 | "
      "c5:4 e5:4 a5:4 c6:4 | b5:8 a5:4 f#5:4";

  // The bars share the figure 2, 2, 2, 2, 4, 4 until the last, which spells B7 in quarters: d#5,
  // f#5, a5, b5.
  const Section intro{.name = "Intro", .part = Part::Intro, .chords = {"Em", "C", "G", "B7"},
                      .melody = "e5:2 f#5:2 g5:2 e5:2 b4:4 e5:4 | c5:2 d5:2 e5:2 c5:2 g4:4 c5:4 | "
                                "d5:2 e5:2 d5:2 b4:2 g4:4 b4:4 | d#5:4 f#5:4 a5:4 b5:4",
                      .drums = "folk", .bass = "boom", .comp = "strum", .arp = "roll", .energy = 2};
  const Section verse1{.name = "Verse 1", .part = Part::Verse, .chords = verseChords, .melody = verse,
                       .drums = "folk", .bass = "boom", .comp = "strum", .energy = 2, .crashAtStart = true};
  // Follows verse1 directly, so the crash is taken out; the pad and higher energy build towards
  // the chorus, and the fill announces it.
  const Section verse2 =
      Again(verse1, "Verse 2", {.pad = "long", .energy = 3, .fillAtEnd = true, .crashAtStart = false});
  // Starts from verse1 again: the crash stays, since this verse follows the interlude, and the
  // banjo takes the place the strings had in verse 2.
  const Section verse3 = Again(verse1, "Verse 3", {.arp = "roll", .energy = 3, .fillAtEnd = true});
  // The fiddle plays from the first chorus on, so the repeats get it without naming it. Its eight
  // bars follow these chords, with d#4 over B7.
  const Section chorus1{.name = "Chorus 1", .part = Part::Chorus, .chords = chorusChords, .melody = chorus,
                        .drums = "rock", .bass = "eighths", .comp = "strum", .arp = "roll", .pad = "long",
                        .counter = "fiddle", .energy = 4, .crashAtStart = true};
  // Takes up the figure of the intro, now stepping down with the chords: its bars begin on e5, d5
  // and c5, the roots of Em, D and C, before B7 turns back towards Em.
  const Section interlude{.name = "Interlude", .part = Part::Break, .chords = {"Em", "D", "C", "B7"},
                          .melody = "e5:2 f#5:2 g5:2 e5:2 b4:4 e5:4 | d5:2 e5:2 f#5:2 d5:2 a4:4 d5:4 | "
                                    "c5:2 d5:2 e5:2 c5:2 g4:4 c5:4 | b4:4 d#5:4 f#5:4 a5:4",
                          .drums = "polka", .bass = "boom", .comp = "chop", .energy = 3, .fillAtEnd = true};
  // Drops from energy 3 and 4 to 2 before the two last pairs of choruses bring it back. The fill
  // in the final B7 bar leads there.
  const Section bridgeSection{.name = "Bridge", .part = Part::Bridge,
                              .chords = {"Am", "Em", "Am", "B7", "C", "G", "Am", "B7"}, .melody = bridge,
                              .drums = "half", .bass = "walk", .arp = "climb", .pad = "long", .counter = "bridgeFiddle",
                              .energy = 2, .fillAtEnd = true};
  const Section outro{.name = "Outro", .part = Part::Outro, .chords = {"Em", "C", "B7", "Em"},
                      .melody = "e5:8 b4:8 | c5:8 e5:8 | d#5:8 f#5:8 | e5:8 b4:8",
                      .drums = "folk", .bass = "boom", .comp = "strum", .pad = "long", .energy = 2};
  // The last two choruses stand side by side, so the fourth changes its drums to "polka" to set it
  // apart. In all 77 bars, which at 132 BPM is 140 seconds.
  song.sections = {intro, verse1, verse2, chorus1, interlude, verse3, Again(chorus1, "Chorus 2"), bridgeSection,
                   Again(chorus1, "Chorus 3"), Again(chorus1, "Chorus 4", {.drums = "polka"}), outro,
                   Ending("Em", "e5")};
  return song;
}


// ---- Orsolina Drift ---------------------------------------------------------------------------------

SongSheet OrsolinaDrift() {
  // As in Divevidav, the tempo changes are tied to the bar count. The sections make 57 bars, so
  // counted from 0, bar 55 is the last of the outro and bar 56 the ending: 88 BPM falls to 84 and
  // then to 78. Both move when the form changes.
  SongSheet song{
      .title = "Orsolina Drift", .fileName = "Orsolina_Drift.mid", .levelKey = "Orsolina_Drift",
      .bpm = 88, .keySharps = -1, .minor = false,
      .tempoChanges = {{55, 84}, {56, 78}},  // it slows into the last chord
      .melody = {"Vibraphone", 0, 11, 100, 60, 60, 0},
      .comp = {"Nylon Guitar", 1, 24, 84, 44, 45, 0},
      .bass = {"Fretless Bass", 2, 35, 100, 64, 20, 0},
      .pad = {"Choir", 3, 52, 60, 80, 80, 0},
      .arp = {"Harp", 4, 46, 74, 92, 55, 0},
      .counter = {"Oboe", 5, 68, 70, 40, 55, 0},
      .drumPatterns = {
        {"brush", Drums{{kKick, "x.......x......."}, {kSideStick, "....x.......x..."}, {kMaracas, "x.x.x.x.x.x.x.x."}}},
        {"groove", Drums{{kKick, "x.....x...x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
        {"lift", Drums{{kKick, "x.....x.x.....x."}, {kSnare, "....x.......x..."}, {kRide, "x.x.x.x.x.x.x.x."},
                       {kOpenHat, "..............x."}}},
        {"half", Drums{{kKick, "x.........x....."}, {kSideStick, "........x......."}, {kRide, "x...x...x...x..."}}},
      },
      .bassPatterns = {{"slow", "R.......5......."}, {"walk", "R.....5.8...5.A."}, {"pulse", "R...R...R...R..."}},
      .compPatterns = {{"soft", "d.......d......."}, {"strum", "d...d.u...u.d.u."}, {"hold", "d..............."}},
      .arpPatterns = {{"ripple", "0.1.2.3.4.3.2.1."}, {"wide", "0...2...4...2..."}},
      .compLow = 53, .compHigh = 72, .padLow = 57, .padHigh = 76, .arpLow = 60,
      .bassLow = 29,  // F1
      .counterMelodies = {
        {"oboe", "f4:16 | e4:16 | e4:8 c4:8 | d4:16 | d4:16 | e4:8 g4:8 | a4:16 | a4:16"},
        {"bridgeOboe", "d5:16 | c5:16 | bb4:16 | a4:16 | f5:16 | e5:16 | d5:16 | e5:16"},
      },
      .seed = 0x0D51,
  };

  // "C/E" gives the bass an E between F and D, so it steps down through the first three bars
  // instead of jumping to C.
  const std::vector<std::string> verseChords = {"F", "C/E", "Dm", "Bb", "F", "Gm", "Bb", "C"};
  const std::vector<std::string> chorusChords = {"Bb", "C", "Am", "Dm", "Bb", "C", "F", "F"};
  // The closing bar is 8 + 4 + 4: a held c6, a quarter of rest, then c5 as a pickup. The rest has
  // to be written, since a bar must fill 16 sixteenths.
  const std::string verseA =
      "f5:4 a5:4 c6:6 a5:2 | g5:4 e5:4 c5:8 | d5:4 f5:4 a5:4 g5:2 f5:2 | f5:6 d5:2 bb4:8 | "
      "c5:4 f5:4 a5:4 c6:4 | bb5:6 a5:2 g5:4 d5:4 | f5:4 g5:2 a5:2 bb5:4 d6:4 | c6:8 r:4 c5:4";
  // Needs the same eight bars as the first tune because the two verses share one chord list.
  const std::string verseB =
      "a5:4 c6:4 a5:4 f5:4 | g5:6 e5:2 c5:4 e5:4 | f5:4 a5:4 d6:6 c6:2 | bb5:4 a5:2 g5:2 f5:8 | "
      "c5:2 d5:2 f5:4 a5:4 c6:4 | d6:4 bb5:4 g5:4 bb5:4 | a5:4 bb5:2 a5:2 g5:4 f5:4 | e5:8 g5:4 c6:4";
  // The second bar is the first moved up a whole tone, note for note: d6, c6, bb5, f5 become e6,
  // d6, c6, g5, as the chord goes from Bb to C. The peak is g6 in bar 6, pitch 91 when c4 is 60.
  const std::string chorus =
      "d6:6 c6:2 bb5:4 f5:4 | e6:6 d6:2 c6:4 g5:4 | c6:4 e6:4 a5:4 c6:4 | d6:8 a5:4 f5:4 | "
      "d6:6 c6:2 bb5:4 d6:4 | g6:4 e6:4 c6:4 e6:4 | f6:6 e6:2 c6:4 a5:4 | f5:12 r:4";
  const std::string bridge =
      "a5:8 f5:8 | e5:8 c5:8 | d5:4 f5:4 bb5:8 | a5:12 c6:4 | d6:8 a5:4 f5:4 | e6:8 c6:4 a5:4 | "
      "bb5:4 a5:4 g5:4 d5:4 | e5:4 g5:4 c6:8";

  // The tune waits for two bars, spelled as full rests so that it starts in bar 3 of the four.
  const Section intro{.name = "Intro", .part = Part::Intro, .chords = {"F", "Bbmaj7", "F", "C"},
                      .melody = "r:16 | r:16 | c5:4 f5:4 a5:4 c6:4 | bb5:6 a5:2 g5:8",
                      .drums = "brush", .bass = "roots", .arp = "ripple", .pad = "long", .energy = 1};
  const Section verse1{.name = "Verse 1", .part = Part::Verse, .chords = verseChords, .melody = verseA,
                       .drums = "brush", .bass = "slow", .comp = "soft", .arp = "wide", .energy = 2};
  // Energy stops at 3 here, which leaves a step for the later choruses.
  const Section chorus1{.name = "Chorus 1", .part = Part::Chorus, .chords = chorusChords, .melody = chorus,
                        .drums = "groove", .bass = "walk", .comp = "strum", .arp = "ripple", .pad = "long", .energy = 3,
                        .crashAtStart = true};
  // The tune is new, so the section is written out. It swaps the brushes for "groove", and the
  // fill leads into the fuller second chorus.
  const Section verse2{.name = "Verse 2", .part = Part::Verse, .chords = verseChords, .melody = verseB,
                       .drums = "groove", .bass = "slow", .comp = "soft", .arp = "ripple", .energy = 2,
                       .fillAtEnd = true};
  // Three changes lift the chorus: other drums, the oboe and energy 4. The walking bass, strum and
  // harp come along from chorus1.
  const Section chorus2 = Again(chorus1, "Chorus 2", {.drums = "lift", .counter = "oboe", .energy = 4});
  // The oboe holds one chord tone per bar, sinking d5, c5, bb4, a4 over the first four chords and
  // starting again from f5. The last chord, C, is the dominant that leads back.
  const Section bridgeSection{.name = "Bridge", .part = Part::Bridge,
                              .chords = {"Dm", "Am", "Bb", "F", "Dm", "Am", "Gm", "C"}, .melody = bridge,
                              .drums = "half", .bass = "pulse", .arp = "wide", .pad = "long", .counter = "bridgeOboe",
                              .energy = 2, .fillAtEnd = true};
  const Section outro{.name = "Outro", .part = Part::Outro, .chords = {"Bb", "C", "F", "F"},
                      .melody = "d6:8 c6:8 | bb5:8 g5:8 | a5:8 f5:8 | c5:16",
                      .drums = "brush", .bass = "slow", .comp = "soft", .arp = "ripple", .pad = "long", .energy = 1};
  // Chorus 3 is made from the second, so it stays at energy 4 with the oboe. Bars: 4, 8, 8, 8, 8,
  // 8, 8, 4, 1.
  song.sections = {intro, verse1, chorus1, verse2, chorus2, bridgeSection, Again(chorus2, "Chorus 3"), outro,
                   Ending("F", "f5")};
  return song;
}

// ---- Kelvara Dusk -----------------------------------------------------------------------------------

SongSheet KelvaraDusk() {
  // Three flats give C minor: B, E and A flat. Since the notes carry their own signs, "bb", "eb"
  // and "ab" are spelled out throughout. Rests fill the gaps in "stabs" ("ab4:4 r:12" is one bar),
  // so its short notes keep their place over the chorus.
  SongSheet song{
      .title = "Kelvara Dusk", .fileName = "Kelvara_Dusk.mid", .levelKey = "Kelvara_Dusk",
      .bpm = 108, .keySharps = -3, .minor = true,
      .melody = {"Alto Sax", 0, 65, 96, 58, 45, 0},
      .comp = {"Clavinet", 1, 7, 80, 40, 25, 0},
      .bass = {"Slap Bass", 2, 36, 104, 64, 10, 0},
      .pad = {"Organ", 3, 16, 58, 84, 50, 30},
      .arp = {"Muted Guitar", 4, 28, 70, 92, 30, 0},
      .counter = {"Brass", 5, 61, 82, 70, 45, 0},
      .drumPatterns = {
        {"tight", Drums{{kKick, "x.....x...x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
        {"funk", Drums{{kKick, "x..x..x...x..x.."}, {kSnare, "....x..o.o..x..o"}, {kClosedHat, "xxxxxxxxxxxxxxxx"}}},
        {"chorus", Drums{{kKick, "x..x..x...x..x.x"}, {kSnare, "....x.......x..."}, {kClap, "....x.......x..."},
                         {kClosedHat, "x.xxx.xxx.xxx.xx"}, {kOpenHat, "......x.......x."}}},
        {"break", Drums{{kKick, "x..x......x....."}, {kSnare, "....x.......x..."}, {kCowbell, "x.x.x.x.x.x.x.x."}}},
        {"half", Drums{{kKick, "x.........x....."}, {kSnare, "........x......."}, {kRide, "x.x.x.x.x.x.x.x."}}},
      },
      .bassPatterns = {{"slap", "R..8..R...R.8.5."}, {"octaves", "R.8.R.8.R.8.R.8."}, {"walk", "R...5...8...A..."}},
      .compPatterns = {{"chank", "..x..x....x..x.."}, {"off", "..x...x...x...x."}, {"hold", "x..............."}},
      .arpPatterns = {{"scratch", "0.0.1.0.2.0.1.0."}, {"climb", "0.1.2.3.4.3.2.1."}},
      .compLow = 55, .compHigh = 74, .padLow = 55, .padHigh = 74, .arpLow = 55,
      .bassLow = 24,  // C1
      .counterMelodies = {
        {"stabs", "ab4:4 r:12 | bb4:4 r:12 | bb4:4 r:4 d5:4 r:4 | c5:4 r:4 eb5:4 r:4 | ab4:4 r:12 | bb4:4 r:12 | "
                  "b4:4 r:4 d5:4 r:4 | b4:16"},
        {"bridgeBrass", "c5:16 | d5:16 | eb5:16 | eb5:16 | c5:16 | b4:16 | c5:16 | b4:16"},
      },
      .seed = 0x4E1A,
  };

  // Seventh chords nearly everywhere give the funk colour; F7 brings an A natural that the key
  // signature does not have.
  const std::vector<std::string> verseChords = {"Cm7", "Cm7", "F7", "F7", "Cm7", "Ebmaj7", "Abmaj7", "G7"};
  const std::vector<std::string> preChords = {"Abmaj7", "Bb", "Gm7", "G7"};
  const std::vector<std::string> chorusChords = {"Ab", "Bb", "Gm7", "Cm7", "Ab", "Bb", "G7", "G7"};
  // The plain "a4" in bars 3 and 4 is meant: it is the third of F7. In bar 7 "ab5" goes with
  // Abmaj7, and the "b4" of the last bar is the B natural of G7.
  const std::string verse =
      "c5:3 eb5:3 g5:2 bb5:4 g5:4 | f5:2 eb5:2 c5:4 r:4 g4:4 | a4:3 c5:3 eb5:2 f5:4 eb5:4 | c5:2 a4:2 f4:4 r:4 f4:4 | "
      "g4:3 bb4:3 c5:2 eb5:4 g5:4 | bb5:4 g5:2 f5:2 eb5:8 | c5:3 eb5:3 g5:2 ab5:4 g5:4 | f5:4 d5:4 b4:4 g4:4";
  // Ends on b4 over G7, one semitone below C, so the tension carries into the chorus.
  const std::string pre = "eb5:4 eb5:2 f5:2 g5:4 c6:4 | bb5:4 f5:2 d5:2 bb4:8 | d5:4 f5:4 bb5:4 a5:2 g5:2 | g5:4 f5:4 d5:4 b4:4";
  // Lengths 3, 3, 2, 4, 4 again put the second note on step 3, off the eighths; the bar is
  // repeated one tone higher for Bb.
  const std::string chorus =
      "c6:3 c6:3 bb5:2 ab5:4 eb5:4 | d6:3 d6:3 c6:2 bb5:4 f5:4 | bb5:4 g5:2 f5:2 d5:4 f5:4 | g5:8 eb5:4 c5:4 | "
      "c6:3 c6:3 bb5:2 ab5:4 c6:4 | d6:4 f6:4 d6:4 bb5:4 | b5:6 a5:2 g5:4 f5:4 | d5:12 r:4";
  // The bars over G7, the sixth and the eighth, use b5 natural; over the chords in flats, the
  // "ab5" needs its sign.
  const std::string bridge =
      "ab5:8 f5:4 c5:4 | d5:8 f5:4 ab5:4 | g5:8 eb5:4 bb4:4 | c5:12 eb5:4 | f5:4 ab5:4 c6:4 ab5:4 | "
      "b5:8 g5:4 d5:4 | eb5:4 g5:4 c6:8 | b5:4 d6:4 g5:8";

  // Two bars of rest let the slap bass and muted guitar set the groove before the sax comes in.
  const Section intro{.name = "Intro", .part = Part::Intro, .chords = {"Cm7", "F7", "Cm7", "G7"},
                      .melody = "r:16 | r:16 | g5:3 bb5:3 c6:2 bb5:4 g5:4 | f5:4 d5:4 b4:8",
                      .drums = "tight", .bass = "slap", .arp = "scratch", .energy = 1};
  const Section verse1{.name = "Verse 1", .part = Part::Verse, .chords = verseChords, .melody = verse,
                       .drums = "funk", .bass = "slap", .comp = "chank", .energy = 2, .crashAtStart = true};
  const Section pre1{.name = "Pre-chorus 1", .part = Part::Pre, .chords = preChords, .melody = pre,
                     .drums = "tight", .bass = "octaves", .comp = "off", .pad = "long", .energy = 3, .fillAtEnd = true};
  // The brass line "stabs" is as long as this chorus and ends on a whole-bar b4 over the second
  // G7, so the two must change together.
  const Section chorus1{.name = "Chorus 1", .part = Part::Chorus, .chords = chorusChords, .melody = chorus,
                        .drums = "chorus", .bass = "slap", .comp = "chank", .pad = "long", .counter = "stabs",
                        .energy = 4, .crashAtStart = true};
  // Comes straight from the chorus and drops the crash, with the guitar's "scratch" added and
  // energy one higher than in the first verse.
  const Section verse2 = Again(verse1, "Verse 2", {.arp = "scratch", .energy = 3, .crashAtStart = false});
  // The scratch guitar joins in; chorus 3 is built on this section and inherits it.
  const Section chorus2 = Again(chorus1, "Chorus 2", {.arp = "scratch"});
  // Bass, drums and guitar only, with no tune. The fill hands over to the bridge.
  const Section breakSection{.name = "Break", .part = Part::Break, .chords = {"Cm7", "Cm7", "F7", "G7"},
                             .drums = "break", .bass = "slap", .arp = "climb", .energy = 2, .fillAtEnd = true};
  // The brass holds chord tones, for instance c5 over Fm7, d5 over Bb7 and b4 over G7, so its
  // notes depend on this order of chords.
  const Section bridgeSection{.name = "Bridge", .part = Part::Bridge,
                              .chords = {"Fm7", "Bb7", "Ebmaj7", "Abmaj7", "Fm7", "G7", "Cm7", "G7"}, .melody = bridge,
                              .drums = "half", .bass = "walk", .comp = "off", .pad = "long", .counter = "bridgeBrass",
                              .energy = 2, .fillAtEnd = true};
  const Section outro{.name = "Outro", .part = Part::Outro, .chords = {"Cm7", "F7", "Abmaj7", "G7"},
                      .melody = "c5:8 eb5:8 | f5:8 a5:8 | g5:8 eb5:8 | d5:8 b4:8",
                      .drums = "tight", .bass = "slap", .comp = "chank", .pad = "long", .energy = 2};
  // The ending takes a seventh chord, Cm7, in keeping with the verses; Ending accepts any chord
  // symbol. The song has 69 bars.
  song.sections = {intro, verse1, pre1, chorus1, verse2, Again(pre1, "Pre-chorus 2"), chorus2, breakSection,
                   bridgeSection, Again(chorus2, "Chorus 3"), outro, Ending("Cm7", "c5")};
  return song;
}

// ---- Tamburo Vesk -----------------------------------------------------------------------------------

SongSheet TamburoVesk() {
  // At 150 BPM a bar lasts 1.6 seconds and an eighth 0.2, so the sixteenth runs of the arpeggio
  // pass at ten notes a second. No sharps or flats in the signature; the G# of the E chord is
  // written out in the tunes.
  SongSheet song{
      .title = "Tamburo Vesk", .fileName = "Tamburo_Vesk.mid", .levelKey = "Tamburo_Vesk",
      .bpm = 150, .keySharps = 0, .minor = true,
      .melody = {"Trumpet", 0, 56, 94, 62, 45, 0},
      .comp = {"Crunch Guitar", 1, 29, 70, 36, 30, 0},
      .bass = {"Picked Bass", 2, 34, 104, 64, 10, 0},
      .pad = {"Strings", 3, 49, 70, 84, 70, 0},
      .arp = {"Marimba", 4, 12, 78, 96, 40, 0},
      .counter = {"Horns", 5, 60, 80, 44, 55, 0},
      .drumPatterns = {
        {"intro", Drums{{kKick, "x...x...x...x..."}, {kClosedHat, "..x...x...x...x."}, {kTambourine, "x.x.x.x.x.x.x.x."}}},
        {"march", Drums{{kKick, "x...x...x...x..."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
        {"drive", Drums{{kKick, "x...x...x...x..."}, {kSnare, "....x.......x..x"}, {kClosedHat, "x.x.x.x.x.x.x.x."},
                        {kOpenHat, "..x...x...x...x."}}},
        {"half", Drums{{kKick, "x.......x......."}, {kSnare, "........x......."}, {kRide, "x.x.x.x.x.x.x.x."}}},
      },
      .bassPatterns = {{"eighths", "R.R.R.R.R.R.R.R."}, {"gallop", "R.RR.RR.RR.R8.5A"}, {"drive", "R.R.8.R.R.R.8.5."}},
      .compPatterns = {{"chug", "x.x.x.x.x.x.x.x."}, {"hits", "x.......x......."}, {"hold", "x..............."}},
      .arpPatterns = {{"run", "0123432101234321"}, {"eighths", "0.2.4.2.0.2.4.2."}},
      .compLow = 52, .compHigh = 69, .padLow = 57, .padHigh = 76, .arpLow = 57,
      .bassLow = 28,  // E1
      .counterMelodies = {
        {"horns", "f4:16 | g4:16 | g4:16 | e4:16 | a4:16 | b4:16 | g#4:16 | e4:16"},
        {"bridgeHorns", "a4:16 | f4:16 | e4:16 | a4:16 | c5:16 | a4:16 | b4:16 | g#4:16"},
      },
      .seed = 0x7A3B,
  };

  // Ends on E, the dominant, which sends the verse back to Am or on to the chorus.
  const std::vector<std::string> verseChords = {"Am", "Am", "F", "G", "Am", "Am", "Dm", "E"};
  // Two bars of E at the end keep the tension through the held e6 of the tune and into the next
  // section.
  const std::vector<std::string> chorusChords = {"F", "G", "C", "Am", "F", "G", "E", "E"};
  // The last bar climbs e5, g#5, b5, the notes of the E chord that closes the verse.
  const std::string verse =
      "a4:2 a4:2 c5:2 e5:2 a5:4 e5:4 | g5:2 f5:2 e5:2 d5:2 c5:4 a4:4 | a4:2 c5:2 f5:4 e5:2 d5:2 c5:4 | g4:4 b4:4 d5:4 g5:4 | "
      "a5:2 g5:2 e5:4 a5:2 g5:2 e5:4 | a4:4 c5:4 e5:4 a4:4 | d5:2 f5:2 a5:4 g5:2 f5:2 d5:4 | e5:4 g#5:4 b5:8";
  // The tune peaks on e6, reached in bar 4 and held at the close for three quarters, with the last
  // quarter left as a rest.
  const std::string chorus =
      "c6:4 a5:4 f5:4 a5:4 | b5:4 g5:4 d5:4 g5:4 | c6:6 b5:2 g5:4 e5:4 | e6:4 c6:4 a5:4 e5:4 | "
      "f5:2 g5:2 a5:4 c6:4 a5:4 | g5:2 a5:2 b5:4 d6:4 b5:4 | g#5:4 b5:4 e6:4 d6:4 | e6:12 r:4";
  // Half notes and longer, so the pace drops although the tempo stays at 150.
  const std::string bridge =
      "d5:8 f5:8 | a5:12 f5:4 | e5:8 a5:8 | c6:12 a5:4 | f5:8 a5:8 | c6:8 a5:8 | g#5:8 b5:8 | e6:16";

  // Drums, bass and marimba play four bars without a tune, 6.4 seconds.
  const Section introA{.name = "Intro", .part = Part::Intro, .chords = {"Am", "Am", "F", "G"},
                       .drums = "intro", .bass = "roots", .arp = "eighths", .energy = 1};
  // The trumpet outlines each chord in quarters, a5 and c6 over Am and F, before the fill and the
  // crash of the first verse.
  const Section introB{.name = "Intro theme", .part = Part::Intro, .chords = {"Am", "F", "G", "E"},
                       .melody = "e5:4 a5:4 c6:4 a5:4 | f5:4 a5:4 c6:4 a5:4 | g5:4 b5:4 d6:4 b5:4 | g#5:4 b5:4 e5:8",
                       .drums = "march", .bass = "eighths", .comp = "hits", .arp = "eighths", .energy = 2,
                       .fillAtEnd = true};
  const Section verse1{.name = "Verse 1", .part = Part::Verse, .chords = verseChords, .melody = verse,
                       .drums = "march", .bass = "eighths", .comp = "hits", .energy = 2, .crashAtStart = true};
  // Changes the guitar from "hits" to "chug" and takes the crash off, because it follows verse 1
  // without a break.
  const Section verse2 =
      Again(verse1, "Verse 2", {.comp = "chug", .arp = "eighths", .energy = 3, .fillAtEnd = true, .crashAtStart = false});
  // The fullest section: each layer plays. The horn notes belong to their chords, for example g#4
  // over the first E.
  const Section chorus1{.name = "Chorus 1", .part = Part::Chorus, .chords = chorusChords, .melody = chorus,
                        .drums = "drive", .bass = "gallop", .comp = "chug", .arp = "run", .pad = "long",
                        .counter = "horns", .energy = 4, .crashAtStart = true};
  // Energy falls from 4 to 1 here, so the verse after it at 3 comes in with force.
  const Section breakSection{.name = "Break", .part = Part::Break, .chords = {"Am", "Am", "F", "E"},
                             .drums = "intro", .bass = "drive", .arp = "run", .energy = 1, .fillAtEnd = true};
  // The chords change every two bars while the horns move every bar, from a4 to f4 over Dm, which
  // keeps the long stretches in motion.
  const Section bridgeSection{.name = "Bridge", .part = Part::Bridge,
                              .chords = {"Dm", "Dm", "Am", "Am", "F", "F", "E", "E"}, .melody = bridge,
                              .drums = "half", .bass = "roots", .arp = "eighths", .pad = "long",
                              .counter = "bridgeHorns", .energy = 2, .fillAtEnd = true};
  const Section outro{.name = "Outro", .part = Part::Outro, .chords = {"Am", "F", "E", "Am"},
                      .melody = "a5:8 e5:8 | f5:8 c5:8 | e5:8 g#5:8 | a5:16",
                      .drums = "march", .bass = "eighths", .comp = "hits", .pad = "long", .energy = 2};
  // Verse 3 is built on verse2 for its guitar and marimba but gets the crash back, now that a
  // break comes before it. Chorus 4 follows chorus 3 at once and swaps "chug" for "hits" to sound
  // different. The form has 81 bars, 129.6 seconds.
  song.sections = {introA, introB, verse1, verse2, chorus1, breakSection,
                   Again(verse2, "Verse 3", {.crashAtStart = true}), Again(chorus1, "Chorus 2"), bridgeSection,
                   Again(chorus1, "Chorus 3"), Again(chorus1, "Chorus 4", {.comp = "hits"}), outro, Ending("Am", "a4")};
  return song;
}

// ---- Tutorial -------------------------------------------------------------------------------------

// The tutorial's track: eight quiet bars that loop without a seam (every note ends by the last bar
// line, and the render keeps no tail), so the player can take as long as the lesson needs.
SongSheet TutorialLoop() {
  // The loop is eight bars at 84 BPM, about 22.9 seconds. It uses no Ending, so it needs no "hold"
  // pattern.
  SongSheet song{
      .title = "Tutorial", .fileName = "Tutorial.mid", .levelKey = "Tutorial",
      .bpm = 84, .keySharps = 0, .minor = false,
      .melody = {"Electric Piano", 0, 4, 78, 60, 60, 20},
      .comp = {"Nylon Guitar", 1, 24, 60, 44, 40, 0},
      .bass = {"Soft Bass", 2, 32, 80, 64, 20, 0},
      .pad = {"Warm Pad", 3, 89, 70, 64, 80, 30},
      .arp = {"Celesta", 4, 8, 50, 84, 60, 0},
      .counter = {"Vibraphone", 5, 11, 50, 40, 60, 0},
      .drumPatterns = {{"brush", Drums{{kSideStick, "....x.......x..."}, {kMaracas, "x.x.x.x.x.x.x.x."}}}},
      .bassPatterns = {{"half", "R.......5......."}},
      .compPatterns = {{"soft", "d.......d......."}},
      .arpPatterns = {{"broken", "0...2...1...2..."}},
      .compLow = 52, .compHigh = 72, .padLow = 55, .padHigh = 76, .arpLow = 60,
      .bassLow = 28,
      .seed = 0x7070,
  };

  // The same four chords twice; the final G leads back to the opening C when the loop starts over.
  const std::vector<std::string> chords = {"C", "Am", "F", "G", "C", "Am", "F", "G"};
  // The last bar is d5 for three quarters and a rest for one, so the tune is silent for about 0.7
  // seconds before the loop returns to e5.
  const std::string melody =
      "e5:8 g5:4 e5:4 | c5:8 e5:4 a4:4 | a4:8 c5:4 f5:4 | d5:12 b4:4 | "
      "e5:8 g5:4 c6:4 | a5:8 e5:4 c5:4 | f5:4 e5:4 d5:4 c5:4 | d5:12 r:4";
  // No crash and no fill, which would mark the seam on each pass, and the energy is low. "long"
  // comes from the common patterns.
  song.sections = {{.name = "Loop", .part = Part::Verse, .chords = chords, .melody = melody,
                    .drums = "brush", .bass = "half", .arp = "broken", .pad = "long", .energy = 1}};
  return song;
}

}  // namespace

// The order here is the order in which the files are written or checked.
std::vector<SongSheet> AllSongs() {
  std::vector<SongSheet> songs = {Divevidav(),   VidodiQuennaro(), AccordQuennaro(), OrsolinaDrift(),
                                  KelvaraDusk(), TamburoVesk(),    TutorialLoop()};
  // By reference, so the patterns land in the sheets that are returned. This has to happen before
  // a song is written: sections already name "roots", "end" and "long", and an unknown pattern
  // makes WriteSong throw.
  for (SongSheet& song : songs) AddCommonPatterns(song);
  return songs;
}

}  // namespace songwriter
