/*
 * Tests the records that make up a vehicle config: camera sets, the driver's pose, the steering
 * curve and the config as a whole. Several records offer lookup tables of pointers to their own
 * members, so the tests copy a record after its table has been used and check that the copy's
 * table points into the copy. Others check that unauthored values fall back with a logged error.
 * The last test writes a filled config to JSON, reads it into a fresh one and compares both.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/vehicles/vehicle_config.h"
#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace core::vehicles;

namespace {
class RecordsTest : public engine::testing::WorldFixture {};
}  // namespace

TEST_F(RecordsTest, CameraConfigsHoldTheirDefaults) {
  const CameraConfig c;
  EXPECT_FLOAT_EQ(c.distance, 5.0f);
  // Vectors are compared exactly, which works because the expected values are the same literals as
  // the defaults and no arithmetic comes between.
  EXPECT_EQ(c.targetPositionOffset, Vector3(0, 0.8f, 0));
  EXPECT_FLOAT_EQ(c.accelerationDistanceIncrease, 0.5f);
  EXPECT_EQ(c.baseRotationPitchYaw, Vector2(14, 0));
  EXPECT_EQ(c.brakeRotation, Vector2(6, 0));
  EXPECT_EQ(c.accelerationRotation, Vector2(1.2f, 1));
  EXPECT_FLOAT_EQ(c.baseFOV, 60.0f);
  EXPECT_FLOAT_EQ(c.maxFOV, 80.0f);
  EXPECT_FLOAT_EQ(c.maxFOVSpeedLimit, 70.0f);
  EXPECT_FLOAT_EQ(c.brakeFOV, 55.0f);
  EXPECT_FLOAT_EQ(c.shiftingFOVDecrease, 6.0f);
  EXPECT_EQ(c.noiseAsset, "");
  EXPECT_FLOAT_EQ(c.crashNoiseDuration, 0.0f);
}

TEST_F(RecordsTest, CameraSetAnswersByAngleFromItsOwnConfigs) {
  CameraConfigContainer set;
  // Each changed value marks one config, so a later lookup shows which member it reached.
  set.hoodConfig.distance = 0.1f;
  set.cockpitConfig.baseFOV = 70.0f;
  const auto& table = set.GetConfigsByType();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table.at(VehicleCameraType::HighFOVCamera), &set.highFOVConfig);
  EXPECT_EQ(table.at(VehicleCameraType::CloseCamera), &set.closeCameraConfig);
  // A value read from data stands for the static value it names.
  VehicleCameraType fromData;
  serialization::Populate(
      serialization::Json::parse(R"({"_category":"VehicleCameraType","_value":4,"_enumName":"HoodCamera"})"), fromData);
  // The hood config was given 0.1 above, so reading 0.1 shows that the key built from JSON equals
  // the static HoodCamera key.
  EXPECT_FLOAT_EQ(table.at(fromData)->distance, 0.1f);
  // A second call returns the same table object, so a reference to it stays usable between calls.
  EXPECT_EQ(&set.GetConfigsByType(), &table);

  CameraConfigContainer copy = set;
  // The table of the source was already in use before the copy was made. If its pointers were
  // copied along, this entry would still refer to the source's cockpitConfig, and a change to the
  // copy would not show.
  EXPECT_EQ(copy.GetConfigsByType().at(VehicleCameraType::CockpitCamera), &copy.cockpitConfig);
  EXPECT_FLOAT_EQ(copy.GetConfigsByType().at(VehicleCameraType::CockpitCamera)->baseFOV, 70.0f);
}

TEST_F(RecordsTest, CameraReferenceReadsInPlaceOrSharedSetsAndCopesWithNone) {
  CameraConfigContainer set;
  set.closeCameraConfig.distance = 3.5f;
  // Built from a value, the reference carries the set itself and needs no variable.
  CameraConfigContainerReference inPlace(set);
  ASSERT_NE(inPlace.GetCameraConfig(VehicleCameraType::CloseCamera), nullptr);
  EXPECT_FLOAT_EQ(inPlace.GetCameraConfig(VehicleCameraType::CloseCamera)->distance, 3.5f);
  // A game camera type that is no vehicle angle has no entry.
  EXPECT_EQ(inPlace.GetCameraConfig(VehicleCameraType(GameCameraType::RaceEndCameraType)), nullptr);

  CameraConfigVariable shared;
  shared.defaultValue.hoodConfig.distance = 0.4f;
  CameraConfigContainerReference byVariable;
  // The reference stores the address of a local, so the variable has to live as long as the
  // reference is read.
  byVariable.variable = &shared;
  EXPECT_FLOAT_EQ(byVariable.GetCameraConfig(VehicleCameraType::HoodCamera)->distance, 0.4f);

  // With neither a set in place nor a variable there is nothing to read: the caller gets null and
  // has to handle it, and the error is logged.
  CameraConfigContainerReference none;
  EXPECT_EQ(none.GetCameraConfig(VehicleCameraType::HoodCamera), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "no camera set"));
}

TEST_F(RecordsTest, DriverPoseStartsWithTheTargetsOfEachLimb) {
  IKConfig ik;
  EXPECT_FLOAT_EQ(ik.maxShiftHandDuration, 0.7f);
  EXPECT_FLOAT_EQ(ik.shiftHandChangeRate, 0.1f);
  EXPECT_FLOAT_EQ(ik.handReturningShiftDuration, 0.7f);
  EXPECT_EQ(ik.shiftHandEase, "Linear");
  EXPECT_EQ(ik.gasFoot, TargetSide::Left);
  struct Expect {
    const LimbIKTarget* target;
    IKTargetType type;
    TargetRoot root;
    // Holds what the limb reports, not what is expected; the expected answers are in the separate
    // array below.
    bool canBeDisabled;
  } cases[] = {
      {&ik.rightHandSteering, IKTargetType::SteeringRight, TargetRoot::SteeringWheel,
       ik.rightHandSteering.CanBeDisabled()},
      {&ik.leftHandSteering, IKTargetType::SteeringLeft, TargetRoot::SteeringWheel,
       ik.leftHandSteering.CanBeDisabled()},
      {&ik.handShift, IKTargetType::HandShift, TargetRoot::Vehicle, ik.handShift.CanBeDisabled()},
      {&ik.rightFeetTarget, IKTargetType::RightFootIdle, TargetRoot::Vehicle, ik.rightFeetTarget.CanBeDisabled()},
      {&ik.leftFeetTarget, IKTargetType::LeftFootIdle, TargetRoot::Vehicle, ik.leftFeetTarget.CanBeDisabled()},
      {&ik.brakeFootTarget, IKTargetType::BrakeFoot, TargetRoot::Vehicle, ik.brakeFootTarget.CanBeDisabled()},
      {&ik.gasFootTarget, IKTargetType::GasFoot, TargetRoot::Vehicle, ik.gasFootTarget.CanBeDisabled()},
  };
  // Matched to the cases by index, so a row added to one needs an entry at the same place in the
  // other. The true values at 2, 5 and 6 belong to handShift, brakeFootTarget and gasFootTarget.
  const bool disableable[] = {false, false, true, false, false, true, true};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].target->targetType, cases[i].type) << i;
    EXPECT_EQ(cases[i].target->targetRoot, cases[i].root) << i;
    EXPECT_EQ(cases[i].target->rotation, Quaternion(1, 0, 0, 0)) << i;
    EXPECT_EQ(cases[i].canBeDisabled, disableable[i]) << i;
  }
  EXPECT_EQ(ik.gasFootTarget.GetLabel(), "GasFoot");
  EXPECT_TRUE(ik.handShift.isTargetEnabled);
  ASSERT_EQ(ik.leftFingerTargets.size(), 5u);
  ASSERT_EQ(ik.rightFingerTargets.size(), 5u);
  // Finger labels join the hand and the index counted from zero, so the last of five ends in 4.
  EXPECT_EQ(ik.leftFingerTargets[2].GetLabel(), "LeftHand 2");
  EXPECT_EQ(ik.rightFingerTargets[4].GetLabel(), "RightHand 4");
  // A plain target, belonging to no limb or finger, has an empty label.
  EXPECT_EQ(IKTarget().GetLabel(), "");

  // Both flags start out false, so a single toggle has to leave them true.
  ik.handShift.ToggleHintSelected();
  EXPECT_TRUE(ik.handShift.isHintSelected);
  ik.brakeFootTarget.ToggleDisplayed();
  EXPECT_TRUE(ik.brakeFootTarget.IsDisplayed());
}

TEST_F(RecordsTest, LimbTableNamesThisRecordsOwnTargets) {
  IKConfig ik;
  const auto& limbs = ik.GetLimbTargets();
  // Seven entries, one for each limb target checked in the pose test; the ten finger targets are
  // not counted here.
  ASSERT_EQ(limbs.size(), 7u);
  EXPECT_EQ(limbs.at(IKTargetType::GasFoot), &ik.gasFootTarget);
  EXPECT_EQ(limbs.at(IKTargetType::SteeringLeft), &ik.leftHandSteering);
  // Copied after the source's table was used, so pointers carried over from the source would be
  // caught by the next check.
  IKConfig copy = ik;
  EXPECT_EQ(copy.GetLimbTargets().at(IKTargetType::GasFoot), &copy.gasFootTarget);
}

TEST_F(RecordsTest, UnauthoredPoseAndSteeringCurveFallBackWithALogLine) {
  IKConfig ik;
  // An unauthored rotation still gives a usable value, so callers need no null check, unlike with
  // the steering curve below.
  EXPECT_EQ(ik.DriverRotation(), Quaternion(1, 0, 0, 0));
  EXPECT_TRUE(log.Contains(LogType::Error, "driverRotation is not authored"));
  ik.driverRotation = Quat::Euler(0, 90, 0);
  // Compared by angle because rounding may change the components slightly, and a quaternion and
  // its negative describe the same rotation.
  EXPECT_LT(Quat::Angle(ik.DriverRotation(), Quat::Euler(0, 90, 0)), 0.01f);

  SteeringConfig steering;
  // The null argument is the car that the error would name, not the curve's source.
  EXPECT_EQ(steering.GetSpeedSensitiveSteeringCurve(nullptr), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "no speed-sensitive steering curve"));
  steering.speedSensitiveSteeringCurve =
      foundation::scriptable::Reference<AnimationCurve>(AnimationCurve::Linear(0, 1, 200, 0.3f));
  ASSERT_NE(steering.GetSpeedSensitiveSteeringCurve(nullptr), nullptr);
  // The line falls from 1 at speed 0 to 0.3 at speed 200; halfway, at 100, it gives 1 - 0.7 * 0.5
  // = 0.65.
  EXPECT_FLOAT_EQ(steering.GetSpeedSensitiveSteeringCurve(nullptr)->Evaluate(100), 0.65f);
}

TEST_F(RecordsTest, AConfigReadsBackWhatItWrites) {
  VehicleConfig c;
  c.vehicleId = "Roadster";
  // A default reference has no valid key, so the check on the read config passes only if this id
  // survives the trip.
  c.vehiclePrefabReference.SetAssetGUID("0123456789abcdef0123456789abcdef");
  c.steeringConfig.speedSensitiveSteeringCurve =
      foundation::scriptable::Reference<AnimationCurve>(AnimationCurve::Linear(0, 1, 250, 0.25f));
  CameraConfigContainer set;
  set.cockpitConfig.baseFOV = 72;
  c.cameraConfigContainer = CameraConfigContainerReference(set);
  c.ikConfig.driverRotation = Quat::Euler(5, 0, 0);
  c.ikConfig.gasFootTarget.position = {0.2f, 0.1f, 0.6f};
  // The values follow the declaration order: name, speed, acceleration, handling, braking.
  // Reordering the fields of VehicleDisplayData would silently shift the ratings.
  c.displayData = {"Roadster", 80, 70, 60, 50};
  c.alternativeVehicleColors = {Color::Red()};

  // Starts from defaults, so the values that differ from them must have come out of the JSON.
  VehicleConfig back;
  serialization::Populate(serialization::ToJson(c), back);
  EXPECT_EQ(back.vehicleId, "Roadster");
  EXPECT_TRUE(back.vehiclePrefabReference.RuntimeKeyIsValid());
  EXPECT_FLOAT_EQ(back.steeringConfig.GetSpeedSensitiveSteeringCurve(nullptr)->Evaluate(250), 0.25f);
  EXPECT_FLOAT_EQ(back.cameraConfigContainer.GetCameraConfig(VehicleCameraType::CockpitCamera)->baseFOV, 72.0f);
  EXPECT_EQ(back.ikConfig.gasFootTarget.position, Vector3(0.2f, 0.1f, 0.6f));
  // Only the position was changed on this limb; its type has to come through reading unharmed.
  EXPECT_EQ(back.ikConfig.gasFootTarget.targetType, IKTargetType::GasFoot);
  EXPECT_EQ(back.displayData.displayName, "Roadster");
  EXPECT_FLOAT_EQ(back.displayData.braking, 50.0f);
  EXPECT_EQ(back.alternativeVehicleColors, std::vector<Color>{Color::Red()});
  // Comparing the full text also covers written fields not checked one by one. A field that is
  // never serialized appears in neither text, so it needs a check of its own.
  EXPECT_EQ(serialization::Serialize(back), serialization::Serialize(c));
}
