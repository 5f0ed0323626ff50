/*
 * Connects a component to its world. Once it has a game object, enable changes and destruction go
 * through World; before that, destruction falls back to Object. The object map used for copying
 * trees lives here too.
 */
#include "engine/core/component.h"

#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::Component() : Object("") {}

// Only the Object part and the enabled flag are copied. Owner, list places, lifecycle flags and
// cancellation source start fresh, so a clone must be attached before it takes part in anything.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() {
  if (_destroyCts) _destroyCts->Cancel();
}

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is already stored, so a component that cannot run its hooks now still keeps the
  // setting.
  if (!_gameObject || _lifecyclePending || _destroyed || !_gameObject->ActiveInHierarchy()) return;
  if (enabled) {
    World::Current().AwakeAndEnable(this);
  } else {
    World::Current().CallOnDisable(this);
  }
}

bool Component::CompareTag(const std::string& tag) const { return _gameObject && _gameObject->CompareTag(tag); }

CancellationToken Component::GetCancellationTokenOnDestroy() {
  if (!_destroyCts) {
    _destroyCts = std::make_unique<CancellationTokenSource>();
    // A token first requested after destruction is handed out already cancelled.
    if (_destroyed) _destroyCts->Cancel();
  }
  return _destroyCts->Token();
}

void Component::ScheduleDestroy() {
  if (!_gameObject) {
    Object::ScheduleDestroy();
    return;
  }
  World::Current().QueueDestroy(this);
}

void Component::DestroyNow() {
  if (!_gameObject) {
    Object::DestroyNow();
    return;
  }
  World::Current().DestroyComponentNow(this);
}

void ObjectMap::Add(const Object* original, Object* copy) { _pairs.emplace_back(original, copy); }

Object* ObjectMap::Find(const Object* original) const {
  for (const auto& [o, c] : _pairs)
    if (o == original) return c;
  // Null means the object is outside the copied tree, and Remap then leaves the reference as it
  // was.
  return nullptr;
}

void Component::FixedUpdate() { World::Current().LeaveFramePhase(this, World::FramePhase::Fixed); }
void Component::Update() { World::Current().LeaveFramePhase(this, World::FramePhase::Update); }
void Component::LateUpdate() { World::Current().LeaveFramePhase(this, World::FramePhase::Late); }

}  // namespace engine
