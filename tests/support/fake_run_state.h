// A run's state with no rules behind it, for the tests of a room that only reads the run's state
// (core's pause, display's countdown): it is the scene's RunState::Instance from its Awake, and
// its calls change nothing.
#pragma once
#include "game/core/run_state.h"

namespace glyph::test {

class FakeRunState : public RunState {
 public:
  void Awake() override { Instance = this; }
  void IncreaseScore(int) override {}
  void IncreaseCombo() override {}
  void ReduceLives(int) override {}
  void BreakCombo() override {}
  void AddCurrencyInLevel(int) override {}
  void ShowMessage(const std::string&, Vec3) override {}
  void ShowMessage(const std::string&, Vec3, float) override {}
  void ShowGooPrompt(Vec3, float) override {}
  void ClearGame(float) override {}
  void CallReviveVideo() override {}
};

}  // namespace glyph::test
