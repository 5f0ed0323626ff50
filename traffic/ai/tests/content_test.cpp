// The drivers' tuning as content: the shared container resource and a driver asset by address.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/addressables.h"
#include "traffic/ai/tests/ai_test_support.h"

using namespace ai_test;
using traffic::ai::VehicleAIData;
using traffic::ai::VehicleAIDataContainer;

class AIContent : public AIScene {
 protected:
  // The container is reached through a static accessor and can outlive a test, so it is dropped
  // here to keep one test's tuning out of the next.
  ~AIContent() override { VehicleAIDataContainer::Unload(); }
};

TEST_F(AIContent, TheSharedTuningAndTheDefaultDriverLoad) {
  VehicleAIDataContainer* container = VehicleAIDataContainer::Instance();
  ASSERT_NE(container, nullptr);
  EXPECT_FLOAT_EQ(VehicleAIDataContainer::WaypointSpacing(), 2.0f);  // the shared waypoint variable
  EXPECT_EQ(container->boxIndicatorActivationRange.Value(), Vector2(5, 120));
  EXPECT_FLOAT_EQ(container->defaultAIData.maxSensorRange.Value(), 75.0f);

  auto load = assets::Addressables::LoadAssetAsync("AI/DefaultDriver");
  // Loading advances with the world's steps; if 120 are not enough, the test ends here before
  // reading a result.
  ASSERT_TRUE(world->StepUntil([&] { return load.IsDone(); }, 120));
  auto* driver = load.ResultAs<VehicleAIData>();
  ASSERT_NE(driver, nullptr);
  EXPECT_FLOAT_EQ(driver->maxCutOffRange.Value(), 30.0f);
  EXPECT_TRUE(driver->canFollowStrip.Value());
  EXPECT_FLOAT_EQ(driver->sensorRangeMultiplier.Value().Evaluate(0), 0.6f);
  EXPECT_FLOAT_EQ(driver->torqueMultiplierCurve.Value().Evaluate(1), 2.0f);
  // Released only after the last read through driver, which points into the loaded asset.
  assets::Addressables::Release(load);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(AIContent, AMachineWithoutTuningUsesTheSharedDefault) {
  Build(2, 0);
  EXPECT_FLOAT_EQ(fsm->Sensor()->GetSensorRange(), 75.0f * 0.6f);  // standing: the curve's start
  auto mine = std::make_unique<VehicleAIData>();
  mine->maxSensorRange = foundation::scriptable::Reference<float>(40.0f);
  // A flat curve of 1 leaves the range unscaled, so 40 × 1 = 40 replaces the default's 75 × 0.6 =
  // 45.
  mine->sensorRangeMultiplier =
      foundation::scriptable::Reference<engine::AnimationCurve>(engine::AnimationCurve::Constant(1));
  // Set after Setup has run, so the next check also shows that the sensor reads the tuning on each
  // call.
  fsm->aiData = mine.get();
  EXPECT_FLOAT_EQ(fsm->Sensor()->GetSensorRange(), 40.0f);
  Object::Destroy(mine.get());
}
