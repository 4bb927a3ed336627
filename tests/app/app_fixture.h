// app_fixture.h: a test of the whole game: its own data folder, the content of the source tree,
// the rendered songs kept in the build tree (so each song renders once per build), and runs of the
// real game scenes through the simulator.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/world.h"
#include "game/app/simulator.h"
#include "tests/support/temp_dir.h"

namespace glyph::test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  SimulateOptions Options(const std::string& song, LEVEL_OBSTACLES mode, BotKind bot,
                          RevivePolicy revive = RevivePolicy::Never) const;
  // A run ready for its first tap.
  std::unique_ptr<RunSimulation> Start(const std::string& song, LEVEL_OBSTACLES mode, BotKind bot,
                                       RevivePolicy revive = RevivePolicy::Never);
  SimulationReport Run(const std::string& song, LEVEL_OBSTACLES mode, BotKind bot,
                       RevivePolicy revive = RevivePolicy::Never);

  // The game's world with its kept objects and content, showing `scene` (a song's scene carries
  // that song's choice); nothing plays it.
  // `screen`: the window's size in pixels.
  World& OpenScene(const std::string& scene, LEVEL_OBSTACLES mode = LEVEL_OBSTACLES::PANEL, Vec2 screen = {1280, 720});

  // Steps frames until `done`, for at most `wallSeconds` of the machine's own time: a background
  // scene load finishes on a worker thread, which on a busy machine takes longer than any number
  // of unthrottled headless frames would.
  bool StepUntilLoaded(const std::function<bool()>& done, double wallSeconds = 120);

  TempDir data;
  std::unique_ptr<World> world;
};

}  // namespace glyph::test
