/*
 * Lets a level change values on scene objects that it knows only by number. Behaviours enter a
 * table under their id when created and leave it when destroyed; an overrider looks up its id,
 * finds a component of its stored type on that behaviour's object and applies its preset to it.
 * The table is an extension of the current world, so lookups depend on which world is current. An
 * id of -1 means "not set" throughout. Behaviours must be registered before ApplyLevelOverriders
 * runs, because an overrider without a target is skipped and not retried.
 */
#include "core/level/level_property_overriders.h"

#include <exception>
#include <typeindex>

#include "core/level/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace core::level {

using engine::serialization::TypeEntry;
using engine::serialization::TypeRegistry;

namespace {
OverridableBehaviourRegistry::Table& Behaviours() {
  return engine::World::Current().GetExtension<OverridableBehaviourRegistry::Table>();
}
}  // namespace

// The id must already be set at this point; with -1 the behaviour is logged and stays out of the
// table.
void OverridableBehaviour::OnCreated() {
  Component::OnCreated();
  OverridableBehaviourRegistry::Register(this);
}

void OverridableBehaviour::OnDestroyed() {
  Component::OnDestroyed();
  // Only its own entry: a later behaviour with the same id keeps its place.
  if (OverridableBehaviourRegistry::GetBehaviour(id) == this) OverridableBehaviourRegistry::Unregister(id);
}

void OverridableBehaviourRegistry::Register(OverridableBehaviour* behaviour) {
  if (!behaviour) return;
  if (behaviour->Id() == -1) {
    engine::Debug::LogError("This OverridableBehaviour id is not set!", behaviour->GetGameObject());
    return;
  }
  // A repeated id replaces the earlier entry. If A and then B register as 7, the table holds B,
  // and destroying A leaves B in place.
  Behaviours().behaviours[behaviour->Id()] = engine::Ref<OverridableBehaviour>(behaviour);
}

void OverridableBehaviourRegistry::Unregister(std::int64_t id) {
  if (id == -1) return;
  Behaviours().behaviours.erase(id);
}

OverridableBehaviour* OverridableBehaviourRegistry::GetBehaviour(std::int64_t id) {
  if (id == -1) return nullptr;
  auto& table = Behaviours().behaviours;
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second.Get();
}

void OverridableBehaviourRegistry::ApplyLevelOverriders(const LevelData* levelData) {
  if (!levelData) return;
  // A copy of the list: applying values must not be able to change what is walked.
  auto overriders = levelData->propertyOverriders.overriders;
  // Empty slots in the list are skipped.
  for (auto& overrider : overriders)
    if (overrider) overrider->Apply(false);
}

// Gives an empty string for an object whose class is not registered.
std::string OverriderData::TypeNameOf(const engine::Object& object) {
  const TypeEntry* entry = TypeRegistry::Instance().FindFor(object);
  return entry ? entry->fullName : std::string();
}

const TypeEntry* OverriderData::ComponentType() const {
  if (componentTypeSerialized.empty()) return nullptr;
  // Full names only: a short name could name different classes as registrations change.
  const TypeEntry* entry = TypeRegistry::Instance().Find(componentTypeSerialized);
  // If the stored name were "LevelData" and the entry found were "Core.Level.LevelData", the names
  // would differ and the result would be null.
  if (!entry || entry->fullName != componentTypeSerialized) return nullptr;
  return entry;
}

void OverriderData::SetComponentType(const TypeEntry* type) {
  componentTypeSerialized = type ? type->fullName : std::string();
}

// Runs every check before setting the result, so component is null whenever this returns false.
bool OverriderData::TryGetTarget(engine::Component*& component) const {
  component = nullptr;
  if (id == -1) return false;
  if (!preset || !preset->HasSerializedData()) return false;
  const TypeEntry* type = ComponentType();
  if (!type) return false;
  OverridableBehaviour* behaviour = OverridableBehaviourRegistry::GetBehaviour(id);
  if (!behaviour || !behaviour->GetGameObject()) return false;
  engine::Component* found = nullptr;
  // Compares the exact runtime class, so a component of a derived class does not match. With
  // several of the same class, the first one is taken.
  for (const auto& c : behaviour->GetGameObject()->Components())
    if (std::type_index(typeid(*c)) == type->type) {
      found = c.get();
      break;
    }
  // The preset's values were recorded for a named type; this keeps them from being written to a
  // component of another class.
  if (!found || TypeNameOf(*found) != componentTypeSerializedForPreset) return false;
  component = found;
  return true;
}

void OverriderData::Apply(bool logWhenInvalid) {
  engine::Component* target = nullptr;
  if (TryGetTarget(target)) {
    // Catching here keeps one failing preset from stopping the overriders that follow it in
    // ApplyLevelOverriders.
    try {
      if (!preset->IsInitialized()) preset->Initialize(*target, engine::serialization::MemberVisibility::All);
      preset->ApplyValues();
    } catch (const std::exception& e) {
      engine::Debug::LogError(engine::LogTag{"OverriderData"}, std::string() + e.what());
    }
    // Returns even after an exception, so a failure while applying is not also reported as an
    // invalid preset.
    return;
  }
  // At run time an invalid overrider is skipped silently; the authoring tools pass true.
  if (logWhenInvalid) engine::Debug::LogError("Preset not valid");
}

}  // namespace core::level
