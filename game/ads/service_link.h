// service_link.h: a scene component's hold on an ad service that may go first when the world ends
// (the services are kept objects): the service pointer and whether its object still lives.
#pragma once
#include "engine/component.h"
#include "engine/game_object.h"

namespace glyph {

template <class Contract>
class ServiceLink {
 public:
  void Reset(Contract* service) {
    service_ = service;
    auto* component = dynamic_cast<Component*>(service);
    owner_ = component ? component->gameObject() : nullptr;
  }
  // The service, or null once it (or its object) is gone.
  Contract* get() const { return service_ && owner_.alive() ? service_ : nullptr; }
  Contract* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Contract* service_ = nullptr;
  Ref<GameObject> owner_;
};

}  // namespace glyph
