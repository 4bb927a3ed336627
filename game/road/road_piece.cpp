// road_piece.cpp: the piece's objects.
#include "game/road/road_piece.h"

#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/road/distance_occluder.h"
#include "game/road/road_loop.h"
#include "game/road/road_renderer.h"
#include "game/road/rotation.h"

namespace glyph {
namespace {

// Builds a road piece in code: a renderer, an entry trigger and a spawn node at the far end, then
// lamps on alternating sides. RoadLoop receives the same build function as its prefab, so entering
// one piece instantiates the next at the spawn node. The road thus extends itself from the single
// piece that LayFirstRoadPiece places.
constexpr float kLightSpacing = 12;

// A lamp beside the road: a post and a spinning crystal, hidden until the figure comes near.
void AddRoadsideLight(GameObject& piece, Vec3 at, int index) {
  World& world = piece.world();
  GameObject* lamp = world.CreateObject("Light" + std::to_string(index), &piece.transform());
  lamp->transform().localPosition = at;
  auto* occluder = lamp->AddComponent<DistanceOccluder>();

  GameObject* post = world.CreateObject("Post", &lamp->transform());
  post->transform().localPosition = {0, 0.9f, 0};
  auto* postMesh = post->AddComponent<MeshRenderer>();
  postMesh->mesh = Mesh::Box({0.12f, 1.8f, 0.12f});
  postMesh->color = {0.35f, 0.3f, 0.5f, 1};

  GameObject* crystal = world.CreateObject("Crystal", &lamp->transform());
  crystal->transform().localPosition = {0, 2.1f, 0};
  crystal->transform().localRotation = Quat::Euler({45, 0, 45});
  auto* mesh = crystal->AddComponent<MeshRenderer>();
  mesh->mesh = Mesh::Box({0.45f, 0.45f, 0.45f});
  // Faces shaded differently so the spin reads.
  const Color faces[6] = {{0.3f, 0.95f, 1, 1}, {0.2f, 0.7f, 0.9f, 1}, {0.6f, 1, 1, 1},
                          {0.1f, 0.4f, 0.6f, 1}, {0.95f, 0.3f, 0.7f, 1}, {0.7f, 0.2f, 0.55f, 1}};
  // Each colour is repeated for the four corners of a face, 24 entries in all.
  for (const Color& c : faces)
    for (int k = 0; k < 4; ++k) mesh->mesh.colors.push_back(c);
  auto* spin = crystal->AddComponent<Rotation>();
  spin->yAxis = true;
  spin->speed = 120;

  // The occluder hides and reveals only what is listed here; a renderer left out would show from
  // the start.
  occluder->MeshRenderers = {postMesh, mesh};
}

}  // namespace

void BuildRoadPiece(GameObject& root) {
  root.name = "Road";
  auto* look = root.AddComponent<RoadRenderer>();
  look->length = kRoadPieceLength;
  look->width = kRoadWidth;

  // The trigger spans the whole piece, so the figure is inside it from its first step on it.
  auto* trigger = root.AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {kRoadWidth + 1, 4, kRoadPieceLength};
  // The piece's origin is its near end, so the box is centred at z 30 to cover 0 to 60.
  trigger->center = {0, 2, kRoadPieceLength / 2};

  GameObject* spawn = root.world().CreateObject("SpawnPoint", &root.transform());
  spawn->transform().localPosition = {0, 0, kRoadPieceLength};

  auto* loop = root.AddComponent<RoadLoop>();
  loop->RoadPrefab = BuildRoadPiece;
  loop->SpawnPoint = &spawn->transform();

  int index = 0;
  // Starting at half the spacing puts lamps at z 6, 18, 30, 42 and 54; the next piece's first
  // falls at 66, which keeps the 12 unit step across the joint.
  for (float z = kLightSpacing / 2; z < kRoadPieceLength; z += kLightSpacing) {
    float side = index % 2 == 0 ? -1.0f : 1.0f;
    AddRoadsideLight(root, {side * (kRoadWidth / 2 + 1.6f), 0, z}, index);
    ++index;
  }
}

GameObject* LayFirstRoadPiece(World& world, Vec3 start) {
  // With the default start the piece covers z -20 to 40, and the next one is laid at 40.
  return world.Instantiate(BuildRoadPiece, nullptr, "Road", start, true);
}

}  // namespace glyph
