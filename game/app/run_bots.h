// run_bots.h: players for the simulator (and the window's demo). A bot acts before each frame and
// draws only through the pointer a player uses: presses, moves and releases on the drawing
// panel's dots, one queued event a frame.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "game/obstacles/gates_ahead.h"
#include "game/core/vocabulary.h"

namespace glyph {

class RunSceneParts;

enum class BotKind { Perfect, MissAll, Random };
std::optional<BotKind> ParseBotKind(std::string_view name);  // "perfect", "miss-all", "random"
std::string_view ToString(BotKind kind);

class RunBot {
 public:
  virtual ~RunBot() = default;
  // Called before every frame while the run's scene is up; `running` is whether the figure runs.
  virtual void BeforeFrame(RunSceneParts& parts, bool running) = 0;
};

// A stroke over the panel's dots, one dot a frame: the press on the first dot, a move to each
// next one, the release on the last; a stroke cut short (the run stopped) is released at once.
class StrokeDriver {
 public:
  // Starts a stroke through `dots` in order (each straight move must pass no dot it does not list).
  void Begin(std::vector<int> dots);
  // Queues this frame's pointer event; false when no stroke is under way.
  bool Advance(RunSceneParts& parts);
  void Lift(RunSceneParts& parts);
  bool active() const { return active_; }

 private:
  std::vector<int> dots_;
  size_t next_ = 0;
  bool active_ = false;
  bool down_ = false;
};

// Every dot of a stroke a straight move passes over, in order, so the pointer moves one dot a
// frame: {1, 3} becomes {1, 2, 3}.
std::vector<int> DotByDot(const std::vector<int>& stroke);

// Draws each obstacle's shape after passing the one before, and lifts with frames to spare.
class PerfectBot : public RunBot {
 public:
  void BeforeFrame(RunSceneParts& parts, bool running) override;

 private:
  GatesAhead gates_;  // the gates in road order; the first is the one to draw for
  StrokeDriver stroke_;
  Ref<GameObject> drawnFor_;  // the obstacle the last stroke was drawn for
  int attempts_ = 0;
};

// Draws nothing.
class MissAllBot : public RunBot {
 public:
  void BeforeFrame(RunSceneParts&, bool) override {}
};

// Draws random sets of dots at random moments, from its own seeded source.
class RandomBot : public RunBot {
 public:
  explicit RandomBot(uint64_t seed) : random_(seed) {}
  void BeforeFrame(RunSceneParts& parts, bool running) override;

 private:
  StrokeDriver stroke_;
  std::mt19937_64 random_;
  int wait_ = 30;  // frames before the next stroke
};

std::unique_ptr<RunBot> MakeBot(BotKind kind, uint64_t seed);

}  // namespace glyph
