// frame_bench.cpp: the page's frame timed in the browser. The frame of a run 20 s in (the frame of
// the desktop's BM_DesktopFrameFullRoad: Level01, panel mode, the perfect bot) built and painted by
// the page's painter again and again, then put into the canvas too; and the run going on for 10 s,
// each frame stepped, built and painted as the page does. Prints one JSON line for
// web/bench/frame_bench.js, which runs the desktop's benchmark beside it.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/software/raster.h"
#include "engine/backend/web/web_painter.h"
#include "engine/folders.h"
#include "engine/frame_hooks.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/app/simulator.h"

namespace {

EM_JS(void, bench_put_frame, (const uint8_t* pixels, int width, int height), {
  const canvas = document.getElementById('canvas');
  canvas.width = width;
  canvas.height = height;
  const bytes = new Uint8ClampedArray(width * height * 4);
  bytes.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
});

struct Times {
  std::vector<double> ms;
  std::string Json(const char* name) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    char line[256];
    std::snprintf(line, sizeof line, "\"%s\":{\"frames\":%zu,\"median_ms\":%.3f,\"mean_ms\":%.3f,\"worst_ms\":%.3f}", name,
                  ms.size(), ms.empty() ? 0 : ms[ms.size() / 2], ms.empty() ? 0 : sum / double(ms.size()),
                  ms.empty() ? 0 : ms.back());
    return line;
  }
};

}  // namespace

int main() {
  using namespace glyph;
  Folders::Configure("", "/bench-data", "");
  Log::SetQuiet(true);
  SimulateOptions options;
  options.songCache = "/bench-data/cache";
  auto sim = RunSimulation::Create(options);
  if (!sim) {
    std::printf("{\"error\":\"%s\"}\n", sim.message().c_str());
    return 1;
  }
  while ((*sim)->runSeconds() < 20) (*sim)->Step();

  WebPainter painter;
  Raster raster;
  size_t vertices = 0;  // of the last frame: the desktop's benchmark counts the same
  const auto frameOf = [&] {
    DrawList frame;
    frame.size = {1280, 720};
    BuildFrame((*sim)->world(), frame);
    painter.Paint(frame, raster);
    vertices = 0;
    for (const auto& c : frame.commands) vertices += c.vertices.size();
  };
  for (int i = 0; i < 10; ++i) frameOf();  // the text masks made, the memory touched
  Times same, put, run;
  for (int i = 0; i < 200; ++i) {
    const double start = emscripten_get_now();
    frameOf();
    same.ms.push_back(emscripten_get_now() - start);
  }
  const size_t sameVertices = vertices;
  for (int i = 0; i < 100; ++i) {
    const double start = emscripten_get_now();
    frameOf();
    bench_put_frame(raster.data(), raster.width(), raster.height());
    put.ms.push_back(emscripten_get_now() - start);
  }
  for (int i = 0; i < 600 && !(*sim)->finished(); ++i) {  // 10 s of the run at 60 frames a second
    (*sim)->Step();
    const double start = emscripten_get_now();
    frameOf();
    run.ms.push_back(emscripten_get_now() - start);
  }
  std::printf("{%s,%s,%s,\"vertices\":%zu}\n", same.Json("same_frame").c_str(),
              put.Json("same_frame_into_canvas").c_str(), run.Json("run_frames").c_str(), sameVertices);
  return 0;
}
