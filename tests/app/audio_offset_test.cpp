// The audio offset on a whole run: with 80 ms stored, the figure meets each gate 80 ms later on
// the song's clock than with none (within one physics step); the level and the road are the same.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/core/player_options.h"
#include "game/player/player_controller.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class AudioOffsetTest : public test::AppTest {
 protected:
  // The song clock at each gate passed, in order.
  std::vector<double> ContactSongTimes(int offsetMs, size_t gates) {
    SetAudioOffsetMs(offsetMs);
    auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
    std::vector<double> times;
    if (!sim) return times;
    int passed = 0;
    for (int frame = 0; frame < 60 * 200 && times.size() < gates; ++frame) {
      sim->Step();
      const int now = sim->parts().player->contacts.passed;
      if (now == passed) continue;
      passed = now;
      auto clock = AudioMixer::Instance().SongClock(sim->world().backend().audio().DeviceTime());
      times.push_back(clock ? clock->seconds : -1);
    }
    return times;
  }
};

TEST_F(AudioOffsetTest, EachGateIsMetTheOffsetLaterOnTheSongClock) {
  const std::vector<double> plain = ContactSongTimes(0, 25);
  const std::vector<double> late = ContactSongTimes(80, 25);
  ASSERT_EQ(plain.size(), 25u);
  ASSERT_EQ(late.size(), 25u);
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(late[i] - plain[i], 0.080, 0.02);
  }
}

}  // namespace
}  // namespace glyph
