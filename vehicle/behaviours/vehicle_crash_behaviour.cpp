/*
 * Sorts the car's contacts into dynamic ones, which are kept per object, and a single static one
 * held as a flag. Contact events come in through HandleCollisionEnter and HandleCollisionExit;
 * Update then drops old records and looks for the end of the static contact. A dynamic contact
 * ends by its exit event plus a lifetime, while a static one ends when a ray to the touched side
 * finds free space. Other behaviours read the new-contact flag and the stored records between two
 * updates.
 */
#include "vehicle/behaviours/vehicle_crash_behaviour.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "services/audio/haptic_feedback_service.h"
#include "services/audio/i_audio_service.h"
#include "vehicle/behaviours/gameplay_dynamics_settings.h"

namespace vehicle::behaviours {

namespace {
constexpr float kStaticProbeLength = 5.0f;
constexpr float kStaticProbeFreeDistance = 0.7f;

// Each axis is tested alone, so a body creeping at 0.09 on all three axes still counts as still.
bool IsMoving(const engine::Vector3& v) {
  return std::fabs(v.x) > 0.1f || std::fabs(v.y) > 0.1f || std::fabs(v.z) > 0.1f;
}
}  // namespace

void VehicleCrashBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  // A service is replaced only when the resolver has one, so one given through SetServices
  // survives a resolver without it.
  if (auto s = resolver.TryResolve<services::audio::IAudioService>()) _audioService = std::move(s);
  if (auto s = resolver.TryResolve<services::audio::IHapticFeedbackService>()) _hapticFeedbackService = std::move(s);
}

void VehicleCrashBehaviour::OnInitialized() {
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  if (!vehicle) return;
  _enterSub = vehicle->OnCollisionEnter.SubscribeScoped(
      [this](const engine::physics::Collision& c) { HandleCollisionEnter(c); });
  _exitSub =
      vehicle->OnCollisionExit.SubscribeScoped([this](const engine::physics::Collision& c) { HandleCollisionExit(c); });
}

void VehicleCrashBehaviour::OnRemoved() {
  // Only our own handlers: the kit's events have other listeners (the collision behaviour).
  _enterSub.Reset();
  _exitSub.Reset();
}

// The pointer leads into the vector: it must not be kept across an insertion or an erase.
VehicleCollisionData* VehicleCrashBehaviour::Find(const engine::GameObject* other) {
  for (auto& [object, data] : _collisions)
    if (object.Get() == other) return &data;
  return nullptr;
}

const VehicleCollisionData* VehicleCrashBehaviour::Find(const engine::GameObject* other) const {
  for (const auto& [object, data] : _collisions)
    if (object.Get() == other) return &data;
  return nullptr;
}

bool VehicleCrashBehaviour::TryGetCollisionData(const engine::GameObject* other, VehicleCollisionData& out) const {
  if (!other) return false;
  const VehicleCollisionData* found = Find(other);
  if (!found) return false;
  out = *found;
  return true;
}

void VehicleCrashBehaviour::HandleCollisionEnter(const engine::physics::Collision& collision) {
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  if (!vehicle) return;
  const engine::Transform& car = *vehicle->GetTransform();
  // A body at rest counts as static, so hitting a parked car takes the same path as hitting a
  // wall.
  const bool dynamic = collision.rigidbody && IsMoving(collision.rigidbody->Velocity());
  if (dynamic) {
    HandleDynamic(collision, car);
  } else {
    // One static contact is tracked at a time; scraping along several wall pieces gives one start
    // event until the probe finds the side free.
    if (_isInStaticCollision) return;
    HandleStatic(collision, car);
  }
}

void VehicleCrashBehaviour::HandleDynamic(const engine::physics::Collision& collision, const engine::Transform& car) {
  const GameplayDynamicsValues& settings = GameplayDynamicsSettings::Values();
  // The same object touched again before its record expired is one continued contact: no flag,
  // event or sound. A contact that ended at 10 s and returns at 11 s gets a repeat time of 11 and
  // an open ExitTime, and keeps its first impact time and velocity.
  if (VehicleCollisionData* record = Find(collision.gameObject); record && record->ExitTime > 0) {
    VehicleCollisionData renewed = record->Copy();
    // Must follow Copy, which zeroes the repeat time.
    renewed.RedundantImpactTime = engine::Time::GetTime();
    renewed.ExitTime = -1;
    *record = renewed;
    return;
  }
  // Raised for soft touches too; a reader that cares about crashes has to test IsCrash itself.
  _hasNewDynamicCollision = true;
  CurrentDynamicCollision = VehicleCollisionData::Create(collision, car);
  if (collision.gameObject && !Find(collision.gameObject))
    _collisions.emplace_back(engine::Ref<engine::GameObject>(collision.gameObject), CurrentDynamicCollision);
  LatestCollision = CurrentDynamicCollision;
  if (!CurrentDynamicCollision.IsCrash(settings.minCrashMagnitude, settings.minHorizontalCrashMagnitude)) return;
  // Any mask that holds the other car's layer: a mask of several traffic layers still honks.
  if (settings.trafficLayerMask.Contains(collision.layer)) {
    if (_audioService)
      _audioService->PlayRandomSfxAtPosition(CurrentDynamicCollision.ImpactObjectPosition, _crashHornKeys);
  }
  if (CheckIsLocalPlayer()) {
    OnDynamicCollision.Invoke(CurrentDynamicCollision.Copy());
    if (_hapticFeedbackService) _hapticFeedbackService->PlayHaptic(services::contracts::HapticType::Medium);
    if (_audioService)
      _audioService->PlaySfxAtPosition(CurrentDynamicCollision.ImpactObjectPosition, "sfx_crashImpactSmall");
  }
}

void VehicleCrashBehaviour::HandleStatic(const engine::physics::Collision& collision, const engine::Transform& car) {
  VehicleCollisionData data = VehicleCollisionData::Create(collision, car);
  // The vector runs from the contact point to the car, so its sign is opposite to the side hit: a
  // point 0.9 m to the right gives a negative x and is stored as (1, 0, 0). Exactly zero counts as
  // left.
  const engine::Vector3 d =
      engine::Vec3::Normalized(car.InverseTransformDirection(car.Position() - data.FirstContactPoint));
  data.CollisionDirectionLeftRight = d.x >= 0 ? engine::Vector3(-1, 0, 0) : engine::Vector3(1, 0, 0);
  CurrentStaticCollision = data;
  LatestCollision = data;
  _isInStaticCollision = true;
  if (CheckIsLocalPlayer()) {
    OnStaticCollisionStarted.Invoke(CurrentStaticCollision.Copy());
    if (_hapticFeedbackService) _hapticFeedbackService->PlayHaptic(services::contracts::HapticType::Medium);
    if (_audioService) _audioService->PlaySfxAtPosition(data.FirstContactPoint, "sfx_crashImpactSmall");
  }
}

void VehicleCrashBehaviour::HandleCollisionExit(const engine::physics::Collision& collision) {
  // A static contact adds no record, so its exit event does not end it; ProbeStaticSide does that.
  if (VehicleCollisionData* record = Find(collision.gameObject)) {
    VehicleCollisionData ended = record->Copy();
    ended.ExitTime = engine::Time::GetTime();
    *record = ended;
  }
}

void VehicleCrashBehaviour::Update() {
  _expiredCollisionObject.Reset();
  _hasNewDynamicCollision = false;
  const float now = engine::Time::GetTime();
  // The last match wins, so one expired object leaves per update. If two expire together, the
  // later in the list goes now and the other on the next update.
  for (auto& [object, data] : _collisions)
    if (data.ExitTime > 0 && now - data.ExitTime > VehicleCollisionData::ExpiredCollisionLifetime)
      _expiredCollisionObject = object;
  // Records of destroyed objects go as well: nothing can touch them again.
  std::erase_if(_collisions, [this](const auto& entry) {
    return !entry.first || entry.first.Get() == _expiredCollisionObject.Get();
  });
  if (!_isInStaticCollision) return;
  // The counter starts at 0, so the first static contact is probed on its first update, and from
  // then on every third update of a static contact is.
  if (--_staticProbeCountdown > 0) return;
  _staticProbeCountdown = _staticProbeInterval;
  ProbeStaticSide();
}

void VehicleCrashBehaviour::ProbeStaticSide() {
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  if (!vehicle) return;
  const auto& wheels = vehicle->Wheels();
  const bool right = CurrentStaticCollision.CollisionDirectionLeftRight.x > 0;
  const std::size_t wheelIndex = right ? 1 : 0;
  engine::Vector3 origin =
      wheelIndex < wheels.size() ? wheels[wheelIndex]->WorldPosition() : vehicle->GetTransform()->Position();
  // The side is stored in the car's frame and turned into world space at each probe, so the ray
  // follows the car as it steers.
  const engine::Vector3 direction =
      vehicle->GetTransform()->TransformDirection(CurrentStaticCollision.CollisionDirectionLeftRight);
  auto* world = &engine::World::Current().GetExtension<engine::physics::PhysicsWorld>();
  if (!world) return;
  engine::physics::Rigidbody* own = vehicle->GetRigidbody();
  // The ray starts inside or beside the car's own body: look past it at what is outside.
  float travelled = 0;
  engine::physics::RaycastHit hit;
  bool hitOther = false;
  for (int i = 0; i < 4; ++i) {
    if (!world->Raycast(origin, direction, hit, kStaticProbeLength - travelled)) break;
    if (own && hit.collider && hit.collider->AttachedRigidbody() == own) {
      // The extra 0.01 moves the next ray past the surface just hit. An own collider at 0.2 gives
      // a step of 0.21 and leaves 4.79 of reach for the next ray.
      const float step = hit.distance + 0.01f;
      travelled += step;
      origin += direction * step;
      if (travelled >= kStaticProbeLength) break;
      continue;
    }
    hitOther = true;
    break;
  }
  // Measured from the wheel, not from the last restart: 0.21 skipped plus a hit at 0.3 is 0.51,
  // still in contact, while a hit at 0.6 makes 0.81 and ends it.
  const float distance = travelled + (hitOther ? hit.distance : 0.0f);
  // Nothing within reach is open road: the contact is over as well.
  if (!hitOther || distance > kStaticProbeFreeDistance) {
    // Cleared before the event, so a listener that asks IsInStaticCollision already gets false.
    _isInStaticCollision = false;
    OnStaticCollisionEnded.Invoke(CurrentStaticCollision.Copy());
  }
}

}  // namespace vehicle::behaviours
