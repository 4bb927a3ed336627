// gates_ahead.cpp: reading the gates once, walking past the met ones, fading the ones behind.
#include "game/obstacles/gates_ahead.h"

#include <algorithm>

#include "engine/render.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"
#include "game/obstacles/enemy_tag.h"
#include "game/pictures/shape_sprites.h"

namespace glyph {

std::vector<GameObject*> GatesAhead::From(World& world, float z, size_t count) {
  if (placement_ != placements_) {
    entries_.clear();
    returned_.clear();
    next_ = 0;
    read_ = false;
    placement_ = placements_;
  }
  if (!read_) {
    for (GameObject* o : world.FindGameObjectsWithTag(kTagObstacle)) {
      auto* tag = o->GetComponent<EnemyTag>();
      if (!tag || IsCoin(tag->Shape)) continue;
      entries_.push_back({o->transform().position().z, Ref<GameObject>(o), {}, false});
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    read_ = !entries_.empty();  // the level places its gates at its start: ask again next time
  }
  while (next_ < entries_.size() && (!entries_[next_].gate || entries_[next_].z + 0.5f < z)) ++next_;
  std::vector<GameObject*> out;
  returned_.clear();
  for (size_t i = next_; i < entries_.size() && out.size() < count; ++i) {
    if (GameObject* gate = entries_[i].gate.get()) {
      out.push_back(gate);
      returned_.push_back(i);
    }
  }
  return out;
}

GameObject* GatesAhead::Next(World& world, float z) {
  const std::vector<GameObject*> ahead = From(world, z, 1);
  return ahead.empty() ? nullptr : ahead.front();
}

const std::vector<SpriteRenderer*>& GatesAhead::SpritesOf(size_t k) {
  Entry& entry = entries_[returned_.at(k)];
  if (!entry.spritesFound) {
    // A gate's parts live and die with it, the inactive ones too (shown later by its entrance): the
    // list stays true while From still returns it.
    entry.sprites = entry.gate.get()->GetComponentsInChildren<SpriteRenderer>(true);
    entry.spritesFound = true;
  }
  return entry.sprites;
}

SpriteRenderer* GateShapeRenderer(GameObject& gate) {
  Transform* shape = gate.transform().Find("TAG Sprite");
  return shape ? shape->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

bool GateShowsPattern(GameObject& gate) {
  auto* tag = gate.GetComponent<EnemyTag>();
  SpriteRenderer* shape = GateShapeRenderer(gate);
  // The sprite's name is what tells the modes apart, so it must be built by the same function that
  // registered the painter.
  return tag && shape && shape->sprite.name == ShapePatternSprite(tag->Shape);
}

void GateFocus::LateUpdate() {
  if (!player_) player_ = Ref<GameObject>(world().FindWithTag(kTagPlayer));
  GameObject* player = player_.get();
  if (!player) return;
  const auto gates = gates_.From(world(), player->transform().position().z, static_cast<size_t>(window));
  for (size_t i = 0; i < gates.size(); ++i) {
    const float alpha = i == 0 ? 1.0f : behindAlpha;
    for (SpriteRenderer* r : gates_.SpritesOf(i)) r->color.a = alpha;
  }
}

}  // namespace glyph
