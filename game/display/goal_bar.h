// goal_bar.h: how far the figure has come toward the goal, as a bar that fills from the
// start of the road to the goal; the revive countdown reads the same fraction.
// The component keeps the game's name `ProgressManager`; the file is named for what it shows.
#pragma once
#include "engine/component.h"
#include "engine/routine.h"

namespace glyph {

class Image;
class Transform;

class ProgressManager : public Component {
 public:
  Transform* goal = nullptr;     // found by the tag "Goal", then kept
  Transform* player = nullptr;   // found by the tag "Player", then kept
  float total_Distance = 0;      // goal z − figure z when the goal was first found; 0 until then
  float traveled_Distance = 0;   // the figure's world z, refreshed every frame
  Image* ProgressBar = nullptr;  // a filled image: 0 empty, 1 full

  // The kept node, or a look-up by tag that keeps what it finds; null when there is none yet.
  Transform* Player();
  Transform* Goal();
  // The share of the road covered, within 0..1: 0 while the total distance is unknown or not
  // positive (no goal, or a goal at the start), 1 at the goal.
  float GetDistancePercentage() const;

  void Start() override;
  void Update() override;

 private:
  Routine MeasureTotalDistance();
};

}  // namespace glyph
