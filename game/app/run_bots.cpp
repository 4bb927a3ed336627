// run_bots.cpp: strokes over the panel, and the three bots.
#include "game/app/run_bots.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/time.h"
#include "game/app/run_dresser.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/level_generator.h"
#include "game/player/drawing_controller.h"
#include "game/core/patterns.h"
#include "game/player/player_controller.h"
#include "game/player/point_number.h"

namespace glyph {
namespace {

// A missing panel or dot gives the zero point, so a stroke still runs through its full count of
// frames.
Vec2 DotCenter(RunSceneParts& parts, int dot) {
  PointNumber* point = parts.panel ? parts.panel->DotNumbered(dot) : nullptr;
  return point ? point->ScreenCenter() : Vec2{};
}

// Frames a stroke of `dots` takes from its press to its release (the release included), and the
// frames kept free before the obstacle so the shape is taken before the figure gets there.
int StrokeFrames(size_t dots) { return static_cast<int>(dots) + 1; }
constexpr int kSpareFrames = 2;

}  // namespace

std::optional<BotKind> ParseBotKind(std::string_view name) {
  if (name == "perfect") return BotKind::Perfect;
  if (name == "miss-all") return BotKind::MissAll;
  if (name == "random") return BotKind::Random;
  return std::nullopt;
}

std::string_view ToString(BotKind kind) {
  switch (kind) {
    case BotKind::Perfect: return "perfect";
    case BotKind::MissAll: return "miss-all";
    case BotKind::Random: return "random";
  }
  return "?";
}

// Each stretch adds the dots it passes and then its own end, so no dot is doubled at the joints. A
// dot may still come twice: {1, 3, 2} becomes {1, 2, 3, 2}.
std::vector<int> DotByDot(const std::vector<int>& stroke) {
  std::vector<int> out;
  for (size_t i = 0; i < stroke.size(); ++i) {
    if (i > 0) {
      for (int passed : DotsPassedBetween(stroke[i - 1], stroke[i])) out.push_back(passed);
    }
    out.push_back(stroke[i]);
  }
  return out;
}

void StrokeDriver::Begin(std::vector<int> dots) {
  dots_ = std::move(dots);
  next_ = 0;
  active_ = !dots_.empty();
  down_ = false;
}

// Three dots take four calls: a press, two moves and the release. The release frame also returns
// true, so a bot starts nothing new in it; the fifth call returns false.
bool StrokeDriver::Advance(RunSceneParts& parts) {
  if (!active_) return false;
  if (next_ < dots_.size()) {
    const Vec2 at = DotCenter(parts, dots_[next_]);
    if (!down_) Input::QueuePointerDown(at);
    else Input::QueuePointerMove(at);
    down_ = true;
    ++next_;
    return true;
  }
  Lift(parts);
  return true;
}

// Without an earlier press no release is queued, but the stroke ends either way.
void StrokeDriver::Lift(RunSceneParts& parts) {
  if (down_) Input::QueuePointerUp(dots_.empty() ? Vec2{} : DotCenter(parts, dots_.back()));
  down_ = false;
  active_ = false;
}

void PerfectBot::BeforeFrame(RunSceneParts& parts, bool running) {
  if (!running) {
    if (stroke_.active()) stroke_.Lift(parts);
    return;
  }
  if (stroke_.Advance(parts)) return;
  if (!parts.generator || !parts.player) return;
  GameObject* next = gates_.Next(parts.player->world(), parts.player->transform().position().z);
  if (!next) return;
  const SHAPE wanted = next->GetComponent<EnemyTag>()->Shape;
  // The figure already has the shape, as when two gates in a row want the same one, so nothing is
  // drawn.
  if (parts.player->CompareShape(wanted)) return;
  // The attempts belong to one gate; a new gate brings three fresh ones.
  if (drawnFor_.get() != next) {
    drawnFor_ = next;
    attempts_ = 0;
  }
  if (attempts_ >= 3) return;  // the panel refused it three times: leave it
  std::vector<int> dots = DotByDot(StrokeFor(wanted));
  // Only while the stroke can be released a frame or more before the figure gets there.
  const float ahead = next->transform().position().z - parts.player->transform().position().z;
  const float frameDistance = GameConstants::PlayerSpeed / 60.0f;
  // Three dots need 4 frames and 2 to spare, so closer than 6 frames' travel the stroke is not
  // begun. Returning here uses up no attempt.
  if (ahead / frameDistance < static_cast<float>(StrokeFrames(dots.size()) + kSpareFrames)) return;
  ++attempts_;
  stroke_.Begin(std::move(dots));
  // Queues the press in this same frame, which the frame count above relies on.
  stroke_.Advance(parts);
}

void RandomBot::BeforeFrame(RunSceneParts& parts, bool running) {
  if (!running) {
    if (stroke_.active()) stroke_.Lift(parts);
    return;
  }
  if (stroke_.Advance(parts)) return;
  // Counts down only in running frames with no stroke under way, so the drawn wait is the gap
  // between strokes. The initial 30 puts the first press on the thirtieth such frame.
  if (--wait_ > 0) return;
  std::uniform_int_distribution<int> frames(15, 90), count(1, 5), dot(1, kGridDots);
  wait_ = frames(random_);
  std::vector<int> dots;
  const int n = count(random_);
  // Repeated dots are drawn again until n different ones are found, which needs a grid of at least
  // five dots, the largest n.
  while (static_cast<int>(dots.size()) < n) {
    int d = dot(random_);
    if (std::find(dots.begin(), dots.end(), d) == dots.end()) dots.push_back(d);
  }
  stroke_.Begin(DotByDot(dots));
  stroke_.Advance(parts);
}

// Only the random bot uses the seed.
std::unique_ptr<RunBot> MakeBot(BotKind kind, uint64_t seed) {
  switch (kind) {
    case BotKind::Perfect: return std::make_unique<PerfectBot>();
    case BotKind::MissAll: return std::make_unique<MissAllBot>();
    case BotKind::Random: return std::make_unique<RandomBot>(seed);
  }
  return nullptr;
}

}  // namespace glyph
