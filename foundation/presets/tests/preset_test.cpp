#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/serialization/property_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/presets/persistable_preset.h"
#include "foundation/presets/preset.h"
#include "foundation/presets/preset_asset.h"
#include "foundation/presets/types.h"

using namespace engine;
using namespace foundation::presets;
using engine::serialization::Json;
using engine::serialization::ObjectRecord;
using engine::serialization::ObjectSerializer;

namespace {

class StreetLamp : public Component {
 public:
  float intensity = 1.0f;
  Color tint = Color::White();
  std::vector<int> steps{1, 2, 3};
  std::string _mood = "calm";
  int notVisited = 0;

  template <class V>
  void VisitFields(V& v) {
    v("intensity", intensity);
    v("tint", tint);
    v("steps", steps);
    v("_mood", _mood);
  }
};

class Unregistered : public Component {};

}  // namespace

ENGINE_TYPE_NAME(StreetLamp, "Tests.Presets.StreetLamp");
namespace {
void RegisterTestTypes() { engine::serialization::PropertyRegistry::Instance().Register<StreetLamp>(); }
}  // namespace

namespace {

class PresetTest : public engine::testing::WorldFixture {
 protected:
  PresetTest() {
    foundation::presets::RegisterPresetsTypes();
    RegisterTestTypes();
  }
  StreetLamp* MakeLamp(const char* name) { return GameObject::Create(name)->AddComponent<StreetLamp>(); }
};

TEST_F(PresetTest, PlainPresetCapturesRefreshesAndRestoresItsTarget) {
  auto* lamp = MakeLamp("lamp");
  Preset preset = Preset::CreateEmpty();
  EXPECT_FALSE(preset.IsInitialized());
  preset.Initialize(*lamp);  // public properties only
  EXPECT_TRUE(preset.IsInitialized());
  EXPECT_EQ(preset.GetDelegates().size(), 3u);

  lamp->intensity = 9.0f;
  lamp->_mood = "wild";
  preset.ApplyValues();
  EXPECT_EQ(lamp->intensity, 1.0f);
  EXPECT_EQ(lamp->_mood, "wild");  // own members take no part at public visibility

  lamp->intensity = 5.0f;
  preset.UpdateValues();
  lamp->intensity = 0.0f;
  preset.ApplyValues();
  EXPECT_EQ(lamp->intensity, 5.0f);

  Preset all;
  all.Initialize(*lamp, MemberVisibility::All);
  EXPECT_EQ(all.GetDelegates().size(), 4u);
  Unregistered other;
  EXPECT_THROW(Preset().Initialize(other), InvalidOperationError);
}

TEST_F(PresetTest, PersistablePresetCopiesExactlyTheStoredPropertiesToAnotherComponent) {
  auto* source = MakeLamp("source");
  source->intensity = 3.5f;
  source->tint = Color(1, 0.5f, 0, 1);
  source->steps = {7};
  source->_mood = "moody";
  source->notVisited = 42;
  PersistablePreset preset = PersistablePreset::CreatePreset(*source, MemberVisibility::Public);
  EXPECT_TRUE(preset.HasSerializedData());

  auto* target = MakeLamp("target");
  preset.Initialize(*target, MemberVisibility::All);
  EXPECT_FALSE(preset.IsInitialized());         // users initialise it again before each use
  EXPECT_EQ(preset.GetDelegates().size(), 3u);  // "_mood" was not stored
  preset.ApplyValues();
  EXPECT_EQ(target->intensity, 3.5f);
  EXPECT_EQ(target->tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(target->steps, (std::vector<int>{7}));
  EXPECT_EQ(target->_mood, "calm");
  EXPECT_EQ(target->notVisited, 0);
}

TEST_F(PresetTest, StoredValuesAreFoundOnlyUnderTheSameTypeAndName) {
  auto* lamp = MakeLamp("lamp");
  ObjectRecord record;
  record.typeName = "Tests.Presets.StreetLamp";
  // "intensity" once stored as a whole number, "tint" stored under its current type and name.
  record.hashes64 = {ObjectSerializer::PropertyKey("int32", "intensity", serialization::HashKind::Bits64),
                     ObjectSerializer::PropertyKey("Engine.Color", "tint", serialization::HashKind::Bits64)};
  record.values = Json::array({4, Json{{"r", 0}, {"g", 1}, {"b", 0}, {"a", 1}}});
  PersistablePreset preset;
  preset.SetData(record);
  preset.Initialize(*lamp, MemberVisibility::All);
  ASSERT_EQ(preset.GetDelegates().size(), 1u);
  preset.ApplyValues();
  EXPECT_EQ(lamp->tint, Color::Green());
  EXPECT_EQ(lamp->intensity, 1.0f);

  // Older records key by 32-bit hashes.
  ObjectRecord old;
  old.typeName = record.typeName;
  old.version = 1;
  old.hashes32 = std::vector<std::int32_t>{
      static_cast<std::int32_t>(ObjectSerializer::PropertyKey("float", "intensity", serialization::HashKind::Bits32))};
  old.values = Json::array({2.0});
  preset.SetData(old);
  preset.Initialize(*lamp, MemberVisibility::All);
  preset.ApplyValues();
  EXPECT_EQ(lamp->intensity, 2.0f);
}

TEST_F(PresetTest, AnUnreadableStoredValueLeavesTheTargetAlone) {
  auto* lamp = MakeLamp("lamp");
  ObjectRecord record;
  record.typeName = "Tests.Presets.StreetLamp";
  record.hashes64 = {ObjectSerializer::PropertyKey("float", "intensity", serialization::HashKind::Bits64)};
  record.values = Json::array({"bright"});
  PersistablePreset preset;
  preset.SetData(record);
  lamp->intensity = 6.0f;
  preset.Initialize(*lamp, MemberVisibility::All);
  preset.ApplyValues();
  EXPECT_EQ(lamp->intensity, 6.0f);
  EXPECT_TRUE(log.Contains(LogType::Warning, "stored value of 'intensity'"));
}

TEST_F(PresetTest, ListsAreWrittenInPlaceAndRefreshedToTheTargetsLength) {
  auto* source = MakeLamp("source");
  source->steps = {4, 5};
  PersistablePreset preset = PersistablePreset::CreatePreset(*source);
  auto* target = MakeLamp("target");
  target->steps = {9, 9, 9, 9};
  const int* buffer = target->steps.data();
  preset.Initialize(*target, MemberVisibility::All);
  preset.ApplyValues();
  EXPECT_EQ(target->steps, (std::vector<int>{4, 5}));
  EXPECT_EQ(target->steps.data(), buffer);  // the target's own list, shortened from its end

  // A persistable preset reads lists back from its target but has no getter for the rest.
  target->steps = {1};
  preset.UpdateValues();
  EXPECT_EQ(log.CountContaining("Error: Unable to retrieve an updated value - the Get method is null."), 3);
  target->steps = {8, 8, 8};
  preset.ApplyValues();
  EXPECT_EQ(target->steps, (std::vector<int>{1}));  // the refreshed list dropped its surplus

  Preset plain;
  plain.Initialize(*target);
  target->steps = {};
  plain.UpdateValues();
  target->steps = {3, 3};
  plain.ApplyValues();
  EXPECT_TRUE(target->steps.empty());
}

TEST_F(PresetTest, PresetAssetsRoundTripThroughContentAndADestroyedTargetThrows) {
  auto* source = MakeLamp("source");
  source->intensity = 0.25f;
  PresetAsset asset;
  asset.preset = PersistablePreset::CreatePreset(*source, MemberVisibility::All);
  const Json content = assets::DataAssetToJson(asset);
  EXPECT_EQ(content["$type"], "Foundation.Presets.PresetAsset");

  std::string error;
  auto loaded = assets::CreateDataAssetFromJson(Json::parse(content.dump()), &error);
  ASSERT_NE(loaded, nullptr) << error;
  auto& preset = dynamic_cast<PresetAsset&>(*loaded).preset;
  auto* target = MakeLamp("target");
  preset.Initialize(*target, MemberVisibility::All);
  preset.ApplyValues();
  EXPECT_EQ(target->intensity, 0.25f);

  EXPECT_FALSE(PresetAsset().preset.HasSerializedData());
  Object::DestroyImmediate(target);
  EXPECT_THROW(preset.ApplyValues(), NullReferenceError);
}

}  // namespace
