// object_pooler.cpp: filling the pool at start and handing out free instances by tag.
#include "game/core/object_pooler.h"

namespace glyph {

GameObject* ObjectPooler::MakeInstance(const PoolObject& entry) {
  GameObject* instance = world().Instantiate(entry.prefab, &transform(), entry.Tag);
  instance->SetActive(false);
  return instance;
}

void ObjectPooler::InitPool() {
  Pool.clear();
  for (const PoolObject& entry : ObjectsToPool) {
    for (int n = 0; n < entry.start_amount; ++n) Pool.emplace_back(entry.Tag, MakeInstance(entry));
  }
}

GameObject* ObjectPooler::GetPooledObject(const std::string& _tag) {
  for (const PoolListItem& item : Pool) {
    // An instance destroyed by someone else is never handed out again.
    GameObject* object = item.Object.get();
    if (object && item.tag == _tag && !object->activeInHierarchy()) return object;
  }
  return GenerateNewObject(_tag);
}

GameObject* ObjectPooler::GenerateNewObject(const std::string& _tag) {
  for (const PoolObject& entry : ObjectsToPool) {
    if (entry.Tag != _tag) continue;
    GameObject* instance = MakeInstance(entry);
    Pool.emplace_back(_tag, instance);
    return instance;
  }
  return nullptr;
}

}  // namespace glyph
