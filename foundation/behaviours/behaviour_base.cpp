/*
 * Handles how a behaviour leaves its controller and how its class name is looked up for the
 * controller's cache. Destruction leads through RemoveBehaviour, which unregisters the behaviour
 * and then runs OnRemoved.
 */
#include "foundation/behaviours/behaviour_base.h"

#include <typeinfo>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serialization/type_registry.h"

namespace foundation::behaviours {

std::string BehaviourBase<void>::ClassName() const { return detail::ClassShortName(*this); }

void BehaviourBase<void>::RemoveBehaviour() {
  // With no controller, as after a rejected Initialize, only OnRemoved runs. Nothing here records
  // the removal, so an explicit call followed by destruction runs OnRemoved twice.
  if (BehaviourController* c = controller.Get()) c->UnregisterBehaviour(this);
  OnRemoved();
}

void BehaviourBase<void>::OnDestroyed() {
  engine::Component::OnDestroyed();
  RemoveBehaviour();
}

namespace detail {

std::string ClassShortName(const engine::Object& object) {
  if (const auto* entry = engine::serialization::TypeRegistry::Instance().FindFor(object)) return entry->shortName;
  throw engine::InvalidOperationError(std::string("class ") + typeid(object).name() +
                                      " has no registered type name (ENGINE_TYPE_NAME and TypeRegistry::Register)");
}

// Initialize returns after this without marking the behaviour initialised, so a later call with a
// fitting controller can still succeed.
void LogWrongController(const BehaviourBase<>& behaviour, std::string_view required,
                        const BehaviourController& received) {
  engine::Debug::LogError("Failed to initialize behaviour: " + behaviour.ClassName() + " requires a " +
                              std::string(required) + " but received " + ClassShortName(received),
                          &behaviour);
}

}  // namespace detail
}  // namespace foundation::behaviours
