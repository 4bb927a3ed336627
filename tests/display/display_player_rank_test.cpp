// The result screen: stars one by one on real time, the texts, the coins paid out, the
// pattern-mode notice, and a song button's stars.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/display/display_player_rank.h"
#include "game/level/level_customization_manager.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Drives DisplayPlayerRank on a hand-built panel and reads the results from the active flags of
// its stars and tags and from its texts. Stars and the pattern-mode notice appear through timed
// waits, so those tests run the world forward and look just before and just after each moment,
// while texts, tags and coins are checked right after the call. Song, difficulty and currency come
// from other components reached through their static Instance, which a test has to create before
// the display needs them.
class DisplayPlayerRankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = world->CreateObject("GameClearPanel");
    display = panel->AddComponent<DisplayPlayerRank>();
    // The stars start hidden, so a star seen later was switched on by the display.
    for (int i = 0; i < 3; ++i) display->Stars.push_back(Hidden("Star"));
    display->stars_delay = 0.5f;
    display->BestComboText = world->CreateObject("BestCombo")->AddComponent<Text>();
    display->SongName = world->CreateObject("Song")->AddComponent<Text>();
    display->WalletCoinsText = world->CreateObject("Coins")->AddComponent<Text>();
    display->ModeUnlockedPanel = Hidden("ModeUnlocked");
    display->Easy_Tag = Hidden("Easy");
    display->Medium_Tag = Hidden("Medium");
    display->Hard_Tag = Hidden("Hard");
    // Lets the components start before a test calls into them.
    world->Step();
  }
  GameObject* Hidden(const char* name) {
    GameObject* o = world->CreateObject(name);
    o->SetActive(false);
    return o;
  }
  // One flag per star, in the order of the Stars list, so a comparison also shows which star is
  // lit.
  std::vector<bool> StarsShown() const {
    std::vector<bool> out;
    for (GameObject* s : display->Stars) out.push_back(s->activeSelf());
    return out;
  }

  test::HeadlessWorld world;
  GameObject* panel = nullptr;
  DisplayPlayerRank* display = nullptr;
};

TEST_F(DisplayPlayerRankTest, StarsOneByOneOnRealTimeWhileGameTimeIsFrozen) {
  // At scale 0 game time stands still, so a wait counted in game time would never end and no star
  // would appear.
  Time::SetTimeScale(0);
  display->ShowStars(RANK::GOOD);
  // With a delay of 0.5 the first star is due at 0.5 s and the second at 1.0 s. The checks fall at
  // 0.45, 0.55, 1.05 and 2.05 s, the last one well past the third star's turn at 1.5 s.
  world->RunFor(0.45);
  EXPECT_EQ(StarsShown(), (std::vector<bool>{false, false, false}));
  world->RunFor(0.1);
  EXPECT_EQ(StarsShown(), (std::vector<bool>{true, false, false}));
  world->RunFor(0.5);
  EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, false}));
  world->RunFor(1);
  EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, false}));  // its turn came and left it hidden
}

TEST_F(DisplayPlayerRankTest, HoldingThePointerShowsTheRestAtOnce) {
  display->ShowStars(RANK::PERFECT);
  world->RunFor(0.2);
  // The press comes at 0.2 s, before even the first star is due. No release is queued, so the
  // pointer stays held through both steps.
  Input::QueuePointerDown({100, 100});
  world->Step();
  world->Step();
  EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, true}));
}

// The second argument is the star's index from 0. BAD reaches index 0, GOOD index 1 and PERFECT
// index 2, and BAD and GOOD are also checked one star further, where the answer turns to false.
TEST_F(DisplayPlayerRankTest, StarRuleForEveryRank) {
  EXPECT_FALSE(StarShown(RANK::NONE, 0));
  EXPECT_TRUE(StarShown(RANK::BAD, 0));
  EXPECT_FALSE(StarShown(RANK::BAD, 1));
  EXPECT_TRUE(StarShown(RANK::GOOD, 1));
  EXPECT_FALSE(StarShown(RANK::GOOD, 2));
  EXPECT_TRUE(StarShown(RANK::PERFECT, 2));
  // Runs the coroutine directly, without ShowStars; with 0 as its second argument a single step is
  // enough to light the star.
  display->StartCoroutine(display->ShowStarsDelay(RANK::BAD, 0));
  world->Step();
  EXPECT_EQ(StarsShown(), (std::vector<bool>{true, false, false}));
}

TEST_F(DisplayPlayerRankTest, BestComboSongAndDifficulty) {
  GameObject* carrierObject = world->CreateObject("Carrier");
  auto* carrier = carrierObject->AddComponent<LevelCustomizationManager>();
  carrier->SetSongName("Divevidav");
  carrier->SetDifficulty(DIFFICULTY_TAG::MEDIUM);
  // The controller is created after the carrier is filled, so the song and difficulty are already
  // there when it starts in the next step.
  world->CreateObject("Controller")->AddComponent<GameController>();
  world->Step();
  display->ShowBestCombo(17);
  EXPECT_EQ(display->BestComboText->text, "Best Combo: 17");
  EXPECT_EQ(display->SongName->text, "Divevidav");
  EXPECT_FALSE(display->Easy_Tag->activeSelf());
  EXPECT_TRUE(display->Medium_Tag->activeSelf());
  EXPECT_FALSE(display->Hard_Tag->activeSelf());
  // Changed on the controller alone, while the carrier still says MEDIUM. The display has to
  // follow the controller and also hide the tag it showed before.
  GameController::Instance->Current_Difficulty = DIFFICULTY_TAG::HARD;
  display->ShowBestCombo(3);
  EXPECT_FALSE(display->Medium_Tag->activeSelf());
  EXPECT_TRUE(display->Hard_Tag->activeSelf());
}

TEST_F(DisplayPlayerRankTest, CoinsJoinTheSavedCurrency) {
  PlayerData* data = world->CreateObject("PlayerData")->AddComponent<PlayerData>();
  // The sums are checked against the starting balance, so the test does not depend on what a new
  // save holds.
  const float before = data->GetCurrency();
  display->CountCoins(12);
  EXPECT_EQ(display->WalletCoinsText->text, "+12");
  EXPECT_EQ(data->GetCurrency(), before + 12);
  // Zero coins still write the text but leave the balance as it was.
  display->CountCoins(0);
  EXPECT_EQ(display->WalletCoinsText->text, "+0");
  EXPECT_EQ(data->GetCurrency(), before + 12);
  // A restart of the app reads the coins back from the save.
  world->DestroyImmediate(data->gameObject());
  // The old instance has to be gone first, so that the new component can only get the balance from
  // the save.
  ASSERT_EQ(PlayerData::Instance, nullptr);
  PlayerData* restarted = world->CreateObject("PlayerData")->AddComponent<PlayerData>();
  EXPECT_EQ(restarted->GetCurrency(), before + 12);
}

TEST_F(DisplayPlayerRankTest, PatternModeNoticeOneRealSecondLater) {
  Time::SetTimeScale(0);
  display->ShowModeUnlocked();
  // The checks at 0.9 s and 1.1 s enclose the one-second wait, again with game time frozen.
  world->RunFor(0.9);
  EXPECT_FALSE(display->ModeUnlockedPanel->activeSelf());
  world->RunFor(0.2);
  EXPECT_TRUE(display->ModeUnlockedPanel->activeSelf());
}

TEST_F(DisplayPlayerRankTest, SongButtonStars) {
  auto* stars = world->CreateObject("Button")->AddComponent<DisplayLevelStars>();
  // These stars start visible, unlike the panel's, so NONE has to switch them off. No step runs in
  // this test: ShowHighestRank sets the flags before it returns.
  for (int i = 0; i < 3; ++i) stars->Stars.push_back(world->CreateObject("Star"));
  stars->ShowHighestRank(RANK::NONE);
  for (GameObject* s : stars->Stars) EXPECT_FALSE(s->activeSelf());
  stars->ShowHighestRank(RANK::GOOD);
  EXPECT_TRUE(stars->Stars[0]->activeSelf());
  EXPECT_TRUE(stars->Stars[1]->activeSelf());
  EXPECT_FALSE(stars->Stars[2]->activeSelf());
}

}  // namespace
}  // namespace glyph
