/*
 * Gives each object an id and a shared life record, whose pointer the destructor clears so that
 * its holders can tell the object is gone.
 */
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/errors.h"

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object(std::string name)
    : _name(std::move(name)), _life(std::make_shared<detail::ObjectLife>()), _instanceId(g_nextInstanceId++) {
  _life->object = this;
}

// A copy takes only the name; its id and life record are new.
Object::Object(const Object& other) : Object(other._name) {}

Object::~Object() { _life->object = nullptr; }

void Object::Destroy(Object* object) {
  // Repeated calls do nothing; DestroyImmediate skips the pending check, so it can still end a
  // scheduled object.
  if (!object || !object->IsAlive() || object->_destroyPending) return;
  object->ScheduleDestroy();
}

void Object::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  object->DestroyNow();
}

void Object::ScheduleDestroy() { DestroyNow(); }

void Object::DestroyNow() {
  _destroyPending = true;
  MarkDead();
}

void ThrowDestroyedRef() {
  throw NullReferenceError("The object of this reference has been destroyed or was never set.");
}

}  // namespace engine
