// run_trace.cpp: the trace's lines and what it follows.
#include "game/app/run_trace.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/app/simulator.h"
#include "game/level/level_customization_manager.h"
#include "game/player/drawing_controller.h"
#include "game/run/game_controller.h"

namespace glyph {
namespace {

// Seconds with three decimals, as a JSON number.
std::string Seconds(double t) {
  char buffer[48];
  // Fixed to three decimals, so 2 gives 2.000 and 1.23456 gives 1.235.
  std::snprintf(buffer, sizeof buffer, "%.3f", t);
  return buffer;
}

// dump() adds the surrounding quotes and escapes what is inside, so a button named a"b cannot end
// its JSON string early.
std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

}  // namespace

std::string RunTrace::SceneLine(double t, const std::string& scene) {
  return "{\"t\":" + Seconds(t) + ",\"scene\":" + Quoted(scene) + "}";
}

std::string RunTrace::ButtonLine(double t, const std::string& button) {
  return "{\"t\":" + Seconds(t) + ",\"button\":" + Quoted(button) + "}";
}

std::string RunTrace::PanelLine(double t, bool correct) {
  return "{\"t\":" + Seconds(t) + ",\"panel\":" + Quoted(correct ? "correct" : "incorrect") + "}";
}

std::string RunTrace::RunLine(double t, const SimulationReport& r) {
  std::string line = "{\"t\":" + Seconds(t);
  line += ",\"song\":" + Quoted(r.song);
  line += ",\"mode\":" + Quoted(r.mode);
  // Written only when true; a reader takes a missing key as no assist.
  if (r.assist) line += ",\"assist\":true";
  line += ",\"outcome\":" + Quoted(r.outcome);
  line += ",\"rank\":" + Quoted(r.rank);
  line += ",\"lives\":" + std::to_string(r.lives);
  line += ",\"score\":" + std::to_string(r.score);
  line += ",\"best_combo\":" + std::to_string(r.best_combo);
  line += ",\"coins\":" + std::to_string(r.coins);
  line += ",\"revives\":" + std::to_string(r.revives);
  if (r.practice) {
    line += ",\"practice\":{\"from\":" + Seconds(r.practice->from) + ",\"speed\":" + std::to_string(r.practice->speed) +
            ",\"passes\":" + std::to_string(r.practicePasses) + "}";
  }
  return line + "}";
}

Result<std::unique_ptr<RunTrace>> RunTrace::Open(const std::filesystem::path& file, World& world) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return MakeError("cannot write the trace " + file.string() + ": " + std::strerror(errno));
  // The constructor is private, so make_unique cannot reach it. From here the RunTrace owns the
  // open file and closes it in its destructor.
  return std::unique_ptr<RunTrace>(new RunTrace(f, world));
}

RunTrace::RunTrace(std::FILE* file, World& world) : file_(file), world_(world) {
  // Both handlers capture this, so their tokens are kept for the destructor to remove.
  pressed_ = Button::AnyPressed.Add(
      [this](const Button& b) { Write(ButtonLine(world_.clock().unscaledTime, b.gameObject()->name)); });
  reaction_ = DrawingController::OnReactionShown.Add(
      [this](bool correct) { Write(PanelLine(world_.clock().unscaledTime, correct)); });
}

RunTrace::~RunTrace() {
  // The handlers go before the file closes, since either of them would write to it.
  Button::AnyPressed.Remove(pressed_);
  DrawingController::OnReactionShown.Remove(reaction_);
  std::fclose(file_);
}

void RunTrace::Write(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  // Flushed line by line, so what is already written survives if the game stops abruptly.
  std::fflush(file_);
}

void RunTrace::AfterFrame() {
  const double t = world_.clock().unscaledTime;
  const uint64_t built = world_.scenes().scenesBuilt();
  // Compares the build count, not the name: a retry that builds the same scene again still gets
  // its own line.
  if (built != scenesSeen_) {
    scenesSeen_ = built;
    Write(SceneLine(t, world_.scenes().GetActiveScene().name));
  }
  RunSceneParts* parts = RunSceneParts::Instance;
  GameController* run = parts ? parts->hud.controller : nullptr;
  // One line per built scene. A run ending in scene 3 sets runReported_ to 3, so later frames
  // return here; a retry builds scene 4 and can report again. The starting UINT64_MAX matches no
  // real count. RunIsOver stays false while a revive is still possible, so the line waits for the
  // final outcome.
  if (!run || runReported_ == built || !RunIsOver(*parts)) return;
  runReported_ = built;
  SimulationReport r;
  r.song = run->Level_Name;
  const LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  // With no carrier the mode falls back to PANEL.
  r.mode = std::string(ToString(carrier ? carrier->GetObstacleType() : LEVEL_OBSTACLES::PANEL));
  ReadRunFigures(*parts, r);
  Write(RunLine(t, r));
}

}  // namespace glyph
