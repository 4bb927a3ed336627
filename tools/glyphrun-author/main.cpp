// glyphrun-author: the level designer's tool. `glyphrun-author COMMAND [ARGS]`; the commands register
// themselves (command.h), one file each.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"
#include "tools/glyphrun-author/command.h"

namespace glyph::author {
namespace {
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

void PrintHelp(FILE* out) {
  std::fputs("usage: glyphrun-author COMMAND [ARGS]   (glyphrun-author COMMAND --help for one command)\n"
             "The level designer's tool: reads songs, makes and edits level files.\n\n"
             "Options for every command: --content-dir DIR, --data-dir DIR\n\nCommands:\n",
             out);
  for (const Command& c : Commands()) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
}
}  // namespace

const std::vector<Command>& Commands() { return Table(); }

Registration::Registration(const Command& command) {
  auto& table = Table();
  table.push_back(command);
  std::sort(table.begin(), table.end(), [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
}

int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "glyphrun-author %s: %s\n", command, message.c_str());
  return 1;
}

int Usage(const char* command, const std::string& message) {
  std::fprintf(stderr, "glyphrun-author %s: %s\n", command, message.c_str());
  for (const Command& c : Commands())
    if (std::strcmp(c.name, command) == 0) std::fputs(c.usage, stderr);
  return 2;
}

}  // namespace glyph::author

int main(int argc, char** argv) {
  using namespace glyph::author;
  if (glyph::Status folders = glyph::Folders::Configure(argc, argv); !folders) {
    std::fprintf(stderr, "glyphrun-author: %s\n", folders.message().c_str());
    return 2;
  }
  glyph::Log::SetMinimumLevel(glyph::LogLevel::Warning);  // stdout carries results; the log goes to stderr
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  for (const Command& c : Commands()) {
    if (name != c.name) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
        args.end()) {
      std::fputs(c.usage, stdout);
      return 0;
    }
    return c.run(args);
  }
  std::fprintf(stderr, "glyphrun-author: unknown command '%s'\n", name.c_str());
  PrintHelp(stderr);
  return 2;
}
