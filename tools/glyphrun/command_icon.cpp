// command_icon.cpp: `glyphrun icon`: paints the game's logo into a square PNG: the window's icon
// and the installed desktop icon (content/icons/glyphrun.png is what this writes at 256).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/shell/logo.h"
#include "tools/glyphrun/commands.h"
#include "tools/glyphrun/run_args.h"

namespace glyph::cli {

// Arguments are checked in full before any drawing: a bad one ends in Usage with this text. The
// logo is then registered, painted as one sprite over the whole of a square DrawList, and given to
// PaintToPng, whose failure becomes the command's result through Fail.
const char* const kIconUsage =
    "usage: glyphrun icon --out FILE.png [--size PIXELS]\n"
    "Paints the game's logo into a square PNG (256 pixels unless --size says otherwise, 16 to 1024).\n";

int RunIcon(const std::vector<std::string>& args) {
  std::string out;
  double size = 256;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      auto v = ValueAfter(args, i);
      if (!v) return Usage("icon", v.message(), kIconUsage);
      out = *v;
    } else if (args[i] == "--size") {
      auto v = NumberAfter(args, i);
      if (!v) return Usage("icon", v.message(), kIconUsage);
      size = *v;
    } else {
      return Usage("icon", "unexpected argument '" + args[i] + "'", kIconUsage);
    }
  }
  if (out.empty()) return Usage("icon", "--out FILE.png is needed", kIconUsage);
  // The size is read as a double, so comparing it with its int cast refuses fractions: 256.5 casts
  // to 256 and differs. The range tests come first, so a huge number is refused before the cast.
  if (size < 16 || size > 1024 || size != static_cast<int>(size))
    return Usage("icon", "--size: a whole number of pixels from 16 to 1024", kIconUsage);
  // Must come before Paint, which refers to the logo by kLogoSprite.
  RegisterLogo();
  DrawList frame;
  frame.size = {static_cast<float>(size), static_cast<float>(size)};
  frame.clearColor = {0.03f, 0.035f, 0.09f, 1};
  Textures::Paint(frame, kLogoSprite, {0, 0, frame.size.x, frame.size.y}, Color::White());
  if (Status written = PaintToPng(frame, out); !written) return Fail("icon", written.message());
  std::printf("wrote %s\n", out.c_str());
  return 0;
}

}  // namespace glyph::cli
