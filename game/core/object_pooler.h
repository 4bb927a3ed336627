// object_pooler.h: ready-made, inactive instances of short-lived objects (messages, prompts,
// bursts), handed out by a text tag. An instance is free while it is inactive in the scene; it
// goes back to the pool by deactivating itself.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace glyph {

struct PoolObject {
  Template prefab;       // what this entry creates
  int start_amount = 0;  // made when the pool starts
  std::string Tag;       // handed out under this tag
};

struct PoolListItem {
  std::string tag;
  Ref<GameObject> Object;
  PoolListItem(std::string tag_, GameObject* object) : tag(std::move(tag_)), Object(object) {}
};

class ObjectPooler : public Component {
 public:
  std::vector<PoolObject> ObjectsToPool;
  std::vector<PoolListItem> Pool;  // every instance made, in order of making; only grows

  void Start() override { InitPool(); }
  void InitPool();
  // A free instance for the tag (made if need be), still inactive; null for an unknown tag.
  GameObject* GetPooledObject(const std::string& _tag);

 private:
  GameObject* GenerateNewObject(const std::string& _tag);
  GameObject* MakeInstance(const PoolObject& entry);
};

}  // namespace glyph
