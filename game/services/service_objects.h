// service_objects.h: the start-up scene's service objects: the container "Bootstrap" (which
// injects the services at once) and the ad triggers that live for the whole app. The first
// scene and the simulator both make them, so a simulated run meets the same services as a
// played one. A second call finds the first ones.
#pragma once

namespace glyph {

class World;

void CreateServiceObjects(World& world);

}  // namespace glyph
