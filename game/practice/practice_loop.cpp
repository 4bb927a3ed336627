// practice_loop.cpp: closing a pass at the stretch's end and laying the stretch out again.
#include "game/practice/practice_loop.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/core/run_state.h"
#include "game/core/vocabulary.h"
#include "game/level/level_generator.h"
#include "game/player/player_controller.h"
#include "game/road/road_loop.h"
#include "game/road/road_piece.h"

namespace glyph {
namespace {

// The figure, or any mover, put at `z` by a jump: the way back must not sweep through what lies
// between (the stretch's gates placed anew).
void JumpTo(World& world, GameObject& object, float z) {
  Vec3 at = object.transform().position();
  at.z = z;
  object.transform().SetPosition(at);
  for (Collider* collider : object.GetComponentsInChildren<Collider>()) world.physics().Teleport(collider);
}

}  // namespace

void PlaceAtPracticeStart(World& world, GameObject& figure, GameObject& rig, GameObject* zones) {
  const std::optional<PracticeSettings>& practice = ActivePractice();
  const float z = practice ? LevelGenerator::GetZPosition(static_cast<float>(PracticeRunStart(*practice))) : 0.0f;
  JumpTo(world, figure, z);
  JumpTo(world, rig, rig.transform().position().z + z);
  if (zones) JumpTo(world, *zones, z);
  LayFirstRoadPiece(world, {0, 0, z - kRoadBehindFigure});
}

void PracticeLoop::Start() { BeginPass(); }

void PracticeLoop::BeginPass() {
  gatesBefore_ = player ? player->contacts.passed + player->contacts.hit : 0;
  missedBefore_ = player ? player->contacts.hit : 0;
  open_ = true;
}

void PracticeLoop::ClosePass() {
  if (!open_) return;
  open_ = false;
  PracticePass pass;
  if (player) {
    pass.gates = player->contacts.passed + player->contacts.hit - gatesBefore_;
    pass.missed = player->contacts.hit - missedBefore_;
  }
  passes_.push_back(pass);
}

int PracticeLoop::CleanPasses() const {
  return static_cast<int>(std::count_if(passes_.begin(), passes_.end(), [](const PracticePass& p) { return p.clean(); }));
}

void PracticeLoop::Stop() {
  if (ended_) return;
  ended_ = true;
  open_ = false;
  if (player) player->ReachGoal();
}

void PracticeLoop::Update() {
  const std::optional<PracticeSettings>& practice = ActivePractice();
  RunState* run = RunState::Instance;
  if (ended_ || !practice || !practice->to || !player || !run || !run->IsRunning()) return;
  if (player->transform().position().z < LevelGenerator::GetZPosition(static_cast<float>(*practice->to))) return;
  ClosePass();
  const bool more = practice->loop && (practice->passes <= 0 || static_cast<int>(passes_.size()) < practice->passes);
  if (!more) {
    ended_ = true;
    player->ReachGoal();  // the stretch is done: the practice ends as at the song's goal
    return;
  }
  StartAgain();
  BeginPass();
}

void PracticeLoop::StartAgain() {
  const std::optional<PracticeSettings>& practice = ActivePractice();
  const double start = PracticeRunStart(*practice);
  const float z = LevelGenerator::GetZPosition(static_cast<float>(start));
  JumpTo(world(), *player->gameObject(), z);
  if (zones) JumpTo(world(), *zones, z);
  // The road again from behind the figure, as at the run's start; what was laid ahead goes.
  std::vector<GameObject*> pieces;
  for (RoadLoop* piece : RoadLoop::Live())
    if (&piece->world() == &world()) pieces.push_back(piece->gameObject());
  for (GameObject* piece : pieces) world().Destroy(piece);
  LayFirstRoadPiece(world(), {0, 0, z - kRoadBehindFigure});
  if (generator) {
    generator->GenerateFilteredLevel();
    generator->RestartSongAt(start);
  }
}

}  // namespace glyph
