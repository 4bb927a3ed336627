// house_ad_view.h: the ad network's own kept scene object: it runs the network's frame (its timed
// callbacks, the shown ad's countdown) and draws what the network shows over everything: the
// full-screen house ad with its song's music, and the banner at the screen's edge.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"

namespace glyph {

class AudioSource;
class Button;
class GameObject;
class Image;
class Text;

class HouseAdView : public Component {
 public:
  static constexpr int kSortingOrder = 1000;  // above every canvas of the game

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  GameObject* fullScreen = nullptr;
  GameObject* banner = nullptr;
  Button* closeButton = nullptr;
  Button* adBody = nullptr;
  Button* bannerButton = nullptr;

 private:
  void Sync();
  GameObject* equalizer_ = nullptr;
  Text* kicker_ = nullptr;
  Text* title_ = nullptr;
  Text* line_ = nullptr;
  Text* rewardLine_ = nullptr;
  Text* seconds_ = nullptr;
  Image* ring_ = nullptr;
  GameObject* ringNode_ = nullptr;
  Text* bannerTitle_ = nullptr;
  AudioSource* music_ = nullptr;
  std::string shownSong_;
  int shownKind_ = 0;
};

// Makes the network's object in the current world once (kept across scene changes).
void EnsureHouseAdObject();

}  // namespace glyph
