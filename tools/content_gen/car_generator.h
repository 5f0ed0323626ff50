#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/vehicles/vehicle_config.h"
#include "engine/vehiclekit/vehicle_tuning.h"
#include "tools/content_gen/model_generator.h"

namespace tools::content_gen {

// One player car of the first content set.
struct CarSpec {
  std::string id;  // also the config asset's name
  core::vehicles::VehicleDisplayData display;
  int price = 0;                             // coins
  engine::vehiclekit::VehicleTuning tuning;  // the kit's defaults, with the car's differences
  // The catalogue's steering, by default the kit's own.
  float maximumSteerAngle = engine::vehiclekit::VehicleTuning{}.maximumSteerAngle;
  float maxSpeedForMinSteerAngle = engine::vehiclekit::VehicleTuning{}.maxSpeedForMinSteerAngle;
  float minSteerShare = engine::vehiclekit::VehicleTuning{}.minSteerAngleFraction;  // share left at that speed
  int baseOvertakeScore = 100;
  int bonusScoreComboMultiplier = 50;
  float seatHeight = 0.45f;  // driver's hip above the car's origin
  BodyStyle bodyStyle = BodyStyle::Sedan;
  engine::Color color;
  std::vector<engine::Color> alternativeColors;
};

// The cars in catalogue (garage) order; the first drives on the vehicle kit's default tuning
// and is every new player's car.
std::vector<CarSpec> DefaultCars();

// The catalogue entry of a car: steering, scoring, four camera angles fitted to its body, the
// driver's pose and the garage data.
std::unique_ptr<core::vehicles::VehicleConfig> BuildCarConfig(const CarSpec& car);

// A car's model files under content/ ("cars/Hatchback/Hatchback_Body_LOD0.glb"); part is Body,
// Wheel, SteeringWheel or Dashboard.
std::string CarModelPath(const std::string& carId, const char* part, int lod);
// Every model of the car: body, wheel, steering wheel and dashboard at each level of detail.
std::vector<ModelFile> CarModels(const CarSpec& car);
// Where the steering wheel and the dashboard sit in the car (left-hand drive).
engine::Vector3 SteeringWheelPosition(const CarSpec& car);
// Where the driver sits: the figure's hips, in the car's space.
engine::Vector3 DriverSeatPosition(const CarSpec& car);
engine::Vector3 DashboardPosition(const CarSpec& car);

}  // namespace tools::content_gen
