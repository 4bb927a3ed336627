// run_trace.h: what the window did, for tests that drive it and for players' reports: one JSON
// line per scene entered, per button pressed, per tick or cross the drawing panel shows and per
// run that ended (with the figures and words of the simulator's line), each written and flushed
// as it happens.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/result.h"

namespace glyph {

class Button;
class World;
struct SimulationReport;

class RunTrace {
 public:
  // Opens (truncates) the file; the trace follows `world` from then on.
  static Result<std::unique_ptr<RunTrace>> Open(const std::filesystem::path& file, World& world);
  ~RunTrace();
  RunTrace(const RunTrace&) = delete;
  RunTrace& operator=(const RunTrace&) = delete;

  // After each frame: the scene built since the last call, the run that has just ended.
  void AfterFrame();

  // The lines, as written (seconds of real time since the game started).
  static std::string SceneLine(double t, const std::string& scene);
  static std::string ButtonLine(double t, const std::string& button);
  static std::string PanelLine(double t, bool correct);
  static std::string RunLine(double t, const SimulationReport& run);

 private:
  RunTrace(std::FILE* file, World& world);
  void Write(const std::string& line);

  std::FILE* file_;
  World& world_;
  Event<const Button&>::Token pressed_ = 0;
  Event<bool>::Token reaction_ = 0;
  uint64_t scenesSeen_ = 0;         // the scene manager's count of scenes built, at the last line
  uint64_t runReported_ = UINT64_MAX;  // the scene whose run has had its line
};

}  // namespace glyph
