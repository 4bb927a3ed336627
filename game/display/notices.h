// notices.h: what the window game tells the player when something outside the run goes wrong: a
// whole-screen notice (the game already running with this data folder), and the banner that stays
// up over every scene while the progress cannot be saved.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"

namespace glyph {

class GameObject;
class Text;
class World;

// A scene of its own: a title and a message in the middle of the screen.
void BuildNoticeScene(World& world, const std::string& title, const std::string& message);

// A card over a screen with a title and a message (why a song cannot be played), up until any key
// or click; the screen behind it is dimmed. While it is up, and in the frame that takes it down, the screen under it keeps its
// keys for it (AnyShowing). A card that asks (quit?) has `onConfirm`: Escape or Return take it
// down and answer yes; any other key or a click takes it down and nothing happens. The keys of
// the frame that showed it are not its own.
class NoticeCard : public Component {
 public:
  static NoticeCard* Build(World& world, Transform* parent, const std::string& title,
                           const std::string& dismiss = "any key or click to go on");
  static bool AnyShowing();

  Text* message = nullptr;
  std::function<void()> onConfirm;
  void Show(const std::string& text);  // the text in lines of at most 90 characters
  bool showing() const;
  void Update() override;
  void OnDestroy() override;

 private:
  int64_t shownFrame_ = -1;
};

// Kept with the player's progress: while the last save failed, a line at the top of every scene
// says that progress is not being saved and why; it goes once a save succeeds again.
class SaveProblemBanner : public Component {
 public:
  static constexpr const char* kLine = "Progress is not being saved";
  Text* line = nullptr;  // built the first time it is needed

  void Update() override;
  bool showing() const;

 private:
  GameObject* canvas_ = nullptr;
};

}  // namespace glyph
