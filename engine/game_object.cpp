// game_object.cpp: activation and components of a scene object.
#include "engine/game_object.h"

#include "engine/world.h"

namespace glyph {

// Keeps an object's active flag and component list in step with the world. Flag and parent changes
// end in World::RefreshActive, while a new component is classified, stored and then enabled if the
// object is active.
GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world) {}
GameObject::~GameObject() = default;

void GameObject::CountSearch() const {
  if (world_) world_->CountSearch();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  Transform* parent = transform_.parent();
  // A root has no parent to switch it off, so it passes true.
  world_->RefreshActive(*this, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
  Transform* parent = transform_.parent();
  world_->RefreshActive(*this, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  // Sorts by object id, then attach order: object 3's second component gets (3 << 20) | 1 =
  // 3145729.
  c->order_ = (id_ << 20) | static_cast<uint64_t>(components_.size());
  world_->Classify(*c);
  if (components_.empty()) components_.reserve(4);  // most objects hold a few: grown once, not three times
  components_.push_back(std::move(component));
  if (activeInHierarchy_ && !building_) world_->EnableComponent(*c);
}

}  // namespace glyph
