/*
 * Checks the two behaviours that decide how a car looks: one gives each car its own copies of the
 * paint and glass materials, the other picks which bodies are shown. CarLookFixture builds cars
 * that share one paint, and AddConfigured puts a filled behaviour on them in the order a template
 * would. The tests then change the level, the quality state, the active vehicle or the camera
 * service and read the result from the renderers, the LOD groups and the log. Naming the active
 * vehicle matters most, since it separates the player's car from opponents; several tests leave it
 * unset at first to show that the behaviours wait.
 */
#include <gtest/gtest.h>

#include "core/vehicles/vehicle_camera_type.h"
#include "core/vehicles/vehicle_config.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "services/contracts/graphics_quality.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"
#include "vehicle/behaviours/vehicle_lod_behaviour.h"
#include "vehicle/behaviours/vehicle_renderer_behaviour.h"
#include "vehicle/cameras/game_camera_service.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::render::LOD;
using engine::render::LODGroup;
using engine::render::Material;
using engine::render::Renderer;
using engine::vehiclekit::VehicleController;
using foundation::rendering::MaterialPickerForRenderer;
using PresetType = VehicleLODBehaviour::PresetType;

const int kColor = engine::render::Shader::PropertyToID("_Color");
const int kReflection = engine::render::Shader::PropertyToID("_Real_Time_Reflection");
const int kSnow = engine::render::Shader::PropertyToID("_Snow");
const int kRain = engine::render::Shader::PropertyToID("_IsRaining");

// A car with three bodies (one per level of detail) sharing one paint material, a glass
// part, a respawn marker and its main group over the bodies.
class CarLookFixture : public CarFixture {
 protected:
  // Plain pointers into the scene, so a copy of this struct refers to the same car. The car's
  // objects own the parts, and nothing here frees them.
  struct Car {
    VehicleController* controller;
    VehicleBehaviourController* behaviours;
    Renderer* bodies[3];
    Renderer* glass;
    Renderer* marker;
    LODGroup* group;
    GameObject* lodAi;
    GameObject* lodSingle;
  };
  // Builds the car in full but adds neither of the behaviours under test, so a test can still
  // alter the parts first. The controllerOf field has to be read right after MakeCar, because the
  // next car made replaces it; later code goes through car.behaviours instead.
  Car MakeLookCar(const std::string& name, const char* vehicleId = "Muscle") {
    Car car{};
    car.controller = MakeCar(name);
    car.behaviours = controllerOf;
    GameObject* root = car.controller->GetGameObject();
    auto part = [&](const char* partName, Material* material) {
      auto* go = GameObject::Create(partName, root->GetTransform());
      auto* r = go->AddComponent<Renderer>();
      r->SetMesh(engine::render::Mesh::Box({1.8f, 1.2f, 4}));
      r->SetSharedMaterial(material);
      return r;
    };
    for (int i = 0; i < 3; ++i) car.bodies[i] = part("Body", &paint);
    car.glass = part("Glass", &glassMaterial);
    // The marker wears the same paint as the bodies but is not among the pickers, so the tests
    // look at whether it is enabled and not at its colour.
    car.marker = part("Respawn", &paint);
    car.lodAi = GameObject::Create("LOD_AI", root->GetTransform());
    car.lodSingle = GameObject::Create("LOD_Single", root->GetTransform());
    car.group = root->AddComponent<LODGroup>();
    std::vector<LOD> lods;
    // The shift by 2 * i divides by 1, 4 and 16, so the three levels get the thresholds 0.3, 0.075
    // and 0.01875, falling as LOD levels must.
    for (int i = 0; i < 3; ++i)
      lods.push_back({0.3f / static_cast<float>(1 << (2 * i)), {Ref<Renderer>(car.bodies[i])}});
    car.group->SetLODs(std::move(lods));
    auto* initializer = controllerOf->AddBehaviour<VehicleInitializerBehaviour>();
    // The initializer is handed a plain pointer, so the fixture keeps the config alive. Holding it
    // through unique_ptr means its address stays the same when the vector grows for the next car.
    configs.push_back(std::make_unique<core::vehicles::VehicleConfig>());
    configs.back()->vehicleId = vehicleId;
    initializer->SetVehicleConfig(configs.back().get());
    return car;
  }
  // The behaviour on an inactive object, filled, then made live, as a car's template has it.
  template <class T, class Fill>
  T* AddConfigured(Car& car, Fill fill) {
    // The object is switched off before the component is added, so fill sets the fields while the
    // behaviour is not yet live. Switching it on first would start it with empty pickers or
    // presets. The car already exists at this point, so its controller must rebuild its cache
    // before InitializeAll can take in the newcomer.
    auto* go = GameObject::Create(std::string(engine::ShortTypeName<T>()), car.behaviours->BehaviourParent());
    go->SetActive(false);
    T* b = go->AddComponent<T>();
    fill(*b);
    go->SetActive(true);
    car.behaviours->RebuildCache();
    car.behaviours->InitializeAll();
    return b;
  }
  // Picks slot 0 of all three bodies for the paint and slot 0 of the glass part. The tests read
  // the copies made from these slots back through BodyMaterial and GlassMaterial.
  VehicleRendererBehaviour* AddRendererBehaviour(Car& car) {
    return AddConfigured<VehicleRendererBehaviour>(car, [&](VehicleRendererBehaviour& b) {
      for (Renderer* r : car.bodies) b.bodyMaterialPickers.emplace_back(r, 0);
      b.glassMaterialPickers.emplace_back(car.glass, 0);
      b.SetRespawnObject(car.marker);
    });
  }

  // One paint and one glass material serve all the cars of a test. Their addresses are what the
  // tests compare with to tell a shared material from a car's copy.
  Material paint{"Paint"};
  Material glassMaterial{"Glass"};
  std::vector<std::unique_ptr<core::vehicles::VehicleConfig>> configs;
};

class VehicleRendererTest : public CarLookFixture {
 protected:
  // A dark grey that no test sets on a car, so finding it on a copy means that the copy was never
  // painted.
  void SetUp() override { paint.SetColor(kColor, Color(0.2f, 0.2f, 0.2f, 1)); }
};

TEST_F(VehicleRendererTest, EachCarPaintsItsOwnCopyWithAlphaOne) {
  MakeScopes();
  Car a = MakeLookCar("A"), b = MakeLookCar("B");
  services.vehicles->active = a.controller;
  // Both cars start from the same paint object, so the copies can differ in address only if each
  // behaviour makes its own.
  auto* ra = AddRendererBehaviour(a);
  auto* rb = AddRendererBehaviour(b);
  ASSERT_NE(ra->BodyMaterial(), nullptr);
  EXPECT_NE(ra->BodyMaterial(), rb->BodyMaterial());
  for (Renderer* r : a.bodies) EXPECT_EQ(r->SharedMaterial(), ra->BodyMaterial());
  EXPECT_EQ(a.glass->SharedMaterial(), ra->GlassMaterial());
  // Alpha 0.5 goes in and 1 must come out: the colour is taken, its transparency is not.
  ra->SetBodyColor(Color(0.9f, 0.1f, 0.1f, 0.5f));
  EXPECT_EQ(ra->BodyMaterial()->GetColor(kColor), Color(0.9f, 0.1f, 0.1f, 1));
  EXPECT_EQ(rb->BodyMaterial()->GetColor(kColor), Color(0.2f, 0.2f, 0.2f, 1)) << "the other car keeps its paint";
  EXPECT_EQ(paint.GetColor(kColor), Color(0.2f, 0.2f, 0.2f, 1)) << "the shared material is untouched";
}

// One paint copy spans the car's three bodies, each with a model picture of its own size: the
// copy takes the car's colour and every level still shows its own picture.
TEST_F(VehicleRendererTest, EveryLevelKeepsItsOwnModelPictureUnderTheCarsPaintCopy) {
  MakeScopes();
  Car a = MakeLookCar("A");
  services.vehicles->active = a.controller;
  std::shared_ptr<engine::render::Texture> pictures[3];
  for (int i = 0; i < 3; ++i) {
    pictures[i] = std::make_shared<engine::render::Texture>("Body_LOD" + std::to_string(i));
    // The sides are 64, 32 and 16, and at four bytes a pixel the buffers hold 16384, 4096 and 1024
    // bytes. Different sizes and names keep the three pictures apart.
    const int side = 64 >> i;
    ASSERT_TRUE(
        pictures[i]->SetPixels(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4), 200)));
    // The pictures are set before the behaviour is added, so the swap to the paint copy happens on
    // renderers that already have one and must not lose it.
    a.bodies[i]->SetModel({a.bodies[i]->GetMesh(), pictures[i]});
  }
  auto* ra = AddRendererBehaviour(a);
  ra->SetBodyColor(Color(0.9f, 0.1f, 0.1f, 1));
  ASSERT_NE(ra->BodyMaterial(), nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.bodies[i]->SharedMaterial(), ra->BodyMaterial());
    // The resolved values are what the renderer ends up drawing with: the picture from its own
    // model together with the colour from the shared copy. Reading the material alone would miss
    // the picture.
    const auto values = a.bodies[i]->ResolvedProperties(0);
    EXPECT_EQ(values.GetTexture("_MainTex"), pictures[i].get());
    EXPECT_EQ(values.GetColor(kColor), Color(0.9f, 0.1f, 0.1f, 1));
  }
  EXPECT_FALSE(ra->BodyMaterial()->HasTexture("_MainTex")) << "the copy carries no level's picture";
}

TEST_F(VehicleRendererTest, BrokenPickersLeaveTheCarAsItIsWithOneLine) {
  MakeScopes();
  Car none = MakeLookCar("NoPickers");
  // With no pickers there is no copy to paint, so SetBodyColor has to log its error and leave the
  // shared paint on the body.
  auto* plain = AddConfigured<VehicleRendererBehaviour>(none, [](VehicleRendererBehaviour&) {});
  plain->SetBodyColor(Color(1, 0, 0, 1));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "_instantiatedMainBodyMaterial is null"));
  EXPECT_EQ(none.bodies[0]->SharedMaterial(), &paint);

  Car invalid = MakeLookCar("Invalid");
  auto* bad = AddConfigured<VehicleRendererBehaviour>(invalid, [&](VehicleRendererBehaviour& b) {
    // Each body has the single slot 0, so index 3 is out of range. The glass picker beside it is
    // good, which shows that a bad body picker also stops the glass step.
    b.bodyMaterialPickers.emplace_back(invalid.bodies[0], 3);  // no slot 3
    b.glassMaterialPickers.emplace_back(invalid.glass, 0);
  });
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "body[0] is invalid"));
  EXPECT_EQ(bad->GlassMaterial(), nullptr) << "the glass step is skipped too";
  EXPECT_EQ(invalid.glass->SharedMaterial(), &glassMaterial);

  // A slot without a material: one line, and the car goes on (no failure out of the set-up).
  Car empty = MakeLookCar("Empty");
  // The slot exists but holds null, unlike the missing slot above, and so it is reported with a
  // message of its own. The behaviour must still count as initialised.
  empty.bodies[0]->SetSharedMaterials({nullptr});
  VehicleRendererBehaviour* noMaterial = nullptr;
  EXPECT_NO_THROW(noMaterial = AddConfigured<VehicleRendererBehaviour>(empty, [&](VehicleRendererBehaviour& b) {
                    b.bodyMaterialPickers.emplace_back(empty.bodies[0], 0);
                  }));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "material is null for body[0]"));
  EXPECT_EQ(noMaterial->BodyMaterial(), nullptr);
  EXPECT_TRUE(noMaterial->IsInitialized());
}

TEST_F(VehicleRendererTest, WeatherAndReflectionsFollowTheLevelAndTheQuality) {
  // One row of the table: the level's weather, the two quality switches and the shader values they
  // must lead to. The weather flags stand in the order sunny, rain, snow, as the row names show.
  struct Case {
    const char* name;
    contracts::LevelWeather weather;
    bool customPreset, reflections;
    float snow, rain, reflection;
  };
  // In the first row reflections are switched off yet 1 is expected, because the switch counts
  // only while a custom preset is in use. That row also has rain and snow together, and snow 1
  // with rain 0 shows that the two are never on at once.
  const Case cases[] = {
      {"rain and snow: snow wins", {false, true, true}, false, false, 1, 0, 1},
      {"rain", {false, true, false}, true, true, 0, 1, 1},
      {"sunny, reflections off by the preset", {true, false, false}, true, false, 0, 0, 0},
  };
  MakeScopes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.level->weather = c.weather;
    auto& quality = world->GetExtension<services::contracts::GraphicsQualityState>();
    quality.isCustomPreset = c.customPreset;
    quality.enableRealtimeReflections = c.reflections;
    // A new car for each row, so that the values come from its own set-up and not from what an
    // earlier row left on a material.
    Car car = MakeLookCar("Car");
    services.vehicles->active = car.controller;
    auto* r = AddRendererBehaviour(car);
    EXPECT_EQ(r->BodyMaterial()->GetFloat(kSnow), c.snow);
    EXPECT_EQ(r->BodyMaterial()->GetFloat(kRain), c.rain);
    EXPECT_EQ(r->BodyMaterial()->GetFloat(kReflection), c.reflection);
    EXPECT_EQ(r->GlassMaterial()->GetFloat(kReflection), c.reflection);
  }
  // A quality change applies again.
  Car car = MakeLookCar("Later");
  services.vehicles->active = car.controller;
  auto* r = AddRendererBehaviour(car);
  auto& quality = world->GetExtension<services::contracts::GraphicsQualityState>();
  // The last row left a custom preset with reflections off, so this car was set up with 0. No
  // frame runs in between, which leaves the changed event as the cause of the 1 below.
  quality.isCustomPreset = true;
  quality.enableRealtimeReflections = true;
  quality.changed.Invoke(services::contracts::QualityLevel::High);
  EXPECT_EQ(r->BodyMaterial()->GetFloat(kReflection), 1);
}

TEST_F(VehicleRendererTest, OpponentsOfAClassicRaceTakeTheirPaintAndHideTheMarker) {
  MakeScopes();
  services.level->classicWithOpponents = true;
  // Colours are looked up by vehicle id, so the Roadster below finds no entry. The alpha of 0.3
  // must come out as 1, as it does with SetBodyColor.
  services.level->opponentColors["Muscle"] = Color(0.1f, 0.8f, 0.2f, 0.3f);
  // The player drives the same model as the painted opponent. Being the active vehicle is
  // therefore what keeps its paint and marker, not a missing colour entry.
  Car player = MakeLookCar("Player", "Muscle");
  services.vehicles->active = player.controller;
  Car painted = MakeLookCar("Opponent", "Muscle");
  Car plain = MakeLookCar("Other", "Roadster");
  auto* rp = AddRendererBehaviour(player);
  auto* ro = AddRendererBehaviour(painted);
  auto* rx = AddRendererBehaviour(plain);
  EXPECT_EQ(ro->BodyMaterial()->GetColor(kColor), Color(0.1f, 0.8f, 0.2f, 1));
  EXPECT_FALSE(painted.marker->IsEnabled());
  EXPECT_EQ(rx->BodyMaterial()->GetColor(kColor), Color(0.2f, 0.2f, 0.2f, 1)) << "no entry asks for a colour";
  EXPECT_FALSE(plain.marker->IsEnabled()) << "the marker goes whether painted or not";
  EXPECT_EQ(rp->BodyMaterial()->GetColor(kColor), Color(0.2f, 0.2f, 0.2f, 1)) << "the player's car is no opponent";
  EXPECT_TRUE(player.marker->IsEnabled());

  services.level->classicWithOpponents = false;  // another kind of race: the template's marker stays
  // The id still has a colour entry, so the marker stays because of the kind of race and not for
  // want of a colour.
  Car other = MakeLookCar("Timed", "Muscle");
  AddRendererBehaviour(other);
  EXPECT_TRUE(other.marker->IsEnabled());
}

// The player's car may be set up before the race names it the player's: it must not be painted
// and marked as an opponent meanwhile; an opponent set up that early gets its look once known.
TEST_F(VehicleRendererTest, ACarSetUpBeforeThePlayerIsNamedIsNotTakenForAnOpponent) {
  MakeScopes();
  services.level->classicWithOpponents = true;
  services.level->opponentColors["Muscle"] = Color(0.1f, 0.8f, 0.2f, 1);
  Car player = MakeLookCar("Player", "Muscle");
  Car opponent = MakeLookCar("Opponent", "Muscle");
  // No active vehicle is set yet, so neither car can be told from an opponent, and both have to
  // keep their look through the frames that follow.
  auto* rp = AddRendererBehaviour(player);
  auto* ro = AddRendererBehaviour(opponent);
  Frames(3);
  EXPECT_TRUE(player.marker->IsEnabled());
  EXPECT_EQ(rp->BodyMaterial()->GetColor(kColor), Color(0.2f, 0.2f, 0.2f, 1));
  // Naming the player lets both waiting cars decide: the player's stays grey with its marker, and
  // the opponent turns green and loses its own.
  services.vehicles->active = player.controller;
  Frames(2);
  EXPECT_TRUE(player.marker->IsEnabled());
  EXPECT_EQ(rp->BodyMaterial()->GetColor(kColor), Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(ro->BodyMaterial()->GetColor(kColor), Color(0.1f, 0.8f, 0.2f, 1));
  EXPECT_FALSE(opponent.marker->IsEnabled());
  EXPECT_FALSE(log.Contains("IsLocalPlayer control is performed"));
}

// Tear-down gives the renderers their own materials back before the copies go, so no renderer
// is left drawing with a destroyed material.
TEST_F(VehicleRendererTest, TearDownPutsTheSharedMaterialsBackBeforeDestroyingTheCopies) {
  MakeScopes();
  Car car = MakeLookCar("Car");
  services.vehicles->active = car.controller;
  auto* r = AddRendererBehaviour(car);
  // The Ref reads as null once the copy has been destroyed, where a plain pointer could not be
  // tested after that.
  Ref<Material> copy(r->BodyMaterial());
  r->RemoveBehaviour();
  // One frame passes before the checks, so a destruction put off until the end of the frame is
  // also seen.
  Frames(1);
  EXPECT_FALSE(copy.Get());
  for (Renderer* body : car.bodies) EXPECT_EQ(body->SharedMaterial(), &paint);
  EXPECT_EQ(car.glass->SharedMaterial(), &glassMaterial);
}

// A camera that has nothing but a kind. It returns no virtual camera, so the kind is all that a
// preset choice can be based on.
struct FakeCamera final : cameras::IGameCamera {
  core::vehicles::GameCameraType type;
  explicit FakeCamera(core::vehicles::GameCameraType t) : type(std::move(t)) {}
  engine::camera::VirtualCamera* GetVirtualCamera() const override { return nullptr; }
  core::vehicles::GameCameraType GetCameraType() const override { return type; }
  void OnActivated() override {}
};

// Gives a car the four presets that the tests move between, with a camera service of the fixture's
// own in place of an injected one.
class VehicleLodTest : public CarLookFixture {
 protected:
  // The garage and cockpit presets show a single body, the chase preset is left at its defaults
  // and hands over to the main group, and the AI preset builds a separate group on LOD_AI. The
  // main group and the camera service are set while the object is still off, since the first
  // choice of preset may need both.
  VehicleLODBehaviour* AddLod(Car& car) {
    return AddConfigured<VehicleLODBehaviour>(car, [&](VehicleLODBehaviour& b) {
      b.SetMainLodGroup(car.group);
      b.SetCameraService(cameraService);
      VehicleLODBehaviour::LodDefinition bodies;
      for (int i = 0; i < 3; ++i) bodies.lods.push_back({i, Ref<Renderer>(car.bodies[i])});
      auto single = [&] {
        VehicleLODBehaviour::LodPreset p;
        p._useMainLodGroup = false;
        // The true asks for one body instead of a group, and the 0 names the finest level. In the
        // tests this leaves bodies[0] active and hides the other two.
        p.properties.push_back({Ref<GameObject>(car.lodSingle), bodies, true, 0, {}});
        return p;
      };
      auto& presets = b.GetPresets();
      presets.Set(PresetType::Garage, single());
      presets.Set(PresetType::InGameFirstPersonCamera, single());
      presets.Set(PresetType::InGameThirdPersonCamera, VehicleLODBehaviour::LodPreset{});
      VehicleLODBehaviour::LodPreset ai;
      ai._useMainLodGroup = false;
      // Here false asks for a group on the target object, and the 1 starts it one level coarser,
      // so bodies[0] is not used by it.
      ai.properties.push_back({Ref<GameObject>(car.lodAi), bodies, false, 1, {}});
      presets.Set(PresetType::AI, ai);
    });
  }
  // Reads each object's own active flag, finest body first. A body that a LOD group merely does
  // not draw still counts as active here.
  std::vector<bool> Active(const Car& car) const {
    std::vector<bool> out;
    for (Renderer* r : car.bodies) out.push_back(r->GetGameObject()->ActiveSelf());
    return out;
  }
  std::shared_ptr<cameras::GameCameraService> cameraService = std::make_shared<cameras::GameCameraService>();
};

TEST_F(VehicleLodTest, TheGarageShowsTheFinestBodyAndStaysUntilACameraEvent) {
  MakeScopes(contracts::GamePhase::MainMenu);
  Car car = MakeLookCar("Garage");
  auto* lod = AddLod(car);
  Frames(1);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::Garage);
  EXPECT_FALSE(car.group->IsEnabled());
  EXPECT_EQ(Active(car), (std::vector<bool>{true, false, false}));
  // The phase alone must not move the car off its garage preset; that takes a camera event, and
  // none is raised here.
  services.phase->phase = contracts::GamePhase::GamePlay;
  Frames(2);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::Garage) << "no camera event yet";
}

TEST_F(VehicleLodTest, AnOpponentGetsAGroupOfItsOwnOneLevelCoarser) {
  MakeScopes();
  Car player = MakeLookCar("Player");
  // The player has to be named first, or the second car would go on waiting and have no preset
  // after one frame.
  services.vehicles->active = player.controller;
  Car opponent = MakeLookCar("Opponent");
  auto* lod = AddLod(opponent);
  Frames(1);
  ASSERT_EQ(lod->CurrentPreset(), PresetType::AI);
  EXPECT_FALSE(opponent.group->IsEnabled());
  auto* own = opponent.lodAi->GetComponent<LODGroup>();
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->LodCount(), 3);
  // Level i shows body i + 1, held at the last one: 0 gives 1, 1 gives 2, and 2 would give 3 and
  // so stays at 2. The group keeps three levels although two of them share a body.
  const Renderer* expected[] = {opponent.bodies[1], opponent.bodies[2], opponent.bodies[2]};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(own->GetLODs()[static_cast<std::size_t>(i)].renderers.size(), 1u);
    EXPECT_EQ(own->GetLODs()[static_cast<std::size_t>(i)].renderers[0].Get(), expected[i]) << i;
  }
  EXPECT_FALSE(opponent.bodies[0]->GetGameObject()->ActiveSelf());
  // Whatever the camera does, a computer driver's car stays on its preset.
  cameraService->SetCurrentVehicleCameraAngle(core::vehicles::VehicleCameraType::CockpitCamera);
  // The cockpit angle with a vehicle camera is what moves the player's car to the first person
  // preset, so this event would show up if opponents listened to it.
  cameras::GameCameraService::OnCameraSwitched.Invoke(core::vehicles::GameCameraType::VehicleCameraType);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::AI);
}

// The opponents' group is built once; taking the preset again after another one brought the
// finer levels back must hide them again, not only switch the old group on.
TEST_F(VehicleLodTest, AnOpponentsPresetTakenAgainHidesTheFinerLevelsAgain) {
  MakeScopes();
  Car player = MakeLookCar("Player");
  services.vehicles->active = player.controller;
  Car opponent = MakeLookCar("Opponent");
  auto* lod = AddLod(opponent);
  Frames(1);
  ASSERT_EQ(lod->CurrentPreset(), PresetType::AI);
  auto* own = opponent.lodAi->GetComponent<LODGroup>();
  ASSERT_NE(own, nullptr);
  // A detour through the chase preset, which switches the opponent's own group off and all three
  // bodies on. That is the state from which the AI preset must hide bodies[0] once more.
  lod->ApplyPreset(PresetType::InGameThirdPersonCamera);
  EXPECT_FALSE(own->IsEnabled());
  EXPECT_EQ(Active(opponent), (std::vector<bool>{true, true, true}));
  lod->ApplyPreset(PresetType::AI);
  EXPECT_EQ(opponent.lodAi->GetComponent<LODGroup>(), own) << "the group is reused";
  EXPECT_TRUE(own->IsEnabled());
  EXPECT_FALSE(opponent.group->IsEnabled());
  EXPECT_FALSE(opponent.bodies[0]->GetGameObject()->ActiveSelf());
}

TEST_F(VehicleLodTest, ThePlayersCarFollowsTheCameraAndLeavesNoOldPresetBehind) {
  MakeScopes();
  Car player = MakeLookCar("Player");
  services.vehicles->active = player.controller;
  FakeCamera raceStart(core::vehicles::GameCameraType::RaceStartCameraType);
  FakeCamera vehicleCamera(core::vehicles::GameCameraType::VehicleCameraType);
  cameraService->SetCurrentCamera(&raceStart);
  // The angle already says cockpit, but it counts only while a vehicle camera is on screen, so the
  // race start camera must still give the chase preset.
  cameraService->SetCurrentVehicleCameraAngle(core::vehicles::VehicleCameraType::CockpitCamera);
  auto* lod = AddLod(player);
  Frames(1);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::InGameThirdPersonCamera) << "a race camera is on screen";
  // The service is changed before the event is raised, because the event carries just the camera
  // kind and the angle has to be read from the service.
  cameraService->SetCurrentCamera(&vehicleCamera);
  cameras::GameCameraService::OnCameraSwitched.Invoke(core::vehicles::GameCameraType::VehicleCameraType);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::InGameFirstPersonCamera);
  EXPECT_EQ(Active(player), (std::vector<bool>{true, false, false}));
  // Back to the chase view: the cockpit's hidden bodies come back for the main group to choose.
  cameraService->SetCurrentVehicleCameraAngle(core::vehicles::VehicleCameraType::CloseCamera);
  cameras::GameCameraService::OnVehicleCameraAngleChanged.Invoke(core::vehicles::VehicleCameraType::CloseCamera);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::InGameThirdPersonCamera);
  EXPECT_TRUE(player.group->IsEnabled());
  EXPECT_EQ(Active(player), (std::vector<bool>{true, true, true}));
  // An angle event of a camera kind that is no vehicle angle re-decides nothing.
  cameraService->SetCurrentVehicleCameraAngle(core::vehicles::VehicleCameraType::CockpitCamera);
  // The service now says cockpit, so deciding again would give the first person preset. Staying on
  // the chase preset shows that the event was passed over.
  cameras::GameCameraService::OnVehicleCameraAngleChanged.Invoke(core::vehicles::GameCameraType::RaceEndCameraType);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::InGameThirdPersonCamera);
}

TEST_F(VehicleLodTest, ThePlayersCarSetUpBeforeItIsNamedIsNotTakenForAComputerDriver) {
  MakeScopes();
  Car player = MakeLookCar("Player");
  auto* lod = AddLod(player);
  Frames(3);
  // The preset is an optional, and empty means not yet decided. Falling back to AI here would hide
  // the finest body of the player's own car.
  EXPECT_FALSE(lod->CurrentPreset()) << "waits for the race to name the player's car";
  services.vehicles->active = player.controller;
  Frames(2);
  EXPECT_EQ(lod->CurrentPreset(), PresetType::InGameThirdPersonCamera);
  // The AI preset leaves a LODGroup on LOD_AI when taken, so finding none proves that it was not
  // applied even for a moment.
  EXPECT_EQ(player.lodAi->GetComponent<LODGroup>(), nullptr);
}

TEST_F(VehicleLodTest, TheSamePresetTwiceChangesNothingAndAMissingOneIsLogged) {
  MakeScopes(contracts::GamePhase::MainMenu);
  Car car = MakeLookCar("Garage");
  auto* lod = AddLod(car);
  Frames(1);
  // The garage preset hides this body, so switching it on by hand leaves a trace: if the preset
  // were really applied a second time, the body would be hidden again.
  car.bodies[2]->GetGameObject()->SetActive(true);
  lod->ApplyPreset(PresetType::Garage);
  EXPECT_TRUE(car.bodies[2]->GetGameObject()->ActiveSelf());
  // With its entry removed the preset cannot be found, and the failed call must leave the garage
  // preset as the current one.
  lod->GetPresets().Remove(PresetType::AI);
  lod->ApplyPreset(PresetType::AI);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Preset not found in Presets: AI"));
  EXPECT_EQ(lod->CurrentPreset(), PresetType::Garage);
}

}  // namespace
}  // namespace vehicle::behaviours::testing
