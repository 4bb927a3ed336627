// service_link.h: a scene component's hold on an ad service that may go first when the world ends
// (the services are kept objects): the service pointer and whether it still lives.
#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/services/bootstrap.h"

namespace glyph {

template <class Contract>
class ServiceLink {
 public:
  void Reset(Contract* service) {
    service_ = service;
    auto* component = dynamic_cast<Component*>(service);
    owner_ = component ? component->gameObject() : nullptr;
    container_ = component ? nullptr : Bootstrap::Instance;
  }
  // The service, or null once it (or its object, or the container owning a plain one) is gone.
  Contract* get() const {
    if (!service_) return nullptr;
    if (container_) return Bootstrap::Instance == container_ ? service_ : nullptr;
    return owner_.alive() ? service_ : nullptr;
  }
  Contract* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Contract* service_ = nullptr;
  Ref<GameObject> owner_;
  Bootstrap* container_ = nullptr;  // for a plain service: the container that owns it
};

}  // namespace glyph
