// ui_events.cpp: pointer events to UI handlers. The topmost raycast target under the pointer
// takes a press (the nearest object up its parents with a handler); up and click go to the pressed
// object, drags to the drag handler found at the press; enter and exit follow the pointer.
#include <algorithm>
#include <map>

#include "engine/frame_hooks.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace glyph {
namespace {

// What is remembered of one pointer between events. press and drag are chosen at the press and
// dropped at the release; enter is the last object hit, from which the next hover change is worked
// out.
struct PointerState {
  Vec2 position, pressPosition;
  bool pressed = false;
  Ref<GameObject> press, drag, enter;
};

struct DispatchState {
  World* world = nullptr;
  std::map<int, PointerState> pointers;
};
DispatchState& D() {
  static DispatchState d;
  return d;
}

// Only live handlers count, so a disabled control is passed over and the search goes on to its
// parents.
template <class I>
bool HasHandler(GameObject* o) {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
  for (const auto& c : o->components()) {
    if (!c->destroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  }
  return false;
}

template <class I>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    if (HasHandler<I>(o)) return o;
  }
  return nullptr;
}

// Calls every live handler of that kind on the object (a snapshot: handlers may add components).
template <class I, class F>
void Execute(GameObject* o, F call) {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return;
  std::vector<Component*> snapshot;
  for (const auto& c : o->components()) snapshot.push_back(c.get());
  // State is checked again before each call, because an earlier handler may have disabled or
  // destroyed a later component. Destroying only marks a component, and World::Sweep frees it
  // later in the frame, so these raw pointers stay usable here.
  for (Component* c : snapshot) {
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    if (I* h = dynamic_cast<I*>(c)) call(*h);
  }
}

std::vector<GameObject*> Chain(GameObject* o) {
  std::vector<GameObject*> out;
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) out.push_back(o);
  return out;
}

// Sends exit and enter only to the objects whose hover really changes. Going from button A to its
// sibling B under one panel, the chains are A, panel, ... and B, panel, ...; A hears exit, B hears
// enter, and the panel hears nothing. A null hit has an empty chain, so everything hovered hears
// exit.
void UpdateHover(PointerState& ps, GameObject* hit, PointerEventData& e) {
  GameObject* old = ps.enter.get();
  if (old == hit) return;
  std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(hit);
  GameObject* common = nullptr;
  // Searched from the hit object upwards, so the first match is the nearest shared ancestor.
  for (GameObject* o : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
      common = o;
      break;
    }
  }
  for (GameObject* o : oldChain) {
    if (o == common) break;
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  // Changed between the two loops: exit handlers still see the old object in pointerEnter, enter
  // handlers the new one.
  ps.enter = hit;
  e.pointerEnter = hit;
  for (GameObject* o : newChain) {
    if (o == common) break;
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

GameObject* HitObject(World& world, Vec2 p) {
  Graphic* g = RaycastUi(world, p);
  return g ? g->gameObject() : nullptr;
}

// Copies the state as it stands, so callers update position and pressed first.
PointerEventData MakeData(const PointerState& ps, int id, Vec2 position, Vec2 delta, GameObject* hit) {
  PointerEventData e;
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = ps.pressPosition;
  e.pressed = ps.pressed;
  e.pointerPress = ps.press.get();
  e.pointerEnter = ps.enter.get();
  e.pointerCurrentRaycast = hit;
  return e;
}

void Down(World& world, PointerState& ps, int id, Vec2 p) {
  Vec2 delta = p - ps.position;
  ps.position = p;
  ps.pressPosition = p;
  ps.pressed = true;
  GameObject* hit = HitObject(world, p);
  PointerEventData e = MakeData(ps, id, p, delta, hit);
  // Hover comes before the press, since a finger may land without any move before it.
  UpdateHover(ps, hit, e);
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // An object with only a click handler can take the press as well; otherwise Up would have
  // nothing to compare the click with.
  ps.press = down ? down : click;
  // Looked up separately, so a button inside a draggable parent takes the press while the parent
  // gets the drags.
  ps.drag = FindHandler<IDragHandler>(hit);
  e.pointerPress = ps.press.get();
  if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void Move(World& world, PointerState& ps, int id, Vec2 p) {
  Vec2 delta = p - ps.position;
  ps.position = p;
  GameObject* hit = HitObject(world, p);
  PointerEventData e = MakeData(ps, id, p, delta, hit);
  UpdateHover(ps, hit, e);
  // Drags go to the object chosen at the press, wherever the pointer is now, so a slider keeps
  // following outside its rectangle.
  if (ps.pressed && (delta.x != 0 || delta.y != 0)) {
    if (GameObject* d = ps.drag.get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void Up(World& world, PointerState& ps, int id, Vec2 p) {
  // A release at a new place first counts as a move, so the drag reaches the final point. After a
  // last position of (100, 50), a release at (120, 50) sends a drag with delta (20, 0), then an up
  // with delta (0, 0).
  if (ps.pressed && !(p == ps.position)) Move(world, ps, id, p);
  Vec2 delta = p - ps.position;
  ps.position = p;
  GameObject* hit = HitObject(world, p);
  PointerEventData e = MakeData(ps, id, p, delta, hit);
  e.pressed = false;
  UpdateHover(ps, hit, e);
  GameObject* press = ps.press.get();
  if (press) {
    // Up is sent even when the pointer has left the object. The click below also needs the nearest
    // click handler under the release to be the object that took the press.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // A click when the release lands on what took the press.
    if (FindHandler<IPointerClickHandler>(hit) == press)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  ps.pressed = false;
  ps.press.Reset(nullptr);
  ps.drag.Reset(nullptr);
}

}  // namespace

void DispatchPointerEvents(World& world, const std::vector<InputEvent>& events) {
  DispatchState& d = D();
  // The remembered objects belong to the previous world, so none of them may carry over.
  if (d.world != &world) {
    d.pointers.clear();
    d.world = &world;
  }
  for (const InputEvent& ev : events) {
    // Skipped before the lookup below, which would create a state for an unknown id.
    if (ev.type != InputEvent::Type::PointerDown && ev.type != InputEvent::Type::PointerMove &&
        ev.type != InputEvent::Type::PointerUp)
      continue;
    PointerState& ps = d.pointers[ev.pointerId];
    switch (ev.type) {
      case InputEvent::Type::PointerDown:
        if (ps.pressed) Up(world, ps, ev.pointerId, ps.position);  // a lost release: end the old press first
        Down(world, ps, ev.pointerId, ev.position);
        break;
      case InputEvent::Type::PointerMove: Move(world, ps, ev.pointerId, ev.position); break;
      case InputEvent::Type::PointerUp:
        Up(world, ps, ev.pointerId, ev.position);
        // Extra fingers leave the screen: their hover ends. The first pointer (the mouse) stays.
        if (ev.pointerId != 0) {
          PointerEventData e = MakeData(ps, ev.pointerId, ev.position, {}, nullptr);
          UpdateHover(ps, nullptr, e);
          // Last, because ps refers to this entry and is gone after the erase.
          d.pointers.erase(ev.pointerId);
        }
        break;
      default: break;
    }
  }
}

}  // namespace glyph
