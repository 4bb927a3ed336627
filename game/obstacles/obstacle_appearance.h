// obstacle_appearance.h: the two trigger zones that start entrances as the run goes on: obstacles
// play their entrance when they enter the obstacle zone, coins when they enter the coin zone.
#pragma once
#include "engine/component.h"

namespace glyph {

class GameObject;

class ObstacleAppearance : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

class CoinAppearance : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

// Sets "Enter" on the object's animation controller (setting it again changes nothing).
void StartEntrance(GameObject& object);

}  // namespace glyph
