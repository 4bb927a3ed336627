// display_player_rank.cpp: stars on real time, the result texts and the coins paid out.
#include "game/display/display_player_rank.h"

#include <string>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/progress/player_data.h"
#include "game/core/run_state.h"

namespace glyph {

// Fills the result screen and a song button's star row from values the caller passes, with the
// song's name and difficulty read from RunState. The timed parts run as coroutines on real time,
// and the rest takes effect at once. Widgets are optional: each pointer is tested before use.
// StarShown decides the stars both here and on the song button, so the two agree on what a rank
// looks like.
Routine DisplayPlayerRank::ShowStarsDelay(RANK rank, float delay) {
  skip_ = false;
  if (Stars.empty()) co_return;
  for (size_t i = 0; i < Stars.size(); ++i) {
    // Real time: game time is frozen while the result is up.
    float waited = 0;
    while (waited < delay) {
      waited += Time::unscaledDeltaTime();
      // The flag stays set for the remaining stars, so each later wait breaks before its first
      // co_await and they all settle in the same frame.
      if (Input::GetMouseButton(0)) skip_ = true;
      if (skip_) break;
      co_await NextFrame();
    }
    // Also hides slots above the rank: GOOD is 1, so indexes 0 and 1 show and 2 is switched off.
    if (Stars[i]) Stars[i]->SetActive(StarShown(rank, static_cast<int>(i)));
  }
}

void DisplayPlayerRank::ShowStars(RANK rank) { StartCoroutine(ShowStarsDelay(rank, stars_delay)); }

void DisplayPlayerRank::ShowBestCombo(int best_combo) {
  if (BestComboText) BestComboText->text = "Best Combo: " + std::to_string(best_combo);
  RunState* run = RunState::Instance;
  if (SongName) SongName->text = run ? run->Song_Name : std::string();
  if (!run) return;
  GameObject* tags[3] = {Easy_Tag, Medium_Tag, Hard_Tag};
  const int difficulty = static_cast<int>(run->Current_Difficulty);
  // A difficulty outside the three tags leaves them all as they were, instead of hiding every one.
  if (difficulty < 0 || difficulty > 2) return;
  for (int i = 0; i < 3; ++i) {
    if (tags[i]) tags[i]->SetActive(i == difficulty);
  }
}

void DisplayPlayerRank::CountCoins(int obtained) {
  // Every call pays again, so call this once per run. The label is written even when there is no
  // PlayerData to credit.
  if (PlayerData::Instance) PlayerData::Instance->AddCurrency(static_cast<float>(obtained));
  if (WalletCoinsText) WalletCoinsText->text = "+" + std::to_string(obtained);
}

Routine DisplayPlayerRank::ShowPatternModeUnlocked() {
  co_await WaitForSecondsRealtime(1.0);
  if (ModeUnlockedPanel) ModeUnlockedPanel->SetActive(true);
}

void DisplayPlayerRank::ShowModeUnlocked() { StartCoroutine(ShowPatternModeUnlocked()); }

void DisplayPlayerRank::ShowAssisted(bool keptLocked) {
  if (AssistText) AssistText->text = keptLocked ? "ASSIST ON: PATTERN MODE STAYS LOCKED" : "ASSISTED RUN";
  if (AssistPanel) AssistPanel->SetActive(true);
}

void DisplayLevelStars::ShowHighestRank(RANK rank) {
  for (size_t i = 0; i < Stars.size(); ++i) {
    // Every slot is set either way, so a row can be refreshed with a different rank without being
    // cleared first.
    if (Stars[i]) Stars[i]->SetActive(rank != RANK::NONE && StarShown(rank, static_cast<int>(i)));
  }
}

}  // namespace glyph
