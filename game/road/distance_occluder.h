// distance_occluder.h: keeps a road object invisible until the figure comes within reach.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/render.h"

namespace glyph {

class DistanceOccluder : public Component {
 public:
  std::vector<Ref<SpriteRenderer>> Renderers;  // everything hidden and then revealed
  std::vector<Ref<MeshRenderer>> MeshRenderers;
  Ref<GameObject> Player;                  // the figure, found by its tag "Player"
  bool activated = false;                  // the renderers have been revealed

  void Start() override;
  void Update() override;
  // Reveals the renderers once the figure is within OcclusionDistance (inclusive).
  void CheckIfVisible();
  void SetRenderersStatus(bool status);

 private:
  Routine FindPlayer();
};

}  // namespace glyph
