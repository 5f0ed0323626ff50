#include "foundation/behaviours/behaviour_controller.h"

namespace foundation::behaviours {

void BehaviourController::DeclareSetRefs(utilities::SetRefFields<BehaviourController>& refs) {
  refs.Add("_behaviourParent", &BehaviourController::_behaviourParent, utilities::SetRefAttribute("Behaviours"));
}

void BehaviourController::Start() {
  // Without an editor the cache is not saved with the object: collect it on first start.
  if (!_cacheBuilt) RebuildCache();
  InitializeAll();
}

void BehaviourController::RebuildCache() {
  _cachedBehaviours.Clear();
  std::vector<BehaviourBase<>*> found;
  GetComponentsInChildren(found, false);
  for (BehaviourBase<>* behaviour : found) {
    std::string key = behaviour->ClassName();
    if (HasKey(key)) {
      engine::Debug::LogError("Behaviour " + key + " already exists on object " + GetGameObject()->Name(), this);
      continue;
    }
    _cachedBehaviours.Set(key, behaviour);
  }
  _cacheBuilt = true;
}

void BehaviourController::InitializeAll() {
  // A behaviour may add others while it initialises; walk a snapshot.
  for (BehaviourBase<>* behaviour : CachedBehaviours()) behaviour->Initialize(this);
}

void BehaviourController::UnregisterBehaviour(const BehaviourBase<>* behaviour) {
  if (!behaviour) return;
  const std::string key = behaviour->ClassName();
  // Only the entry that holds this behaviour goes: destroying a rejected duplicate must not
  // evict the live one.
  if (const auto* entry = _cachedBehaviours.Find(key); entry && entry->GetUnchecked() == behaviour)
    _cachedBehaviours.Remove(key);
}

std::vector<BehaviourBase<>*> BehaviourController::CachedBehaviours() const {
  std::vector<BehaviourBase<>*> out;
  out.reserve(_cachedBehaviours.size());
  for (const auto& [key, ref] : _cachedBehaviours)
    if (BehaviourBase<>* b = ref.Get()) out.push_back(b);
  return out;
}

engine::Transform* BehaviourController::BehaviourParent() const {
  // Without its "Behaviours" child a new behaviour still belongs to this object, rather than
  // ending up at the scene root where it would outlive the car.
  if (engine::Transform* parent = _behaviourParent.Get()) return parent;
  return GetTransform();
}

void BehaviourController::RemapReferences(const engine::ObjectMap& map) {
  map.Remap(_behaviourParent);
  for (auto& [key, ref] : _cachedBehaviours) map.Remap(ref);
}

BehaviourBase<>* BehaviourController::FindCached(std::string_view key) const {
  _lookupKey.assign(key);
  const auto* entry = _cachedBehaviours.Find(_lookupKey);
  return entry ? entry->Get() : nullptr;
}

bool BehaviourController::HasKey(std::string_view key) const {
  _lookupKey.assign(key);
  return _cachedBehaviours.ContainsKey(_lookupKey);
}

void BehaviourController::Store(std::string key, BehaviourBase<>* behaviour) { _cachedBehaviours.Set(key, behaviour); }

}  // namespace foundation::behaviours
