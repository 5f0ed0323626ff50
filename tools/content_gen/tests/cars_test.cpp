/*
 * Checks the car content in the source tree against the generator's car list and against how the
 * cars drive. The first test walks the vehicle catalogue, the second compares tuning files and
 * prices with DefaultCars, and the third races the cars in a physics scene to see whether their
 * garage ratings hold. The first two also require that nothing was logged as an error on the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/vehicles/owned_vehicle_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/assets/data_asset.h"
#include "engine/serialization/content_file.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_tuning.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/content_set.h"
#include "app/types/types.h"

using namespace engine;
using namespace core::vehicles;
using namespace tools::content_gen;

namespace {

// Reads the tuning from the content folder rather than from DefaultCars, so a test can compare the
// two.
vehiclekit::VehicleTuning ShippedTuning(const std::string& id) {
  return vehiclekit::VehicleTuning::LoadFile(engine::testing::SourceDir() + "/content/" + CarTuningPath(id));
}

class ShippedCars : public engine::testing::PhysicsSceneFixture {
 protected:
  // The constructor runs before the test body, so the game's types are registered by the time an
  // asset is loaded.
  ShippedCars() { app::RegisterGameTypes(); }
};

}  // namespace

TEST_F(ShippedCars, CatalogueHoldsFourAuthoredCarsWithTheStarterFirst) {
  VehicleDataContainer* catalogue = VehicleDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  // A minimum, so adding a car doesn't break the test. It must hold before front() is used below.
  ASSERT_GE(catalogue->DataList().size(), 4u);
  // A new player owns and drives the first car.
  const auto& ids = VehicleDataContainer::GetVehicleIdList();
  EXPECT_EQ(ids.front(), "Hatchback");
  EXPECT_TRUE(OwnedVehicleData(ids.front()).HasVehicleConfig());
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());  // ids are unique

  const VehicleCameraType angles[] = {VehicleCameraType::HighFOVCamera, VehicleCameraType::CloseCamera,
                                      VehicleCameraType::CockpitCamera, VehicleCameraType::HoodCamera};
  for (const auto& config : catalogue->DataList()) {
    // Stops the test at an empty entry, since the lines below dereference it.
    ASSERT_TRUE(config);
    SCOPED_TRACE(config->vehicleId);
    EXPECT_TRUE(config->IsIdMatchingAssetName());
    // Everything a car starts without until it is authored is authored.
    for (const auto& angle : angles) EXPECT_NE(config->cameraConfigContainer.GetCameraConfig(angle), nullptr);
    const AnimationCurve* curve = config->steeringConfig.GetSpeedSensitiveSteeringCurve(config.get());
    ASSERT_NE(curve, nullptr);
    // Steering is full at 0 and must be weaker at 1 than at 0.5, yet stay above 0.1 so the car can
    // still be steered.
    EXPECT_FLOAT_EQ(curve->Evaluate(0), 1.0f);
    EXPECT_GT(curve->Evaluate(1), 0.1f);
    EXPECT_LT(curve->Evaluate(1), curve->Evaluate(0.5f));
    (void)config->ikConfig.DriverRotation(config.get());
    EXPECT_NE(config->displayData.displayName, "");
    for (float r : {config->displayData.speed, config->displayData.acceleration, config->displayData.handling,
                    config->displayData.braking}) {
      EXPECT_GT(r, 0.0f);
      EXPECT_LE(r, 100.0f);
    }
    EXPECT_GE(config->alternativeVehicleColors.size(), 1u);
  }
  // Also covers calls whose result isn't checked, such as DriverRotation above: they must not log
  // an error.
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ShippedCars, EveryCarHasADistinctDrivableTuningAndAPrice) {
  const auto cars = DefaultCars();
  // The first car drives on the default tuning, so changing the defaults without its file fails
  // here.
  EXPECT_EQ(ShippedTuning(cars.front().id), vehiclekit::VehicleTuning{});
  serialization::Json economy;
  std::string error;
  ASSERT_TRUE(serialization::ReadJsonFile(
      engine::testing::SourceDir() + "/content/resources/PrototypeGameEconomyData.json", economy, &error))
      << error;
  // Prices are stored as parallel lists, so the price at an index belongs to the id at that index.
  const auto& ids = economy["_vehiclePrices"]["keyData"];
  const auto& prices = economy["_vehiclePrices"]["valueData"];
  for (std::size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(cars[i].id);
    const auto tuning = ShippedTuning(cars[i].id);
    // The file must equal the generator's tuning, so a change to only one of them is caught.
    EXPECT_EQ(tuning, cars[i].tuning);
    EXPECT_TRUE(tuning.IsValid());
    // Comparing with the earlier cars alone is enough, as each pair then comes up once.
    for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(tuning == cars[k].tuning) << cars[k].id;
    // Stops before the lists are read past their end.
    ASSERT_LT(i, ids.size());
    EXPECT_EQ(ids[i], cars[i].id);
    EXPECT_EQ(prices[i], cars[i].price);
    if (i > 0) {
      EXPECT_GT(cars[i].price, cars[i - 1].price);  // the garage climbs in price
    }
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The garage's speed and acceleration bars follow what each tuning does on a flat road.
TEST_F(ShippedCars, GarageRatingsFollowTheTunings) {
  engine::testing::MakeGround({40, 6100, 40, 6100, -100, "Ground", LayerNamed("Road")});
  const auto cars = DefaultCars();
  std::vector<float> to100, top;
  std::vector<vehiclekit::VehicleController*> controllers;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    // The cars stand side by side 10 m apart, at x = -15, -5, 5 and so on, so they can share one
    // run.
    controllers.push_back(engine::testing::MakeCar({-15.0f + 10.0f * static_cast<float>(i), 0.3f, 0}, cars[i].tuning));
  }
  // Lets the cars settle on their wheels before the throttle opens, so the drop isn't part of the
  // timing.
  world->StepFrames(25, world->GetTime().fixedDeltaTime);
  // -1 marks a car that hasn't reached 100 km/h yet.
  to100.assign(cars.size(), -1);
  top.assign(cars.size(), 0);
  for (auto* c : controllers) c->Input().SetThrottle(1.0f);
  // 2000 steps, which is 40 seconds at 50 steps a second.
  for (int step = 0; step < 50 * 40; ++step) {
    world->Step(world->GetTime().fixedDeltaTime);
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const float v = controllers[i]->Speed();
      // Only the first crossing is kept, because the time is no longer negative afterwards. Step
      // 500 at 0.02 s a step would be 10 s.
      if (to100[i] < 0 && v >= 100.0f) to100[i] = static_cast<float>(step) * world->GetTime().fixedDeltaTime;
      // Keeps the highest speed seen, not the speed at the end.
      top[i] = std::max(top[i], v);
    }
  }
  for (std::size_t i = 0; i < cars.size(); ++i)
    std::printf("%-10s 0-100 km/h %.2f s, top after 40 s %.0f km/h\n", cars[i].id.c_str(), to100[i], top[i]);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    for (std::size_t k = 0; k < cars.size(); ++k) {
      // Checks the order only, not the size of the gap: a car rated 80 must beat one rated 70,
      // while equal ratings ask for nothing. Both loops run over the whole list, so each pair is
      // tried both ways round.
      if (cars[i].display.acceleration > cars[k].display.acceleration) {
        EXPECT_LT(to100[i], to100[k]) << cars[i].id << " is rated quicker than " << cars[k].id;
      }
      if (cars[i].display.speed > cars[k].display.speed) {
        EXPECT_GT(top[i], top[k]) << cars[i].id << " is rated faster than " << cars[k].id;
      }
    }
  }
}
