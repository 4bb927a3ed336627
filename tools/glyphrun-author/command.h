// command.h: the subcommands of glyphrun-author. Each lives in its own file and registers itself with
// one line, so adding a subcommand touches no other file:
//   static const glyph::author::Registration kMidi{{"midi", "summary", "usage text", &RunMidi}};
// (A command that needs only the song reader may also join the front end's list in tool.cmake.)
#pragma once
#include <string>
#include <vector>

namespace glyph::author {

struct Command {
  const char* name;     // the word after glyphrun-author
  const char* summary;  // one line for the command list
  const char* usage;    // the full help, printed by `glyphrun-author NAME --help`
  // Runs with the arguments after the name (--help already handled). Returns the exit code:
  // 0 done, 1 failed (one line on stderr), 2 wrong usage.
  int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& Commands();  // sorted by name
struct Registration {
  explicit Registration(const Command& command);
};

// Helpers shared by the subcommands.
int Fail(const char* command, const std::string& message);    // prints "glyphrun-author CMD: message", returns 1
int Usage(const char* command, const std::string& message);   // prints the message and the usage, returns 2

// The command line: folder options, help, the command. A command not in this program's table
// (and help, which lists them all) goes to `elsewhere` with the arguments as they came, when given.
int Main(int argc, char** argv, int (*elsewhere)(char** argv));
// The program with every command, beside this one; HandToWholeTool runs it in this process's place.
inline constexpr const char* kWholeTool = "glyphrun-author-all";
int HandToWholeTool(char** argv);

}  // namespace glyph::author
