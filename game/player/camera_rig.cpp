// camera_rig.cpp: the rig's objects.
#include "game/player/camera_rig.h"

#include "engine/render.h"
#include "engine/world.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_shake.h"
#include "game/road/road_renderer.h"
#include "game/road/road_sky.h"

namespace glyph {

// Puts the position and the follow on the rig, and the pitch, lens, sky and shake on its child, so
// each node has one mover.
CameraShake* BuildCameraRig(GameObject& rig, const CameraRigLayout& layout) {
  if (rig.name.empty() || rig.name == "Object") rig.name = "CameraRig";
  // The follow measures its offset once from here: with an unparented rig and the figure at the
  // origin, (0, -3.4, 6.5) by default.
  rig.transform().localPosition = layout.position;
  rig.AddComponent<CameraFollow>();
  GameObject* cam = rig.world().CreateObject("Main Camera", &rig.transform());
  cam->tag = "MainCamera";
  cam->transform().localRotation = Quat::Euler({layout.pitch, 0, 0});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = layout.fieldOfView;
  camera->backgroundColor = kRoadSkyColor;
  cam->AddComponent<RoadSky>();
  return cam->AddComponent<CameraShake>();
}

}  // namespace glyph
