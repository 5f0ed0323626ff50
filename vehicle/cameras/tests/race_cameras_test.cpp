/*
 * Runs the race start and end cameras on real timelines and checks which shot plays, for how long
 * and where it puts the camera. A switch in GameCameraService starts a shot, the PlayableDirector
 * advances it frame by frame, and the result is placed relative to the car that the vehicle
 * service reports. The two cameras differ on purpose in the tests: the start camera begins anew at
 * each switch and stops at its end, while the end camera resumes and holds. Both need their
 * services and their shots before OnLevelLoaded.
 */
#include <gtest/gtest.h>

#include "engine/camera/playable_director.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/cameras/race_camera_type.h"
#include "vehicle/cameras/race_cameras.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::cameras {
namespace {

using engine::camera::PlayableDirector;
using engine::camera::TimelineAsset;
using engine::camera::TimelineKey;

struct Vehicles final : contracts::IVehicleService {
  engine::vehiclekit::VehicleController* GetActiveLocalVehicle() const override { return car; }
  void SetActiveLocalVehicle(engine::vehiclekit::VehicleController* v) override { car = v; }
  std::vector<engine::vehiclekit::VehicleController*>& GetAllVehicles() override { return all; }
  engine::vehiclekit::VehicleController* car = nullptr;
  std::vector<engine::vehiclekit::VehicleController*> all;
};

// Builds a two-key shot in the car's own space, x to the right and z ahead: from the given point
// to 2.5 m up and 7 m behind. The duration doubles as a marker, since GetCameraTime then shows
// which shot was chosen.
TimelineAsset Shot(const char* name, float duration, engine::Vector3 from = {4, 1, 6}) {
  TimelineAsset a;
  a.name = name;
  a.duration = duration;
  a.keys = {TimelineKey{0, from, {0, 1, 0}, 50}, TimelineKey{duration, {0, 2.5f, -7}, {0, 1, 0}, 60}};
  return a;
}

class RaceCamerasTest : public engine::testing::WorldFixture {
 protected:
  // The virtual camera and the director are on the object before the race camera joins them. The
  // services are set here, but shots and OnLevelLoaded are left to the test, in that order.
  template <class T>
  T* Make(const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::camera::VirtualCamera>();
    go->AddComponent<PlayableDirector>();
    T* camera = go->AddComponent<T>();
    camera->SetVehicleService(vehicles);
    camera->SetCameraService(service);
    return camera;
  }
  std::shared_ptr<Vehicles> vehicles = std::make_shared<Vehicles>();
  std::shared_ptr<GameCameraService> service = std::make_shared<GameCameraService>();
};

TEST_F(RaceCamerasTest, TheStartCameraPlaysTheSequenceNamedByItsSubTypeElseTheFirst) {
  struct Case {
    GameCameraType subType;
    float expectedTime;
  };
  const Case cases[] = {
      {RaceCameraType::RaceStartWithAI, 5.0f},  // the first of two of that name
      {RaceCameraType::RaceStart, 4.0f},
      {RaceCameraType::RaceStart1V3Mp, 4.0f},  // no sequence of that name: the first
  };
  auto* start = Make<RaceStartCamera>("Start");
  start->sequences = {Shot("RaceStart", 4), Shot("RaceStartWithAI", 5), Shot("RaceStartWithAI", 6)};
  start->OnLevelLoaded();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subType.EnumName());
    service->SwitchCamera(GameCameraType::RaceStartCameraType, c.subType);
    EXPECT_EQ(service->CurrentRaceCamera(), start);
    EXPECT_FLOAT_EQ(start->GetCameraTime(), c.expectedTime);
    EXPECT_TRUE(start->Director()->IsPlaying());
    // The previous case ran five frames, so a time of zero shows that each switch starts the shot
    // from its beginning.
    EXPECT_DOUBLE_EQ(start->Director()->Time(), 0.0);
    Frames(5);
  }
}

// Every frame after the updates the shot is placed around the player's car, wherever it is;
// without a car the camera stays put.
TEST_F(RaceCamerasTest, TheStartCameraFilmsAroundThePlayersCar) {
  auto* start = Make<RaceStartCamera>("Start");
  start->sequences = {Shot("RaceStart", 4)};
  start->OnLevelLoaded();
  service->SwitchCamera(GameCameraType::RaceStartCameraType, RaceCameraType::RaceStart);
  auto* vcam = start->GetVirtualCamera();
  // Two frames with no car give the position that counts as unmoved.
  Frames(2);
  const engine::Vector3 unmoved = vcam->GetTransform()->Position();
  auto* car = engine::GameObject::Create("Car")->AddComponent<engine::vehiclekit::VehicleController>();
  car->GetTransform()->SetPosition({100, 0, 50});
  car->GetTransform()->SetEulerAngles({0, 90, 0});
  EXPECT_EQ(vcam->GetTransform()->Position(), unmoved);
  vehicles->car = car;
  Frames(1);
  // At the start of the shot: 4 m to the car's right (world -z here), 6 m ahead (world +x), 1 m up.
  const engine::Vector3 p = vcam->GetTransform()->Position();
  // The key (4, 1, 6) turned by 90 degrees gives x = 100 + 6 and z = 50 - 4. The half metre of
  // slack covers the few frames the shot has already run.
  EXPECT_NEAR(p.x, 106, 0.5f);
  EXPECT_NEAR(p.z, 46, 0.5f);
  const engine::Vector3 toCar = glm::normalize(engine::Vector3(100, 1, 50) - p);
  EXPECT_GT(glm::dot(vcam->GetTransform()->Forward(), toCar), 0.99f) << "it looks at the car";
  // 240 frames are four seconds, the whole length of the shot. Its last key lies 7 m behind a car
  // facing +x, so x = 100 - 7 = 93, and the director stops there.
  Frames(4 * 60);
  EXPECT_NEAR(vcam->GetTransform()->Position().x, 93, 0.1f) << "the shot ends behind the car";
  EXPECT_FALSE(start->Director()->IsPlaying());
}

// The end camera reports its timeline's length, holds the last frame, and played again without
// a restart goes on from where its player stands.
TEST_F(RaceCamerasTest, TheEndCameraHoldsItsLastFrameAndContinuesWhereItStood) {
  auto* end = Make<RaceEndCamera>("End");
  end->Director()->SetAsset(Shot("RaceEnd", 3));
  end->OnLevelLoaded();
  auto* car = engine::GameObject::Create("Car")->AddComponent<engine::vehiclekit::VehicleController>();
  vehicles->car = car;
  service->SwitchCamera(GameCameraType::RaceEndCameraType, std::nullopt);
  EXPECT_FLOAT_EQ(end->GetCameraTime(), 3.0f);
  Frames(60);
  end->Pause();
  const double paused = end->Director()->Time();
  EXPECT_NEAR(paused, 1.0, 0.05);
  // Unlike the start camera, a second switch does not rewind: the time stays at about one second,
  // where Pause left it.
  service->SwitchCamera(GameCameraType::RaceEndCameraType, std::nullopt);
  EXPECT_DOUBLE_EQ(end->Director()->Time(), paused);
  // Four more seconds from one would reach five, but the timeline is three long, so the time is
  // held at exactly 3.0 while the director still counts as playing.
  Frames(4 * 60);
  EXPECT_DOUBLE_EQ(end->Director()->Time(), 3.0);
  EXPECT_TRUE(end->Director()->IsPlaying()) << "held on its last frame";
  EXPECT_EQ(end->GetVirtualCamera()->Follow(), car->GetTransform());
  // Unloading the race stops the shot and takes the camera out of the service.
  GameCameraLevelEvents::OnRaceUnloaded.Invoke();
  EXPECT_FALSE(end->Director()->IsPlaying());
  EXPECT_EQ(service->Find(GameCameraType::RaceEndCameraType), nullptr);
}

// Times outside the keys take the nearest key: -1 gives the first and 5 the last. Within them the
// path from z = 0 to -7 is eased: at 0.2 s of 2 a linear move would have covered 0.7 m, and the
// shot must have covered less. A timeline without keys still answers, with a field of view of 60.
TEST(TimelineAssetTest, KeysAreEasedAndHeldAtBothEnds) {
  const TimelineAsset a = Shot("S", 2, {0, 0, 0});
  EXPECT_EQ(a.Evaluate(-1).position, engine::Vector3(0, 0, 0));
  EXPECT_EQ(a.Evaluate(5).position, engine::Vector3(0, 2.5f, -7));
  EXPECT_NEAR(a.Evaluate(1).position.z, -3.5f, 1e-4f);  // halfway
  EXPECT_LT(-a.Evaluate(0.2f).position.z, 7 * 0.1f) << "eased: slow at the start";
  EXPECT_FLOAT_EQ(TimelineAsset{}.Evaluate(1).fieldOfView, 60.0f);
}

}  // namespace
}  // namespace vehicle::cameras
