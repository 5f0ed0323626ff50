/*
 * Scores driving through a list of modules that each turn one tick into a score delta: passing
 * traffic closely, holding high speed, and driving above a bonus speed. InitializeModules builds
 * the list once the car exists, CollectDeltas ticks it and adds up the deltas, and ResetModules
 * clears the state of resettable modules. Besides the delta, modules write counters on their owner
 * and raise class-wide events. The overtake module also reads the crash behaviour, which can end
 * its combo or void a pass. It has to stay first in the list, because Overtakes looks only there.
 */
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"

#include <algorithm>
#include <random>

#include "core/level_audio/prototype_audio_container.h"
#include "core/vehicles/vehicle_config.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/injection/service_locator.h"
#include "services/audio/i_audio_service.h"
#include "vehicle/behaviours/gameplay_dynamics_settings.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

namespace vehicle::behaviours {

namespace {
const GameplayDynamicsValues& Settings() { return GameplayDynamicsSettings::Values(); }
constexpr float kOvertakeProbeRadius = 3.0f;
constexpr float kOvertakeRayLength = 6.0f;
// A car's scoring numbers; the catalogue's defaults for a car without a config.
struct CarScoring {
  float scoreBonusSpeed = 100, highSpeedBonusSpeed = 200;
  int maxMultiplierComboCount = 10, bonusScoreComboMultiplier = 50, baseOvertakeScore = 100;
};
CarScoring ScoringOf(const core::vehicles::VehicleConfig* c) {
  CarScoring s;
  if (!c) return s;
  // Filled by position: the order must match the fields of CarScoring, or same-typed numbers would
  // swap without an error.
  return {c->scoreBonusSpeed, c->highSpeedBonusSpeed, c->maxMultiplierComboCount, c->bonusScoreComboMultiplier,
          c->baseOvertakeScore};
}
engine::physics::PhysicsWorld* Physics() {
  return &engine::World::Current().GetExtension<engine::physics::PhysicsWorld>();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
OvertakeModule::OvertakeModule(engine::vehiclekit::VehicleController* car_, VehicleGameplayDynamics* owner_,
                               engine::Transform* left, engine::Transform* right)
    : owner(owner_),
      car(car_),
      vehicleConfig(owner_->GetVehicleConfig()),
      leftCheckPoint(left),
      rightCheckPoint(right) {
  // Looked up once, when the module is built. Without a crash behaviour the module still scores,
  // and its crash checks are skipped.
  if (auto* c = owner->GetBehaviourController()) crashBehaviour = c->GetBehaviour<VehicleCrashBehaviour>();
  foundation::injection::ServiceLocator::TryResolve(audioService);
}

// The order matters: a static contact stops everything, then a pass is scored, the combo clock
// runs, and a fresh crash ends the combo last. A pass scored in the same tick as a crash therefore
// keeps its points but loses its combo.
bool OvertakeModule::Tick(float& delta) {
  delta = 0;
  VehicleCrashBehaviour* crash = crashBehaviour.Get();
  if (crash && crash->IsInStaticCollision()) {
    EndCombo(true);
    return false;
  }
  const GameplayDynamicsValues& s = Settings();
  if (car->Input().VerticalInput() >= 0 && car->Speed() > s.minSpeedForOvertake) {
    const OvertakeType t = FindOvertake();
    if (t != OvertakeType::None) delta = ScoreOvertake(t);
  }
  // Runs after scoring, so a new window loses this frame at once: 3 s at a 0.02 s frame leaves
  // 2.98 s.
  TickCombo();
  // Without a combo window the recent list is the only memory of who was passed: keep it, or
  // the same car would score again on the next tick.
  if (!recentOvertaken.empty() && s.chainOvertakeResetDuration > 0 &&
      engine::Time::GetTime() - lastOvertakeTime > s.chainOvertakeResetDuration)
    recentOvertaken.clear();
  if (crash && crash->HasNewDynamicCollision() && comboCount > 0 &&
      crash->CurrentDynamicCollision.IsCrash(s.minCrashMagnitude, s.minHorizontalCrashMagnitude))
    EndCombo(true);
  return delta != 0;
}

// At most one pass per tick, right side first. The search stops at the first success because
// ClassifyOvertake remembers the car it accepts, and a second success would use up a pass without
// scoring it.
OvertakeType OvertakeModule::FindOvertake() {
  engine::physics::PhysicsWorld* physics = Physics();
  if (!physics) return OvertakeType::None;
  const engine::Transform* carT = car->GetTransform();
  const engine::Vector3 forward = carT->Forward(), right = carT->Right();
  // Each sphere sits one unit behind and one unit outside its check point, where a car that has
  // just been passed would be.
  const engine::Vector3 centres[2] = {
      (rightCheckPoint ? rightCheckPoint->Position() : carT->Position()) - forward + right,
      (leftCheckPoint ? leftCheckPoint->Position() : carT->Position()) - forward - right};
  for (const engine::Vector3& centre : centres) {
    const int n = physics->OverlapSphereNonAlloc(centre, kOvertakeProbeRadius, buffer, Settings().trafficLayerMask,
                                                 engine::physics::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
      const OvertakeType t = ClassifyOvertake(buffer[static_cast<std::size_t>(i)]);
      if (t != OvertakeType::None) return t;
    }
  }
  return OvertakeType::None;
}

OvertakeType OvertakeModule::ClassifyOvertake(engine::physics::Collider* collider) {
  if (!collider) return OvertakeType::None;
  const GameplayDynamicsValues& s = Settings();
  engine::physics::Rigidbody* body = collider->AttachedRigidbody();
  // Colliders that share a rigidbody resolve to one object, so a car built of several colliders is
  // not scored once for each.
  engine::GameObject* other = body ? body->GetGameObject() : collider->GetGameObject();
  const engine::Transform* carT = car->GetTransform();
  const engine::Vector3 otherPos = other->GetTransform()->Position();
  // Points from the other car to ours, in our frame. A car 3 m behind and 2 m to the right gives
  // (-2, 0, 3), or about (-0.55, 0, 0.83) as a unit vector: positive z means it is behind,
  // negative x means it is on the right.
  const engine::Vector3 v = engine::Vec3::Normalized(carT->InverseTransformDirection(carT->Position() - otherPos));
  if (v.z < 0 || std::fabs(v.z) < s.minOvertakeDot) return OvertakeType::None;
  if (VehicleCrashBehaviour* crash = crashBehaviour.Get()) {
    VehicleCollisionData record;
    // A car hit hard earns nothing for as long as its crash record is kept, which lasts beyond the
    // end of the contact.
    if (crash->TryGetCollisionData(other, record) && record.IsCrash(s.minCrashMagnitude, s.minHorizontalCrashMagnitude))
      return OvertakeType::None;
  }
  for (const auto& recent : recentOvertaken)
    if (recent.Get() == other) return OvertakeType::None;
  // Converts m/s to km/h, so 10 m/s is 36. A collider without a body counts as standing still.
  const float otherSpeed = body ? engine::Vec3::Magnitude(body->Velocity()) * 3.6f : 0.0f;
  if (otherSpeed < s.minTrafficSpeedForOvertake) return OvertakeType::None;
  // Comes after the speed test, so a slow car is not remembered and can still score once it speeds
  // up. It comes before the distance test, so a pass that proves too wide is not tried again while
  // the car is listed.
  recentOvertaken.emplace_back(other);
  // Trims on the third entry, which leaves the last two cars.
  if (recentOvertaken.size() >= 3) recentOvertaken.erase(recentOvertaken.begin());

  const bool onRight = v.x < 0;
  lastOvertakeOnRight = onRight;
  engine::Transform* point = onRight ? rightCheckPoint.Get() : leftCheckPoint.Get();
  engine::Vector3 origin = point ? point->Position() : carT->Position();
  const engine::Vector3 look = engine::Vec3::Normalized(otherPos - origin);
  // On top of the other car's centre there is no direction to look in: keep the heading.
  if (point && look != engine::Vector3(0)) point->LookAt(otherPos);
  const engine::Vector3 direction = point ? point->Forward() : look;
  float d = 0;
  engine::physics::RaycastHit hit;
  engine::physics::PhysicsWorld* physics = Physics();
  if (physics && physics->Raycast(origin, direction, hit, kOvertakeRayLength, s.trafficLayerMask)) {
    d = hit.distance;
  } else {
    // A miss is either a car out of reach or a ray that starts inside the other car; only the
    // second is a very close pass.
    bool inside = false;
    if (physics) {
      std::array<engine::physics::Collider*, 10> probe{};
      // The tiny sphere serves as a point test; it must find this very collider, since another car
      // at that spot says nothing about the one being classified.
      const int n = physics->OverlapSphereNonAlloc(origin, 0.01f, probe, s.trafficLayerMask);
      for (int i = 0; i < n && !inside; ++i) inside = probe[static_cast<std::size_t>(i)] == collider;
    }
    if (!inside) return OvertakeType::None;
  }
  // Tested from nearest to farthest with strict limits, so the limits must rise. With limits of 1,
  // 2 and 3, a distance of 2 is Regular. A ray that began inside the car leaves d at 0, the
  // nearest possible value.
  if (d < s.veryCloseOvertakeDistance) return OvertakeType::VeryClose;
  if (d < s.closeOvertakeDistance) return OvertakeType::Close;
  if (d < s.regularOvertakeDistance) return OvertakeType::Regular;
  return OvertakeType::None;
}

float OvertakeModule::ScoreOvertake(OvertakeType type) {
  const GameplayDynamicsValues& s = Settings();
  const CarScoring config = ScoringOf(vehicleConfig);
  if (audioService) {
    const auto* audio = core::level_audio::PrototypeAudioContainer::Instance();
    if (audio && !audio->overtakeClips.empty() && owner->playComboClips) {
      // Uses the count before this pass is added and stays on the last clip: with three clips, the
      // passes of a combo play 0, 1, 2, 2 and so on.
      const std::size_t i =
          std::min<std::size_t>(static_cast<std::size_t>(comboCount), audio->overtakeClips.size() - 1);
      audioService->PlayClip(audio->overtakeClips[i]);
    } else {
      float lo = audio ? audio->minWhooshPitch : 1.0f, hi = audio ? audio->maxWooshPitch : 1.5f;
      // The distribution requires its lower bound not to exceed the upper one, so reversed
      // settings are swapped.
      if (hi < lo) std::swap(lo, hi);
      std::uniform_real_distribution<float> pitch(lo, hi);
      audioService->PlaySfx("sfx_vehiclePassedWhoosh", pitch(engine::World::Current().Random()));
    }
  }
  lastOvertakeTime = engine::Time::GetTime();
  // The bonus for step j grows until the cap. With the default car numbers, step 1 adds 50 to the
  // shared base, step 2 adds 100, and every step from 10 on adds 500.
  const auto comboStep = [&](int j) {
    return static_cast<float>(s.bonusScorePerCombo +
                              config.bonusScoreComboMultiplier * std::min(j, config.maxMultiplierComboCount));
  };
  if (s.chainOvertakeResetDuration > 0) {
    comboCount += 1;
    const int n = comboCount;
    float bonus = 0;
    // The event carries the combo's running total, not this pass's share. At n = 3 it sums steps 1
    // and 2, which with default car numbers is twice the base plus 150.
    for (int j = 1; j <= n - 1; ++j) bonus += comboStep(j);
    owner->SetComboIndex(n);
    VehicleGameplayDynamics::OnComboIndexChanged.Invoke(n, bonus);
    comboTimeLeft = s.chainOvertakeResetDuration;
  }
  float score = 0;
  switch (type) {
    case OvertakeType::VeryClose: score = static_cast<float>(s.veryCloseOvertakeScore); break;
    case OvertakeType::Close: score = static_cast<float>(config.baseOvertakeScore); break;
    case OvertakeType::Regular: score = static_cast<float>(s.regularOvertakeScore); break;
    default: break;
  }
  // Only the newest step is paid here, as earlier passes were paid their own. The third pass adds
  // step 2 and the first adds nothing.
  if (comboCount > 1) score += comboStep(comboCount - 1);
  owner->OvertakeCount += 1;
  VehicleGameplayDynamics::OnOvertakeScoreGained.Invoke(lastOvertakeOnRight, score, type);
  return score;
}

void OvertakeModule::TickCombo() {
  if (comboCount <= 0) return;
  comboTimeLeft -= engine::Time::DeltaTime();
  // Sent before the end check, so listeners can receive zero or a negative time: 0.01 s left and a
  // 0.02 s frame report -0.01 just before the combo ends.
  VehicleGameplayDynamics::OnComboDurationUpdated.Invoke(comboTimeLeft);
  if (comboTimeLeft <= 0) EndCombo(false);
}

void OvertakeModule::EndCombo(bool byCrash) {
  // The guard keeps repeated calls quiet: Tick calls this on every tick of a static contact, but
  // only the call that finds a running combo raises the event.
  if (comboCount > 0) VehicleGameplayDynamics::OnComboEnded.Invoke(byCrash);
  comboCount = 0;
  comboTimeLeft = -1;
}

void OvertakeModule::Reset(float& delta) {
  delta = 0;
  // Drops a running combo without raising OnComboEnded, and leaves the list of recently passed
  // cars alone.
  if (comboTimeLeft > 0) {
    comboCount = 0;
    comboTimeLeft = -1;
  }
}

// ---------------------------------------------------------------------------------------------
HighSpeedModule::HighSpeedModule(engine::vehiclekit::VehicleController* car_,
                                 const core::vehicles::VehicleConfig* config, VehicleGameplayDynamics* owner_)
    : car(car_), owner(owner_), highSpeedLimit(ScoringOf(config).highSpeedBonusSpeed) {}

bool HighSpeedModule::Tick(float& delta) {
  delta = 0;
  const float speed = car->Speed();
  if (speed > highSpeedLimit) {
    isInHighSpeed = true;
    const float dt = engine::Time::DeltaTime();
    // Scaled by frame time, so the frame rate does not matter: one second at 250 earns 250 times
    // the multiplier in total.
    delta = speed * Settings().highSpeedScoreMultiplier * dt;
    timeInHighSpeed += dt;
    owner->HighSpeedDuration = timeInHighSpeed;
    VehicleGameplayDynamics::OnHighSpeedStatusChanged.Invoke(true, timeInHighSpeed);
  } else if (isInHighSpeed) {
    // Runs once on dropping to the limit or below; the flag keeps slower ticks from repeating the
    // closing event.
    isInHighSpeed = false;
    timeInHighSpeed = 0;
    owner->HighSpeedDuration = 0;
    VehicleGameplayDynamics::OnHighSpeedStatusChanged.Invoke(false, 0.0f);
  }
  return speed > highSpeedLimit;
}

void HighSpeedModule::Reset(float& delta) {
  delta = 0;
  // Leaves isInHighSpeed set, so the next tick either counts on from zero or sends the closing
  // event.
  timeInHighSpeed = 0;
}

SpeedBonusModule::SpeedBonusModule(engine::vehiclekit::VehicleController* car_,
                                   const core::vehicles::VehicleConfig* config, VehicleGameplayDynamics* owner)
    : car(car_), speedBonusLimit(ScoringOf(config).scoreBonusSpeed) {
  (void)owner;
}

bool SpeedBonusModule::Tick(float& delta) {
  delta = 0;
  const float speed = car->Speed();
  // Independent of the high-speed module: with the default limits of 100 and 200, a car at 250
  // earns from both.
  if (speed > speedBonusLimit) delta = speed * Settings().baseSpeedScoreMultiplier * engine::Time::DeltaTime();
  return speed > speedBonusLimit;
}

// ---------------------------------------------------------------------------------------------
VehicleGameplayDynamics::~VehicleGameplayDynamics() = default;

void VehicleGameplayDynamics::InitializeModules() {
  engine::vehiclekit::VehicleController* car = GetVehicleController();
  if (!car) return;
  const auto& wheels = car->Wheels();
  auto makePoint = [&](const char* name, std::size_t wheel) {
    engine::GameObject* go = engine::GameObject::Create(name, car->GetTransform());
    go->GetTransform()->SetPosition(wheel < wheels.size() ? wheels[wheel]->WorldPosition()
                                                          : car->GetTransform()->Position());
    go->GetTransform()->SetRotation(car->GetTransform()->Rotation());
    return go;
  };
  // Calling this again reuses the check points, while the modules are rebuilt and start with fresh
  // state.
  if (!leftCheckPoint) leftCheckPoint = makePoint("LeftCheckPoint", 2);
  if (!rightCheckPoint) rightCheckPoint = makePoint("RightCheckPoint", 3);
  // Must come before the modules are built, since they take their config and limits in their
  // constructors.
  if (auto* c = GetBehaviourController())
    if (auto* init = c->GetBehaviour<VehicleInitializerBehaviour>()) vehicleConfig = init->GetVehicleConfig();
  modules.clear();
  modules.push_back(
      std::make_unique<OvertakeModule>(car, this, leftCheckPoint->GetTransform(), rightCheckPoint->GetTransform()));
  modules.push_back(std::make_unique<HighSpeedModule>(car, vehicleConfig, this));
  modules.push_back(std::make_unique<SpeedBonusModule>(car, vehicleConfig, this));
}

void VehicleGameplayDynamics::CollectDeltas() {
  for (auto& module : modules) {
    float delta = 0;
    if (module->Tick(delta) && delta != 0) {
      _totalScoreGained += delta;
      // A negative delta counts in both sums: -20 lowers the total by 20 and is also logged as a
      // loss.
      if (delta < 0) NegativeScoreTotal += delta;
    }
  }
}

void VehicleGameplayDynamics::ResetModules() {
  for (auto& module : modules)
    if (auto* resettable = dynamic_cast<IResettableDynamicsModule*>(module.get())) {
      float delta = 0;
      resettable->Reset(delta);
      _totalScoreGained += delta;
    }
}

OvertakeModule* VehicleGameplayDynamics::Overtakes() const {
  // Null until InitializeModules has run with a car.
  return modules.empty() ? nullptr : dynamic_cast<OvertakeModule*>(modules.front().get());
}

}  // namespace vehicle::behaviours
