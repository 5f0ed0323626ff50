/*
 * Tests the car catalogue by writing it as JSON into the fixture's data directory and reading it
 * back through VehicleDataContainer. A test has to write the resource before it first asks for the
 * instance. The written list holds a repeated id and a null entry, so lookup order, the id list
 * and the resolving of owned cars are all checked against awkward content. Two further tests cover
 * a missing catalogue and the defaults of a new config.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/vehicles/owned_vehicle_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/assets/resources.h"
#include "engine/render/shader.h"
#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"
#include "core/vehicles/types.h"

using namespace engine;
using namespace core::vehicles;

namespace {

class CatalogueTest : public engine::testing::WorldFixture {
 protected:
  // The JSON names its classes through "$type", so the vehicle types are registered before a test
  // loads it.
  CatalogueTest() { core::vehicles::RegisterVehiclesTypes(); }
  void WriteResource(const std::string& name, const std::string& text) {
    assets::Resources::SetRoot(dataDir.Str());
    const auto path = dataDir.Path() / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the test reads it.
    std::ofstream(path) << text;
  }
  // Three configs, two of them with the id "Twin".
  void WriteCatalogue() {
    WriteResource("VehicleDataContainer", R"({"$type":"Core.Vehicles.VehicleDataContainer","_dataList":[
        {"$type":"Core.Vehicles.VehicleConfig","name":"Starter","vehicleId":"Starter","displayData":{"displayName":"Starter","speed":40}},
        {"$type":"Core.Vehicles.VehicleConfig","name":"Twin","vehicleId":"Twin","baseOvertakeScore":1},
        null,
        {"$type":"Core.Vehicles.VehicleConfig","name":"TwinCopy","vehicleId":"Twin","baseOvertakeScore":2}]})");
  }
};

}  // namespace

TEST_F(CatalogueTest, LooksCarsUpByIdInCatalogueOrder) {
  WriteCatalogue();
  auto* catalogue = VehicleDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  // The null entry keeps its place, which puts TwinCopy at index 3.
  ASSERT_EQ(catalogue->DataList().size(), 4u);
  VehicleConfig* twin = catalogue->GetVehicleConfig("Twin");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->baseOvertakeScore, 1);  // the first of two with the same id
  EXPECT_TRUE(twin->IsIdMatchingAssetName());
  // TwinCopy carries the id "Twin", so its name and id differ.
  EXPECT_FALSE(catalogue->DataList()[3]->IsIdMatchingAssetName());
  EXPECT_FLOAT_EQ(catalogue->GetVehicleConfig("Starter")->displayData.speed, 40.0f);

  EXPECT_EQ(catalogue->GetVehicleConfig("Nope"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Nope not found"));
  log.Clear();
  EXPECT_EQ(catalogue->GetVehicleConfig("twin"), nullptr);  // ordinal: case counts
  EXPECT_TRUE(log.Contains(LogType::Error, "twin not found"));
}

TEST_F(CatalogueTest, IdListIsBuiltOnceAndSkipsMissingConfigs) {
  WriteCatalogue();
  const auto& ids = VehicleDataContainer::GetVehicleIdList();
  // The null is skipped but the repeated id is not merged: four entries give three ids.
  EXPECT_EQ(ids, (std::vector<std::string>{"Starter", "Twin", "Twin"}));
  // Shortens the list after the ids were built; a rebuild would now give two ids, "Starter" and
  // "Twin".
  VehicleDataContainer::Instance()->DataList().pop_back();
  EXPECT_EQ(&VehicleDataContainer::GetVehicleIdList(), &ids);
  EXPECT_EQ(VehicleDataContainer::GetVehicleIdList().size(), 3u);  // kept, not rebuilt
}

TEST_F(CatalogueTest, OwnedCarsResolveThroughTheCatalogue) {
  WriteCatalogue();
  OwnedVehicleData owned("Starter");
  EXPECT_TRUE(owned.HasVehicleConfig());
  EXPECT_EQ(owned.GetVehicleConfig(), VehicleDataContainer::Instance()->DataList()[0].get());

  // This entry is named TwinCopy, but what gets stored is its id.
  owned.SetVehicleConfig(VehicleDataContainer::Instance()->DataList()[3].get());
  EXPECT_EQ(owned.vehicleId, "Twin");
  owned.SetVehicleConfig(nullptr);
  EXPECT_EQ(owned.vehicleId, "");
  // An empty id matches no entry, and even this yes-or-no query logs an error when the lookup
  // fails.
  EXPECT_FALSE(owned.HasVehicleConfig());
  EXPECT_TRUE(log.Contains(LogType::Error, " not found"));

  EXPECT_EQ(serialization::Serialize(OwnedVehicleData("Starter")), R"({"vehicleId":"Starter"})");
}

TEST_F(CatalogueTest, AMissingCatalogueIsLoggedNotDereferenced) {
  // The root points at a directory without a catalogue file, so the instance is null and
  // GetVehicleConfig takes its logging branch.
  assets::Resources::SetRoot(dataDir.Str());
  EXPECT_EQ(OwnedVehicleData("Starter").GetVehicleConfig(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Starter not found"));
  EXPECT_TRUE(VehicleDataContainer::GetVehicleIdList().empty());
}

TEST_F(CatalogueTest, ANewConfigHoldsItsDefaults) {
  VehicleConfig c;
  EXPECT_EQ(VehicleConfig::BodyColorHash(), render::Shader::PropertyToID("_Color"));
  EXPECT_FLOAT_EQ(c.scoreBonusSpeed, 100.0f);
  EXPECT_FLOAT_EQ(c.highSpeedBonusSpeed, 200.0f);
  EXPECT_EQ(c.maxMultiplierComboCount, 10);
  EXPECT_EQ(c.bonusScoreComboMultiplier, 50);
  EXPECT_EQ(c.baseOvertakeScore, 100);
  EXPECT_FLOAT_EQ(c.steeringConfig.maximumSteerAngle, 15.0f);
  EXPECT_FLOAT_EQ(c.steeringConfig.maxSpeedForMinSteerAngle, 270.0f);
  EXPECT_FALSE(c.vehiclePrefabReference.RuntimeKeyIsValid());
  // Alpha is zero too, so the default differs from opaque black.
  EXPECT_EQ(c.defaultVehicleColor, Color(0, 0, 0, 0));
  EXPECT_TRUE(c.alternativeVehicleColors.empty());
  EXPECT_EQ(c.displayData.displayName, "");
  EXPECT_FALSE(c.cameraConfigContainer.HasValue());
}
