// road_sweeper.h: clears the road behind the run. Road pieces lay the next one ahead and never
// remove themselves, so a long song would pile up pieces (and their spinning lamps) the camera
// left behind long ago; this takes away every piece whose far end is a whole piece behind the
// figure, which a reset to a nearby checkpoint never reaches back to.
#pragma once
#include "engine/component.h"
#include "engine/game_object.h"

namespace glyph {

class RoadSweeper : public Component {
 public:
  float keepBehind = 60;   // units of road kept behind the figure (one piece)
  int everyFrames = 30;    // how often the road is looked over

  void Update() override;
  int swept() const { return swept_; }

 private:
  Ref<GameObject> figure_;  // looked for once: a search walks every object of the level
  int frames_ = 0;
  int swept_ = 0;
};

}  // namespace glyph
