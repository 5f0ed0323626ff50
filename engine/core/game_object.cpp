/*
 * Creates, copies, finds and switches game objects. Copying takes two passes: CloneTree builds the
 * whole tree and records each original with its copy, then every cloned component has its
 * references redirected through that map. Activation runs down the tree, combining each object's
 * own flag with its parent's state.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& world = World::Current();
  GameObject* go = world.NewGameObject(std::move(name), nullptr);
  if (parent) go->_transform->SetParent(parent, false);
  return go;
}

namespace {
GameObject* CloneTree(World& world, const GameObject* src, Transform* parent, ObjectMap& map,
                      std::vector<Component*>& clones, bool root) {
  // Only the root's name changes: "Enemy" becomes "Enemy(Clone)", while its children keep theirs.
  GameObject* go = GameObject::Create(root ? src->Name() + "(Clone)" : src->Name(), parent);
  go->SetLayer(src->Layer());
  go->SetTag(src->Tag());
  const Transform* st = src->GetTransform();
  go->GetTransform()->SetLocalPosition(st->LocalPosition());
  go->GetTransform()->SetLocalRotation(st->LocalRotation());
  go->GetTransform()->SetLocalScale(st->LocalScale());
  map.Add(src, go);
  map.Add(st, go->GetTransform());
  for (const auto& c : src->Components()) {
    // Create has already made the new object's transform, and its values and map entry were
    // handled above.
    if (c.get() == st) continue;
    auto copy = c->Clone();
    // A component left out gets no map entry, so remapped references to it still point at the
    // original.
    if (!copy) {
      Debug::LogWarning("Instantiate: a component of '" + src->Name() + "' cannot be copied and was left out");
      continue;
    }
    Component* raw = go->AddComponent(std::move(copy));
    map.Add(c.get(), raw);
    clones.push_back(raw);
  }
  for (Transform* child : st->Children())
    CloneTree(world, child->GetGameObject(), go->GetTransform(), map, clones, false);
  // Reads the object's own flag, not the inherited state: one that is inactive only through its
  // parent is not switched off here.
  if (!src->ActiveSelf()) go->SetActive(false);
  return go;
}

GameObject* CopyTree(const GameObject* original, Transform* parent, const Vector3* position,
                     const Quaternion* rotation) {
  if (!original) throw ArgumentError("The Object you want to instantiate is null.");
  World& world = World::Current();
  ObjectMap map;
  std::vector<Component*> clones;
  GameObject* copy;
  {
    World::LifecycleBatch batch(world);
    copy = CloneTree(world, original, parent, map, clones, true);
    // Replaces the local pose CloneTree gave the root. Rotation is read whenever position is
    // given, so callers pass both or neither.
    if (position) copy->GetTransform()->SetPositionAndRotation(*position, *rotation);
    // Has to wait for the full tree, since a component may refer to an object that is cloned after
    // it.
    for (Component* c : clones) c->RemapReferences(map);
  }
  return copy;
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
  return CopyTree(original, parent, nullptr, nullptr);
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent) {
  return CopyTree(original, parent, &position, &rotation);
}

GameObject* GameObject::Find(std::string_view name) {
  World& world = World::Current();
  // A linear scan that returns the first match in the world's order. Inactive objects, those
  // waiting for destruction and those without a scene are passed over.
  for (const auto& go : world._objects)
    if (go && !go->IsDestroyPending() && go->_activeInHierarchy && go->GetScene() && go->Name() == name)
      return go.get();
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  if (!component) throw ArgumentError("AddComponent: component is null");
  Component* raw = component.get();
  raw->_gameObject = this;
  if (raw->Name().empty()) raw->SetName(Name());
  _components.push_back(std::move(component));
  // Registered last, when the component already has its owner and its place in the list that owns
  // it.
  World::Current().RegisterComponent(raw);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Transform* p = _transform->Parent();
  // A root has no parent to hold it back, so its own flag alone decides.
  UpdateActiveInHierarchy(p ? p->GetGameObject()->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && _activeSelf;
  // Nothing below can change either, so the walk stops. Switching off the parent of an already
  // inactive child ends at that child.
  if (now == _activeInHierarchy) return;
  // Updated before the callbacks, so they see the new state on this object; its children still
  // have the old one until the second loop.
  _activeInHierarchy = now;
  World& world = World::Current();
  // Index loops: a callback may add components to this object.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_lifecyclePending || c->_destroyed) continue;
    if (now) world.AwakeAndEnable(c);
    else world.CallOnDisable(c);
  }
  for (std::size_t i = 0; i < _transform->Children().size(); ++i)
    _transform->Children()[i]->GetGameObject()->UpdateActiveInHierarchy(now);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw ArgumentError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
  if (_layer == layer) return;
  _layer = layer;
  // Runs only on a real change, with the new layer already stored.
  if (_onLayer) _onLayer(_onLayerUser, *this);
}

Scene* GameObject::GetScene() const {
  const Transform* t = _transform;
  while (t->Parent()) t = t->Parent();
  // Only the root's scene is read, so a child belongs to whatever scene its topmost ancestor is
  // in.
  return t->GetGameObject()->_scene;
}

void GameObject::ScheduleDestroy() { World::Current().QueueDestroy(this); }

void GameObject::DestroyNow() { World::Current().DestroyGameObjectNow(this); }

}  // namespace engine
