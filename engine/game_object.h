// game_object.h: a scene object: name, tag, active flag, transform, components, children.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace glyph {

// Defines the scene object, which owns its components and embeds its transform, and the Ref handle
// that notices when its target is gone. Component lookups walk one list and skip destroyed
// entries; the hierarchy searches repeat that lookup over the transform's children or parents. An
// object carries its own active flag and an effective one, and the downward searches test the
// effective one. Objects must be held by a shared_ptr for Ref to work, since it watches them
// through weak_from_this.
class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // In the engine's blocks, next to the object.
  using ComponentList = std::vector<std::unique_ptr<Component>, block_pool::Allocator<std::unique_ptr<Component>>>;

  GameObject(World* world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  uint64_t id() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroyed() const { return destroyed_; }

  // Adds a component; Awake and OnEnable run at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first; inactive objects only when asked. These walk a tree, so each
  // counts as one of the world's searches (World::searches), which a frame should not make.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    CountSearch();
    return FindInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    CountSearch();
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    CountSearch();
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const ComponentList& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void CountSearch() const;
  template <class T>
  T* FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject()->FindInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();

  World* world_;
  Transform transform_{this};
  ComponentList components_;
  // Attach builds each component's order from this, so it must be set before the first component
  // is added.
  uint64_t id_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool kept_ = false;       // survives scene changes
  bool building_ = false;   // inside a template builder: lifecycle calls wait until it is done
};

template <class T>
T* Component::GetComponent() const {
  // A component has no owner until Attach sets it, so a lookup made in its constructor returns
  // null.
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// A reference to an object or component that knows when its target was destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { Reset(target); }  // NOLINT: implicit on purpose
  void Reset(T* target);
  T* get() const { return alive() ? target_ : nullptr; }
  // Gives null for a dead target, so test the Ref before using -> or *.
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool alive() const;

 private:
  // Watches the owning object even when the target is a component, and does not keep it alive.
  std::weak_ptr<GameObject> owner_;
  T* target_ = nullptr;
};

namespace detail {
inline GameObject* OwnerOf(GameObject* o) { return o; }
inline GameObject* OwnerOf(Component* c) { return c->gameObject(); }
inline bool IsDestroyed(GameObject* o) { return o->destroyed(); }
// A component counts as destroyed once its object is flagged, even if its own flag is still clear.
inline bool IsDestroyed(Component* c) { return c->destroyed() || c->gameObject()->destroyed(); }
}  // namespace detail

template <class T>
void Ref<T>::Reset(T* target) {
  target_ = target;
  owner_.reset();
  if (target) owner_ = detail::OwnerOf(target)->weak_from_this();
}

template <class T>
bool Ref<T>::alive() const {
  // The expiry test must come first, because IsDestroyed reads through the raw pointer.
  if (!target_ || owner_.expired()) return false;
  return !detail::IsDestroyed(target_);
}

}  // namespace glyph
