// run_hud_views.cpp: start panel, combo counter and pause button behaviours.
#include "game/display/run_hud_views.h"

#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/display/ui_motion.h"
#include "game/core/run_state.h"
#include "game/core/pause_controller.h"

namespace glyph {
namespace {
// Drives the run's small displays by polling RunState::Instance instead of being told of changes:
// the start panel rewords itself when enabled and on Start, and HudView compares what should show
// with what does show in each late update. The two animation builders fill an Animator with states
// whose lambdas write alpha and scale straight into the AlphaGroup. They hold that group by
// reference, so it must live as long as the animator can run them.
std::string DifficultyLabel(DIFFICULTY_TAG tag) {
  switch (tag) {
    case DIFFICULTY_TAG::EASY: return "Easy";
    case DIFFICULTY_TAG::MEDIUM: return "Medium";
    case DIFFICULTY_TAG::HARD: return "Hard";
  }
  return "";
}
}  // namespace

void StartPanelView::OnEnable() {
  // A "Play" trigger still set from before would start the fade as soon as the panel came back, so
  // it is cleared before "Shown" is entered.
  if (auto* animator = GetComponent<Animator>()) {
    animator->ResetTrigger("Play");
    animator->Play("Shown");
  }
  Refresh();
}

void StartPanelView::Start() { Refresh(); }

void StartPanelView::Refresh() {
  RunState* run = RunState::Instance;
  const bool reviving = run && run->IsWaitingForRevive();
  if (title) title->text = reviving ? "Click or press Space to continue" : "Click or press Space to start";
  // Without a run the title falls back to the start wording, and the subtitle keeps whatever text
  // it had.
  if (subtitle && run) {
    std::string line = run->Song_Name.empty() ? std::string() : run->Song_Name + "  ·  ";
    subtitle->text = reviving ? CountWord(GameConstants::StartingLives, true) + " fresh lives"
                              : line + DifficultyLabel(run->Current_Difficulty);
  }
}

void AddStartPanelAnimation(Animator& animator, AlphaGroup& group) {
  animator.useUnscaledTime = true;
  animator.AddState({"Shown", 1, true, [&group](float) { group.SetAlpha(1); }});
  animator.AddState({"Play", 0.5f, false, [&group](float n) { group.SetAlpha(1 - n); }});
  using Mode = Animator::Condition::Mode;
  animator.AddTransition({"", "Play", {{Mode::If, "Play"}}});
}

void AddComboAnimation(Animator& animator, AlphaGroup& group) {
  Transform* node = &group.transform();
  animator.AddState({"Idle", 0.2f, false, [&group, node](float n) {
                       // The smaller of the two alphas is taken so that this state can only lower
                       // it: a counter already at 0 stays hidden on entering "Idle", while one at
                       // 1 is at 0.5 halfway through.
                       group.SetAlpha(std::min(group.alpha(), 1 - n));
                       node->localScale = {1, 1, 1};
                     }});
  animator.AddState({"Combo", 1, true, [&group, node](float) {
                       group.SetAlpha(1);
                       node->localScale = {1, 1, 1};
                     }});
  animator.AddState({"Pop", 0.22f, false, [&group, node](float n) {
                       group.SetAlpha(1);
                       // Half a sine wave: scale 1 at n = 0, 1.35 at n = 0.5 and 1 again at n = 1,
                       // so the change to "Combo", which holds scale 1, shows no jump.
                       const float s = 1 + 0.35f * std::sin(n * 3.14159265f);
                       node->localScale = {s, s, 1};
                     }});
  using Mode = Animator::Condition::Mode;
  animator.AddTransition({"", "Pop", {{Mode::If, "InCombo"}, {Mode::If, "ComboUp"}}});
  animator.AddTransition({"Pop", "Combo", {{Mode::If, "InCombo"}}, true, 1});
  animator.AddTransition({"Pop", "Idle", {{Mode::IfNot, "InCombo"}}});
  animator.AddTransition({"Combo", "Idle", {{Mode::IfNot, "InCombo"}}});
  animator.AddTransition({"Idle", "Combo", {{Mode::If, "InCombo"}}});
}

void HudView::LateUpdate() {
  RunState* run = RunState::Instance;
  const bool cleared = run && run->IS_GAME_CLEAR();
  const bool paused = run && run->pauseController && run->pauseController->IS_PAUSED();
  // The game-over card (revive offer or final panel) dims the whole screen: nothing above it.
  const bool gameOverShown = run && run->GameOverPanel && run->GameOverPanel->activeSelf();
  const bool resultShown = run && run->GameClearPanel && run->GameClearPanel->activeSelf();
  if (pauseButton) {
    // The result screen is not tested here because a cleared song already hides the button.
    const bool show = !cleared && !paused && !gameOverShown;
    if (pauseButton->activeSelf() != show) pauseButton->SetActive(show);
  }
  if (drawingPanel) {
    const bool show = !gameOverShown && !resultShown;
    if (drawingPanel->activeSelf() != show) drawingPanel->SetActive(show);
  }
  // The flag records that this view hid the panel, so the end of a pause brings back only a panel
  // that was up when the pause began. One that the run had already put away stays away.
  if (startPanel && paused && startPanel->activeSelf()) {
    startPanel->SetActive(false);
    startPutAway_ = true;
  } else if (startPanel && !paused && startPutAway_) {
    startPanel->SetActive(true);
    startPutAway_ = false;
  }
}

}  // namespace glyph
