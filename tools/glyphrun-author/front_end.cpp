// glyphrun-author: the level designer's tool, as designers run it. It holds the commands that need
// only the song reader (midi, notes) and runs them itself; every other command line goes to the
// whole tool beside it, glyphrun-author-all. The whole tool loads the graphics and synthesiser
// libraries (some seventy shared libraries, about 12 ms before its first line runs); reading a
// song does without them.
#include "tools/glyphrun-author/command.h"

int main(int argc, char** argv) { return glyph::author::Main(argc, argv, &glyph::author::HandToWholeTool); }
