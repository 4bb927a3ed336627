// glyphrun-author notes FILE --tab TAB [--line LINE]: the song reader's NoteData list as JSON.
#include <cstdio>

#include "engine/files.h"
#include "game/level/level_data.h"
#include "game/song/note_generation.h"
#include "tools/glyphrun-author/command.h"

namespace glyph::author {
namespace {

// Reads one tab of a song file through NoteGeneration and prints its notes to stdout as a JSON
// array, cut down to one line if asked. RunNotes goes through the arguments itself; a bad one ends
// in Usage before the file is opened, while a file that cannot be read ends in Fail.
constexpr const char* kUsage =
    "usage: glyphrun-author notes FILE --tab TAB [--line LINE]\n"
    "Prints the notes the song reader gives for one tab as a JSON array of NoteData objects with the\n"
    "fields in order: timeAppear, nodeID, duration, stringIndex, noteOrder, type, isSlash, isShake,\n"
    "numberNoteID (type as its number: 0 Single, 1 Multi, 2 Slash, 3 Shake).\n"
    "  --tab TAB    SupperEasy, Easy, Medium, Hard or Expert\n"
    "  --line LINE  only the notes of one line (stringIndex 0-4), as NoteGeneration.Filter gives them\n";

int RunNotes(const std::vector<std::string>& args) {
  std::string path;
  std::optional<NoteTab> tab;
  int line = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option standing last without its value fails this test and drops to the final else as
    // unexpected, so args[++i] stays in range.
    if (a == "--tab" && i + 1 < args.size()) {
      tab = NoteTabFromString(args[++i]);
      if (!tab) return Usage("notes", "unknown tab '" + args[i] + "' (SupperEasy, Easy, Medium, Hard or Expert)");
    } else if (a == "--line" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (v.size() != 1 || v[0] < '0' || v[0] > '4') return Usage("notes", "LINE must be 0 to 4, not '" + v + "'");
      line = v[0] - '0';
    } else if (path.empty() && !a.empty() && a[0] != '-') {
      path = a;
    } else {
      return Usage("notes", "unexpected argument '" + a + "'");
    }
  }
  if (path.empty()) return Usage("notes", "expects a FILE");
  if (!tab) return Usage("notes", "expects --tab TAB");
  auto bytes = ReadFileBytes(path);
  if (!bytes) return Fail("notes", bytes.message());
  auto notes = NoteGeneration::ReadNotes(*bytes, *tab);
  if (!notes) return Fail("notes", path + ": " + notes.message());
  const auto chosen = line < 0 ? *notes : NoteGeneration::Filter(*notes, static_cast<NoteLine>(line + 1));
  const std::string text = NotesToJson(chosen);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

const Registration kNotes{{"notes", "print the notes of one tab (and line) of a song as NoteData JSON", kUsage, &RunNotes}};

}  // namespace
}  // namespace glyph::author
