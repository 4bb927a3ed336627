// glyphrun-save: looks at, checks and writes the game's save files from the command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/quoted_bytes.h"
#include "engine/version.h"
#include "game/core/json_document.h"
#include "game/progress/save_codec.h"
#include "save_json.h"

namespace {

using namespace glyph;

// Converts save files to JSON and back, and checks that they can be read. main takes the first
// word as the command and passes the rest on. Dump and Check both start from LoadSaveFile; Write
// goes the other way, from JSON text through SaveFromJson to WriteSaveFile. Results go to standard
// output and errors to standard error, with exit code 1 when reading, parsing, locking or writing
// fails and 2 for a wrong command line.
constexpr const char* kUsage =
    "usage: glyphrun-save COMMAND ...\n"
    "\n"
    "Reads and writes the game's save file (an MS-NRBF object graph rooted at SaveData).\n"
    "\n"
    "commands:\n"
    "  dump FILE                      print the save as JSON\n"
    "  write JSON OUT [--library NAME] write a save from JSON ('-' reads standard input)\n"
    "  check FILE                     exit 0 when the file is a readable save\n"
    "\n"
    "'glyphrun-save COMMAND --help' tells more of one command; 'glyphrun-save --version' prints the\n"
    "version.\n";

constexpr const char* kDumpHelp =
    "usage: glyphrun-save dump FILE\n"
    "\n"
    "Prints the save as JSON: currency, vibrationsOff, audio_volume and LevelScores (levelName,\n"
    "best_Combo, best_score, higest_Rank as a number, pattern_obstacle_unlocked). Floats are the\n"
    "shortest text that reads back to the same 32-bit value; NaN and infinities are the strings\n"
    "\"NaN\", \"Infinity\", \"-Infinity\". A null list or name prints as null.\n"
    "An unreadable file prints one line on standard error and exits 1.\n";

constexpr const char* kWriteHelp =
    "usage: glyphrun-save write JSON OUT [--library NAME]\n"
    "\n"
    "Writes a save from a JSON file in the form 'dump' prints ('-' reads standard input), the way\n"
    "the game writes it: entries added to the list in order. Missing keys take the values of a new\n"
    "save; unknown keys and wrong types are errors. OUT is replaced atomically and is left as it\n"
    "was on any error. Into a game's data folder (one with a glyphrun.lock) it writes only while no\n"
    "game or run holds that folder.\n"
    "\n"
    "  --library NAME   the library name of the save's classes (record 2), default:\n"
    "                   \"GlyphRunner, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null\"\n";

constexpr const char* kCheckHelp =
    "usage: glyphrun-save check FILE\n"
    "\n"
    "Exits 0 and prints one line when FILE is a readable save; otherwise prints the error (with its\n"
    "byte offset) on standard error and exits 1.\n";

// The bare word counts as well, so a file called help has to be given with a path, such as ./help.
bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

int Usage(const char* text, const std::string& problem) {
  std::cerr << "glyphrun-save: " << problem << "\n\n" << text;
  return 2;
}

int Dump(const std::vector<std::string>& args) {
  // The comma expression prints the text and then yields 0 as the exit code. Help is recognised
  // here only as the sole argument.
  if (args.size() == 1 && IsHelp(args[0])) return std::cout << kDumpHelp, 0;
  if (args.size() != 1) return Usage(kDumpHelp, "dump takes one FILE");
  auto data = LoadSaveFile(args[0]);
  if (!data) {
    std::cerr << "glyphrun-save: " << data.message() << "\n";
    return 1;
  }
  std::cout << SaveToJson(*data) << "\n";
  return 0;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelp(args[0])) return std::cout << kCheckHelp, 0;
  if (args.size() != 1) return Usage(kCheckHelp, "check takes one FILE");
  std::string library;
  // The load also fills in the library name, which is reported below along with the entry count.
  auto data = LoadSaveFile(args[0], &library);
  if (!data) {
    std::cerr << "glyphrun-save: " << data.message() << "\n";
    return 1;
  }
  std::cout << args[0] << ": readable save, ";
  // A null list and an empty one are different saves: the empty one reports 0 level entries, the
  // null one says so.
  if (data->LevelScores) {
    std::cout << data->LevelScores->size() << " level entries";
  } else {
    std::cout << "null level list";
  }
  std::cout << ", library \"" << QuoteBytes(library, 256) << "\"\n";  // the file's bytes, made printable
  return 0;
}

// The steps run from harmless to lasting: the whole command line is checked first, then the JSON
// is read and parsed, then the folder's lock is taken, and only then is OUT written. A failure at
// an earlier step therefore leaves OUT untouched.
int Write(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelp(args[0])) return std::cout << kWriteHelp, 0;
  std::vector<std::string> positional;
  std::string library(kDefaultSaveLibraryName);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--library") {
      if (i + 1 >= args.size()) return Usage(kWriteHelp, "--library needs a NAME");
      // The next word is taken as the name whatever it looks like, even one starting with a dash.
      // When the option is repeated, the last one counts.
      library = args[++i];
    } else if (args[i].rfind("--library=", 0) == 0) {
      // This spelling can leave an empty name, which the check after the loop refuses.
      library = args[i].substr(std::strlen("--library="));
    } else if (IsHelp(args[i])) {
      std::cout << kWriteHelp;
      return 0;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      // The length test lets a single dash through as a positional word, since it means standard
      // input in the JSON place.
      return Usage(kWriteHelp, "unknown option " + args[i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage(kWriteHelp, "write takes JSON and OUT");
  if (library.empty()) return Usage(kWriteHelp, "the library name must not be empty");

  std::string text;
  if (positional[0] == "-") {
    // Read no further than the limit of a JSON document and one byte, so the parse refuses it.
    text.resize(kJsonDocumentLimit + 1);
    std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes that really came: an input of 10 bytes leaves a text of 10,
    // without the zeros that resize put behind it.
    text.resize(static_cast<size_t>(std::cin.gcount()));
  } else {
    auto read = ReadJsonFile(positional[0]);
    if (!read) {
      std::cerr << "glyphrun-save: " << read.message() << "\n";
      return 1;
    }
    text = std::move(*read);
  }
  // Both sources meet here as plain text; only the error message still tells them apart.
  auto data = SaveFromJson(text);
  if (!data) {
    std::cerr << "glyphrun-save: " << (positional[0] == "-" ? std::string("standard input") : positional[0]) << ": "
              << data.message() << "\n";
    return 1;
  }
  // Into a game's data folder (it has the lock file) only while no game or run uses that folder.
  const std::filesystem::path out = positional[1];
  // A bare file name has an empty parent path, so the current folder stands in: save.dat is looked
  // up in "." while saves/save.dat gives saves.
  const std::filesystem::path folder = out.parent_path().empty() ? std::filesystem::path(".") : out.parent_path();
  std::error_code ec;
  if (std::filesystem::exists(folder / DataFolderLock::kFileName, ec)) {
    // A refused lock ends the command before anything is written. A folder without the lock file
    // skips this step.
    if (Status locked = DataFolderLock::Acquire(folder); !locked) {
      std::cerr << "glyphrun-save: cannot write " << out.string() << ": " << locked.message() << "\n";
      return 1;
    }
  }
  auto written = WriteSaveFile(positional[1], *data, library);
  if (!written) {
    std::cerr << "glyphrun-save: " << written.message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(kUsage, "no command given");
  const std::string command = args[0];
  // The command word was copied out first, because erasing moves the others down; each command
  // then sees only its own arguments.
  args.erase(args.begin());
  // Only help asked for in the first place lands here; with a command before it, that command
  // prints its own text.
  if (IsHelp(command)) return std::cout << kUsage, 0;
  if (command == "--version") return PrintVersion("glyphrun-save");
  if (command == "dump") return Dump(args);
  if (command == "write") return Write(args);
  if (command == "check") return Check(args);
  return Usage(kUsage, "unknown command " + command);
}
