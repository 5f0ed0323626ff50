/*
 * Checks that a level's overriders reach live components through the behaviour registry. The
 * fixture registers two light types and builds both sides of a match: an object carrying a marker
 * id and a light, and an overrider holding a preset for that id. The tests then apply overriders
 * and read the light's fields, or create and destroy markers and look the id up. A marker needs
 * its id before its creation completes, so objects are built inside a lifecycle batch.
 */
#include <gtest/gtest.h>

#include "core/level/level_data.h"
#include "core/level/level_property_overriders.h"
#include "core/level/types.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/serialization/property_registry.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/presets/persistable_preset.h"

using namespace core::level;
using engine::GameObject;

namespace {

// The override target. Its defaults, 1.0 and false, differ from both values in the preset, so a
// write to either field can be seen.
class StreetLight : public engine::Component {
 public:
  ENGINE_CLONEABLE(StreetLight)
  float intensity = 1.0f;
  bool flicker = false;
  template <class V>
  void VisitFields(V& v) {
    v("intensity", intensity);
    v("flicker", flicker);
  }
};

// Inherits the light's fields but is a type of its own, which lets a test tell an exact type match
// from a base class match.
class NeonLight final : public StreetLight {
 public:
  ENGINE_CLONEABLE(NeonLight)
};

}  // namespace

// BrightOverrider repeats the first of these names as a string in both of its type fields, so the
// two places must change together.
ENGINE_TYPE_NAME(StreetLight, "Tests.Level.StreetLight");
ENGINE_TYPE_NAME(NeonLight, "Tests.Level.NeonLight");

namespace {

class OverriderApplyTest : public engine::testing::WorldFixture {
 protected:
  OverriderApplyTest() {
    RegisterLevelTypes();
    engine::serialization::TypeRegistry::Instance().Register<StreetLight>();
    engine::serialization::TypeRegistry::Instance().Register<NeonLight>();
    // The fields are registered for the base light only, as no test expects a preset to be written
    // into a NeonLight.
    engine::serialization::PropertyRegistry::Instance().Register<StreetLight>();
  }

  // A marked object with a light, and a level whose overrider makes it bright and flickering.
  StreetLight* MarkedLight(std::int64_t id) {
    // The id is in place before the marker is created, as content sets it.
    engine::World::LifecycleBatch batch(*world);
    GameObject* go = GameObject::Create("Light");
    go->AddComponent<OverridableBehaviour>()->id = id;
    return go->AddComponent<StreetLight>();
  }
  static OverriderData BrightOverrider(std::int64_t id) {
    // The preset is made from a throwaway light that belongs to no object, so its values are
    // independent of the light under test.
    StreetLight source;
    source.intensity = 4.5f;
    source.flicker = true;
    OverriderData o;
    o.id = id;
    o.preset =
        foundation::presets::PersistablePreset::CreatePreset(source, engine::serialization::MemberVisibility::All);
    o.componentTypeSerialized = "Tests.Level.StreetLight";
    o.componentTypeSerializedForPreset = "Tests.Level.StreetLight";
    return o;
  }
};

}  // namespace

TEST_F(OverriderApplyTest, LevelWritesItsPresetIntoTheMarkedComponentEveryStart) {
  StreetLight* light = MarkedLight(42);
  LevelData level;
  level.propertyOverriders.overriders.push_back(BrightOverrider(42));
  // The list holds optional entries, and an empty one between two filled ones must not stop the
  // walk.
  level.propertyOverriders.overriders.push_back(std::nullopt);
  OverriderData elsewhere = BrightOverrider(43);  // no object carries 43: skipped quietly
  level.propertyOverriders.overriders.push_back(elsewhere);
  OverridableBehaviourRegistry::ApplyLevelOverriders(&level);
  EXPECT_FLOAT_EQ(light->intensity, 4.5f);
  EXPECT_TRUE(light->flicker);
  // Reset by hand so that the second call has to write 4.5 again; without this the check below
  // would pass on the old value.
  light->intensity = 1.0f;
  OverridableBehaviourRegistry::ApplyLevelOverriders(&level);  // a restart applies it again
  EXPECT_FLOAT_EQ(light->intensity, 4.5f);
  // Neither the empty entry nor the id without an object counts as an error, over both calls.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(OverriderApplyTest, ComponentOfAnotherExactTypeIsSkipped) {
  NeonLight* neon = nullptr;
  {
    // The inner scope ends the batch before the lookup that follows, which needs the marker
    // registered under 5.
    engine::World::LifecycleBatch batch(*world);
    GameObject* go = GameObject::Create("Neon");
    go->AddComponent<OverridableBehaviour>()->id = 5;
    neon = go->AddComponent<NeonLight>();
  }
  ASSERT_NE(OverridableBehaviourRegistry::GetBehaviour(5), nullptr);
  OverriderData o = BrightOverrider(5);
  // The marker is found, but its object has a NeonLight where the overrider names StreetLight, and
  // a derived type does not count as a match. Apply therefore leaves the intensity at 1.0.
  EXPECT_FALSE(o.IsValid());
  o.Apply(false);
  EXPECT_FLOAT_EQ(neon->intensity, 1.0f);
}

TEST_F(OverriderApplyTest, LaterMarkerWithTheSameIdWinsAndOutlivesTheEarlierOne) {
  StreetLight* first = MarkedLight(9);
  StreetLight* second = MarkedLight(9);
  // The second registration under 9 replaces the first without waiting for the first object to go
  // away.
  EXPECT_EQ(OverridableBehaviourRegistry::GetBehaviour(9), second->GetComponent<OverridableBehaviour>());
  // Destroying the stale one leaves the live one targetable.
  engine::Object::Destroy(first->GetGameObject());
  // The destruction is given a frame to take effect. The first marker's removal must then leave
  // the entry alone, because id 9 now belongs to the second; removing by id alone would lose the
  // live marker.
  Frames(1);
  EXPECT_EQ(OverridableBehaviourRegistry::GetBehaviour(9), second->GetComponent<OverridableBehaviour>());
  engine::Object::Destroy(second->GetGameObject());
  Frames(1);
  // Once the holder itself is destroyed the id answers null and not a pointer to a dead component.
  EXPECT_EQ(OverridableBehaviourRegistry::GetBehaviour(9), nullptr);
}
