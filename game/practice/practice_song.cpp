// practice_song.cpp: a song's bars, sections and goal for its practice.
#include "game/practice/practice_song.h"

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/resources.h"
#include "game/level/level_data.h"
#include "game/level/level_generator.h"
#include "game/level/level_store.h"
#include "game/level/song_table.h"

namespace glyph {

// Needs both the level, for the goal, and the MIDI file, for bars and sections. The level is
// checked first, so a song without one fails before its file is read.
Result<PracticeSong> ReadPracticeSong(const SongEntry& song) {
  auto level = Resources::Load<LevelData>(LevelResourceName(song.levelFile));
  // A level that did not load and one without a goal both end up negative and share one message.
  const int goal = level ? GoalEntryOf(*level) : -1;
  if (goal < 0) return MakeError("the song " + song.key + " has no level to practise");
  auto bytes = ReadFileBytes(Folders::StreamingAssetsPath() / song.midiFile);
  if (!bytes) return MakeError("the song " + song.key + " cannot be practised: " + bytes.message());
  auto file = ReadMidi(*bytes, {.notes = false, .texts = true});
  if (!file) return MakeError("the song " + song.key + " cannot be practised: " + file.message());
  PracticeSong out;
  out.bars = BarStarts(*file);
  out.sections = PracticeSections(*file);
  // The goal's time comes from the level, not from the MIDI file's length; ResolvePracticeStretch
  // measures against it.
  out.goalSeconds = level->Obstacles[static_cast<size_t>(goal)].note_data->timeAppear;
  return out;
}

// Reads the song afresh on each call and passes on the reason if that fails.
Result<PracticeSettings> ResolvePractice(const SongEntry& song, const PracticeSettings& practice) {
  auto read = ReadPracticeSong(song);
  if (!read) return read.error();
  return ResolvePracticeStretch(practice, read->goalSeconds, read->sections);
}

}  // namespace glyph
