/*
 * Checks the committed content by loading it through the engine's own loaders and running it for a
 * few frames. Cars, touch controls and race gates are loaded as prefabs and copied into the test
 * world; series, levels, rewards and tutorials are read as data and walked from their container
 * down. Car copies are activated and given frames before their state is read, since behaviours
 * start in the frame loop. Many tests end by requiring a log without errors, which also catches
 * faults that no single expectation names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/types/types.h"
#include "core/level/level_data.h"
#include "core/level/race_series_data.h"
#include "core/scenes/scene_loader.h"
#include "core/economy/prototype_game_economy_data.h"
#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/driver_figure.h"
#include "tools/content_gen/tests/game_content_fixture.h"
#include "tools/content_gen/game_content.h"
#include "tutorial/data/tutorial_data.h"
#include "vehicle/behaviours/flip_over_behaviour.h"
#include "vehicle/behaviours/gameplay_dynamics_settings.h"
#include "vehicle/behaviours/vehicle_collision_behaviour.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_lod_behaviour.h"
#include "vehicle/input/vehicle_input_provider.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"

using namespace engine;
using namespace tools::content_gen;
using core::level::LevelData;
using core::level::RaceSeriesData;
using core::level::RaceSeriesDataContainer;
using core::level::RaceType;

namespace {

// Holds a pointer to the common base, so behaviours of different classes fit into one braced list
// and one loop can check them.
struct BehaviourBaseCheck {
  foundation::behaviours::BehaviourBase<>* behaviour;
};

class GameContent : public content_test::GameContentFixture {};

}  // namespace

// Goes through template, copy, activation and two frames for each car, then looks at the copy. The
// template is checked as well, because later copies are made from it and it must not have started
// up itself.
TEST_F(GameContent, EveryCarTemplateCopiesIntoADrivableCarWithItsParts) {
  for (const CarSpec& car : DefaultCars()) {
    SCOPED_TRACE(car.id);
    auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
    ASSERT_NE(prefab, nullptr);
    GameObject* templ = prefab->InstantiateTemplate();
    GameObject* copy = GameObject::Instantiate(templ, Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
    copy->SetActive(true);
    Frames(2);
    auto* vc = copy->GetComponent<vehiclekit::VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->IsInitialized());
    // The tuning must survive the way from the generator through the written prefab and back, so
    // it is compared whole with the spec it came from.
    EXPECT_EQ(vc->Tuning(), car.tuning);
    for (const char* part : {"Body", "Wheels/Wheel_FL", "Wheels/Wheel_RR", "Behaviours", "DriverPose",
                             "CameraPoints/Camera_Far", "CameraPoints/Camera_Cockpit", "Lights/Light_HeadLeft",
                             "Lights/Light_BrakeRight", "Colliders/Collider_Front"})
      EXPECT_NE(copy->GetTransform()->Find(part), nullptr) << part;
    // Activating the copy must leave the template's controller untouched; a template that had been
    // initialised would hand its running state to later copies.
    EXPECT_FALSE(templ->GetComponent<vehiclekit::VehicleController>()->IsInitialized());
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The behaviours are reached through the controller and not by searching the hierarchy, so this
// test also covers the controller's own registration of them.
TEST_F(GameContent, EveryCarCarriesItsBehavioursInitialisedByItsController) {
  using namespace vehicle::behaviours;
  for (const CarSpec& car : DefaultCars()) {
    SCOPED_TRACE(car.id);
    auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = GameObject::Instantiate(prefab->InstantiateTemplate(), Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
    copy->SetActive(true);
    Frames(2);
    auto* controller = copy->GetComponent<VehicleBehaviourController>();
    ASSERT_NE(controller, nullptr);
    // Both sides come from the same copy. A controller still pointing at the template's vehicle
    // would fail here.
    EXPECT_EQ(controller->GetVehicleController(), copy->GetComponent<vehiclekit::VehicleController>());
    auto* init = controller->GetBehaviour<VehicleInitializerBehaviour>();
    ASSERT_NE(init, nullptr);
    EXPECT_TRUE(init->IsInitialized());
    for (BehaviourBaseCheck check : {BehaviourBaseCheck{controller->GetBehaviour<VehiclePathBehaviour>()},
                                     BehaviourBaseCheck{controller->GetBehaviour<VehicleCrashBehaviour>()},
                                     BehaviourBaseCheck{controller->GetBehaviour<VehicleCollisionBehaviour>()},
                                     BehaviourBaseCheck{controller->GetBehaviour<FlipOverBehaviour>()}}) {
      ASSERT_NE(check.behaviour, nullptr);
      EXPECT_TRUE(check.behaviour->IsInitialized());
    }
  }
  const GameplayDynamicsValues& settings = GameplayDynamicsSettings::Values();
  // Bit 10 stands for layer 10, so the mask is 1024. The traffic tests give that same layer the
  // name TrafficVehicle; if the layer moves, mask and name must move together.
  EXPECT_EQ(settings.trafficLayerMask, LayerMask(1u << 10));
  EXPECT_GT(settings.chainOvertakeResetDuration, 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Checks two things in one go: the widget references of the loaded prefab resolve, and a key press
// travels from the input backend through the keyboard component into the provider's steering
// value.
TEST_F(GameContent, TouchControlsLoadWithEveryWidgetAndTheKeyboardDrivesThem) {
  using namespace vehicle::input;
  auto* prefab = Load<assets::Prefab>("UI/TouchControls");
  ASSERT_NE(prefab, nullptr);
  GameObject* controls = GameObject::Instantiate(prefab->InstantiateTemplate());
  auto* provider = controls->GetComponent<MobileVehicleInputProviderForPrototype>();
  ASSERT_NE(provider, nullptr);
  auto settings = std::make_shared<LocalVehicleControlSettings>();
  settings->currentController = ControllerType::ManualArrows;
  // The scheme is handed over before activation, so the provider already has its settings when the
  // first frame runs.
  provider->SetControlData(settings);
  controls->SetActive(true);
  Frames(1);
  EXPECT_NE(provider->steerLeftButton.Get(), nullptr);
  EXPECT_NE(provider->_fullScreenBrakeButton.Get(), nullptr);
  EXPECT_NE(provider->_rightButtonPositionRightBottom.Get(), nullptr);
  // ASSERT here and EXPECT above: the slider is dereferenced on the next line, so a null must stop
  // the test.
  ASSERT_NE(provider->_gasAndBrakeSlider.Get(), nullptr);
  EXPECT_EQ(provider->_gasAndBrakeSlider->_gasArrowImageList.size(), 5u);
  ASSERT_NE(provider->steeringSwerveSlider.Get(), nullptr);
  EXPECT_NE(provider->steeringSwerveSlider->sliderArea.Get(), nullptr);
  EXPECT_NE(provider->gyroCarController.Get(), nullptr);
  auto* keys = controls->GetComponent<KeyboardVehicleControls>();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->provider.Get(), provider);
  auto& script = *engine::World::Current()
                      .GetExtension<engine::input::InputSystem>()
                      .BackendAs<engine::input::ScriptedInputBackend>();
  // The press is stamped with the current frame number, and two frames then run, so the key has
  // been read and passed on by the time the steering is looked at.
  script.KeyDown(world->GetTime().frameCount, engine::input::KeyCode::LeftArrow);
  Frames(2);
  // Full left is -1. The value can only come from the key, as nothing touches the screen in this
  // test.
  EXPECT_FLOAT_EQ(provider->GetSteeringInput(), -1);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The game scene serves the menu and the race: its touch controls show only while a level's
// map is loaded, and come back with the scheme saved meanwhile.
TEST_F(GameContent, TheGameSceneShowsTheTouchControlsWhileALevelMapIsLoaded) {
  using core::scenes::AdditiveSceneType;
  using core::scenes::SceneLoader;
  using vehicle::input::ControllerType;
  using vehicle::input::MobileVehicleInputProviderForPrototype;
  // The scenes must be registered before "Game" can be loaded by name, and the current main scene
  // is detected only after that load has been asked for.
  SceneLoader::RegisterMainScenesFromContent();
  world->Scenes().LoadScene("Game");
  SceneLoader::DetectCurrentMainScene();
  Frames(1);
  // The argument true includes inactive objects. It is needed because the controls are hidden at
  // this point, as the check of ActiveInHierarchy below shows.
  auto* provider = world->FindObjectOfType<MobileVehicleInputProviderForPrototype>(true);
  ASSERT_NE(provider, nullptr);
  auto settings = std::make_shared<vehicle::input::LocalVehicleControlSettings>();
  provider->SetControlData(settings);
  GameObject* controls = provider->GetGameObject();
  EXPECT_FALSE(controls->ActiveInHierarchy());
  // Hidden controls must also leave the list of input providers, or the vehicle would go on
  // reading a scheme that nobody can see.
  EXPECT_TRUE(engine::vehiclekit::VehicleInputProvider::Providers().empty());

  // One reference serves each load and unload below, so both lambdas capture it and it has to
  // outlive them.
  assets::AssetReference map(ContentGuid("Maps/CoastalHighway"));
  auto load = [&] {
    auto task = SceneLoader::LoadSubScene(&map, AdditiveSceneType::MapScene, false);
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    // One more frame after the task is done lets the controls react to the map before they are
    // checked.
    Frames(1);
  };
  auto unload = [&] {
    auto task = SceneLoader::UnloadSubSceneAsync(&map, AdditiveSceneType::MapScene);
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    Frames(1);
  };
  load();
  EXPECT_TRUE(controls->ActiveInHierarchy());
  EXPECT_EQ(engine::vehiclekit::VehicleInputProvider::Providers().size(), 1u);
  EXPECT_TRUE(provider->steerLeftButton->IsActive());  // the first-run scheme's arrows
  unload();
  EXPECT_FALSE(controls->ActiveInHierarchy());
  // The settings object is shared with the provider, so changing the scheme here needs no second
  // SetControlData. It happens while the map is gone, and the next load must pick it up.
  settings->currentController = ControllerType::AutoGasSwerve;
  load();
  EXPECT_TRUE(controls->ActiveInHierarchy());
  EXPECT_FALSE(provider->steerLeftButton->IsActive());
  EXPECT_TRUE(provider->steeringSwerveSlider->GetGameObject()->ActiveSelf());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Walks container, series and levels, checks each level by its race type, and gathers race kinds
// and map names on the way. The two sets can be judged only after the loops, since no single
// series has to cover everything.
TEST_F(GameContent, SeriesCoverEveryRaceKindOnBothMapsWithTheirObjectives) {
  auto* container = RaceSeriesDataContainer::Instance();
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->DataList().size(), 3u);
  // The tutorial series is referenced twice, by its own field and as the first list entry; both
  // must name the same asset.
  EXPECT_EQ(container->tutorialRaceSeriesDataAsset.AssetGUID(), container->DataList()[0].AssetGUID());
  std::set<int> kinds;
  std::set<std::string> maps;
  for (const auto& ref : container->DataList()) {
    auto* series = Load<RaceSeriesData>(ref.AssetGUID());
    ASSERT_NE(series, nullptr);
    // An empty series would make the inner loop pass without checking anything, so it ends the
    // test.
    ASSERT_FALSE(series->levels.empty()) << series->seriesName;
    for (const auto& levelRef : series->levels) {
      auto* level = Load<LevelData>(levelRef.AssetGUID());
      ASSERT_NE(level, nullptr);
      SCOPED_TRACE(level->levelName);
      ASSERT_NE(level->map, nullptr);
      maps.insert(level->map->mapName);
      const auto& race = level->raceData;
      kinds.insert(static_cast<int>(race.raceType));
      EXPECT_TRUE(level->mainPlayerStartPosition.IsValid());
      EXPECT_TRUE(level->roadDataField.roadData.RuntimeKeyIsValid());
      EXPECT_TRUE(race.finishLineTransformData.IsValid());
      // These five kinds are the ones that must have a time limit; the others are free to leave it
      // at zero.
      switch (race.raceType) {
        case RaceType::BeatTheClock:
        case RaceType::CatchAndBreak:
        case RaceType::CheckpointChase:
        case RaceType::RiskItAll:
        case RaceType::TimeScore: EXPECT_GT(race.timeLimit, 0); break;
        default: break;
      }
      if (race.raceType == RaceType::CatchAndBreak) {
        EXPECT_GT(race.speedTrap, 0);
      }
      if (race.raceType == RaceType::CheckpointChase) {
        EXPECT_GE(race.checkpoints.size(), 2u);
      }
      if (race.raceType == RaceType::RiskItAll) {
        EXPECT_GT(race.overtakeBonusSeconds, 0);
      }
      if (race.raceType == RaceType::PaceKeeper) {
        EXPECT_GT(race.minimumSpeedLimit, 0);
      }
      if (race.raceType == RaceType::TimeScore) {
        EXPECT_GT(race.minScoreTarget, 0);
      }
      if (race.raceType == RaceType::KnockOut) {
        // A knock-out race needs as many checkpoints as opponents: with three opponents, two or
        // four checkpoints would fail.
        EXPECT_EQ(race.checkpoints.size(), race.opponentSpawnPoints.size());
      }
      if (race.raceType == RaceType::ClassicRace || race.raceType == RaceType::KnockOut) {
        // Without this an empty list would pass, because the loop below would have nothing to look
        // at.
        ASSERT_FALSE(race.opponentSpawnPoints.empty());
        for (const auto& o : race.opponentSpawnPoints) EXPECT_TRUE(o.opponentStartPosition.IsValid());
      }
    }
  }
  // Kinds are compared as plain numbers, so the enum's values must stay 1 to 9 with no gap. Each
  // missing one is reported by its number.
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(kinds.count(k)) << "race kind " << k;
  // The set drops repeated names, so many levels on the same two maps still count as 2.
  EXPECT_EQ(maps.size(), 2u);
}

TEST_F(GameContent, RacePropsAreGatesWithTriggers) {
  auto* props = core::level::LevelPropReferenceContainer::Instance();
  ASSERT_NE(props, nullptr);
  // The list holds addresses, so the three references are checked in place and not copied.
  for (const auto* ref : {&props->checkpointReference, &props->finishLineReference, &props->speedTrapReference}) {
    auto* prefab = Load<assets::Prefab>(ref->AssetGUID());
    ASSERT_NE(prefab, nullptr);
    GameObject* gate = prefab->Instantiate();
    auto* trigger = gate->GetComponent<physics::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    // A gate has to notice a car passing through; a collider that is not a trigger would stop the
    // car instead.
    EXPECT_TRUE(trigger->IsTrigger());
  }
}

TEST_F(GameContent, EveryProgressionLevelHasAReward) {
  auto* economy = core::economy::PrototypeGameEconomyData::Instance();
  ASSERT_NE(economy, nullptr);
  // Rewards are keyed from 1 and not from 0, so the loop starts at 1 and ends with 9 included.
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(economy->levelRewards().ContainsKey(n)) << n;
  for (const CarSpec& car : DefaultCars()) EXPECT_TRUE(economy->vehiclePrices().ContainsKey(car.id)) << car.id;
}

// Collects the id of each step in all tutorials first and then looks for the ids wanted, so a
// missing step is reported by name and does not hide the others.
TEST_F(GameContent, TutorialsHoldTheStepsTheGameNamesAndAListForEveryScheme) {
  auto* container = tutorial::data::TutorialContainer::Instance();
  ASSERT_NE(container, nullptr);
  std::set<std::string> steps;
  for (const auto& [id, tutorial] : container->GetTutorialData()) {
    // Linking comes before any id is read. The ids asked for below carry the names and numbers of
    // the tutorial and checkpoint a step belongs to, for example "ControllerSelection.2.1.1".
    tutorial->LinkRuntimeData();
    for (const auto& checkpoint : tutorial->checkpoints)
      for (const auto& list : checkpoint->stepDataList)
        for (const auto& step : list.steps) steps.insert(step->UniqueId());
  }
  for (const char* id : {"NewUserOpening.1.1.0", "ControllerSelection.1.1.0", "ControllerSelection.2.1.1",
                         "ControllerSelection.2.1.2", "ControllerSelection.2.1.3", "ControllerSelection.2.1.4",
                         "OvertakeExplanation.1.1.0", "OvertakeExplanation.1.2.0"})
    EXPECT_TRUE(steps.count(id)) << id;
  auto* selection = container->Find("ControllerSelection");
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(selection->checkpoints.size(), 2u);
  // Index 1 gives the id ending in 2: the checkpoint number in an id counts from one, the vector
  // from zero.
  EXPECT_EQ(selection->checkpoints[1]->UniqueId(), "ControllerSelection.2");
  // The index of each scheme's list must lie inside the vector. The cast to an unsigned type turns
  // a negative index into a huge number, so that fails here too.
  for (auto type : vehicle::inputtypes::kAllControllerTypes)
    EXPECT_LT(static_cast<std::size_t>(tutorial::data::ControllerConditionIndex(type)),
              selection->checkpoints[1]->stepDataList.size());
}

TEST_F(GameContent, CoreComponentsBuildFromTheBuiltInResource) {
  std::string error;
  auto prefab =
      assets::Prefab::LoadFile(engine::testing::SourceDir() + "/content/resources/CoreComponents.json", &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* core = prefab->Instantiate();
  EXPECT_NE(core->GetTransform()->Find("EventSystem"), nullptr);
}

// The driver figure sits in every car with its hands on the wheel and its digits closed round
// the rim, and they stay on it as the wheel turns.
TEST_F(GameContent, EveryCarsDriverHoldsTheWheelAsItTurns) {
  for (const CarSpec& car : DefaultCars()) {
    SCOPED_TRACE(car.id);
    auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = GameObject::Instantiate(prefab->InstantiateTemplate(), Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
    auto config = BuildCarConfig(car);
    auto* controller = copy->GetComponent<vehicle::behaviours::VehicleBehaviourController>();
    ASSERT_NE(controller, nullptr);
    copy->SetActive(true);
    // The config goes in after activation and before the frames, so the figure is seated and its
    // hands are placed when the positions are read. The test keeps ownership through config.
    controller->GetBehaviour<vehicle::behaviours::VehicleInitializerBehaviour>()->SetVehicleConfig(config.get());
    Frames(10);
    Transform* wheel = copy->GetTransform()->Find("Interior/SteeringWheel");
    Transform* driver = copy->GetTransform()->Find("Driver");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(driver, nullptr);
    // The seat position comes from the config and not from the prefab; a tenth of a millimetre
    // allows for rounding only.
    EXPECT_LT(Vec3::Distance(driver->LocalPosition(), config->ikConfig.driverPosition), 1e-4f);
    Transform* left = driver->Find(DriverBonePath("HandLeft"));
    Transform* right = driver->Find(DriverBonePath("HandRight"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const auto expectOnWheel = [&] {
      // The targets are stored in the wheel's own space and turned into world space at each call,
      // so the same lambda is right before and after the wheel turns. The tolerance is one
      // centimetre.
      EXPECT_LT(Vec3::Distance(left->Position(), wheel->TransformPoint(config->ikConfig.leftHandSteering.position)),
                0.01f);
      EXPECT_LT(Vec3::Distance(right->Position(), wheel->TransformPoint(config->ikConfig.rightHandSteering.position)),
                0.01f);
    };
    // How far a point is from the rim's centre line, and whether it lies inside the rim's circle.
    const auto fromRim = [&](const Vector3& point) {
      const Vector3 p = wheel->InverseTransformPoint(point);
      // In the wheel's space the rim lies in the xy plane. The inner hypot gives the distance from
      // the axis, less the rim radius; the outer one adds the offset along z. A point 0.03 outside
      // the centre line and 0.04 in front of it is 0.05 away.
      return std::hypot(std::hypot(p.x, p.y) - kSteeringRimRadius, p.z);
    };
    const auto insideRim = [&](const Vector3& point) {
      const Vector3 p = wheel->InverseTransformPoint(point);
      // Half the tube is taken off the radius, so a point counts as inside only when it is past
      // the tube's inner edge. The z offset plays no part here; fromRim limits it for the
      // fingertip below.
      return std::hypot(p.x, p.y) < kSteeringRimRadius - kSteeringRimTube * 0.5f;
    };
    // Each digit's knuckle stands off the tube; its middle and last bones lie on the tube's
    // surface and its tip reaches round to the rim's inner side.
    const auto expectDigitsRoundTheRim = [&] {
      for (const char* side : {"Left", "Right"}) {
        for (const char* digit : DriverDigits()) {
          SCOPED_TRACE(std::string(digit) + side);
          Transform* bones[3];
          for (int s = 0; s < 3; ++s) {
            // Bones are numbered from 1 in their names, so s + 1 runs from 1 to 3 while the array
            // uses 0 to 2.
            bones[s] = driver->Find(DriverBonePath(DriverDigitBone(digit, side, s + 1)));
            // A failed ASSERT leaves only this lambda; the test itself goes on with the lines
            // after the call.
            ASSERT_NE(bones[s], nullptr);
          }
          // Half the tube is the rim's surface, so the knuckle must be more than 8 mm clear of it.
          EXPECT_GT(fromRim(bones[0]->Position()), kSteeringRimTube * 0.5f + 0.008f);
          for (Transform* onTube : {bones[1], bones[2]}) {
            // The two bounds leave a band from 0 to 12 mm above the surface: below it the digit
            // would sink into the rim, above it the grip would be open.
            EXPECT_GT(fromRim(onTube->Position()), kSteeringRimTube * 0.5f);
            EXPECT_LT(fromRim(onTube->Position()), kSteeringRimTube * 0.5f + 0.012f);
          }
          const auto& all = DriverBones();
          // The last bone has no child to mark its tip. Its extent is looked up by name in the
          // generator's bone list and carried into world space by the bone's transform.
          const auto last = std::find_if(
              all.begin(), all.end(), [&](const DriverBone& b) { return b.name == bones[2]->GetGameObject()->Name(); });
          ASSERT_NE(last, all.end());
          const Vector3 tip = bones[2]->TransformPoint(last->extent);
          EXPECT_TRUE(insideRim(tip));
          EXPECT_LT(fromRim(tip), kSteeringRimTube * 0.5f + 0.012f);
        }
      }
    };
    expectOnWheel();
    expectDigitsRoundTheRim();
    const Vector3 leftBefore = left->Position();
    auto* vc = copy->GetComponent<vehiclekit::VehicleController>();
    wheel->SetLocalRotation(wheel->LocalRotation() * Quat::Euler(0, 0, -60));
    vc->Steering().SetSteeringWheel(wheel);
    Frames(3);
    expectOnWheel();
    expectDigitsRoundTheRim();
    // The hand must really have moved; a wheel that sprang back would still satisfy the two checks
    // above. A point at distance r from the axis moves by 2 * r * sin(30), which is r, in a turn
    // of 60 degrees.
    EXPECT_GT(Vec3::Distance(left->Position(), leftBefore), 0.05f);
    // The car is removed, with a frame for that to take effect, so the next one is not built
    // inside it at the same place.
    Object::Destroy(copy);
    Frames(1);
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// A computer driver's car never draws its driver figure; the player's car shows it in the
// cockpit and, close up, from the chase view.
TEST_F(GameContent, OpponentsLeaveTheDriverFigureUndrawn) {
  using Preset = vehicle::behaviours::VehicleLODBehaviour::PresetType;
  const CarSpec car = DefaultCars().front();
  auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
  ASSERT_NE(prefab, nullptr);
  GameObject* copy = GameObject::Instantiate(prefab->InstantiateTemplate(), Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
  copy->SetActive(true);
  Frames(2);
  auto* lod = copy->GetComponent<vehicle::behaviours::VehicleBehaviourController>()
                  ->GetBehaviour<vehicle::behaviours::VehicleLODBehaviour>();
  ASSERT_NE(lod, nullptr);
  // The head, and a fingertip, whose bone hangs deepest under the figure.
  std::vector<GameObject*> parts;
  for (const std::string& bone : {std::string("Head"), DriverDigitBone("Little", "Right", 3)}) {
    Transform* part = copy->GetTransform()->Find("Driver/" + DriverBonePath(bone));
    ASSERT_NE(part, nullptr) << bone;
    parts.push_back(part->GetGameObject());
  }
  // The cockpit preset comes first to show that the parts can be visible at all; otherwise the AI
  // check could pass on parts that were never switched on.
  lod->ApplyPreset(Preset::InGameFirstPersonCamera);
  for (GameObject* part : parts) EXPECT_TRUE(part->ActiveInHierarchy()) << part->Name();
  lod->ApplyPreset(Preset::AI);
  for (GameObject* part : parts) EXPECT_FALSE(part->ActiveInHierarchy()) << part->Name();
  // Only the figure goes. The car's own body must still be shown at a lower level of detail.
  EXPECT_TRUE(copy->GetTransform()->Find("Body_LOD1")->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}
