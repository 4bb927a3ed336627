// glyphrun-author midi writes its JSON as it goes: the bytes are those of a document of every note
// printed whole, for tracks long enough to be cut in runs, with tempo changes and odd names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "game/song/midi_file.h"
#include "game/song/midi_writer.h"
#include "tests/support/midi_songs.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// What the command printed before it streamed: the whole document, dumped once.
std::string Document(const MidiFile& file) {
  nlohmann::ordered_json out;
  out["format"] = file.format;
  out["ticksPerQuarter"] = file.ticksPerQuarter;
  auto& tracks = out["tracks"] = nlohmann::ordered_json::array();
  for (const MidiTrack& track : file.tracks) {
    nlohmann::ordered_json t;
    t["name"] = track.name;
    auto& notes = t["notes"] = nlohmann::ordered_json::array();
    for (const MidiNote& n : track.notes)
      notes.push_back({{"pitch", n.pitch}, {"channel", n.channel}, {"time", n.time}, {"duration", n.duration},
                       {"velocity", n.velocity}});
    tracks.push_back(std::move(t));
  }
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

TEST(MidiJson, StreamedOutputIsTheWholeDocumentByteForByte) {
  MidiWriter w(1, 96);
  auto& conductor = w.AddTrack();
  conductor.Name("Tempo \"map\"");
  for (uint32_t tick = 0; tick < 30000 * 24; tick += 96 * 37) conductor.TempoBpm(tick, 61 + tick % 97);
  auto& lead = w.AddTrack();
  lead.Name("Lead \xff\xfe bytes");  // not UTF-8: replaced as the document writer does
  for (int i = 0; i < 30000; ++i) lead.Note(uint32_t(i) * 24, 1 + i % 50, i % 16, 20 + i % 90, 1 + i % 127);
  w.AddTrack();  // no name, no notes
  auto& chords = w.AddTrack();
  chords.Name("Chords");
  for (int i = 0; i < 500; ++i)
    for (int k = 0; k < 3; ++k) chords.Note(uint32_t(i) * 480, 480, 1, 48 + k * 4, 90);
  const auto bytes = w.Write();
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "long.mid", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok());
  auto file = ReadMidi(bytes, {.notes = true, .texts = false});
  ASSERT_TRUE(file.ok()) << file.message();
  ASSERT_GT(file->tracks[1].notes.size(), 20000u);
  const std::string printed = Output(std::string(GLYPH_AUTHOR_EXE) + " midi '" + (dir / "long.mid").string() + "'");
  EXPECT_TRUE(printed == Document(*file)) << "the streamed JSON differs from the document (" << printed.size() << " bytes)";
}

TEST(MidiJson, EveryShippedSongAndFixtureIsItsDocument) {
  const auto songs = test::ReadableMidiSongs();
  for (const auto& song : songs) {
    auto bytes = ReadFileBytes(song);
    ASSERT_TRUE(bytes.ok()) << song;
    auto file = ReadMidi(*bytes, {.notes = true, .texts = false});
    ASSERT_TRUE(file.ok()) << song << ": " << file.message();
    const std::string printed = Output(std::string(GLYPH_AUTHOR_EXE) + " midi '" + song.string() + "'");
    EXPECT_TRUE(printed == Document(*file)) << song;
  }
  EXPECT_GE(songs.size(), 7u);
}

}  // namespace
}  // namespace glyph
