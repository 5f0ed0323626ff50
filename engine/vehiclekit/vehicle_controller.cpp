#include "engine/vehiclekit/vehicle_controller.h"

#include "engine/assets/addressables.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/bullet_bridge.h"
#include "engine/physics/rigidbody.h"

namespace engine::vehiclekit {
namespace detail {
namespace pd = physics::detail;

// Wheel rays see what the car's body collides with, never the car itself or triggers.
class KitRaycaster final : public btVehicleRaycaster {
 public:
  KitRaycaster(pd::WorldImpl& world, const VehicleController& car) : _world(world), _car(car) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Callback cb(from, to);
    cb.world = &_world;
    cb.own = _car.GetRigidbody();
    cb.accept = 0xFFFFFFFFu;
    if (physics::Collider* main = _car.MainCollider())
      if (pd::ColliderNode* n = pd::NodeOf(*main)) cb.accept = n->accept;
    _world.dynamics->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld;
    result.m_hitNormalInWorld.normalize();
    result.m_distFraction = cb.m_closestHitFraction;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    return body ? static_cast<void*>(body) : static_cast<void*>(&btTypedConstraint::getFixedBody());
  }

 private:
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      auto* info = static_cast<const pd::ObjectInfo*>(obj->getUserPointer());
      if (!info || info->trigger) return false;
      if (info->body && info->body->rb == own) return false;
      return (info->layerBits & accept) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      pd::ColliderNode* c = world->ColliderAt(r.m_collisionObject, child);
      if (!c || c->collider->IsTrigger() || !(accept & (1u << c->layer))) return m_closestHitFraction;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    pd::WorldImpl* world = nullptr;
    const physics::Rigidbody* own = nullptr;
    std::uint32_t accept = 0;
  };
  pd::WorldImpl& _world;
  const VehicleController& _car;
};

// Bullet's vehicle divides by the masses of the chassis and the ground: a kinematic chassis
// (placed by game code) has none, so the wheels rest until the body is simulated again.
class KitVehicle final : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isStaticOrKinematicObject()) return;
    btRaycastVehicle::updateAction(world, step);
  }
};

struct VehicleImpl {
  VehicleController* car = nullptr;
  pd::WorldImpl* world = nullptr;
  btRigidBody* chassis = nullptr;
  std::unique_ptr<KitRaycaster> raycaster;
  std::unique_ptr<KitVehicle> vehicle;

  ~VehicleImpl() { Drop(); }

  // The body left the simulation: the vehicle goes with it and is made again when it returns.
  static void OnBodyRemoved(void* user) {
    auto* self = static_cast<VehicleImpl*>(user);
    self->Drop();
  }
  void Drop() {
    if (vehicle && world) world->dynamics->removeAction(vehicle.get());
    vehicle.reset();
    raycaster.reset();
    chassis = nullptr;
  }
};

}  // namespace detail

namespace {
namespace pd = physics::detail;
constexpr float kRpmPerRadPerSecond = 60.0f / (2.0f * Mathf::PI);
}  // namespace

VehicleController::VehicleController() : VehicleController(VehicleTuning{}) {}

VehicleController::VehicleController(VehicleTuning tuning) : _tuning(std::move(tuning)) {
  std::string why;
  if (!_tuning.IsValid(&why)) {
    Debug::LogError("[VehicleController] Tuning is not drivable (" + why + "). Using the default tuning.");
    _tuning = VehicleTuning{};
  }
}

VehicleController::VehicleController(const VehicleController& other)
    : Component(other), _tuning(other._tuning), _tuningAddress(other._tuningAddress) {}

void VehicleController::OnAfterDeserialize() {
  if (_tuningAddress.empty()) return;
  const std::string path = assets::Addressables::LocateFile(_tuningAddress);
  if (path.empty()) {
    Debug::LogError("[VehicleController] No content at the tuning address \"" + _tuningAddress +
                    "\". Using the default tuning.");
    SetTuning(VehicleTuning{});
    return;
  }
  SetTuning(VehicleTuning::LoadFile(path));
}

VehicleController::~VehicleController() { DropSimulation(); }

void VehicleController::SetTuning(const VehicleTuning& tuning) {
  std::string why;
  if (!tuning.IsValid(&why)) {
    Debug::LogError("[VehicleController] Tuning is not drivable (" + why + "). The car keeps its tuning.", this);
    return;
  }
  _tuning = tuning;
  if (!_initialized) return;
  DropSimulation();
  _rigidbody->SetMass(_tuning.mass);
  _rigidbody->SetCenterOfMass(_tuning.centerOfMass);
  _rigidbody->SetAngularDrag(_tuning.angularDrag);
  ApplyTuningToModules();
  EnsureSimulation();
}

void VehicleController::ApplyTuningToModules() {
  const VehicleTuning& t = _tuning;
  _engine._maxPower = t.maxPower;
  _engine._idleRpm = t.idleRpm;
  _engine._revLimiterRpm = t.revLimiterRpm;
  _engine._rpm = _engine._ignition ? t.idleRpm : 0;

  _transmission._ratios = t.gearRatios;
  _transmission._reverseCount =
      static_cast<int>(std::count_if(t.gearRatios.begin(), t.gearRatios.end(), [](float r) { return r < 0; }));
  _transmission._finalRatio = t.finalRatio;
  _transmission._shiftDuration = t.shiftDuration;
  _transmission._automatic = t.automatic;
  _transmission.SetGear(0);

  _brakes._maxBrakeForce = t.maxBrakeForce;
  _brakes._brakeWhileIdle = t.brakeWhileIdle;

  _steering._maxAngle = t.maximumSteerAngle;
  _steering._maxSpeedForMin = std::max(t.maxSpeedForMinSteerAngle, 1.0f);
  _steering._minFraction = t.minSteerAngleFraction;
  _steering._steerSpeed = t.steerSpeed;
  _steering._wheelMaxAngle = t.steeringWheelMaxAngle;
  _steering._angle = 0;

  if (t.stabilityControl) {
    if (!_stability) _stability = std::make_unique<StabilityControlModule>();
    _stability->_strength = t.stabilityStrength;
  } else {
    _stability.reset();
  }
  if (t.tractionControl) {
    if (!_traction) _traction = std::make_unique<TractionControlModule>();
  } else {
    _traction.reset();
  }
  if (t.hasSpeedLimiter) {
    if (!_limiter) _limiter = std::make_unique<SpeedLimiterModule>();
    _limiter->_limit = t.speedLimit;
  } else {
    _limiter.reset();
  }
  if (t.steeringStabilizer) {
    if (!_stabilizer) _stabilizer = std::make_unique<SteeringStabilizerModule>();
    _stabilizer->_gain = t.laneCenteringGain;
    _stabilizer->_multiplier = t.aggressiveSteeringMultiplier;
    _stabilizer->_speedRange = t.aggressiveSpeedRange;
    _stabilizer->_angleRange = t.aggressiveAngleRange;
  } else {
    _stabilizer.reset();
  }

  std::vector<Transform*> visuals;
  for (auto& w : _wheels) visuals.push_back(w->_visual);
  _wheels.clear();
  for (std::size_t i = 0; i < t.wheels.size(); ++i) {
    auto w = std::make_unique<WheelController>();
    w->_car = this;
    w->_index = static_cast<int>(i);
    w->_center = t.wheels[i].center;
    w->_radius = t.wheelRadius;
    w->_steer = t.wheels[i].steer;
    w->_power = t.wheels[i].power;
    w->_handbrake = t.wheels[i].handbrake;
    if (i < visuals.size()) w->_visual = visuals[i];
    _wheels.push_back(std::move(w));
  }
  _sound._car = this;
}

void VehicleController::Setup() {
  GameObject* go = GetGameObject();
  physics::Rigidbody* rb = go->GetComponent<physics::Rigidbody>();
  if (!rb) rb = go->AddComponent<physics::Rigidbody>();
  _rigidbody = rb;
  _rigidbody->SetMass(_tuning.mass);
  _rigidbody->SetCenterOfMass(_tuning.centerOfMass);
  _rigidbody->SetAngularDrag(_tuning.angularDrag);
  std::vector<physics::Collider*> found;
  go->GetComponents<physics::Collider>(found);
  if (found.empty()) go->GetComponentsInChildren<physics::Collider>(found);
  for (physics::Collider* c : found)
    if (!c->IsTrigger()) {
      _mainCollider = c;
      break;
    }
  if (!_mainCollider) _mainCollider = static_cast<physics::Collider*>(go->AddComponent<physics::BoxCollider>(_tuning.bodySize, _tuning.bodyCenter));
  ApplyTuningToModules();
  _initialized = true;
  OnInitialized.Invoke();
}

void VehicleController::OnEnable() {
  Component::OnEnable();
  if (!_initialized) Setup();
  if (_rigidbody)
    _collisionSub = _rigidbody->OnCollisionEnter.SubscribeScoped(
        [this](const physics::Collision& c) { OnCollisionEnter.Invoke(c); });
  EnsureSimulation();
}

void VehicleController::OnDisable() {
  DropSimulation();
  _collisionSub.Reset();
  Component::OnDisable();
}

void VehicleController::OnDestroyed() {
  Component::OnDestroyed();
  DropSimulation();
  _collisionSub.Reset();
}

bool VehicleController::EnsureSimulation() {
  if (_impl && _impl->vehicle) return true;
  if (!_rigidbody) return false;
  btRigidBody* chassis = pd::BulletBody(*_rigidbody);
  if (!chassis) return false;
  if (!_impl) _impl = std::make_unique<detail::VehicleImpl>();
  auto& impl = *_impl;
  impl.car = this;
  impl.world = &_rigidbody->World()->Impl();
  impl.chassis = chassis;
  impl.raycaster = std::make_unique<detail::KitRaycaster>(*impl.world, *this);
  const VehicleTuning& t = _tuning;
  btRaycastVehicle::btVehicleTuning vt;
  vt.m_suspensionStiffness = t.suspensionStiffness;
  vt.m_suspensionCompression = t.suspensionCompression;
  vt.m_suspensionDamping = t.suspensionRelaxation;
  vt.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.0f;
  vt.m_frictionSlip = t.frictionSlip;
  vt.m_maxSuspensionForce = t.maxSuspensionForce;
  impl.vehicle = std::make_unique<detail::KitVehicle>(vt, chassis, impl.raycaster.get());
  impl.vehicle->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  for (const auto& w : _wheels) {
    // Wheel rays start a rest length above the centre; points are in the body's frame.
    const Vector3 connection = w->_center + Vector3(0, t.suspensionRestLength, 0) - t.centerOfMass;
    btWheelInfo& info = impl.vehicle->addWheel(pd::ToBt(connection), down, axle, t.suspensionRestLength, w->_radius,
                                               vt, w->_steer);
    info.m_suspensionStiffness = t.suspensionStiffness;
    info.m_wheelsDampingCompression = t.suspensionCompression;
    info.m_wheelsDampingRelaxation = t.suspensionRelaxation;
    info.m_frictionSlip = t.frictionSlip;
    info.m_rollInfluence = t.rollInfluence;
    info.m_maxSuspensionForce = t.maxSuspensionForce;
  }
  impl.vehicle->resetSuspension();
  impl.world->dynamics->addAction(impl.vehicle.get());
  chassis->setActivationState(DISABLE_DEACTIVATION);
  pd::AddRemovalListener(*_rigidbody, &impl, &detail::VehicleImpl::OnBodyRemoved);
  return true;
}

void VehicleController::DropSimulation() {
  if (!_impl) return;
  if (_rigidbody) pd::RemoveRemovalListener(*_rigidbody, _impl.get());
  _impl->Drop();
}

WheelController& VehicleController::Wheel(int i) const {
  if (i < 0 || i >= static_cast<int>(_wheels.size())) throw ArgumentError("the car has no wheel " + std::to_string(i));
  return *_wheels[static_cast<std::size_t>(i)];
}

bool VehicleController::AnyWheelGrounded() const {
  for (const auto& w : _wheels)
    if (w->IsGrounded()) return true;
  return false;
}

float VehicleController::ForwardSpeed() const {
  if (!_rigidbody) return 0;
  return Vec3::Dot(_rigidbody->Velocity(), _rigidbody->Rotation() * Vector3(0, 0, 1));
}

float VehicleController::Speed() const { return std::fabs(ForwardSpeed()) * 3.6f; }

Vector3 WheelController::WorldPosition() const {
  if (_car->_impl && _car->_impl->vehicle) {
    _car->_impl->vehicle->updateWheelTransform(_index, false);
    return pd::FromBt(_car->_impl->vehicle->getWheelTransformWS(_index).getOrigin());
  }
  return _car->GetTransform()->TransformPoint(_center);
}

Quaternion WheelController::WorldRotation() const {
  if (_car->_impl && _car->_impl->vehicle) {
    _car->_impl->vehicle->updateWheelTransform(_index, false);
    return pd::FromBt(_car->_impl->vehicle->getWheelTransformWS(_index).getRotation());
  }
  return _car->GetTransform()->Rotation();
}

void VehicleController::Update() { _input.Poll(); }

void VehicleController::FixedUpdate() {
  if (!EnsureSimulation()) return;
  Drive(Time::FixedDeltaTime());
}

void VehicleController::Drive(float dt) {
  if (dt <= 0) return;
  btRaycastVehicle& v = *_impl->vehicle;
  physics::Rigidbody& rb = *_rigidbody;
  const Quaternion rot = rb.Rotation();
  const Vector3 forward = rot * Vector3(0, 0, 1);
  const Vector3 up = rot * Vector3(0, 1, 0);
  const Vector3 velocity = rb.Velocity();
  const float fwdSpeed = Vec3::Dot(velocity, forward);
  const float speedKmh = std::fabs(fwdSpeed) * 3.6f;
  const int wheelCount = static_cast<int>(_wheels.size());

  // Read what the wheels met in the last step.
  for (int i = 0; i < wheelCount; ++i) {
    const btWheelInfo& info = v.getWheelInfo(i);
    WheelReadings& r = _wheels[static_cast<std::size_t>(i)]->_readings;
    r.grounded = info.m_raycastInfo.m_isInContact;
    r.skid = info.m_skidInfo;
    r.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    r.suspensionForce = info.m_wheelsSuspensionForce;
    r.compressionVelocity = info.m_suspensionRelativeVelocity;
    r.angularVelocity = info.m_deltaRotation / dt;
  }

  float throttle = _input.Throttle();
  const float brake = _input.Brake();
  const float handbrake = _input.Handbrake();
  float steerInput = _input.Steering();
  if (!_engine._ignition) throttle = 0;
  if (_limiter && _limiter->_enabled && _limiter->_limit > 0)
    throttle *= Mathf::Clamp01((_limiter->_limit - speedKmh) / 5.0f);

  // Steering, with the stabiliser's lane centring while the driver does not steer.
  if (_stabilizer) {
    _stabilizer->_lastSteering = 0;
    if (_stabilizer->_enabled && _stabilizer->shouldCenterLane && _stabilizer->_target && std::fabs(steerInput) < 0.01f) {
      if (std::optional<Vector3> target = _stabilizer->_target()) {
        const Vector3 local = glm::inverse(rot) * (*target - rb.Position());
        const float angle = std::atan2(local.x, std::max(local.z, 0.1f)) * Mathf::Rad2Deg;
        const float limit = std::max(_steering.SteerAngleLimit(speedKmh), 1.0f);
        float aid = angle * _stabilizer->_gain / limit;
        const float absAngle = std::fabs(angle);
        if (_stabilizer->_allowAggressive && speedKmh >= _stabilizer->_speedRange.x &&
            speedKmh <= _stabilizer->_speedRange.y && absAngle >= _stabilizer->_angleRange.x &&
            absAngle <= _stabilizer->_angleRange.y)
          aid *= _stabilizer->_multiplier;
        aid = Mathf::Clamp(aid, -1.0f, 1.0f);
        _stabilizer->_lastSteering = aid;
        steerInput = aid;
      }
    }
  }
  const float limit = _steering.SteerAngleLimit(speedKmh);
  _steering._angle = Mathf::MoveTowards(_steering._angle, steerInput * limit, _steering._steerSpeed * dt);
  _steering._angle = Mathf::Clamp(_steering._angle, -limit, limit);

  // Gearbox.
  TransmissionModule& tr = _transmission;
  if (tr._shifting) {
    tr._shiftTimer -= dt;
    if (tr._shiftTimer <= 0) {
      tr._gear = tr._targetGear;
      tr._shifting = false;
    }
  }
  const float radius = std::max(_tuning.wheelRadius, 0.01f);
  auto rpmInGear = [&](int gear) {
    return std::fabs(fwdSpeed / radius * tr.RatioOf(gear) * tr._finalRatio) * kRpmPerRadPerSecond;
  };
  if (tr._automatic && !tr._shifting) {
    if (tr._gear == 0 && throttle > 0.05f) {
      tr.ShiftTo(1);
    } else if (tr._gear > 0) {
      const float rpm = rpmInGear(tr._gear);
      if (rpm >= _tuning.upshiftRpm && tr._gear < tr.ForwardGearCount() && throttle > 0.05f)
        tr.ShiftTo(tr._gear + 1);
      else if (tr._gear > 1 && rpm < _tuning.downshiftRpm && rpmInGear(tr._gear - 1) < _tuning.upshiftRpm * 0.95f)
        tr.ShiftTo(tr._gear - 1);
    }
  }

  // Engine speed follows the wheels in gear, and the pedal out of gear.
  const bool inGear = tr._gear != 0 && !tr._shifting;
  float targetRpm = inGear ? rpmInGear(tr._gear)
                           : _engine._idleRpm + throttle * (_engine._revLimiterRpm - _engine._idleRpm) * 0.5f;
  targetRpm = Mathf::Clamp(targetRpm, _engine._idleRpm, _engine._revLimiterRpm);
  if (!_engine._ignition) targetRpm = 0;
  _engine._rpm = Mathf::MoveTowards(_engine._rpm, targetRpm, 30000.0f * dt);

  // Drive.
  float driveForce = 0;
  const float total = tr.CurrentRatio() * tr._finalRatio;
  if (_engine._ignition && inGear && throttle > 0 && _engine._rpm < _engine._revLimiterRpm - 1.0f)
    driveForce = _engine.TorqueAt(_engine._rpm) * throttle * total * _tuning.efficiency / radius;
  float minSkid = 1;
  int powered = 0, handbraked = 0, braked = 0;
  for (const auto& w : _wheels) {
    powered += w->_power;
    handbraked += w->_handbrake;
    ++braked;
    if (w->_power && w->_readings.grounded) minSkid = std::min(minSkid, w->_readings.skid);
  }
  if (_traction) {
    const float want = (_traction->_enabled && minSkid < 0.95f) ? std::max(0.3f, minSkid) : 1.0f;
    _traction->_factor = Mathf::MoveTowards(_traction->_factor, want, (want < _traction->_factor ? 20.0f : 3.0f) * dt);
    driveForce *= _traction->_factor;
  }
  _engine._load = (driveForce != 0) ? Mathf::Clamp01(throttle * (_traction ? _traction->_factor : 1.0f)) : 0.0f;

  // Brakes.
  float brakeForce = brake * _brakes._maxBrakeForce;
  if (_brakes._brakeWhileIdle && throttle < 0.05f && brake < 0.05f && std::fabs(fwdSpeed) < 0.5f)
    brakeForce = std::max(brakeForce, _tuning.idleBrakeForce);
  _brakes._active = brakeForce > 0 || handbrake > 0;
  if (brake > 0.05f) driveForce = 0;

  for (int i = 0; i < wheelCount; ++i) {
    WheelController& w = *_wheels[static_cast<std::size_t>(i)];
    float wheelBrake = braked > 0 ? brakeForce / static_cast<float>(braked) : 0.0f;
    if (w._handbrake && handbraked > 0) wheelBrake += handbrake * _tuning.handbrakeForce / static_cast<float>(handbraked);
    float engineForce = (w._power && powered > 0) ? driveForce / static_cast<float>(powered) : 0.0f;
    if (wheelBrake > 0 && (brake > 0.05f || (w._handbrake && handbrake > 0.05f) || driveForce == 0)) engineForce = 0;
    v.applyEngineForce(engineForce, i);
    v.setBrake(engineForce == 0 ? wheelBrake * dt : 0.0f, i);
    v.setSteeringValue(w._steer ? _steering._angle * Mathf::Deg2Rad : 0.0f, i);
    w._readings.steerAngle = w._steer ? _steering._angle : 0.0f;
    w._readings.motorTorque = engineForce * radius;
    w._readings.brakeTorque = engineForce == 0 ? wheelBrake * radius : 0.0f;
  }

  // Stability control: take out yaw that the steering does not ask for.
  const bool grounded = AnyWheelGrounded();
  if (_stability && _stability->_enabled && grounded) {
    float minZ = 0, maxZ = 0;
    for (const auto& w : _wheels) {
      minZ = std::min(minZ, w->_center.z);
      maxZ = std::max(maxZ, w->_center.z);
    }
    const float wheelbase = std::max(maxZ - minZ, 0.5f);
    const Vector3 w = rb.AngularVelocity();
    const float yaw = Vec3::Dot(w, up);
    const float wanted = fwdSpeed * std::tan(_steering._angle * Mathf::Deg2Rad) / wheelbase;
    const float excess = yaw - wanted;
    if (std::fabs(excess) > 0.02f) rb.SetAngularVelocity(w - up * (excess * Mathf::Clamp01(_stability->_strength * dt)));
  }

  // Air and rolling resistance, and downforce.
  const float speed = glm::length(velocity);
  Vector3 force(0);
  if (speed > 0.01f) force -= velocity * (_tuning.aeroDrag * speed);
  if (grounded && speed > 0.5f) force -= velocity / speed * _tuning.rollingResistance;
  if (grounded) force -= up * (_tuning.downforce * fwdSpeed * fwdSpeed);
  if (force != Vector3(0)) rb.AddForce(force);
}

void VehicleController::LateUpdate() {
  if (Transform* wheel = _steering._wheel) {
    const float turn = _steering._maxAngle > 0 ? _steering._angle / _steering._maxAngle : 0.0f;
    wheel->SetLocalRotation(_steering._wheelBase * Quat::Euler(0, 0, -turn * _steering._wheelMaxAngle));
  }
  for (const auto& w : _wheels)
    if (w->_visual) w->_visual->SetPositionAndRotation(w->WorldPosition(), w->WorldRotation());
}

}  // namespace engine::vehiclekit
