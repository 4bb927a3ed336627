// glyphrun-patterns: paints the pattern chart (every shape's glyph and dots) and a preview of the
// road with the drawing panel, as PNG pictures for the docs.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/version.h"
#include "engine/world.h"
#include "game/player/camera_rig.h"
#include "game/player/drawing_controller.h"
#include "game/player/figure_body.h"
#include "game/player/pattern_drawing_panel.h"
#include "game/core/patterns.h"
#include "game/player/player_movement.h"
#include "game/player/point_number.h"
#include "game/road/road_piece.h"
#include "game/pictures/pattern_chart.h"
#include "game/pictures/shape_glyphs.h"
#include "game/run/game_controller.h"

namespace glyph {
namespace {

// Paints one of two PNG pictures, chosen by the option before the file name. The chart is a ready
// picture written straight to a file; the road picture needs a small game world, which is built,
// run for some frames, fed pointer input and then captured. Both painters return a Status, which
// main turns into exit code 0 or 1.
constexpr const char* kUsage =
    "usage: glyphrun-patterns --out FILE.png       the chart of every shape's pattern\n"
    "       glyphrun-patterns --road FILE.png      the road and the drawing panel in a run\n"
    "       glyphrun-patterns --help | --version\n";

Status PaintChart(const std::string& out) { return PaintToPng(PatternChartPicture(), out); }

// A run a moment in: the figure on the road, the camera behind it, a stroke half drawn.
Status PaintRoad(const std::string& out) {
  World world;
  GameObject* figure = world.CreateObject("Figure");
  PlayerMovement* movement = AddFigureBody(*figure);
  auto* look = world.CreateObject("Look", movement->visual)->AddComponent<SpriteRenderer>();
  RegisterShapeGlyphs();
  look->sprite = Sprite{ShapeGlyphName(SHAPE::Z)};
  look->size = {1.4f, 1.4f};
  look->transform().localPosition = {0, 0.9f, 0};
  auto* run = world.CreateObject("GameController")->AddComponent<GameController>();
  BuildCameraRig(*world.CreateObject("CameraRig"));
  LayFirstRoadPiece(world);
  GameObject* canvas = world.CreateObject("GameCanvas");
  canvas->AddComponent<Canvas>();
  DrawingController* panel = BuildDrawingPanel(*world.CreateObject("DrawingPanel", &canvas->transform()));
  // A few frames pass before the run is switched on; the 100 after it carry the run forward to the
  // moment shown.
  world.RunFrames(3);
  run->GameStarted = true;
  world.RunFrames(100);
  // Each pointer event is followed by a step of its own, so the press and the moves arrive one at
  // a time instead of together in one frame.
  Input::QueuePointerDown(panel->DotNumbered(1)->ScreenCenter());
  world.Step();
  // With the press on dot 1 the stroke goes 1, 2, 3, 5.
  for (int dot : {2, 3, 5}) {
    Input::QueuePointerMove(panel->DotNumbered(dot)->ScreenCenter());
    world.Step();
  }
  // Ends the stroke 40 units to the side of dot 5 and 30 along the other axis. No release is
  // queued, so the pointer is still down when the screenshot is taken.
  Input::QueuePointerMove(panel->DotNumbered(5)->ScreenCenter() + Vec2{-40, 30});
  world.Step();
  return world.SaveScreenshot(out);
}

}  // namespace
}  // namespace glyph

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") return glyph::PrintVersion("glyphrun-patterns");
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(glyph::kUsage, stdout);
    return 0;
  }
  // An option without its file name, such as --road alone, has argc 2 and ends here with code 2.
  if (argc != 3) {
    std::fputs(glyph::kUsage, stderr);
    return 2;
  }
  std::string_view what = argv[1];
  // An unknown option becomes an error Status, so it takes the same path as a failed painting:
  // message, usage text and exit code 1.
  glyph::Status status = what == "--out" ? glyph::PaintChart(argv[2])
                         : what == "--road" ? glyph::PaintRoad(argv[2])
                                            : glyph::MakeError(std::string("unknown option ") + argv[1]);
  if (!status) {
    std::fprintf(stderr, "glyphrun-patterns: %s\n%s", status.message().c_str(), glyph::kUsage);
    return 1;
  }
  return 0;
}
