// practice_picker.h: where a practice starts and how: a bar of the song (its sections stepped
// through, its bars stepped one at a time or dragged along its progress bar), a speed (50, 75, 90
// or 100 %) and whether the section started in loops. Opened over the song list for the selected
// song; START hands the choice to whoever opened it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/result.h"
#include "game/core/practice.h"
#include "game/practice/practice_song.h"

namespace glyph {

class Button;
class Slider;
class Text;
class Transform;
class World;
struct SongEntry;

inline constexpr int kPickerFirstSpeed = 75;

class PracticePicker : public Component {
 public:
  // The picker over `canvas`, closed.
  static PracticePicker* Build(World& world, Transform* canvas);

  // Opens on a song; the reason, and nothing shown, when the song cannot be practised.
  Status Open(const SongEntry& song);
  void Close();
  bool showing() const;
  // Whether this frame's keys are the picker's: open, or closed by one of them in this frame (so
  // the Escape that closed it does not reach the screen under it, whichever is updated first).
  bool HoldsKeys() const;
  // START: the practice chosen (its stretch not yet resolved against the song).
  std::function<void(const PracticeSettings&)> onStart;

  // What the buttons, the bar and the keys do.
  void StepBar(int bars);
  void StepSection(int sections);
  void SetBar(int index);  // counted from 0
  void SetSpeed(int percent);
  void ToggleLoop();
  void StartPractice();
  PracticeSettings Chosen() const;
  int bar() const { return bar_; }
  int speed() const { return speed_; }
  bool loop() const { return loop_; }

  // Keys while open: Left/Right a bar, Up/Down a section, Enter starts, Escape closes.
  void Update() override;

  GameObject* card = nullptr;
  Text* songName = nullptr;
  Text* where = nullptr;
  Slider* barSlider = nullptr;
  std::vector<Button*> speedButtons;  // in the order of kPracticeSpeeds
  Button* loopButton = nullptr;
  Button* startButton = nullptr;
  Button* cancelButton = nullptr;

 private:
  void Show();
  int LastBar() const;      // the last bar a practice may start in (before the goal)
  int SectionOf(int bar) const;
  PracticeSong song_;
  int bar_ = 0;
  int speed_ = kPickerFirstSpeed;
  bool loop_ = false;
  int64_t openedFrame_ = -1;
  int64_t closedFrame_ = -1;
};

}  // namespace glyph
