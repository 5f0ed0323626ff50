/*
 * Turns four built-in car specs into vehicle configs and model files. A spec goes through
 * BuildCarConfig for steering, cameras, driver pose and colours, and through CarModels for its
 * meshes at each level of detail. Body size shapes both the cameras and the models, and seat
 * height places the driver, the steering wheel, the dashboard and the cockpit eye, so one number
 * in a spec moves several things together. The functions keep no state between calls.
 */
#include "tools/content_gen/car_generator.h"

#include <cmath>

#include "tools/content_gen/driver_figure.h"

namespace tools::content_gen {

using core::vehicles::CameraConfig;
using core::vehicles::CameraConfigContainer;
using core::vehicles::CameraConfigContainerReference;
using core::vehicles::IKConfig;
using core::vehicles::TargetSide;
using core::vehicles::VehicleConfig;
using engine::AnimationCurve;
using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Only price, display data, colours and body style are set here, so a change to CarSpec's defaults
// changes how this car drives. The other cars override just the fields they name and share that
// dependence for the rest.
CarSpec Hatchback() {
  CarSpec c;
  c.id = "Hatchback";
  c.display = {"Hatchback", 48, 45, 62, 55};
  c.price = 0;
  c.color = Color(0.85f, 0.12f, 0.1f);
  c.alternativeColors = {Color(0.1f, 0.3f, 0.8f), Color(0.95f, 0.95f, 0.95f), Color(0.15f, 0.15f, 0.15f)};
  c.bodyStyle = BodyStyle::Hatch;
  return c;  // the kit's default tuning and steering
}

CarSpec Roadster() {
  CarSpec c;
  c.id = "Roadster";
  c.display = {"Roadster", 60, 66, 78, 66};
  c.price = 15000;
  c.tuning.mass = 1100.0f;
  c.tuning.maxPower = 240.0f;
  c.tuning.frictionSlip = 2.0f;
  c.tuning.aeroDrag = 0.46f;
  c.tuning.bodySize = Vector3(1.75f, 0.8f, 4.0f);
  // Cameras takes the roof from these two vectors: 0.72 plus half of 0.8 puts it at 1.12, which
  // also sets the height of the chase and hood views.
  c.tuning.bodyCenter = Vector3(0.0f, 0.72f, 0.0f);
  c.tuning.centerOfMass = Vector3(0.0f, 0.3f, 0.0f);
  c.tuning.maximumSteerAngle = 32.0f;
  c.tuning.maxBrakeForce = 15000.0f;
  // The angle stands in the tuning and in the spec. The steering config reads this one, so both
  // are changed together.
  c.maximumSteerAngle = 32.0f;
  c.maxSpeedForMinSteerAngle = 220.0f;
  // At 220 and above, the car still steers with a quarter of its maximum, 32 * 0.25 = 8 degrees.
  c.minSteerShare = 0.25f;
  c.baseOvertakeScore = 110;
  c.seatHeight = 0.38f;
  c.color = Color(0.95f, 0.75f, 0.1f);
  c.alternativeColors = {Color(0.1f, 0.6f, 0.3f), Color(0.9f, 0.9f, 0.9f)};
  c.bodyStyle = BodyStyle::Coupe;
  return c;
}

CarSpec Muscle() {
  CarSpec c;
  c.id = "Muscle";
  c.display = {"Muscle", 74, 62, 50, 52};
  c.price = 40000;
  c.tuning.mass = 1600.0f;
  c.tuning.maxPower = 330.0f;
  c.tuning.frictionSlip = 1.7f;
  c.tuning.aeroDrag = 0.44f;
  // The body centre stays at its default, so the roof lies 0.475 above that default.
  c.tuning.bodySize = Vector3(1.9f, 0.95f, 4.8f);
  c.tuning.maxBrakeForce = 16000.0f;
  c.tuning.maximumSteerAngle = 28.0f;
  c.maximumSteerAngle = 28.0f;
  c.maxSpeedForMinSteerAngle = 210.0f;
  c.minSteerShare = 0.18f;
  c.baseOvertakeScore = 120;
  c.bonusScoreComboMultiplier = 60;
  c.seatHeight = 0.48f;
  c.color = Color(0.1f, 0.1f, 0.12f);
  c.alternativeColors = {Color(0.8f, 0.1f, 0.1f), Color(0.2f, 0.35f, 0.75f), Color(0.9f, 0.55f, 0.1f)};
  c.bodyStyle = BodyStyle::Sedan;
  return c;
}

CarSpec SuperGT() {
  CarSpec c;
  c.id = "SuperGT";
  c.display = {"Super GT", 90, 88, 84, 82};
  c.price = 90000;
  c.tuning.mass = 1400.0f;
  c.tuning.maxPower = 450.0f;
  c.tuning.frictionSlip = 2.2f;
  c.tuning.downforce = 2.0f;
  c.tuning.aeroDrag = 0.4f;
  c.tuning.bodySize = Vector3(1.95f, 0.75f, 4.5f);
  c.tuning.bodyCenter = Vector3(0.0f, 0.68f, 0.0f);
  c.tuning.centerOfMass = Vector3(0.0f, 0.28f, 0.0f);
  c.tuning.maxBrakeForce = 19000.0f;
  c.tuning.revLimiterRpm = 8000.0f;
  // The upshift lies 600 rpm below the limiter, so a gear can change before the limiter cuts in.
  c.tuning.upshiftRpm = 7400.0f;
  c.tuning.maxSpeedForMinSteerAngle = 260.0f;
  // The steering config is built from this value, not from the one in the tuning; both hold 260.
  c.maxSpeedForMinSteerAngle = 260.0f;
  c.minSteerShare = 0.22f;
  c.baseOvertakeScore = 150;
  c.bonusScoreComboMultiplier = 75;
  c.seatHeight = 0.34f;
  c.color = Color(0.95f, 0.95f, 0.97f);
  c.alternativeColors = {Color(0.05f, 0.05f, 0.05f), Color(0.0f, 0.45f, 0.8f), Color(0.85f, 0.1f, 0.2f)};
  c.bodyStyle = BodyStyle::Coupe;
  return c;
}

// Rounds to three decimals, with halves going away from zero.
float Milli(float v) { return std::round(v * 1000.0f) / 1000.0f; }

// Share of the maximum angle over normalised speed: full at rest, easing down to the minimum.
AnimationCurve SteeringCurve(float minShare) {
  const float drop = 1.0f - minShare;
  // The middle key lies below the straight line, so most of the steering is lost in the lower half
  // of the speed range. For the Muscle's share of 0.18 the drop is 0.82 and the key is 0.18 +
  // 0.287 = 0.467, where a straight line would give 0.59.
  const float mid = Milli(minShare + drop * 0.35f);
  return AnimationCurve({{0.0f, 1.0f, 0.0f, Milli(-1.6f * drop)},
                         {0.5f, mid, Milli(-0.9f * drop), Milli(-0.9f * drop)},
                         {1.0f, minShare, -0.2f, 0.0f}});
}

// The four angles, fitted to the body: far and close chase views, cockpit and hood.
CameraConfigContainer Cameras(const CarSpec& car) {
  const Vector3 body = car.tuning.bodySize;
  // The centre is the middle of the body box, so half the height is added to reach the top.
  const float roof = car.tuning.bodyCenter.y + body.y * 0.5f;
  CameraConfigContainer set;

  // The references point into set, so filling them fills the container that is returned.
  CameraConfig& far = set.highFOVConfig;
  // The distance grows with the body: a car 4.8 long is followed from 6.72 here and from 4.8 in
  // the close view.
  far.distance = body.z * 1.4f;
  far.targetPositionOffset = Vector3(0.0f, roof + 0.2f, 0.0f);
  far.verticalCrashMultiplier = 0.5f;
  far.accelerationDistanceIncrease = 0.6f;
  far.baseRotationPitchYaw = Vector2(12.0f, 0.0f);
  far.baseFOV = 62.0f;
  far.maxFOV = 85.0f;
  // Lies below the base of 62, so braking narrows the view, while the maximum of 85 widens it.
  far.brakeFOV = 56.0f;
  far.maxShakeAmplitude = 0.3f;
  far.shakeFrequency = 1.5f;
  far.maxShakeSpeedLimit = 70.0f;
  far.minShakeSpeedLimit = 25.0f;
  far.crashShakeRate = 2.0f;
  far.crashShakeAmp = 1.2f;
  far.crashNoiseDuration = 0.6f;

  // This view sets no base or brake field of view and so keeps CameraConfig's defaults for both.
  CameraConfig& close = set.closeCameraConfig;
  close.distance = body.z * 1.0f;
  close.targetPositionOffset = Vector3(0.0f, roof + 0.05f, 0.0f);
  close.verticalCrashMultiplier = 0.4f;
  close.accelerationDistanceIncrease = 0.4f;
  close.baseRotationPitchYaw = Vector2(9.0f, 0.0f);
  close.maxFOV = 80.0f;
  close.maxShakeAmplitude = 0.25f;
  close.shakeFrequency = 1.8f;
  close.maxShakeSpeedLimit = 70.0f;
  close.minShakeSpeedLimit = 25.0f;
  close.crashShakeRate = 2.0f;
  close.crashShakeAmp = 1.0f;
  close.crashNoiseDuration = 0.5f;

  // The eye of the driver (left-hand drive).
  CameraConfig& cockpit = set.cockpitConfig;
  // At distance 0 the camera sits at its offset instead of trailing behind the car, and there is
  // no extra distance under acceleration either.
  cockpit.distance = 0.0f;
  // The -0.36 and -0.15 are those of DriverSeatPosition. If the seat moves sideways or lengthwise,
  // they have to move too, or the eye leaves the driver. The height follows the seat by itself:
  // 0.38 gives 1.10.
  cockpit.targetPositionOffset = Vector3(-0.36f, car.seatHeight + 0.72f, -0.15f);
  cockpit.accelerationDistanceIncrease = 0.0f;
  cockpit.baseRotationPitchYaw = Vector2(3.0f, 0.0f);
  cockpit.brakeRotation = Vector2(2.0f, 0.0f);
  cockpit.accelerationRotation = Vector2(0.5f, 0.3f);
  cockpit.baseFOV = 66.0f;
  cockpit.maxFOV = 76.0f;
  cockpit.brakeFOV = 63.0f;
  cockpit.shiftingFOVDecrease = 2.0f;
  cockpit.maxShakeAmplitude = 0.12f;
  cockpit.shakeFrequency = 2.5f;
  cockpit.maxShakeSpeedLimit = 70.0f;
  cockpit.minShakeSpeedLimit = 20.0f;
  cockpit.crashShakeRate = 3.0f;
  cockpit.crashShakeAmp = 0.6f;
  cockpit.crashNoiseDuration = 0.4f;

  CameraConfig& hood = set.hoodConfig;
  hood.distance = 0.0f;
  // Placed 18 % of the body length ahead of the origin and just above roof height, which keeps it
  // clear of the body box.
  hood.targetPositionOffset = Vector3(0.0f, roof + 0.05f, body.z * 0.18f);
  hood.accelerationDistanceIncrease = 0.0f;
  hood.baseRotationPitchYaw = Vector2(4.0f, 0.0f);
  hood.brakeRotation = Vector2(2.5f, 0.0f);
  hood.accelerationRotation = Vector2(0.6f, 0.4f);
  hood.baseFOV = 64.0f;
  hood.maxFOV = 80.0f;
  hood.brakeFOV = 60.0f;
  hood.shiftingFOVDecrease = 3.0f;
  hood.maxShakeAmplitude = 0.15f;
  hood.shakeFrequency = 2.2f;
  hood.maxShakeSpeedLimit = 70.0f;
  hood.minShakeSpeedLimit = 20.0f;
  hood.crashShakeRate = 2.5f;
  hood.crashShakeAmp = 0.8f;
  hood.crashNoiseDuration = 0.4f;
  return set;
}

// A left-hand-drive seat: right hand on the gear lever, right foot on gas and brake.
IKConfig DriverPose(const CarSpec& car) {
  IKConfig ik;
  const float h = car.seatHeight;
  ik.driverPosition = DriverSeatPosition(car);
  ik.driverRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  ik.shiftHand = TargetSide::Right;
  ik.clutchFoot = TargetSide::Left;
  ik.gasFoot = TargetSide::Right;
  ik.brakeFoot = TargetSide::Right;
  ik.returnShiftRate = 0.12f;
  ik.shiftHandEase = "OutQuad";
  ik.returnShiftEase = "InOutQuad";
  ik.elbowAngleRange = Vector2(15.0f, 95.0f);
  // The hands hold the rim at nine and three o'clock, palms on its outer side.
  const DriverPoseTarget rightHand = DriverHandOnRim("Right"), leftHand = DriverHandOnRim("Left");
  // The rim grips take no car, and the elbow hints below are fixed numbers, so both are the same
  // for each car. The gear lever and the feet use h and move with the seat.
  ik.rightHandSteering.position = rightHand.position;
  ik.rightHandSteering.rotation = rightHand.rotation;
  ik.rightHandSteering.hintPosition = Vector3(0.35f, -0.25f, -0.25f);
  ik.leftHandSteering.position = leftHand.position;
  ik.leftHandSteering.rotation = leftHand.rotation;
  ik.leftHandSteering.hintPosition = Vector3(-0.35f, -0.25f, -0.25f);
  ik.handShift.position = Vector3(-0.02f, h + 0.12f, 0.22f);
  ik.handShift.hintPosition = Vector3(0.2f, -0.2f, -0.2f);
  // The feet hang below the seat: a seat at 0.38 puts them at 0.08, one at 0.34 at 0.04. A seat
  // height under 0.3 would put them below zero.
  ik.rightFeetTarget.position = Vector3(-0.26f, h - 0.3f, 0.58f);
  ik.leftFeetTarget.position = Vector3(-0.48f, h - 0.3f, 0.55f);
  ik.brakeFootTarget.position = Vector3(-0.33f, h - 0.27f, 0.66f);
  ik.brakeFootTarget.isTargetEnabled = true;
  // The right foot serves both pedals, so it travels 0.11 sideways between this target and the
  // brake's.
  ik.gasFootTarget.position = Vector3(-0.22f, h - 0.28f, 0.67f);
  ik.gasFootTarget.isTargetEnabled = true;
  // The digits close round the rim under the hands, thumb first, as the figure's digits are listed.
  const auto leftGrip = DriverFingerGrip("Left"), rightGrip = DriverFingerGrip("Right");
  // The left grip's size bounds the loop for both hands, so the two grips must have the same
  // length and the config's finger arrays must hold at least as many.
  for (std::size_t i = 0; i < leftGrip.size(); ++i) {
    ik.leftFingerTargets[i].position = leftGrip[i].position;
    ik.leftFingerTargets[i].rotation = leftGrip[i].rotation;
    ik.rightFingerTargets[i].position = rightGrip[i].position;
    ik.rightFingerTargets[i].rotation = rightGrip[i].rotation;
  }
  return ik;
}

}  // namespace

// Built anew on each call, in order of rising price from 0 to 90000.
std::vector<CarSpec> DefaultCars() { return {Hatchback(), Roadster(), Muscle(), SuperGT()}; }

// The caller owns the result. The tuning is not copied into it: only the body size and centre have
// an effect, by way of the cameras.
std::unique_ptr<VehicleConfig> BuildCarConfig(const CarSpec& car) {
  auto config = std::make_unique<VehicleConfig>();
  config->SetName(car.id);
  config->vehicleId = car.id;
  config->steeringConfig.maximumSteerAngle = car.maximumSteerAngle;
  config->steeringConfig.maxSpeedForMinSteerAngle = car.maxSpeedForMinSteerAngle;
  // The curve is wrapped as a value, made for this car's own minimum share, so cars do not share
  // one.
  config->steeringConfig.speedSensitiveSteeringCurve =
      foundation::scriptable::Reference<AnimationCurve>(SteeringCurve(car.minSteerShare));
  config->baseOvertakeScore = car.baseOvertakeScore;
  config->bonusScoreComboMultiplier = car.bonusScoreComboMultiplier;
  config->cameraConfigContainer = CameraConfigContainerReference(Cameras(car));
  config->ikConfig = DriverPose(car);
  config->displayData = car.display;
  config->defaultVehicleColor = car.color;
  config->alternativeVehicleColors = car.alternativeColors;
  return config;
}

// The id is used twice, as folder and as prefix: the Muscle's second wheel model is
// "cars/Muscle/Muscle_Wheel_LOD1.glb". Whoever loads the models must form the same string.
std::string CarModelPath(const std::string& carId, const char* part, int lod) {
  return "cars/" + carId + "/" + carId + "_" + part + "_LOD" + std::to_string(lod) + ".glb";
}

Vector3 DriverSeatPosition(const CarSpec& car) { return Vector3(-0.36f, car.seatHeight, -0.15f); }
Vector3 SteeringWheelPosition(const CarSpec& car) { return Vector3(-0.36f, car.seatHeight + 0.42f, 0.32f); }
Vector3 DashboardPosition(const CarSpec& car) { return Vector3(0.0f, car.seatHeight + 0.36f, 0.62f); }

// Gives four files for each level of detail, the finest level first. Body and wheel bring a
// texture along, while the steering wheel and dashboard consist of parts alone.
std::vector<ModelFile> CarModels(const CarSpec& car) {
  const auto& t = car.tuning;
  std::vector<ModelFile> files;
  for (int lod = 0; lod < kModelLodCount; ++lod) {
    PaintedModel body = BodyModel(t.bodySize, car.bodyStyle, lod);
    // Parts and texture are moved out, so body must not be used after this line; the same holds
    // for wheel below.
    files.push_back({CarModelPath(car.id, "Body", lod), std::move(body.parts), std::move(body.texture)});
    PaintedModel wheel = WheelModel(t.wheelRadius, 0.25f, lod);
    files.push_back({CarModelPath(car.id, "Wheel", lod), std::move(wheel.parts), std::move(wheel.texture)});
    files.push_back({CarModelPath(car.id, "SteeringWheel", lod), SteeringWheelParts(lod)});
    // The dashboard takes nine tenths of the body's width, 1.755 for a body 1.95 wide, and so
    // stays inside its sides.
    files.push_back({CarModelPath(car.id, "Dashboard", lod), DashboardParts(t.bodySize.x * 0.9f, lod)});
  }
  return files;
}

}  // namespace tools::content_gen
