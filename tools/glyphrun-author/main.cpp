// glyphrun-author-all: every command of the level designer's tool. `glyphrun-author COMMAND [ARGS]`
// reaches it through the front end (front_end.cpp); the commands register themselves (command.h),
// one file each.
#include "tools/glyphrun-author/command.h"

int main(int argc, char** argv) { return glyph::author::Main(argc, argv, nullptr); }
