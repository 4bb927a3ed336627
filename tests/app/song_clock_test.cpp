// The run keeps time with its song: the figure reaches every obstacle within one physics step of
// its note's time on the song clock, and over the longest song the road and the song never drift
// apart by more than a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/level_generator.h"
#include "game/level/song_table.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/display/run_hud.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

constexpr double kStep = 0.02;  // one physics step

// The song clock as the frame timer reads it, and where the figure is drawn this frame.
struct Sample {
  double song;
  double z;
};

Sample Read(RunSimulation& sim) {
  auto clock = AudioMixer::Instance().SongClock(sim.world().backend().audio().DeviceTime());
  const PlayerMovement* movement = sim.parts().player->gameObject()->GetComponent<PlayerMovement>();
  return {clock ? clock->seconds : -1.0, movement->DrawnPosition().z};
}

struct Note {
  float z;
  float time;
};

std::vector<Note> PlacedNotes(RunSimulation& sim) {
  std::vector<Note> notes;
  LevelGenerator* generator = sim.parts().generator;
  for (const auto& item : generator->SpawnedItems) {
    if (!item || !item->CompareTag("Obstacle")) continue;
    const auto* tag = item->GetComponent<EnemyTag>();
    const auto& entry = generator->Level.Obstacles[static_cast<size_t>(tag->index)];
    notes.push_back({item->transform().position().z, entry.note_data->timeAppear});
  }
  std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.z < b.z; });
  return notes;
}

class SongClockTest : public test::AppTest {};

TEST_F(SongClockTest, TheFigureReachesEveryObstacleWithinOneStepOfItsNote) {
  for (const SongEntry& song : SongTable()) {
    SCOPED_TRACE(song.key);
    auto sim = Start(song.key, LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
    ASSERT_GT(sim->songLength(), 60);
    GameController* run = sim->parts().hud.controller;
    while (!run->GameStarted) sim->Step();
    const std::vector<Note> notes = PlacedNotes(*sim);
    ASSERT_GT(notes.size(), 50u);
    size_t next = 0;
    Sample last = Read(*sim);
    double worst = 0;
    while (next < notes.size() && !sim->finished()) {
      sim->Step();
      const Sample now = Read(*sim);
      ASSERT_GE(now.song, 0) << "the song clock stopped";
      for (; next < notes.size() && now.z >= notes[next].z; ++next) {
        // The song's time when the figure was at the obstacle, between this frame and the last.
        const double along = now.z > last.z ? (notes[next].z - last.z) / (now.z - last.z) : 1.0;
        const double reached = last.song + along * (now.song - last.song);
        worst = std::max(worst, std::fabs(reached - notes[next].time));
        EXPECT_NEAR(reached, notes[next].time, kStep) << "obstacle at z " << notes[next].z;
      }
      last = now;
    }
    EXPECT_EQ(next, notes.size());
    RecordProperty(song.key + "_worst_ms", static_cast<int>(worst * 1000));
  }
}

// A pause, a game over and a revive stop the song and the figure together and start them together:
// every obstacle after them is still reached within one physics step of its note.
TEST_F(SongClockTest, SongAndObstaclesStayTogetherAcrossAPauseAGameOverAndARevive) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect, RevivePolicy::Always);
  GameController* run = sim->parts().hud.controller;
  PauseController* pause = sim->parts().hud.pause;
  ASSERT_NE(pause, nullptr);
  while (!run->GameStarted) sim->Step();
  const std::vector<Note> notes = PlacedNotes(*sim);
  ASSERT_GT(notes.size(), 50u);
  auto press = [&](KeyCode key) {
    Input::QueueKeyDown(key);
    sim->Step();
    Input::QueueKeyUp(key);
    sim->Step();
  };
  enum class Phase { BeforePause, Paused, BeforeGameOver, LivesGone, Over, After } phase = Phase::BeforePause;
  double pausedSince = 0;
  double standFrom = -1;
  size_t next = 0, reachedAfter = 0;
  Sample last = Read(*sim);
  while (next < notes.size() && !sim->finished()) {
    if (phase == Phase::BeforePause && last.song > 20) {
      press(KeyCode::P);
      ASSERT_TRUE(pause->IS_PAUSED());
      pausedSince = sim->runSeconds();
      phase = Phase::Paused;
    } else if (phase == Phase::Paused && sim->runSeconds() - pausedSince > 3) {
      press(KeyCode::P);
      ASSERT_FALSE(pause->IS_PAUSED());
      phase = Phase::BeforeGameOver;
    } else if (phase == Phase::BeforeGameOver && last.song > 45) {
      while (run->LIVES() > 0) run->ReduceLives(1);
      phase = Phase::LivesGone;
    } else if (phase == Phase::LivesGone && run->IS_GAME_OVER()) {
      phase = Phase::Over;
    } else if (phase == Phase::Over && !run->IS_GAME_OVER()) {
      EXPECT_EQ(run->revivesUsed, 1);
      phase = Phase::After;
    }
    sim->Step();
    const Sample now = Read(*sim);
    if (now.song < 0) continue;  // the song stands (paused, or the run over): so does the figure
    // While the song stands the figure stands: at most it finishes the physics step it was in.
    const bool standing = phase == Phase::Paused || phase == Phase::Over;
    if (standing && standFrom < 0) standFrom = last.z;
    if (!standing) standFrom = -1;
    if (standing) {
      EXPECT_NEAR(now.z, standFrom, GameConstants::PlayerSpeed * kStep + 1e-4) << "the figure moved while the song stood";
    }
    for (; next < notes.size() && now.z >= notes[next].z; ++next) {
      const double along = now.z > last.z ? (notes[next].z - last.z) / (now.z - last.z) : 1.0;
      const double reached = last.song + along * (now.song - last.song);
      EXPECT_NEAR(reached, notes[next].time, kStep) << "obstacle at z " << notes[next].z;
      if (phase == Phase::After) ++reachedAfter;
    }
    last = now;
  }
  EXPECT_EQ(phase, Phase::After);
  EXPECT_EQ(next, notes.size());
  EXPECT_GT(reachedAfter, 20u);  // the check covers the run after the revive
}

TEST_F(SongClockTest, RoadAndSongStayTogetherOverTheLongestSong) {
  const SongEntry* longest = nullptr;
  double length = 0;
  for (const SongEntry& song : SongTable()) {
    auto sim = Start(song.key, LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
    if (sim->songLength() > length) {
      length = sim->songLength();
      longest = &song;
    }
  }
  ASSERT_NE(longest, nullptr);
  ASSERT_GT(length, 150);
  auto sim = Start(longest->key, LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  GameController* run = sim->parts().hud.controller;
  while (!run->GameStarted) sim->Step();
  Sample end{};
  double worst = 0;
  // Up to the last frame before the figure reaches the goal and stops.
  while (true) {
    sim->Step();
    if (run->GoalReached() || sim->finished()) break;
    end = Read(*sim);
    worst = std::max(worst, std::fabs(end.song - end.z / GameConstants::PlayerSpeed));
  }
  EXPECT_GT(end.song, length - 10);
  EXPECT_NEAR(end.song, end.z / GameConstants::PlayerSpeed, kStep);
  std::printf("drift at %.3f s of the song: %.4f s (worst %.4f s)\n", end.song,
              end.song - end.z / GameConstants::PlayerSpeed, worst);
}

}  // namespace
}  // namespace glyph
