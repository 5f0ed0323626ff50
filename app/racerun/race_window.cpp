#include "app/racerun/race_window.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "core/mainfsm/game_state.h"
#include "core/mainfsm/main_game_fsm.h"
#include "core/startup/core_service.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/tasks/cancellation.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_events.h"
#include "race/contracts/race_level.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"
#include "traffic/roads/road_data.h"
#include "vehicle/cameras/vehicle_follow_camera.h"

namespace app::racerun {

using foundation::injection::ServiceLocator;
using race::contracts::RaceStateType;

namespace {

core::mainfsm::MainGameFSM* Machine() {
  std::shared_ptr<core::startup::ICoreService> core;
  return ServiceLocator::TryResolve(core) ? core->GameFSM() : nullptr;
}

// The race of the level being played, from its scope.
std::shared_ptr<race::level::LevelRaceStateManager> CurrentRace() {
  core::mainfsm::MainGameFSM* machine = Machine();
  if (!machine || !machine->CurrentLevelContext) return nullptr;
  std::shared_ptr<race::level::LevelRaceStateManager> race;
  ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope, race);
  return race;
}

engine::Transform* LevelParent() {
  core::mainfsm::MainGameFSM* machine = Machine();
  if (!machine || !machine->CurrentLevelContext || !machine->CurrentLevelContext->levelScope) return nullptr;
  return machine->CurrentLevelContext->levelScope->GetTransform();
}

engine::render::Renderer* AddShape(const char* name, std::shared_ptr<engine::render::Mesh> mesh, const engine::Vector3& at,
                                   const engine::Color& color, engine::Transform* parent) {
  auto* go = engine::GameObject::Create(name);
  go->GetTransform()->SetParent(parent, false);
  go->GetTransform()->SetPosition(at);
  auto* r = go->AddComponent<engine::render::Renderer>();
  r->SetMesh(std::move(mesh));
  engine::render::MaterialPropertyBlock block;
  block.SetColor("_Color", color);
  r->SetPropertyBlock(block);
  return r;
}

// The main road's lanes as a dark ribbon each, on a green ground below them.
void AddRoadPicture(const traffic::roads::RoadData& road, engine::Transform* parent) {
  constexpr float kLaneWidth = 3.8f;
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX, minY = minX;
  for (const auto& lane : road.lanes) {
    if (!lane || lane->laneWaypoints.size() < 2) continue;
    std::vector<engine::Vector3> points;
    points.reserve(lane->laneWaypoints.size());
    for (const engine::Vector3& p : lane->laneWaypoints) {
      points.push_back(p + engine::Vector3(0, 0.02f, 0));
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      minY = std::min(minY, p.y);
    }
    AddShape("RoadLane", engine::render::Mesh::Ribbon(points, kLaneWidth), {0, 0, 0}, {0.24f, 0.24f, 0.27f}, parent);
  }
  if (minX > maxX) return;
  const float margin = 200;
  AddShape("Ground", engine::render::Mesh::Plane(maxX - minX + 2 * margin, maxZ - minZ + 2 * margin),
           {(minX + maxX) * 0.5f, minY - 0.3f, (minZ + maxZ) * 0.5f}, {0.33f, 0.52f, 0.3f}, parent);
}

}  // namespace

RaceWindowView::RaceWindowView() {
  using core::mainfsm::GameState;
  _states = foundation::fsm::BaseFSM<GameState>::OnAnyStateEntered.SubscribeScoped([this](const GameState& state) {
    _inMenu = state == GameState::MainMenu;
    if (_inMenu) std::printf("%s\n", kMenuKeysLine);
    if (state == GameState::GamePlay) OnGamePlay();
  });
  _levelLoaded = race::contracts::RaceEvents::OnLevelLoaded.SubscribeScoped([](const race::contracts::RaceLevelContext& level) {
    if (level.mainRoadData) AddRoadPicture(*level.mainRoadData, LevelParent());
  });
  _keysHook = engine::World::Current().AddHook(engine::LoopHook::Update, [this] { OnKeys(); });
}

RaceWindowView::~RaceWindowView() {
  if (_keysHook >= 0) engine::World::Current().RemoveHook(_keysHook);
}

// Entered before the race starts: the vehicle camera is there to register when the level loads.
void RaceWindowView::OnGamePlay() {
  engine::Transform* parent = LevelParent();
  auto* main = engine::GameObject::Create("Main Camera");
  main->SetTag(engine::camera::Camera::MainCameraTag);
  main->GetTransform()->SetParent(parent, false);
  auto* lens = main->AddComponent<engine::camera::Camera>();
  lens->SetFieldOfView(60);
  lens->SetFarClipPlane(1500);
  main->AddComponent<engine::camera::CameraBrain>();
  main->AddComponent<engine::audio::AudioListener>();

  auto* vehicleCamera = engine::GameObject::Create("VehicleCamera");
  vehicleCamera->GetTransform()->SetParent(parent, false);
  vehicleCamera->AddComponent<engine::camera::VirtualCamera>();
  vehicleCamera->AddComponent<vehicle::cameras::VehicleFollowCamera>();

  auto* sun = engine::GameObject::Create("Sun");
  sun->GetTransform()->SetParent(parent, false);
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::render::Light>();

  std::printf("%s\n", kRaceKeysLine);
}

void RaceWindowView::OnKeys() {
  using engine::input::Input;
  using engine::input::KeyCode;
  if (*_busy) return;
  core::mainfsm::MainGameFSM* machine = Machine();
  if (!machine) return;
  // Each key starts the call a screen's button would make; a load waits for the one before.
  auto run = [this](engine::Task<> task) {
    *_busy = true;
    struct Done {
      static engine::Task<> After(engine::Task<> t, std::shared_ptr<bool> busy) {
        try {
          co_await t;
        } catch (const engine::OperationCanceledError&) {
          // The world ended under the load: nothing failed.
        } catch (const std::exception& e) {
          engine::Debug::LogError(std::string("RaceWindow:: ") + e.what());
        }
        *busy = false;
      }
    };
    Done::After(std::move(task), _busy).Forget();
  };
  if (_inMenu && machine->CurrentStateId() == core::mainfsm::GameState::MainMenu) {
    if (!Input::GetKeyDown(KeyCode::Return)) return;
    struct Play {
      static engine::Task<> Run(core::mainfsm::MainGameFSM* m) {
        auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
        if (!creation) co_return;
        engine::Task<std::shared_ptr<core::level::LevelStartContext>> make = creation->CreateProgressionLevel();
        std::shared_ptr<core::level::LevelStartContext> context = co_await make;
        engine::Task<bool> load = m->LoadLevel(context, core::level::LevelStartType::Main);
        co_await load;
      }
    };
    run(Play::Run(machine));
    return;
  }
  if (machine->CurrentStateId() != core::mainfsm::GameState::GamePlay) return;
  std::shared_ptr<race::level::LevelRaceStateManager> race = CurrentRace();
  if (!race) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (race->IsInState(RaceStateType::PauseState)) race->ResumeRace();
    else race->PauseRace();
  } else if (Input::GetKeyDown(KeyCode::Return) && race->IsInState(RaceStateType::EndState) && race->CurrentRace()) {
    const bool won = race->CurrentRace()->Result.Outcome == race::contracts::RaceOutcome::Win;
    run(won ? race->LoadNextRace() : race->ReloadRace(static_cast<int>(core::level::LevelStartType::RestartAfterFail)));
  } else if (Input::GetKeyDown(KeyCode::Backspace)) {
    // As the pause screen's leave button: from a pause, so the race may unload.
    if (!race->IsInState(RaceStateType::EndState) && !race->IsInState(RaceStateType::PauseState)) race->PauseRace();
    run(machine->LoadMainMenu());
  }
}

}  // namespace app::racerun
