// MIDI reader throughput: a generated 200,000-note song (8 tracks, running status, a tempo change every
// 16 bars), read whole, read cheaply for a song list, and read into the notes of a tab.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/files.h"

#include "game/song/midi_file.h"
#include "game/song/midi_writer.h"
#include "game/song/note_generation.h"

namespace glyph {
namespace {

constexpr int kNotes = 200000;

std::vector<uint8_t> BigSong(bool chart) {
  MidiWriter w(1, 480);
  auto& conductor = w.AddTrack();
  conductor.Name("Benchmark").TimeSignature(0, 4, 4);
  const int tracks = 8;
  const int perTrack = kNotes / tracks;
  uint32_t end = 0;
  for (int t = 0; t < tracks; ++t) {
    auto& track = w.AddTrack();
    track.Name("Part " + std::to_string(t)).Program(0, t, t * 8);
    for (int i = 0; i < perTrack; ++i) {
      const uint32_t tick = uint32_t(i) * 120 + uint32_t(t) * 7;  // sixteenths, each part a little late
      const int pitch = 36 + (i * 7 + t * 5) % 60;
      track.Note(tick, 100, t == 7 ? 9 : t, pitch, 40 + (i % 80));
      end = std::max(end, tick + 100);
    }
  }
  for (uint32_t tick = 0; tick < end; tick += 480 * 64) conductor.TempoBpm(tick, 100 + (tick / (480 * 64)) % 40);
  if (chart) {
    auto& c = w.AddTrack();
    c.Name("GLYPH CHART");
    for (uint32_t tick = 0; tick < end; tick += 480) c.Note(tick, 240, 15, 96 + int(tick / 480) % 5, 1);
  }
  return w.Write();
}

const std::vector<uint8_t>& Song(bool chart) {
  static const std::vector<uint8_t> plain = BigSong(false);
  static const std::vector<uint8_t> charted = BigSong(true);
  return chart ? charted : plain;
}

void BM_ReadMidi(benchmark::State& state) {
  const auto& bytes = Song(false);
  size_t notes = 0;
  for (auto _ : state) {
    auto file = ReadMidi(bytes, {.notes = true, .texts = false});
    notes = file->NoteCount();
    benchmark::DoNotOptimize(file);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(notes));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["notes"] = double(notes);
}
BENCHMARK(BM_ReadMidi)->Unit(benchmark::kMillisecond);

// The file on disk, for the command below and the read it is measured against.
const std::filesystem::path& SongFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "glyphrun-bench" / "midi-200k.mid";
    const auto& bytes = Song(false);
    (void)WriteFileAtomic(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return p;
  }();
  return path;
}

double g_readFileMs = 0;

// What any command on the file must do: read it from disk and read its notes.
void BM_ReadMidiFile(benchmark::State& state) {
  const auto& path = SongFile();
  for (auto _ : state) {
    auto bytes = ReadFileBytes(path);
    auto file = ReadMidi(*bytes, {.notes = true, .texts = false});
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(BM_ReadMidiFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// `glyphrun-author midi` on the same file, the whole process (its JSON to /dev/null), against the
// read above in the same run (`vs_read`).
void BM_AuthorMidiCommand(benchmark::State& state) {
  const auto& path = SongFile();
  const auto author = std::filesystem::canonical("/proc/self/exe").parent_path() / "glyphrun-author";
  // The read's own figure first, measured here so the ratio is of one run.
  {
    auto bytes = ReadFileBytes(path);
    benchmark::DoNotOptimize(ReadMidi(*bytes, {.notes = true, .texts = false}));
    constexpr int kReads = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReads; ++i) {
      auto again = ReadFileBytes(path);
      benchmark::DoNotOptimize(ReadMidi(*again, {.notes = true, .texts = false}));
    }
    g_readFileMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kReads;
  }
  double total = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string exe = author.string(), command = "midi", file = path.string();
    char* args[] = {exe.data(), command.data(), file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, args, environ);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("glyphrun-author midi failed");
      return;
    }
  }
  const double ms = total / static_cast<double>(state.iterations());
  state.counters["read_ms"] = g_readFileMs;
  state.counters["vs_read"] = g_readFileMs > 0 ? ms / g_readFileMs : 0;
}
BENCHMARK(BM_AuthorMidiCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// Baselines in the same binary: touching every byte of the file, and writing 200,000 fresh notes
// (the allocation and the stores that any reader must do to hand its notes back).
void BM_ScanBytesBaseline(benchmark::State& state) {
  const auto& bytes = Song(false);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint8_t b : bytes) sum = sum * 31 + b;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ScanBytesBaseline)->Unit(benchmark::kMillisecond);

void BM_FillNotesBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<MidiNote> notes;
    notes.reserve(kNotes);
    for (int i = 0; i < kNotes; ++i) notes.push_back({uint32_t(i), uint32_t(i + 1), i * 0.01, 0.01, uint8_t(i & 127), 90, 0});
    benchmark::DoNotOptimize(notes.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kNotes);
}
BENCHMARK(BM_FillNotesBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadSummary(benchmark::State& state) {
  const auto& bytes = Song(true);
  for (auto _ : state) benchmark::DoNotOptimize(NoteGeneration::ReadSummary(bytes));
  state.SetItemsProcessed(int64_t(state.iterations()) * kNotes);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadSummary)->Unit(benchmark::kMillisecond);

void BM_GetNotesDerived(benchmark::State& state) {
  const auto& bytes = Song(false);
  for (auto _ : state) benchmark::DoNotOptimize(NoteGeneration::ReadNotes(bytes, NoteTab::Expert));
  state.SetItemsProcessed(int64_t(state.iterations()) * kNotes);
}
BENCHMARK(BM_GetNotesDerived)->Unit(benchmark::kMillisecond);

void BM_GetNotesChart(benchmark::State& state) {
  const auto& bytes = Song(true);
  size_t count = 0;
  for (auto _ : state) {
    NoteGeneration::GetNotes(bytes, NoteTab::Expert, [&](const NoteList* notes, float) { count = notes->size(); }, {});
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kNotes);
  state.counters["tab notes"] = double(count);
}
BENCHMARK(BM_GetNotesChart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph
