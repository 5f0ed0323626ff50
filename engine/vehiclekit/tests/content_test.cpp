/*
 * Builds game objects from prefab JSON and checks what comes out: physics parts, tuning fetched by
 * address, button references and the refusal of bad values. The fixture first writes a small
 * content folder with a catalog and points the address lookup at it, so an address inside a prefab
 * leads to a file on disk. Data then runs from text to prefab to instance, and two frames pass
 * before a controller's set-up is read. The captured log counts as a result too, since a failed
 * tuning load still leaves a car with default values.
 */
#include <gtest/gtest.h>

#include "engine/assets/addressables.h"
#include "engine/assets/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/types.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_input.h"

using namespace engine;
using namespace engine::physics;
using namespace engine::vehiclekit;
using engine::serialization::Json;

namespace {

class CarContentTest : public engine::testing::WorldFixture {
 protected:
  // The component types are registered before a test parses a prefab, because the JSON names them
  // in "$type" strings. The files are written before the content root is set, so the catalog
  // already exists when the root points at it.
  CarContentTest() {
    RegisterPhysicsTypes();
    RegisterVehicleKitTypes();
    content = dataDir.Path() / "content";
    std::filesystem::create_directories(content / "cars");
    // Two fields are changed so that a test can tell a loaded tuning from a default one;
    // heavy.json then carries 2100 and 300.
    VehicleTuning heavy;
    heavy.mass = 2100.0f;
    heavy.maxPower = 300.0f;
    engine::testing::WriteFile(content / "cars" / "heavy.json", heavy.ToJson());
    // This file has a catalog entry but does not parse, which is a different failure from an
    // address with no entry at all.
    engine::testing::WriteFile(content / "cars" / "broken.json", "{ not json");
    engine::testing::WriteFile(content / "catalog.json", R"({"entries": [
      {"address": "Cars/Heavy/Tuning", "file": "cars/heavy.json", "type": "DataAsset"},
      {"address": "Cars/Broken/Tuning", "file": "cars/broken.json", "type": "DataAsset"}]})");
    assets::Addressables::SetContentRoot(content.string());
  }

  // Reports the parser's message when no prefab results but still returns the null pointer, so a
  // caller has to assert on it before instantiating.
  std::unique_ptr<assets::Prefab> Load(const std::string& text) {
    std::string error;
    auto prefab = assets::Prefab::FromJson(Json::parse(text), &error);
    EXPECT_NE(prefab, nullptr) << error;
    return prefab;
  }

  std::filesystem::path content;
};

// The body is authored with mass 900 while the tuning at its address says 2100, so the mass read
// later shows which of the two won. Colliders sit on the root and on two children, which lets a
// test check that the main collider is the root's box. Type names appear both in full
// (Engine.Physics.Rigidbody) and short (BoxCollider).
constexpr const char* kCar = R"({
  "name": "Car", "layer": 0,
  "components": [
    {"$type": "Engine.Physics.Rigidbody", "_mass": 900, "_drag": 0.1, "_angularDrag": 0.4, "_useGravity": true,
     "_interpolation": 1, "_centerOfMass": {"x": 0, "y": 0.3, "z": 0}},
    {"$type": "BoxCollider", "_center": {"x": 0, "y": 0.8, "z": 0}, "_size": {"x": 1.8, "y": 0.9, "z": 4.2}},
    {"$type": "VehicleController", "_tuningAddress": "Cars/Heavy/Tuning"}],
  "children": [
    {"name": "Sensor", "components": [
      {"$type": "SphereCollider", "_isTrigger": true, "_radius": 3, "_excludeLayers": 4}]},
    {"name": "Bumper", "components": [
      {"$type": "CapsuleCollider", "_radius": 0.3, "_height": 1.6, "_direction": 0}]},
    {"name": "Button_Gas", "components": [{"$type": "MobileInputButton"}]}]})";

}  // namespace

TEST_F(CarContentTest, CarLoadsFromContentWithItsTuningByAddress) {
  auto prefab = Load(kCar);
  ASSERT_NE(prefab, nullptr);
  GameObject* car = prefab->Instantiate();
  // The frames let the controller load its tuning and set up; the checks below on IsInitialized
  // and on the body's mass depend on that.
  Frames(2);

  auto* rb = car->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
  EXPECT_FLOAT_EQ(rb->Drag(), 0.1f);
  auto* box = car->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), Vector3(1.8f, 0.9f, 4.2f));
  auto* sensor = car->GetTransform()->Find("Sensor")->GetGameObject()->GetComponent<SphereCollider>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(sensor->IsTrigger());
  EXPECT_FLOAT_EQ(sensor->Radius(), 3.0f);
  // The value is a bit mask, not a layer number: 4 has bit 2 alone set.
  EXPECT_EQ(sensor->ExcludeLayers().value, 4u);
  auto* bumper = car->GetTransform()->Find("Bumper")->GetGameObject()->GetComponent<CapsuleCollider>();
  ASSERT_NE(bumper, nullptr);
  EXPECT_EQ(bumper->Direction(), 0);

  auto* vc = car->GetComponent<VehicleController>();
  ASSERT_NE(vc, nullptr);
  EXPECT_FLOAT_EQ(vc->Tuning().mass, 2100.0f);
  EXPECT_FLOAT_EQ(vc->Tuning().maxPower, 300.0f);
  EXPECT_TRUE(vc->IsInitialized());
  // The kit gives the body the tuning's mass once set up; the body box is the authored one.
  EXPECT_FLOAT_EQ(rb->Mass(), 2100.0f);
  EXPECT_EQ(vc->MainCollider(), box);
  // A tuning that failed to load would have logged an error, so a zero count also shows that the
  // address was resolved.
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Covers two failures: an address absent from the catalog, and one whose file is not JSON. Both
// must leave a usable controller that holds exactly the default tuning.
TEST_F(CarContentTest, MissingOrBrokenTuningIsLoggedAndTheCarDrivesOnTheDefaults) {
  for (const char* address : {"Cars/Nowhere/Tuning", "Cars/Broken/Tuning"}) {
    SCOPED_TRACE(address);
    // Without this, the error logged for the first address would satisfy the count for the second.
    log.Clear();
    auto prefab =
        Load(std::string(R"({"name": "Car", "components": [{"$type": "VehicleController", "_tuningAddress": ")") +
             address + "\"}]}");
    ASSERT_NE(prefab, nullptr);
    GameObject* car = prefab->Instantiate();
    EXPECT_EQ(car->GetComponent<VehicleController>()->Tuning(), VehicleTuning{});
    EXPECT_GE(log.Count(LogType::Error), 1);
  }
}

// Each component has a single bad value: zero mass, a negative size on one axis, a direction past
// the last axis (0 to 2), a negative radius. One of them is enough to refuse the whole prefab.
TEST_F(CarContentTest, WrongValuesMakeTheFileFailItsCheck) {
  for (const char* component :
       {R"({"$type": "Rigidbody", "_mass": 0})", R"({"$type": "BoxCollider", "_size": {"x": -1, "y": 1, "z": 1}})",
        R"({"$type": "CapsuleCollider", "_direction": 3})", R"({"$type": "SphereCollider", "_radius": -2})"}) {
    SCOPED_TRACE(component);
    std::string error;
    // Called directly and not through Load, which expects a prefab and would fail the test on the
    // null wanted here.
    EXPECT_EQ(assets::Prefab::FromJson(Json::parse(std::string(R"({"name": "X", "components": [)") + component + "]}"),
                                       &error),
              nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// A template is an inactive instance that serves as a source for copies. Its controller must not
// set up, either while frames run or when its copies are activated.
TEST_F(CarContentTest, TemplateStaysInertAndItsCopiesDriveOnceActivated) {
  auto prefab = Load(kCar);
  ASSERT_NE(prefab, nullptr);
  GameObject* templ = prefab->InstantiateTemplate();
  Frames(2);
  EXPECT_FALSE(templ->ActiveSelf());
  EXPECT_FALSE(templ->GetComponent<VehicleController>()->IsInitialized());
  EXPECT_EQ(templ->Name(), "Car");

  // Ten units apart is more than the 1.8 wide bodies need, and more than two sensor radii (3 + 3),
  // so the copies do not touch.
  GameObject* a = GameObject::Instantiate(templ, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
  GameObject* b = GameObject::Instantiate(templ, Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
  // A copy takes over the template's inactive state, so it does nothing until SetActive(true).
  EXPECT_FALSE(a->ActiveSelf());
  a->SetActive(true);
  b->SetActive(true);
  Frames(2);
  for (GameObject* copy : {a, b}) {
    auto* vc = copy->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->IsInitialized());
    EXPECT_FLOAT_EQ(vc->Tuning().mass, 2100.0f);
    EXPECT_EQ(vc->TuningAddress(), "Cars/Heavy/Tuning");
    EXPECT_NE(copy->GetTransform()->Find("Sensor")->GetGameObject()->GetComponent<SphereCollider>(), nullptr);
    EXPECT_NE(copy->GetTransform()->Find("Button_Gas")->GetGameObject()->GetComponent<MobileInputButton>(), nullptr);
  }
  // Sharing one body would make the two cars move as one.
  EXPECT_NE(a->GetComponent<Rigidbody>(), b->GetComponent<Rigidbody>());
  EXPECT_FALSE(templ->GetComponent<VehicleController>()->IsInitialized());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// A "$ref" names its target by path from the prefab's root. When the object is cloned, the
// reference must follow to the clone's own child, or pressing a button on one set of controls
// would drive the other.
TEST_F(CarContentTest, TouchControlsLoadWithTheirButtonsAndCopiesReadTheirOwn) {
  auto prefab = Load(R"({"name": "Controls",
    "components": [{"$type": "MobileVehicleInputProvider", "steeringInputType": 0,
                    "steerLeftButton": {"$ref": "Controls/Button_Left"}, "throttleButton": {"$ref": "Controls/Button_Gas"}}],
    "children": [{"name": "Button_Left", "components": [{"$type": "MobileInputButton"}]},
                 {"name": "Button_Gas", "components": [{"$type": "MobileInputButton"}]}]})");
  ASSERT_NE(prefab, nullptr);
  GameObject* controls = prefab->Instantiate();
  GameObject* copy = GameObject::Instantiate(controls);
  auto* provider = copy->GetComponent<MobileVehicleInputProvider>();
  ASSERT_NE(provider, nullptr);
  auto* gas = copy->GetTransform()->Find("Button_Gas")->GetGameObject()->GetComponent<MobileInputButton>();
  EXPECT_EQ(provider->throttleButton.Get(), gas);
  // Pressing the copy's button alone separates the two: the copy reads 1, and the original still
  // reads 0.
  gas->SetPressed(true);
  EXPECT_FLOAT_EQ(provider->GetThrottleInput(), 1.0f);
  EXPECT_FLOAT_EQ(controls->GetComponent<MobileVehicleInputProvider>()->GetThrottleInput(), 0.0f);
  // The prefab gives no brake button, so the reference stays empty.
  EXPECT_FALSE(provider->brakeButton);
}
