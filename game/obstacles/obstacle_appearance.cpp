// obstacle_appearance.cpp: the zones' contact rules.
#include "game/obstacles/obstacle_appearance.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "game/obstacles/enemy_tag.h"
#include "game/core/vocabulary.h"

namespace glyph {

void StartEntrance(GameObject& object) {
  if (auto* animator = object.GetComponent<Animator>()) animator->SetBool("Enter", true);
}

void ObstacleAppearance::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kTagObstacle)) return;
  const EnemyTag* tag = other.GetComponent<EnemyTag>();
  if (!tag || tag->Shape == SHAPE::COIN) return;  // coins and untagged objects are left alone
  StartEntrance(*other.gameObject());
}

void CoinAppearance::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kTagObstacle)) return;
  const EnemyTag* tag = other.GetComponent<EnemyTag>();
  // Every object tagged "Obstacle" carries an EnemyTag; one that does not is a template error,
  // passed over here rather than read.
  if (!tag || tag->Shape != SHAPE::COIN) return;
  StartEntrance(*other.gameObject());
}

}  // namespace glyph
