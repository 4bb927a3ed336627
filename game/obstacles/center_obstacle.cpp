// center_obstacle.cpp: the slide to the centre line, one step per frame.
#include "game/obstacles/center_obstacle.h"

#include "engine/time.h"
#include "engine/transform.h"

namespace glyph {

// Move starts a coroutine that measures the remaining gap each frame and closes it by at most
// speed × frame time. The target's y and z are taken once at the start, so the slide also pulls
// the object back to those values.
void CenterObstacle::Move() { StartCoroutine(MoveToCenter()); }

Routine CenterObstacle::MoveToCenter() {
  Vec3 here = transform().position();
  const Vec3 desired{0, here.y, here.z};
  float distance = Vec3::Distance(here, desired);
  while (distance != 0) {
    Vec3 current = transform().position();
    distance = Vec3::Distance(current, desired);  // measured before moving
    const float maxStep = speed * Time::deltaTime();
    if (distance <= maxStep) {
      transform().SetPosition(desired);
    } else if (distance > 0) {
      // The step is shorter than the gap here, so the fraction stays below 1. At speed 6 and a
      // frame of 1/60 s the step is 0.1, which is 5 percent of a gap of 2.
      transform().SetPosition(current + (desired - current) * (maxStep / distance));
    }
    if (distance <= 0.05f) {
      distance = 0;
      transform().SetPosition(desired);
    }
    co_await NextFrame();
  }
}

}  // namespace glyph
