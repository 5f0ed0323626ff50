/*
 * Loads a car prefab with a source and an engine sound from JSON and checks their settings twice,
 * on the instance and on a copy made from it.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/audio/types.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::audio;
using engine::serialization::Json;

using AudioContentTest = engine::testing::WorldFixture;

TEST_F(AudioContentTest, SourcesLoadTheirSettingsIntoRangeAndCopyThem) {
  // The "$type" names in the JSON are looked up when the prefab is built, so the types are
  // registered first.
  RegisterAudioTypes();
  std::string error;
  // Volume 1.7, priority 900 and wind volume -1 are out of range on purpose and have to come back
  // as 1, 256 and 0. The engine sound is named by its short type name, the source by its full one.
  auto prefab = assets::Prefab::FromJson(Json::parse(R"({"name": "Car", "components": [
    {"$type": "Engine.Audio.AudioSource", "_volume": 1.7, "_pitch": 1.2, "_loop": true, "_playOnAwake": false,
     "_spatialBlend": 1, "_minDistance": 2, "_maxDistance": 80, "_priority": 900},
    {"$type": "EngineSound", "_maxCarSpeed": 260, "_maxEngineRpm": 7500, "_simulatedGasPedal": false,
     "_masterVolume": 0.6, "_windMasterVolume": -1}]})"),
                                         &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* car = prefab->Instantiate();
  GameObject* copy = GameObject::Instantiate(car);
  // The copy goes through the copy constructors, so a setting forgotten there would show its
  // default here, such as a top speed of 250 in place of 260.
  for (GameObject* go : {car, copy}) {
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.2f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->PlayOnAwake());
    EXPECT_FLOAT_EQ(source->MaxDistance(), 80.0f);
    EXPECT_EQ(source->Priority(), 256);
    EXPECT_FALSE(source->IsPlaying());
    auto* sound = go->GetComponent<EngineSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->MaxCarSpeed(), 260.0f);
    EXPECT_FALSE(sound->SimulatedGasPedal());
    EXPECT_FLOAT_EQ(sound->MasterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(sound->WindMasterVolume(), 0.0f);
  }
}
