#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/serialization/type_registry.h"
#include "foundation/presets/persistable_preset.h"

namespace core::level {

class LevelData;

// Marks a scene object whose components a level may change; found by its authored id.
class OverridableBehaviour : public engine::Component {
 public:
  ENGINE_CLONEABLE(OverridableBehaviour)
  [[nodiscard]] std::int64_t Id() const { return id; }

  std::int64_t id = -1;  // -1 until authored

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
  }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// The overridable behaviours of every loaded scene of the current world, by id.
class OverridableBehaviourRegistry {
 public:
  // Stores the behaviour under its id (the last one registered wins); an unset id is logged.
  static void Register(OverridableBehaviour* behaviour);
  static void Unregister(std::int64_t id);
  [[nodiscard]] static OverridableBehaviour* GetBehaviour(std::int64_t id);
  // Writes every overrider of the level into its target; invalid ones are skipped.
  static void ApplyLevelOverriders(const LevelData* levelData);

  // The per-world table behind the static calls.
  struct Table {
    std::unordered_map<std::int64_t, engine::Ref<OverridableBehaviour>> behaviours;
  };
};

// One component of a marked scene object and the preset of values written into it. Component
// types are named by their registered type name; only registered component types resolve, so
// content can never make the game create or touch any other type.
class OverriderData {
 public:
  std::int64_t id = -1;
  std::string componentTypeSerialized;
  std::optional<foundation::presets::PersistablePreset> preset;
  std::string componentTypeSerializedForPreset;

  [[nodiscard]] foundation::presets::PersistablePreset* Preset() { return preset ? &*preset : nullptr; }
  // The registered component type of componentTypeSerialized; none when empty, unknown or not a
  // component type.
  [[nodiscard]] const engine::serialization::TypeEntry* ComponentType() const;
  void SetComponentType(const engine::serialization::TypeEntry* type);
  // The target component: the first of the type on the marked object, when the preset was made
  // from exactly that type.
  bool TryGetTarget(engine::Component*& component) const;
  [[nodiscard]] bool IsValid() const {
    engine::Component* c = nullptr;
    return TryGetTarget(c);
  }
  // Writes the preset into the target; failures are logged.
  void Apply(bool logWhenInvalid);

  // The registered name of an object's own class; empty when it is not registered.
  static std::string TypeNameOf(const engine::Object& object);

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("componentTypeSerialized", componentTypeSerialized);
    v("preset", preset);
    v("componentTypeSerializedForPreset", componentTypeSerializedForPreset);
  }
};

struct LevelPropertyOverriders {
  std::vector<std::optional<OverriderData>> overriders;
  template <class V>
  void VisitFields(V& v) {
    v("overriders", overriders);
  }
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::OverridableBehaviour, "Core.Level.OverridableBehaviour");
