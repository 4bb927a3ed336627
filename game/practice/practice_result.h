// practice_result.h: the card a practice ends on: what was practised (the song, where from, how
// fast) and how it went (each pass's gates met and missed, the clean passes), with AGAIN and MENU.
// It shows itself when the run's practice ends.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "game/core/practice.h"

namespace glyph {

class Button;
class PracticeLoop;
class Text;
class Transform;
class World;

class PracticeResult : public Component {
 public:
  // The card over `overlay`, hidden; its buttons travel as whoever builds the run wires them.
  static PracticeResult* Build(World& world, Transform* overlay);

  PracticeLoop* loop = nullptr;  // the passes
  GameObject* panel = nullptr;   // the card and its dim layer, shown at the end
  Text* song = nullptr;
  Text* what = nullptr;
  Text* summary = nullptr;
  Text* passLines = nullptr;
  Button* again = nullptr;
  Button* menu = nullptr;

  // Fills the card with the practice and its passes, and shows it.
  void Show(const PracticeSettings& practice, const std::vector<PracticePass>& passes, const std::string& songName);
  bool showing() const;
  // What the card says, line by line (for the texts above and for tests).
  static std::string WhatLine(const PracticeSettings& practice);
  static std::string SummaryLine(const std::vector<PracticePass>& passes);
  static std::string PassLines(const std::vector<PracticePass>& passes);

  void Start() override;
  void OnDestroy() override;

 private:
  Subscription<> ended_;
};

}  // namespace glyph
