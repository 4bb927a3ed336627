// commands.cpp: the command table of glyphrun-author and its command line, shared by the whole
// tool and by the front end that starts quickly (see tool.cmake).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/version.h"
#include "tools/glyphrun-author/command.h"

namespace glyph::author {
namespace {
// Keeps the command table and turns a command line into one call of a command's run function.
// Registration objects fill the table as they are constructed, and the table is a local static so
// that it exists however early the first of them runs. Main settles the folders, looks up the
// first word, and then either hands the line elsewhere, prints help or runs the command. Exit code
// 2 stands for wrong usage, while Fail gives 1.
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

void PrintHelp(FILE* out) {
  std::fputs("usage: glyphrun-author COMMAND [ARGS]   (glyphrun-author COMMAND --help for one command)\n"
             "The level designer's tool: reads songs, makes and edits level files.\n\n"
             "Options for every command: --content-dir DIR, --data-dir DIR; glyphrun-author --version prints\n"
             "the version\n\nCommands:\n",
             out);
  for (const Command& c : Commands()) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
}
}  // namespace

const std::vector<Command>& Commands() { return Table(); }

// Sorted again after each addition, so lookup and help see the commands in byte order of their
// names whatever order the registrations ran in.
Registration::Registration(const Command& command) {
  auto& table = Table();
  table.push_back(command);
  std::sort(table.begin(), table.end(), [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
}

int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "glyphrun-author %s: %s\n", command, message.c_str());
  return 1;
}

// The usage text is found by name in the table; a name that isn't registered gets only the message
// line.
int Usage(const char* command, const std::string& message) {
  std::fprintf(stderr, "glyphrun-author %s: %s\n", command, message.c_str());
  for (const Command& c : Commands())
    if (std::strcmp(c.name, command) == 0) std::fputs(c.usage, stderr);
  return 2;
}

int HandToWholeTool(char** argv) {
  std::error_code ec;
  // The link names the running binary itself, so the neighbour is found even when argv[0] is a
  // bare word found through PATH. argv[0] serves only when the link can't be read.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string whole = (ec ? std::filesystem::path(argv[0]).parent_path() : self.parent_path()) / kWholeTool;
  // On success execv replaces this process and does not return, so the lines below run only on
  // failure.
  execv(whole.c_str(), argv);
  std::fprintf(stderr, "glyphrun-author: cannot start %s: %s\n", whole.c_str(), std::strerror(errno));
  return 1;
}

int Main(int argc, char** argv, int (*elsewhere)(char** argv)) {
  // Copied before Configure is given argc and argv, so the other program gets the line as it was
  // typed. execv needs the closing null.
  std::vector<char*> original(argv, argv + argc);
  original.push_back(nullptr);
  if (glyph::Status folders = glyph::Folders::Configure(argc, argv); !folders) {
    std::fprintf(stderr, "glyphrun-author: %s\n", folders.message().c_str());
    return 2;
  }
  glyph::Log::SetMinimumLevel(glyph::LogLevel::Warning);  // stdout carries results; the log goes to stderr
  const std::string name = argc < 2 ? "" : argv[1];
  if (name == "--version") return glyph::PrintVersion("glyphrun-author");  // the front end answers alone
  const auto command = std::find_if(Commands().begin(), Commands().end(), [&](const Command& c) { return name == c.name; });
  if (elsewhere && command == Commands().end()) return elsewhere(original.data());  // help too: the list is there
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  if (command == Commands().end()) {
    std::fprintf(stderr, "glyphrun-author: unknown command '%s'\n", name.c_str());
    PrintHelp(stderr);
    return 2;
  }
  // argc is at least 2 here, since shorter lines have returned above.
  std::vector<std::string> args(argv + 2, argv + argc);
  // A help flag anywhere among the arguments wins, and the command is not run.
  if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
      args.end()) {
    std::fputs(command->usage, stdout);
    return 0;
  }
  return command->run(args);
}

}  // namespace glyph::author
