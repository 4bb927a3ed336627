// road_offset.cpp: the offset is computed from the game clock, not accumulated, so it stands
// still while game time is frozen.
#include "game/road/road_offset.h"

#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/time.h"

namespace glyph {

void RoadOffset::Start() { rend = GetComponent<Renderer>(); }

void RoadOffset::Update() {
  if (!rend) return;
  rend->SetTextureOffset("_MainTex", {0, static_cast<float>(Time::time() * scrollSpeed)});
}

}  // namespace glyph
