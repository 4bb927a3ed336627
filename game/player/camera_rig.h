// camera_rig.h: the game scene's camera: a rig that follows the figure, and under it the camera
// that shakes (a shake moves the camera within the rig, so following and shaking never fight).
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace glyph {

class CameraShake;

struct CameraRigLayout {
  Vec3 position{0, 3.4f, -6.5f};  // where the rig stands, relative to a figure at the origin
  float pitch = 13;               // degrees the camera looks down
  float fieldOfView = 60;
};

// Fills `rig` with the follow and a child "Main Camera" (tagged "MainCamera"). Returns the shake.
CameraShake* BuildCameraRig(GameObject& rig, const CameraRigLayout& layout = {});

}  // namespace glyph
