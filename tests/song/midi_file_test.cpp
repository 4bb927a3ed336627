// The MIDI reader on a table of small fixtures built by MidiBuilder: good files and broken ones.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "game/song/midi_file.h"
#include "tests/support/midi_builder.h"

namespace glyph {
namespace {
using test::MidiBuilder;
using Bytes = std::vector<uint8_t>;

// Thin wrapper so a test names only the options it cares about; a field left out keeps its
// default. With the defaults both notes and texts are kept, which most tests here rely on.
Result<MidiFile> Read(const Bytes& bytes, MidiReadOptions options = {}) { return ReadMidi(bytes, options); }

// ---- good files -------------------------------------------------------------------------------

TEST(MidiReader, Format0TwoNotesAtDefaultTempo) {
  // Each triple is pitch, start in beats and length in beats. The second note starts at beat 2 and
  // lasts half a beat, so at 0.5 s per beat it sits at 1.0 s for 0.25 s.
  auto file = Read(test::SimpleSong({{60, 0, 1}, {64, 2, 0.5}}));
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->format, 0);
  EXPECT_EQ(file->ticksPerQuarter, 480);
  ASSERT_EQ(file->tracks.size(), 1u);
  const auto& notes = file->tracks[0].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].pitch, 60);
  EXPECT_DOUBLE_EQ(notes[0].time, 0.0);
  EXPECT_DOUBLE_EQ(notes[0].duration, 0.5);  // 120 BPM: a beat is half a second
  EXPECT_EQ(notes[1].pitch, 64);
  EXPECT_DOUBLE_EQ(notes[1].time, 1.0);
  EXPECT_DOUBLE_EQ(notes[1].duration, 0.25);
  EXPECT_EQ(notes[1].velocity, 100);
  EXPECT_EQ(file->tracks[0].name, "simple");
  EXPECT_TRUE(file->tracks[0].hasEndOfTrack);
  // The length is the end of the last note: 1.0 + 0.25.
  EXPECT_DOUBLE_EQ(file->LengthSeconds(), 1.25);
}

TEST(MidiReader, Format1TempoChangeInAnotherTrackTimesEveryTrack) {
  MidiBuilder b(1, 96);
  // Beats 0 to 4 take 0.5 s each, beats 4 to 6 take 1 s each, and from beat 6 on a beat takes 0.25
  // s. The notes are in the other track, so their times come out right only if the tempo changes
  // are shared by the whole file.
  b.AddTrack().Name("Conductor").TempoBpm(0, 120).TempoBpm(b.Beats(4), 60).TempoBpm(b.Beats(6), 240);
  auto& lead = b.AddTrack();
  lead.Name("Lead");
  lead.Note(b.Beats(3), b.Beats(2), 0, 60, 90);   // at 1.5 s; a beat at 120 then one at 60: 0.5 + 1.0
  lead.Note(b.Beats(5), b.Beats(3), 0, 62, 90);   // at 2 + 1 = 3.0 s; a beat at 60, two at 240: 1 + 0.5
  lead.Note(b.Beats(8), b.Beats(1), 0, 64, 90);   // at 2 + 2 + 0.5 = 4.5 s
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& notes = file->tracks[1].notes;
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_DOUBLE_EQ(notes[0].time, 1.5);
  EXPECT_DOUBLE_EQ(notes[0].duration, 1.5);
  EXPECT_DOUBLE_EQ(notes[1].time, 3.0);
  EXPECT_DOUBLE_EQ(notes[1].duration, 1.5);
  EXPECT_DOUBLE_EQ(notes[2].time, 4.5);
  EXPECT_DOUBLE_EQ(notes[2].duration, 0.25);
  // One segment for each tempo event: the one at tick 0 takes the place of the default tempo and
  // does not add a segment before it.
  EXPECT_EQ(file->tempoMap.Segments().size(), 3u);
}

// Track 0 comes before the tempo that governs it, so ticks can be turned into seconds only once
// the tempo events of every track are known. A reader that timed notes while parsing would put
// this one at 1.0 s.
TEST(MidiReader, TempoInALaterTrackAppliesToEarlierTracks) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("Notes").Note(b.Beats(2), b.Beats(1), 0, 60, 90);
  b.AddTrack().Name("Tempo").TempoBpm(b.Beats(1), 60);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_DOUBLE_EQ(file->tracks[0].notes[0].time, 1.5);  // 0.5 s at 120, then a beat at 60
  EXPECT_DOUBLE_EQ(file->tracks[0].notes[0].duration, 1.0);
}

TEST(MidiReader, RunningStatusIsRead) {
  MidiBuilder b(0, 480);
  // Makes the writer leave out a status byte equal to the one before it, so the reader has to
  // remember the last status.
  b.Writer().SetRunningStatus(true);
  auto& t = b.AddTrack();
  t.Note(0, 240, 0, 60, 80).Note(240, 240, 0, 62, 80).Note(480, 240, 0, 64, 80);
  Bytes bytes = b.Build();
  auto file = Read(bytes);
  ASSERT_TRUE(file.ok()) << file.message();
  ASSERT_EQ(file->tracks[0].notes.size(), 3u);
  EXPECT_DOUBLE_EQ(file->tracks[0].notes[2].time, 0.5);
  // The same written by hand: one status byte, then data pairs only.
  MidiBuilder raw(0, 480);
  // The first argument of Raw is an absolute tick, not a delta. Every pair reuses 0x90, so a note
  // can end only through velocity 0: pitch 60 sounds from 0 to 240 and pitch 62 from 240 to 480.
  raw.AddTrack().Raw(0, {0x90, 60, 80}).Raw(240, {60, 0}).Raw(240, {62, 80}).Raw(480, {62, 0});
  // A bare data pair has meaning only through the status byte written before it, so the events
  // must stay in the order they were added.
  raw.Writer().SetSorted(false);
  auto byHand = Read(raw.Build());
  ASSERT_TRUE(byHand.ok()) << byHand.message();
  ASSERT_EQ(byHand->tracks[0].notes.size(), 2u);
  EXPECT_EQ(byHand->tracks[0].notes[1].pitch, 62);
  EXPECT_EQ(byHand->tracks[0].notes[1].startTick, 240u);
  EXPECT_EQ(byHand->tracks[0].notes[1].endTick, 480u);
}

TEST(MidiReader, RunningStatusCarriesAcrossChannelMessagesOfOtherKinds) {
  MidiBuilder b(0, 480);
  b.Writer().SetSorted(false);
  // The pair 10, 64 is a second control change under 0xB0. Then 0x90 replaces the remembered
  // status, so the last pair is a note-on with velocity 0 that ends the note, not a third control
  // change.
  b.AddTrack().Raw(0, {0xB0, 7, 100}).Raw(0, {10, 64}).Raw(0, {0x90, 60, 90}).Raw(480, {60, 0});
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  ASSERT_EQ(file->tracks[0].notes.size(), 1u);
  EXPECT_EQ(file->tracks[0].notes[0].endTick, 480u);
}

// Channel pressure (aftertouch) carries one data byte, alone or in a run under running status;
// pressure between the notes changes no note's pitch or time.
TEST(MidiReader, ChannelPressureBetweenNotesLeavesEveryNoteAsWritten) {
  // Builds the same twelve notes each time; the flags only add pressure events and choose how
  // status bytes are written. The plain song can therefore serve as the reference for both pressed
  // ones.
  auto song = [](bool pressure, bool running) {
    MidiBuilder b(0, 480);
    b.Writer().SetRunningStatus(running);
    auto& t = b.AddTrack();
    for (int i = 0; i < 12; ++i) {
      const uint32_t at = b.Beats(i);
      // The pitches stay within 60 to 78 and neighbours differ, so a note read out of place shows:
      // i = 3 gives 60 + 21 % 19 = 62. Each note lasts 360 of the 480 ticks in its beat.
      t.Note(at, b.Beats(0.75), 0, 60 + (i * 7) % 19, 90);
      if (!pressure) continue;
      // These fall 40, 80 and 120 ticks into the sounding note. A reader that took two data bytes
      // for each would swallow the next delta time and shift everything after it.
      for (int k = 1; k <= 3; ++k) t.ChannelPressure(at + uint32_t(k * 40), 0, 20 * k + i);  // a run of three
      // Tick 420 of the beat, after the note has ended at 360 and before the next begins at 480.
      t.ChannelPressure(at + b.Beats(0.875), 1, 100);  // another channel's, between two notes
    }
    return b.Build();
  };
  auto plain = Read(song(false, false));
  ASSERT_TRUE(plain.ok()) << plain.message();
  ASSERT_EQ(plain->tracks[0].notes.size(), 12u);
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "running status" : "every status byte");
    auto pressed = Read(song(true, running));
    ASSERT_TRUE(pressed.ok()) << pressed.message();
    const auto& notes = pressed->tracks[0].notes;
    ASSERT_EQ(notes.size(), plain->tracks[0].notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].pitch, plain->tracks[0].notes[i].pitch) << i;
      EXPECT_DOUBLE_EQ(notes[i].time, plain->tracks[0].notes[i].time) << i;
      EXPECT_DOUBLE_EQ(notes[i].duration, plain->tracks[0].notes[i].duration) << i;
    }
  }
}

TEST(MidiReader, NoteOnWithVelocityZeroIsANoteOff) {
  MidiBuilder b(0, 480);
  // Note-offs are now written as note-ons with velocity 0.
  b.Writer().SetZeroVelocityNoteOff(true);
  // The second note starts on the tick where the first ends, on the same channel and pitch, so at
  // tick 480 the release must come before the new attack. It then ends at 480 + 960 = 1440 and
  // keeps the velocity of its own note-on, 50.
  b.AddTrack().Note(0, 480, 3, 70, 100).Note(480, 960, 3, 70, 50);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& notes = file->tracks[0].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].endTick, 480u);
  EXPECT_EQ(notes[1].endTick, 1440u);
  EXPECT_EQ(notes[1].velocity, 50);
  EXPECT_EQ(notes[1].channel, 3);
}

// A note-off closes the oldest note still sounding on its channel and pitch. Closing the newest
// instead would give A ticks 0 to 1440 and B ticks 480 to 960.
TEST(MidiReader, OverlappingSamePitchNotesEndFirstInFirstOut) {
  MidiBuilder b(0, 480);
  b.Writer().SetSorted(false);
  b.AddTrack()
      .Raw(0, {0x90, 60, 100})     // A on at 0
      .Raw(480, {0x90, 60, 90})    // B on at 480
      .Raw(960, {0x80, 60, 0})     // ends A at 960
      .Raw(1440, {0x80, 60, 0});   // ends B at 1440
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& notes = file->tracks[0].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].startTick, 0u);
  EXPECT_EQ(notes[0].endTick, 960u);
  EXPECT_EQ(notes[0].velocity, 100);
  EXPECT_EQ(notes[1].startTick, 480u);
  EXPECT_EQ(notes[1].endTick, 1440u);
}

TEST(MidiReader, SamePitchOnAnotherChannelIsAnotherNote) {
  MidiBuilder b(0, 480);
  b.Writer().SetSorted(false);
  // Channel 1 is released first, at 240. If notes were matched by pitch alone, that release would
  // end the channel 0 note, which started first, and the two end ticks would be swapped.
  b.AddTrack().Raw(0, {0x90, 60, 100}).Raw(0, {0x91, 60, 100}).Raw(240, {0x81, 60, 0}).Raw(480, {0x80, 60, 0});
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& notes = file->tracks[0].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].channel, 0);
  EXPECT_EQ(notes[0].endTick, 480u);
  EXPECT_EQ(notes[1].channel, 1);
  EXPECT_EQ(notes[1].endTick, 240u);
}

TEST(MidiReader, NoteStillSoundingEndsAtTheTracksLastEvent) {
  MidiBuilder b(0, 480);
  // Neither note is released, so both are closed at the end-of-track event. The second one lasts
  // 1920 - 480 = 1440 ticks, three beats or 1.5 s.
  b.AddTrack().NoteOn(0, 0, 60, 100).NoteOn(480, 0, 64, 100).EndOfTrack(1920);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& notes = file->tracks[0].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].endTick, 1920u);
  EXPECT_EQ(notes[1].endTick, 1920u);
  EXPECT_DOUBLE_EQ(notes[1].duration, 1.5);
}

TEST(MidiReader, TrackWithoutEndOfTrackIsAccepted) {
  MidiBuilder b(0, 480);
  // With no end-of-track event, the control change at 960 is the track's last event and sets the
  // end of the note that is still held.
  b.AddTrack().NoteOn(0, 0, 60, 100).Control(960, 0, 64, 0).OmitEndOfTrack();
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_FALSE(file->tracks[0].hasEndOfTrack);
  EXPECT_EQ(file->tracks[0].notes[0].endTick, 960u);
}

TEST(MidiReader, StrayNoteOffIsIgnored) {
  MidiBuilder b(0, 480);
  // Nothing is sounding on pitch 61, so its release produces neither an error nor a note.
  b.AddTrack().NoteOff(0, 0, 61).Note(0, 480, 0, 60, 90);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->tracks[0].notes.size(), 1u);
}

TEST(MidiReader, NotesAreSortedByTimeThenPitch) {
  MidiBuilder b(0, 480);
  b.Writer().SetSorted(false);
  // The three notes at tick 0 are written as 67, 60, 64 and must come out in pitch order. Pitch 50
  // is the lowest of all but starts later, so it stays last: time is compared before pitch.
  b.AddTrack().Raw(0, {0x90, 67, 90}).Raw(0, {0x90, 60, 90}).Raw(0, {0x90, 64, 90}).Raw(480, {0x90, 50, 90});
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& n = file->tracks[0].notes;
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[0].pitch, 60);
  EXPECT_EQ(n[1].pitch, 64);
  EXPECT_EQ(n[2].pitch, 67);
  EXPECT_EQ(n[3].pitch, 50);
}

TEST(MidiReader, MetaAndSysexEventsAreReadOrSkipped) {
  MidiBuilder b(1, 480);
  auto& t = b.AddTrack();
  // Type 0x03 is the track name. Names and the vendor event do not appear among the texts, so only
  // "hello" and the marker, type 0x06, are counted there.
  t.Name("First").Meta(0, 0x03, "Second").Text(0, "hello").Marker(480, "Chorus").TimeSignature(0, 3, 4);
  t.KeySignature(0, -2, true).Sysex(0, std::string("\x7E\x7F\x09\x01\xF7", 5)).Meta(0, 0x7F, "vendor");
  t.Note(480, 480, 0, 60, 90);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  const auto& track = file->tracks[0];
  EXPECT_EQ(track.name, "First");  // the first name wins
  ASSERT_EQ(track.texts.size(), 2u);
  EXPECT_EQ(track.texts[0].text, "hello");
  EXPECT_EQ(track.texts[1].type, 0x06);
  EXPECT_EQ(track.texts[1].text, "Chorus");
  EXPECT_DOUBLE_EQ(track.texts[1].time, 0.5);
  ASSERT_EQ(file->timeSignatures.size(), 1u);
  EXPECT_EQ(file->timeSignatures[0].numerator, 3);
  // In the file the denominator is stored as a power of two; the reader hands back the value
  // itself, 4, not the exponent 2.
  EXPECT_EQ(file->timeSignatures[0].denominator, 4);
  EXPECT_EQ(track.notes.size(), 1u);
}

// A missing name and an empty one both read as an empty string, so only the named flag tells them
// apart.
TEST(MidiReader, UnnamedTrackHasEmptyName) {
  MidiBuilder b(1, 480);
  b.AddTrack().Note(0, 10, 0, 60, 90);
  b.AddTrack().Name("");
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->tracks[0].name, "");
  EXPECT_FALSE(file->tracks[0].named);
  EXPECT_TRUE(file->tracks[1].named);
}

TEST(MidiReader, UnknownChunksAreSkipped) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("A").Note(0, 480, 0, 60, 90);
  b.AddTrack().Name("B").Note(0, 480, 1, 62, 90);
  // The foreign chunks stand before the first track, between the two and after the last, and one
  // of them has no body. The last holds bytes that would look like the start of an end-of-track
  // event, so a chunk's body must not be parsed unless it is a track.
  b.ChunkBefore(0, "XFIH", {1, 2, 3, 4, 5}).ChunkBefore(1, "junk", {}).ChunkAtEnd("XFKM", {0xFF, 0x2F});
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  ASSERT_EQ(file->tracks.size(), 2u);
  EXPECT_EQ(file->tracks[1].name, "B");
}

TEST(MidiReader, LongerHeaderIsSkippedOver) {
  MidiBuilder b(0, 480);
  b.AddTrack().Note(0, 480, 0, 60, 90);
  // The header claims 10 bytes where 6 are used. The first track is found only by following the
  // stated length, not by assuming a header of fixed size.
  b.HeaderLength(10);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->tracks[0].notes.size(), 1u);
}

TEST(MidiReader, BytesAfterEndOfTrackAreIgnored) {
  MidiBuilder b(0, 480);
  auto& t = b.AddTrack();
  t.Note(0, 480, 0, 60, 90).EndOfTrack(480);
  Bytes bytes = b.Build();
  // Grow the track chunk by three garbage bytes after its end-of-track.
  bytes.insert(bytes.end(), {0x00, 0xF4, 0x01});
  // Within the chunk, bytes 4 to 7 hold the big-endian length, so 14 + 7 is its lowest byte. The
  // body is far shorter than 253 bytes, so adding 3 cannot carry into the next byte.
  bytes[14 + 7] += 3;  // the MTrk length's low byte (header is 14 bytes)
  auto file = Read(bytes);
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->tracks[0].notes.size(), 1u);
}

// The header's count is the upper limit: reading stops after that many tracks even when more
// follow. A count that is too high is an error instead, as the table of bad files shows.
TEST(MidiReader, ExtraTrackChunksBeyondTheHeadersCountAreIgnored) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("A");
  b.AddTrack().Name("B");
  b.DeclareTracks(1);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->tracks.size(), 1u);
}

TEST(MidiReader, ManyTracksAreReadOneAfterAnother) {
  // Format 1 with 0xFFFF tracks, the most a 16-bit count can hold, and a division of 0x01E0 = 480.
  Bytes bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0xFF, 0xFF, 0x01, 0xE0};
  for (int i = 0; i < 0xFFFF; ++i) {
    const uint8_t pitch = uint8_t(i % 128);
    // A chunk of 16 bytes with an 8-byte body: a note-on at delta 0, then an end-of-track at delta
    // 0. The whole file comes to about one megabyte.
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x00, 0x90, pitch, 0x40, 0x00, 0xFF, 0x2F, 0x00});
  }
  auto file = Read(bytes);
  ASSERT_TRUE(file.ok()) << file.message();
  ASSERT_EQ(file->tracks.size(), 0xFFFFu);
  EXPECT_EQ(file->NoteCount(), 0xFFFFu);
  EXPECT_EQ(file->tracks[300].notes[0].pitch, 300 % 128);
  // Track 300 has pitch 300 - 256 = 44. Its note starts and ends at tick 0, so a note of zero
  // length is kept, not dropped.
  EXPECT_EQ(file->tracks[300].notes[0].endTick, 0u);  // still sounding at its track's end
}

// Leaving the notes out must not leave out what is gathered from the same events: the note-on
// count, the set of pitches and the length. The tempo from the other track still applies, so two
// beats at 60 BPM give 2.0 s.
TEST(MidiReader, CheapReadKeepsNamesMasksAndLengthButNoNotes) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("Song").TempoBpm(0, 60);
  b.AddTrack().Name("GLYPH CHART").Note(0, 480, 15, 50, 1).Note(480, 480, 15, 98, 1);
  auto file = Read(b.Build(), {.notes = false, .texts = false});
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_TRUE(file->tracks[1].notes.empty());
  EXPECT_EQ(file->tracks[1].noteOnCount, 2u);
  EXPECT_TRUE(file->tracks[1].HasPitch(50));
  EXPECT_TRUE(file->tracks[1].HasPitch(98));
  EXPECT_FALSE(file->tracks[1].HasPitch(60));
  EXPECT_DOUBLE_EQ(file->LengthSeconds(), 2.0);
}

TEST(MidiReader, ProgramsAndChannelsAreRecorded) {
  MidiBuilder b(1, 480);
  // Two program changes on one channel: the first, 33, is the one kept. A channel without a
  // program change reads as -1, since 0 is a valid program.
  b.AddTrack().Program(0, 2, 33).Program(10, 2, 34).Note(0, 10, 2, 40, 90);
  auto file = Read(b.Build());
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->tracks[0].program[2], 33);
  EXPECT_EQ(file->tracks[0].program[0], -1);
  // Channel n is bit n of the mask, so channel 2 alone gives 4.
  EXPECT_EQ(file->tracks[0].channelMask, 1u << 2);
}

// ---- bad files: a table -------------------------------------------------------------------------

struct BadCase {
  const char* name;
  // A function, so the bytes are built when a test asks for them and each call gives a fresh copy.
  std::function<Bytes()> make;
  const char* message;  // a part of the expected error
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BadCase. Without it, a failing case would be shown as a dump of raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Builds a format 0 file whose only track is written by fill. Sorting is off by default because
// the broken rows depend on their bytes staying in the order given.
Bytes OneTrack(const std::function<void(MidiWriter::Track&)>& fill, bool sorted = false) {
  MidiBuilder b(0, 480);
  b.Writer().SetSorted(sorted);
  fill(b.AddTrack());
  return b.Build();
}

// Each expected message is a substring, so byte positions may differ from row to row. Raw supplies
// the delta time only for the start of its list; whatever follows is written as it stands, later
// delta times included. DeltaTimeTooLong, for example, has a complete note-on followed by five
// delta bytes, 0x81 four times and then 0x01, where four is the limit. A meta or sysex event
// cancels running status, hence the rows that place a bare data pair after one.
const BadCase kBadCases[] = {
    {"Empty", [] { return Bytes{}; }, "not a Standard MIDI File"},
    {"TextFile", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }, "not a Standard MIDI File"},
    {"RiffWave", [] { return Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}; }, "not a Standard MIDI File"},
    {"HeaderCut", [] { return Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}; }, "truncated MIDI header"},
    {"HeaderTooShort", [] { return Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}; }, "MIDI header of 4 bytes"},
    {"MoreTracksClaimedThanPresent",
     [] {
       MidiBuilder b(1, 480);
       b.AddTrack().Name("A");
       b.AddTrack().Name("B");
       // Only the header's count changes; two tracks are still written.
       b.DeclareTracks(3);
       return b.Build();
     },
     "declares 3 tracks but the file ends after 2"},
    {"ChunkLengthPastTheEnd",
     [] {
       MidiBuilder b(0, 480);
       b.AddTrack().Note(0, 480, 0, 60, 90);
       // Only the length field changes; the chunk's body stays as short as it was.
       b.ClaimTrackLength(0, 1000);
       return b.Build();
     },
     "claims 1000 bytes but only"},
    {"SmpteDivision",
     [] {
       MidiBuilder b(0, 480);
       b.AddTrack().Note(0, 480, 0, 60, 90);
       // The set top bit marks a time code division instead of ticks per quarter note. The high
       // byte 0xE7 is -25 as a signed byte, and the low byte 0x28 is 40.
       b.Division(0xE728);  // -25 fps, 40 ticks per frame
       return b.Build();
     },
     "SMPTE"},
    {"ZeroDivision",
     [] {
       MidiBuilder b(0, 480);
       b.AddTrack();
       b.Division(0);
       return b.Build();
     },
     "time division of 0"},
    {"Format2", [] { MidiBuilder b(2, 480); b.AddTrack(); return b.Build(); }, "format 2"},
    {"Format9", [] { MidiBuilder b(9, 480); b.AddTrack(); return b.Build(); }, "unknown MIDI format 9"},
    {"Format0WithTwoTracks",
     [] {
       // Format 0 allows exactly one track, so the second makes the header itself invalid.
       MidiBuilder b(0, 480);
       b.AddTrack();
       b.AddTrack();
       return b.Build();
     },
     "format 0 file declares 2 tracks"},
    {"RunningStatusWithoutStatus", [] { return OneTrack([](auto& t) { t.Raw(0, {60, 90}); }); },
     "running status with no status byte before it"},
    {"RunningStatusAfterMetaEvent",
     [] { return OneTrack([](auto& t) { t.Raw(0, {0x90, 60, 90}).Raw(0, {0xFF, 0x01, 0x01, 'x'}).Raw(0, {60, 0}); }); },
     "running status with no status byte before it"},
    {"RunningStatusAfterSysex",
     [] { return OneTrack([](auto& t) { t.Raw(0, {0x90, 60, 90}).Raw(0, {0xF0, 0x01, 0xF7}).Raw(0, {60, 0}); }); },
     "running status with no status byte before it"},
    {"DeltaTimeTooLong",
     [] { return OneTrack([](auto& t) { t.Raw(0, {0x90, 60, 90, 0x81, 0x81, 0x81, 0x81, 0x01, 0x80, 60, 0}); }); },
     "delta time longer than 4 bytes"},
    {"EventCutByChunkEnd", [] { return OneTrack([](auto& t) { t.Raw(0, {0x90, 60}).OmitEndOfTrack(); }); },
     "truncated 0x90 channel message"},
    {"ChunkEndsAfterDelta", [] { return OneTrack([](auto& t) { t.Raw(0, {}).OmitEndOfTrack(); }); },
     "truncated event"},
    {"DeltaCut", [] { return OneTrack([](auto& t) { t.Raw(0, {0x90, 60, 90, 0x81}).OmitEndOfTrack(); }); },
     "truncated delta time"},
    {"MetaPastTrackEnd", [] { return OneTrack([](auto& t) { t.Raw(0, {0xFF, 0x01, 0x20, 'a', 'b'}).OmitEndOfTrack(); }); },
     "runs past the end of the track"},
    {"MetaWithoutType", [] { return OneTrack([](auto& t) { t.Raw(0, {0xFF}).OmitEndOfTrack(); }); },
     "truncated meta event"},
    {"SysexPastTrackEnd", [] { return OneTrack([](auto& t) { t.Raw(0, {0xF0, 0x7F, 0x01}).OmitEndOfTrack(); }); },
     "sysex of 127 bytes"},
    {"SystemRealTimeStatus", [] { return OneTrack([](auto& t) { t.Raw(0, {0xF8}); }); }, "status byte 0xF8"},
    {"DataByteWithHighBit", [] { return OneTrack([](auto& t) { t.Raw(0, {0x90, 60, 0x85}); }); }, "data byte above 0x7F"},
    {"ShortTempo", [] { return OneTrack([](auto& t) { t.Raw(0, {0xFF, 0x51, 0x02, 0x07, 0xA1}); }); },
     "tempo event of 2 bytes"},
    {"ZeroTempo", [] { return OneTrack([](auto& t) { t.Raw(0, {0xFF, 0x51, 0x03, 0, 0, 0}); }); }, "tempo of 0"},
    {"ShortTimeSignature", [] { return OneTrack([](auto& t) { t.Raw(0, {0xFF, 0x58, 0x02, 4, 2}); }); },
     "time signature of 2 bytes"},
    {"TrackLongerThan32BitTicks",
     [] {
       return OneTrack([](auto& t) {
         Bytes events = {0xFF, 0x01, 0x00};  // an empty text event, then 17 of them 2^28-1 ticks apart
         // FF FF FF 7F is the largest delta time four bytes can hold, 268,435,455. Sixteen of them
         // reach 4,294,967,280, which still fits in 32 bits; the seventeenth goes past 2^32. Every
         // delta is valid alone, so only the running sum can reveal the overflow.
         for (int i = 0; i < 17; ++i) events.insert(events.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
         t.Raw(0, events);
       });
     },
     "longer than 2^32 ticks"},
};

// Carries no state of its own. Both tests written against it, the one below and the side-by-side
// one further down, run once for each row of the table.
class MidiReaderBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(MidiReaderBadInput, GivesAClearError) {
  const BadCase& c = GetParam();
  auto file = Read(c.make());
  // Stops the test here, since the message below is meaningful only for a failed read.
  ASSERT_FALSE(file.ok()) << c.name << " was read";
  EXPECT_NE(file.message().find(c.message), std::string::npos) << c.name << ": " << file.message();
}

// GoogleTest joins rows to tests when it starts up, so this single line also covers the test
// defined after it. The row's name becomes part of the test's name and must therefore be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MidiReaderBadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MidiReader, ErrorsNameTheTrackAndByte) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("ok");
  // Two data bytes with no status before them. Tracks are counted from 0 in messages, so the fault
  // in the second track is reported as track 1.
  b.AddTrack().Raw(0, {60, 90});
  auto file = Read(b.Build());
  ASSERT_FALSE(file.ok());
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // message begins with the text.
  EXPECT_EQ(file.message().rfind("track 1 at byte ", 0), 0u) << file.message();
}

TEST(MidiReader, EveryPrefixOfAFileIsAnErrorNeverACrash) {
  // The complete file has to read first; otherwise the loop would pass for the wrong reason.
  Bytes whole = test::ChartSong("Prefix", 100, {{60, 0, 1}, {62, 1, 1}, {64, 2, 2}}, {{60, 0, 1}, {62, 2, 1}});
  ASSERT_TRUE(Read(whole).ok());
  // The chunk lengths and the track count still describe the whole file, so each prefix is cut
  // inside the header, lacks a declared track or has a chunk running past the end. The longest
  // prefix lacks just one byte.
  for (size_t n = 0; n < whole.size(); ++n) {
    auto file = Read(MidiBuilder::Cut(whole, n));
    EXPECT_FALSE(file.ok()) << "prefix of " << n << " bytes was read";
    if (!file.ok()) {
      EXPECT_FALSE(file.message().empty());
    }
  }
}

// Unlike the prefix test, the claimed chunk length shrinks along with the file. The chunk
// therefore looks complete from outside, and the damage can be noticed only while reading its
// events.
TEST(MidiReader, TruncatedTrackInsideItsChunkIsAnError) {
  MidiBuilder b(0, 480);
  b.AddTrack().Note(0, 480, 0, 60, 90).Note(480, 480, 0, 62, 90);
  Bytes full = b.Build();
  // 22 is the 14-byte header plus the 8 bytes of tag and length before the track's body.
  const uint32_t bodyLength = uint32_t(full.size() - 22);
  // Stops one short of the body's length, so at least one byte of the track is left.
  for (uint32_t cut = 1; cut < bodyLength; ++cut) {
    MidiBuilder shorter(0, 480);
    shorter.AddTrack().Note(0, 480, 0, 60, 90).Note(480, 480, 0, 62, 90);
    shorter.ClaimTrackLength(0, bodyLength - cut);
    // The file loses exactly as many bytes as the claimed length did; otherwise the chunk check
    // would reject it before the events were read.
    Bytes bytes = MidiBuilder::Cut(shorter.Build(), full.size() - cut);
    auto file = Read(bytes);
    // Cut at an event boundary the track simply has fewer events (no end-of-track); else an error.
    if (file.ok()) {
      EXPECT_FALSE(file->tracks[0].hasEndOfTrack);
    } else {
      EXPECT_NE(file.message().find("track 0"), std::string::npos) << file.message();
    }
  }
}

// ---- tracks read side by side ------------------------------------------------------------------

// Jobs on a thread each, and jobs one after another from the last: the read must not depend on
// which run of tracks is read first.
void OnThreads(size_t count, const std::function<void(size_t)>& job) {
  std::vector<std::thread> threads;
  // Each thread gets its own copy of the job and its index.
  for (size_t i = 0; i < count; ++i) threads.emplace_back(job, i);
  // All jobs must be finished on return, because the caller then uses their results. Destroying a
  // thread that was not joined would also end the program.
  for (auto& t : threads) t.join();
}
void Backwards(size_t count, const std::function<void(size_t)>& job) {
  // The decrement happens in the test, so a count of 3 runs 2, 1, 0 and a count of 0 runs nothing,
  // without the unsigned index wrapping inside the body. It all stays on the calling thread, so a
  // wrong order fails the same way each run.
  for (size_t i = count; i-- > 0;) job(i);
}

// Times are compared exactly, not within a tolerance: splitting the work must not alter the
// arithmetic. The sizes are asserted before anything is indexed, and a failed assertion leaves
// only this function, so the caller goes on with its next combination.
void ExpectSameRead(const MidiFile& a, const MidiFile& b) {
  ASSERT_EQ(a.tracks.size(), b.tracks.size());
  for (size_t t = 0; t < a.tracks.size(); ++t) {
    const MidiTrack &x = a.tracks[t], &y = b.tracks[t];
    EXPECT_EQ(x.name, y.name) << t;
    EXPECT_EQ(x.program, y.program) << t;
    EXPECT_EQ(x.channelMask, y.channelMask) << t;
    EXPECT_EQ(x.pitchMask, y.pitchMask) << t;
    EXPECT_EQ(x.noteOnCount, y.noteOnCount) << t;
    EXPECT_EQ(x.endTick, y.endTick) << t;
    EXPECT_EQ(x.endTime, y.endTime) << t;
    ASSERT_EQ(x.notes.size(), y.notes.size()) << t;
    for (size_t i = 0; i < x.notes.size(); ++i) {
      const MidiNote &m = x.notes[i], &n = y.notes[i];
      EXPECT_TRUE(m.startTick == n.startTick && m.endTick == n.endTick && m.time == n.time &&
                  m.duration == n.duration && m.pitch == n.pitch && m.velocity == n.velocity && m.channel == n.channel)
          << "track " << t << " note " << i;
    }
    ASSERT_EQ(x.texts.size(), y.texts.size()) << t;
    for (size_t i = 0; i < x.texts.size(); ++i) EXPECT_TRUE(x.texts[i].text == y.texts[i].text && x.texts[i].time == y.texts[i].time);
  }
  ASSERT_EQ(a.tempoMap.Segments().size(), b.tempoMap.Segments().size());
  for (size_t i = 0; i < a.tempoMap.Segments().size(); ++i)
    EXPECT_EQ(a.tempoMap.Segments()[i].microsPerQuarter, b.tempoMap.Segments()[i].microsPerQuarter) << i;
  ASSERT_EQ(a.timeSignatures.size(), b.timeSignatures.size());
  for (size_t i = 0; i < a.timeSignatures.size(); ++i)
    EXPECT_TRUE(a.timeSignatures[i].tick == b.timeSignatures[i].tick &&
                a.timeSignatures[i].numerator == b.timeSignatures[i].numerator);
}

TEST(MidiReader, TracksReadSideBySideAreReadAsOneAfterAnother) {
  // Tempo changes and time signatures in several tracks, some at the same tick (the later track's
  // wins), tracks of very different sizes, texts, an unknown chunk between tracks.
  MidiBuilder b(1, 96);
  // Tick 768 is where the tempos collide: 90 here, then 141, 145 and 149 from parts 1, 5 and 9.
  // The last in file order, 149, has to win even when a later track is read first.
  b.AddTrack().Name("Conductor").TempoBpm(0, 100).TimeSignature(0, 4, 4).TempoBpm(96 * 8, 90);
  for (int t = 0; t < 11; ++t) {
    auto& track = b.AddTrack();
    track.Name("Part " + std::to_string(t)).Program(0, t, t);
    // Part 3 gets 3000 notes while the others have between 20 and 90, so the work is very uneven
    // between tracks.
    const int notes = t == 3 ? 3000 : 20 + t * 7;
    for (int i = 0; i < notes; ++i) track.Note(uint32_t(i) * 24 + t, 20 + i % 30, t, 30 + (i * 5 + t) % 70, 1 + i % 120);
    if (t % 4 == 1) track.TempoBpm(96 * 8, 140 + t).TimeSignature(96 * 16, 3, 4).Marker(96 * 4, "part");
  }
  b.ChunkBefore(5, "XFIH", {1, 2, 3});
  const Bytes bytes = b.Build();
  // Each way of running jobs is tried with and without notes, and always against a plain read of
  // the same bytes.
  for (const MidiJobs& jobs : {MidiJobs(OnThreads), MidiJobs(Backwards)}) {
    for (const bool notes : {true, false}) {
      auto alone = Read(bytes, {.notes = notes});
      auto side = Read(bytes, {.notes = notes, .jobs = jobs});
      ASSERT_TRUE(alone.ok() && side.ok()) << alone.message() << side.message();
      ExpectSameRead(*alone, *side);
    }
  }
}

// The whole message has to match, byte position included, not just the substring held in the
// table.
TEST_P(MidiReaderBadInput, GivesTheSameErrorReadSideBySide) {
  const BadCase& c = GetParam();
  auto alone = Read(c.make());
  auto side = Read(c.make(), {.jobs = OnThreads});
  ASSERT_FALSE(side.ok()) << c.name << " was read";
  EXPECT_EQ(side.message(), alone.message());
}

TEST(MidiReader, TheFirstFaultInFileOrderIsTheOneReported) {
  // Faults in tracks 2 and 5 and in a chunk header after them: track 2's, however the runs are read.
  MidiBuilder b(1, 480);
  for (int t = 0; t < 7; ++t) {
    auto& track = b.AddTrack().Name("T" + std::to_string(t));
    // The last of these notes ends at tick 11,970, so the bad event at 20,000 comes after a full
    // run of good ones.
    for (int i = 0; i < 200; ++i) track.Note(uint32_t(i) * 60, 30, 0, 40 + i % 40, 90);
    if (t == 2 || t == 5) track.Raw(20000, {0x90, 0x80, 0x40});  // a data byte above 0x7F
  }
  // Seven tracks are written, so the missing eighth is a third fault, last in file order.
  b.DeclareTracks(8);
  const Bytes bytes = b.Build();
  auto alone = Read(bytes);
  ASSERT_FALSE(alone.ok());
  EXPECT_EQ(alone.message().rfind("track 2 at byte ", 0), 0u) << alone.message();
  // Run backwards, track 5's fault is met before track 2's, yet the message must still name track
  // 2.
  for (const MidiJobs& jobs : {MidiJobs(OnThreads), MidiJobs(Backwards)}) EXPECT_EQ(Read(bytes, {.jobs = jobs}).message(), alone.message());
  // Called on the spot, so this holds the file's bytes and not a function. All five tracks are
  // good and only the count is wrong, so the error has to survive even though no job reports one.
  auto noTrackFault = [] {
    MidiBuilder c(1, 480);
    for (int t = 0; t < 5; ++t) c.AddTrack().Note(0, 10, 0, 60, 90);
    c.DeclareTracks(6);
    return c.Build();
  }();
  auto headerFault = Read(noTrackFault, {.jobs = OnThreads});
  ASSERT_FALSE(headerFault.ok());
  EXPECT_EQ(headerFault.message(), Read(noTrackFault).message());
  EXPECT_NE(headerFault.message().find("declares 6 tracks but the file ends after 5"), std::string::npos) << headerFault.message();
}

// ---- tempo map ----------------------------------------------------------------------------------

TEST(TempoMap, DefaultsTo120Bpm) {
  // With no changes there is still one segment, at 500,000 microseconds a quarter, so a lookup
  // always has a segment to land in.
  TempoMap map(480, {});
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(480)), 0.5);
  EXPECT_DOUBLE_EQ(map.TickAt(0.5), 480.0);
  EXPECT_DOUBLE_EQ(map.BpmAt(0), 120.0);
  ASSERT_EQ(map.Segments().size(), 1u);
}

TEST(TempoMap, ConvertsBothWaysAcrossChanges) {
  // The changes are passed out of order and the map must sort them. Nothing is given for tick 0,
  // so the default tempo covers the first 100 ticks, one quarter at this division.
  TempoMap map(100, {{200, 1000000}, {100, 250000}, {300, 500000}});
  // 0-100 at 0.5 s/quarter, 100-200 at 0.25, 200-300 at 1.0, then 0.5.
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(100)), 0.5);
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(200)), 0.75);
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(300)), 1.75);
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(400)), 2.25);
  // A fractional tick is accepted as well: 0.75 s up to tick 200, then half a quarter at 1 s.
  EXPECT_DOUBLE_EQ(map.SecondsAt(250.0), 1.25);
  // Goes there and back inside all four segments, since the last tick tried is 497.
  for (uint32_t tick = 0; tick < 500; tick += 7) EXPECT_NEAR(map.TickAt(map.SecondsAt(tick)), tick, 1e-9);
  EXPECT_DOUBLE_EQ(map.BpmAt(150), 240.0);
  // A segment runs from its own tick up to, but not including, the next one's, so 299 still
  // belongs to the one that starts at 200.
  EXPECT_EQ(map.SegmentAt(299).tick, 200u);
  // A time before the start is clamped to tick 0, not carried on backwards.
  EXPECT_DOUBLE_EQ(map.TickAt(-1.0), 0.0);
}

TEST(TempoMap, LastChangeAtOneTickWinsAndRepeatsMerge) {
  // At tick 0 the later entry, 600,000, replaces the first. The one at 480 repeats that tempo and
  // starts no segment, which leaves two. Tick 960 is then 2 x 0.6 = 1.2 s, and one more quarter at
  // 0.3 s gives 1.5 s.
  TempoMap map(480, {{0, 1000000}, {0, 600000}, {480, 600000}, {960, 300000}});
  ASSERT_EQ(map.Segments().size(), 2u);
  EXPECT_EQ(map.Segments()[0].microsPerQuarter, 600000u);
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(960)), 1.2);
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(1440)), 1.5);
}

TEST(TempoMap, StaysExactOverManyChanges) {
  std::vector<std::pair<uint32_t, uint32_t>> changes;
  // One change per quarter note, cycling through seven tempos from 400,000 to 700,000
  // microseconds.
  for (uint32_t i = 0; i < 1000; ++i) changes.emplace_back(i * 480, 400000 + (i % 7) * 50000);
  TempoMap map(480, changes);
  uint64_t micros = 0;
  for (uint32_t i = 0; i < 1000; ++i) micros += 400000 + (i % 7) * 50000;
  // The reference is summed in whole microseconds and divided once: 549,850,000 gives 549.85 s.
  // The comparison allows only a few units in the last place, so rounding that built up from
  // segment to segment would show here.
  EXPECT_DOUBLE_EQ(map.SecondsAt(uint32_t(1000 * 480)), double(micros) / 1e6);
}

}  // namespace
}  // namespace glyph
