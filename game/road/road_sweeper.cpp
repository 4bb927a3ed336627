// road_sweeper.cpp: destroying the pieces left behind.
#include "game/road/road_sweeper.h"

#include <algorithm>
#include <vector>

#include "engine/world.h"
#include "game/road/road_loop.h"
#include "game/road/road_piece.h"
#include "game/core/vocabulary.h"

namespace glyph {

void RoadSweeper::Update() {
  if (++frames_ < everyFrames) return;
  frames_ = 0;
  if (!figure_) figure_ = Ref<GameObject>(world().FindWithTag(kTagPlayer));
  GameObject* figure = figure_.get();
  if (!figure || !figure->activeInHierarchy()) return;
  const float behind = figure->transform().position().z - keepBehind;
  // This world's pieces in the order they were laid.
  std::vector<RoadLoop*> pieces;
  for (RoadLoop* piece : RoadLoop::Live())
    if (&piece->world() == &world() && piece->isActiveAndEnabled()) pieces.push_back(piece);
  std::sort(pieces.begin(), pieces.end(),
            [](const RoadLoop* a, const RoadLoop* b) { return a->creationOrder() < b->creationOrder(); });
  for (RoadLoop* piece : pieces) {
    // A piece runs from its origin along +z; one that has not laid its next one is never behind.
    if (!piece->hasLaid() || piece->transform().position().z + kRoadPieceLength >= behind) continue;
    world().Destroy(piece->gameObject());
    ++swept_;
  }
}

}  // namespace glyph
