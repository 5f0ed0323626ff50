/*
 * Couples a car's input and tuning to a Bullet raycast vehicle built around the car's rigidbody.
 * The first enable sets up body, collider, modules and wheels, then the Bullet vehicle is built.
 * Each fixed step rebuilds that vehicle if it was dropped, reads the wheel contacts the last
 * physics step left, and writes engine force, brake and steering for each wheel; LateUpdate moves
 * the wheel visuals to the simulated poses. Bullet holds raw pointers to the vehicle and its
 * raycaster, so disabling, destroying, retuning and losing the body all end in VehicleImpl::Drop.
 */
#include "engine/vehiclekit/vehicle_controller.h"

#include "engine/assets/addressables.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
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
    // The mask stays at all ones when there is no main collider or it has no node, so the wheels
    // then accept every layer.
    cb.accept = 0xFFFFFFFFu;
    if (physics::Collider* main = _car.MainCollider())
      if (pd::ColliderNode* n = pd::NodeOf(*main)) cb.accept = n->accept;
    _world.dynamics->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld;
    result.m_hitNormalInWorld.normalize();
    // The fraction runs from 0 at the ray's start to 1 at its end. With a rest length of 0.3 and a
    // radius of 0.35 the ray is 0.65 long, so 0.8 puts the ground 0.52 below the start.
    result.m_distFraction = cb.m_closestHitFraction;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    // Bullet takes null as a wheel in the air and any other pointer as contact. An object that is
    // not a rigid body cannot be upcast, so the shared fixed body is returned for it.
    return body ? static_cast<void*>(body) : static_cast<void*>(&btTypedConstraint::getFixedBody());
  }

 private:
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // First stage, for whole objects: one accepted layer bit is enough. With accept 0b0100 an
    // object with bits 0b0110 passes here, and its collider on layer 1 is then refused in
    // addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      auto* info = static_cast<const pd::ObjectInfo*>(obj->getUserPointer());
      if (!info || info->trigger) return false;
      if (info->body && info->body->rb == own) return false;
      return (info->layerBits & accept) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 is passed when
      // the hit has no local shape info.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      pd::ColliderNode* c = world->ColliderAt(r.m_collisionObject, child);
      // Returning the unchanged closest fraction leaves the ray as long as it was, so a surface
      // behind the refused collider can still be hit.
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

// Owns the Bullet side of one car. The object outlives its vehicle: after a drop the vehicle
// pointer is null, which is how EnsureSimulation knows it must build again into the same object.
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
    // The world must let go of the action before the vehicle is freed, or its next step would call
    // a dead object. The vehicle goes before the raycaster it points to. With no vehicle left, a
    // second call changes nothing.
    if (vehicle && world) world->dynamics->removeAction(vehicle.get());
    vehicle.reset();
    raycaster.reset();
    chassis = nullptr;
  }
};

}  // namespace detail

namespace {
namespace pd = physics::detail;
}  // namespace

VehicleController::VehicleController() : VehicleController(VehicleTuning{}) {}

// There is no earlier tuning to keep here, so a bad one is replaced by the default, whereas
// SetTuning refuses it and leaves the car as it was.
VehicleController::VehicleController(VehicleTuning tuning) : _tuning(std::move(tuning)) {
  std::string why;
  if (!_tuning.IsValid(&why)) {
    Debug::LogError(engine::LogTag{"VehicleController"},
                    "Tuning is not drivable (" + why + "). Using the default tuning.");
    _tuning = VehicleTuning{};
  }
}

// Copies configuration only. Modules, wheels, body, subscriptions and the initialized flag start
// fresh, so a clone runs its own Setup when enabled and never shares the source's Bullet vehicle.
// A new content field has to be added to this list, or clones lose it.
VehicleController::VehicleController(const VehicleController& other)
    : Component(other),
      _tuning(other._tuning),
      _tuningAddress(other._tuningAddress),
      _steeringWheel(other._steeringWheel) {}

void VehicleController::OnAfterDeserialize() {
  // Without an address the car keeps the tuning it was constructed or copied with.
  if (_tuningAddress.empty()) return;
  const std::string path = assets::Addressables::LocateFile(_tuningAddress);
  if (path.empty()) {
    Debug::LogError(engine::LogTag{"VehicleController"},
                    "No content at the tuning address \"" + _tuningAddress + "\". Using the default tuning.");
    SetTuning(VehicleTuning{});
    return;
  }
  SetTuning(VehicleTuning::LoadFile(path));
}

namespace {
// The enabled cars of one world.
struct EnabledCars {
  std::vector<VehicleController*> cars;
};
}  // namespace

const std::vector<VehicleController*>& VehicleController::Enabled() {
  return World::Current().GetExtension<EnabledCars>().cars;
}

VehicleController::~VehicleController() {
  DropSimulation();
  // A car may be destroyed when no world is current, and then there is no list to leave.
  // FindExtension can give null, which also means there is nothing to erase.
  if (!World::HasCurrent()) return;
  if (auto* list = World::Current().FindExtension<EnabledCars>()) std::erase(list->cars, this);
}

// Before Setup the tuning is only stored, and Setup applies it later. On a set-up car the Bullet
// vehicle must go first, because it took its wheels, connection points and spring values when it
// was built. The wheel objects are replaced as well, so a WheelController reference held across
// this call is left dangling.
void VehicleController::SetTuning(const VehicleTuning& tuning) {
  std::string why;
  if (!tuning.IsValid(&why)) {
    Debug::LogError(engine::LogTag{"VehicleController"},
                    "Tuning is not drivable (" + why + "). The car keeps its tuning.", this);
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
  _engine.Configure(t);
  _transmission.Configure(t);
  _brakes.Configure(t);
  _steering.Configure(t);
  // Assists exist only where the tuning asks for them; one that stays keeps its switch.
  auto keep = [](bool wanted, auto& module) -> bool {
    using Module = typename std::remove_reference_t<decltype(module)>::element_type;
    if (!wanted) {
      module.reset();
      return false;
    }
    if (!module) module = std::make_unique<Module>();
    return true;
  };
  if (keep(t.stabilityControl, _stability)) _stability->Configure(t);
  keep(t.tractionControl, _traction);
  if (keep(t.hasSpeedLimiter, _limiter)) _limiter->Configure(t);
  if (keep(t.steeringStabilizer, _stabilizer)) _stabilizer->Configure(t);

  // Visuals come from the scene and not from the tuning, so they are carried over by index. Going
  // from four wheels to six leaves wheels 4 and 5 without a visual; going from four to two lets
  // the last two visuals go.
  std::vector<Transform*> visuals;
  for (auto& w : _wheels) visuals.push_back(w->Visual());
  _wheels.clear();
  for (std::size_t i = 0; i < t.wheels.size(); ++i) {
    auto w = std::make_unique<WheelController>();
    w->Configure(this, static_cast<int>(i), t.wheels[i], t.wheelRadius);
    if (i < visuals.size()) w->SetVisual(visuals[i]);
    _wheels.push_back(std::move(w));
  }
  _sound.Configure(this);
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
  // Children are searched only if the object itself has no collider of any kind. The first one
  // that is not a trigger becomes the main collider, whose mask the wheel rays follow.
  if (found.empty()) go->GetComponentsInChildren<physics::Collider>(found);
  for (physics::Collider* c : found)
    if (!c->IsTrigger()) {
      _mainCollider = c;
      break;
    }
  if (!_mainCollider)
    _mainCollider =
        static_cast<physics::Collider*>(go->AddComponent<physics::BoxCollider>(_tuning.bodySize, _tuning.bodyCenter));
  ApplyTuningToModules();
  // Set before the event, so listeners already see IsInitialized as true.
  _initialized = true;
  OnInitialized.Invoke();
}

void VehicleController::OnEnable() {
  Component::OnEnable();
  auto& enabled = World::Current().GetExtension<EnabledCars>().cars;
  if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
  // Runs once per car; enabling again keeps the modules and wheels, with their state, and rebuilds
  // only the Bullet vehicle.
  if (!_initialized) Setup();
  // A steering wheel already given to the module by code wins over the one from content.
  if (_steeringWheel && _steering.SteeringWheel() == nullptr) _steering.SetSteeringWheel(_steeringWheel.Get());
  // The handlers capture this, so the subscriptions are scoped and are reset on disable and on
  // destroy. Assigning them afresh here resumes forwarding after a disable.
  if (_rigidbody)
    _collisionSub = _rigidbody->OnCollisionEnter.SubscribeScoped(
        [this](const physics::Collision& c) { OnCollisionEnter.Invoke(c); });
  if (_rigidbody)
    _collisionExitSub =
        _rigidbody->OnCollisionExit.SubscribeScoped([this](const physics::Collision& c) { OnCollisionExit.Invoke(c); });
  EnsureSimulation();
}

void VehicleController::OnDisable() {
  if (auto* list = World::Current().FindExtension<EnabledCars>()) std::erase(list->cars, this);
  DropSimulation();
  _collisionSub.Reset();
  _collisionExitSub.Reset();
  Component::OnDisable();
}

void VehicleController::OnDestroyed() {
  Component::OnDestroyed();
  DropSimulation();
  _collisionSub.Reset();
  _collisionExitSub.Reset();
}

// Returns at once when the vehicle exists, so it can be called every fixed step. It gives false
// while the rigidbody has no Bullet body, and the caller must then leave _impl->vehicle alone.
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
  // Bullet wants the travel in centimetres: 0.2 m becomes 20.
  vt.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.0f;
  vt.m_frictionSlip = t.frictionSlip;
  vt.m_maxSuspensionForce = t.maxSuspensionForce;
  impl.vehicle = std::make_unique<detail::KitVehicle>(vt, chassis, impl.raycaster.get());
  // The arguments are the indices of the right, up and forward axes: x, y and z.
  impl.vehicle->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  for (const auto& w : _wheels) {
    // Wheel rays start a rest length above the centre; points are in the body's frame.
    const Vector3 connection = w->Center() + Vector3(0, t.suspensionRestLength, 0) - t.centerOfMass;
    btWheelInfo& info =
        impl.vehicle->addWheel(pd::ToBt(connection), down, axle, t.suspensionRestLength, w->Radius(), vt, w->Steers());
    info.m_suspensionStiffness = t.suspensionStiffness;
    info.m_wheelsDampingCompression = t.suspensionCompression;
    info.m_wheelsDampingRelaxation = t.suspensionRelaxation;
    info.m_frictionSlip = t.frictionSlip;
    // btVehicleTuning has no field for roll influence, so it can only be set on the wheel itself.
    info.m_rollInfluence = t.rollInfluence;
    info.m_maxSuspensionForce = t.maxSuspensionForce;
  }
  impl.vehicle->resetSuspension();
  impl.world->dynamics->addAction(impl.vehicle.get());
  // Setting wheel forces does not wake a sleeping body, so a parked car that fell asleep would not
  // answer the throttle.
  chassis->setActivationState(DISABLE_DEACTIVATION);
  // The impl pointer identifies this listener; DropSimulation passes the same one to take it off.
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
  // Projecting on the body's forward axis ignores sideways sliding and is negative in reverse.
  // Reversing at 5 m/s gives -5 here and 18 km/h from Speed().
  if (!_rigidbody) return 0;
  return Vec3::Dot(_rigidbody->Velocity(), _rigidbody->Rotation() * Vector3(0, 0, 1));
}

float VehicleController::Speed() const { return std::fabs(ForwardSpeed()) * kKmhPerMetrePerSecond; }

Vector3 WheelController::WorldPosition() const {
  if (_car->_impl && _car->_impl->vehicle) {
    // False poses the wheel from the chassis' simulated transform instead of the interpolated
    // motion state. Without a vehicle the tuned centre is used, with no suspension movement.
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

float VehicleController::Wheelbase() const {
  float minZ = 0, maxZ = 0;
  for (const auto& w : _wheels) {
    minZ = std::min(minZ, w->Center().z);
    maxZ = std::max(maxZ, w->Center().z);
  }
  // Front wheels at z = 1.3 and rear wheels at -1.25 give 2.55. A car without wheels gets the
  // minimum.
  return std::max(maxZ - minZ, kMinWheelbase);
}

void VehicleController::ReadWheelContacts(float dt) {
  const btRaycastVehicle& v = *_impl->vehicle;
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    const btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
    WheelReadings r;
    r.grounded = info.m_raycastInfo.m_isInContact;
    r.skid = info.m_skidInfo;
    r.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    r.suspensionForce = info.m_wheelsSuspensionForce;
    r.compressionVelocity = info.m_suspensionRelativeVelocity;
    // Bullet keeps the rotation of the last step in radians: 0.6 over 0.02 s is 30 rad/s. Drive
    // has already turned away a dt of zero.
    r.angularVelocity = info.m_deltaRotation / dt;
    _wheels[i]->RecordContact(r);
  }
}

// Needs a live vehicle, which FixedUpdate makes sure of. The order matters: contacts are read
// before traction and stability use them, the gearbox steps before the engine that follows its
// gear, and steering steps before the wheels and stability control take its angle.
void VehicleController::Drive(float dt) {
  if (dt <= 0) return;
  btRaycastVehicle& v = *_impl->vehicle;
  physics::Rigidbody& rb = *_rigidbody;
  const Quaternion rot = rb.Rotation();
  const Vector3 forward = rot * Vector3(0, 0, 1);
  const Vector3 up = rot * Vector3(0, 1, 0);
  const Vector3 velocity = rb.Velocity();
  const float fwdSpeed = Vec3::Dot(velocity, forward);
  const float speedKmh = std::fabs(fwdSpeed) * kKmhPerMetrePerSecond;

  ReadWheelContacts(dt);

  float throttle = _input.Throttle();
  const float brake = _input.Brake();
  const float handbrake = _input.Handbrake();
  float steerInput = _input.Steering();
  if (!_engine.Ignition()) throttle = 0;
  if (_limiter) throttle = _limiter->LimitThrottle(throttle, speedKmh);

  // Steering, with the stabiliser's lane centring while the driver does not steer.
  if (_stabilizer) steerInput = _stabilizer->Step(steerInput, rb.Position(), rot, speedKmh, _steering);
  _steering.Step(steerInput, speedKmh, dt);

  // Gearbox, then the engine, which follows the wheels in gear and the pedal out of gear.
  const float radius = std::max(_tuning.wheelRadius, kMinWheelRadius);
  _transmission.Step(fwdSpeed, radius, throttle, dt);
  const bool inGear = _transmission.InGear();
  _engine.Step(inGear, inGear ? _transmission.RpmInGear(_transmission.Gear(), fwdSpeed, radius) : 0.0f, throttle, dt);

  // Drive, shared over the powered wheels and cut while they slide.
  float driveForce = 0;
  const float total = _transmission.CurrentRatio() * _transmission.FinalRatio();
  // Wheel force is engine torque times overall ratio and efficiency, divided by the radius. With
  // 200 Nm, a total ratio of 14, efficiency 0.9 and radius 0.35 that is 2520 / 0.35 = 7200 N.
  if (inGear) driveForce = _engine.DriveTorque(throttle) * total * _tuning.efficiency / radius;
  // Skid is 1 at full grip and falls as a tyre slides. The worst powered wheel on the ground
  // decides; wheels in the air are left out.
  float minSkid = 1;
  int powered = 0, handbraked = 0;
  for (const auto& w : _wheels) {
    powered += w->Powered();
    handbraked += w->Handbraked();
    if (w->Powered() && w->IsGrounded()) minSkid = std::min(minSkid, w->Readings().skid);
  }
  if (_traction) driveForce *= _traction->Step(minSkid, dt);
  // The load is the throttle that gets through traction control: 0.8 with a factor of 0.5 gives
  // 0.4.
  _engine.SetLoad(driveForce != 0 ? throttle * (_traction ? _traction->Factor() : 1.0f) : 0.0f);

  // Brakes: the foot brake on every wheel, the handbrake on its wheels.
  const float brakeForce = _brakes.Step(brake, handbrake, throttle, fwdSpeed);
  if (brake > kPedalDeadZone) driveForce = 0;

  WheelController::DriveShare share;
  share.driveForce = driveForce;
  // The total is split evenly: 7200 N over two powered wheels is 3600 N each. The tests for zero
  // cover cars with no powered wheels, no wheels or no handbraked wheels.
  share.drivePerWheel = powered > 0 ? driveForce / static_cast<float>(powered) : 0.0f;
  share.brakePerWheel = !_wheels.empty() ? brakeForce / static_cast<float>(_wheels.size()) : 0.0f;
  share.handbrakePerWheel =
      handbraked > 0 ? handbrake * _brakes.HandbrakeForce() / static_cast<float>(handbraked) : 0.0f;
  share.brake = brake;
  share.handbrake = handbrake;
  share.steerAngle = _steering.SteerAngle();
  // Bullet keeps these values until they are overwritten, so every wheel is written each step,
  // zeros included; a released pedal would otherwise keep acting.
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    const WheelController::Command c = _wheels[i]->Step(share, dt);
    const int index = static_cast<int>(i);
    v.applyEngineForce(c.engineForce, index);
    v.setBrake(c.brake, index);
    v.setSteeringValue(c.steer, index);
  }

  // Stability control: take out yaw that the steering does not ask for.
  const bool grounded = AnyWheelGrounded();
  // An empty result means no correction is needed and leaves the body's spin untouched.
  if (_stability && _stability->IsEnabled() && grounded)
    if (std::optional<Vector3> corrected =
            _stability->Step(rb.AngularVelocity(), up, fwdSpeed, _steering.SteerAngle(), Wheelbase(), dt))
      rb.SetAngularVelocity(*corrected);

  // Air and rolling resistance, and downforce.
  const float speed = glm::length(velocity);
  Vector3 force(0);
  // Velocity times speed makes drag grow with the square of speed, against the motion: a
  // coefficient of 0.4 at 50 m/s gives 1000 N.
  if (speed > kMinDragSpeed) force -= velocity * (_tuning.aeroDrag * speed);
  // Dividing by speed leaves only the direction, so this force has a constant size. The speed
  // threshold also keeps the divisor away from zero.
  if (grounded && speed > kMinRollingSpeed) force -= velocity / speed * _tuning.rollingResistance;
  // Pushes along the car's own down axis, not the world's; the squared speed makes it the same in
  // reverse.
  if (grounded) force -= up * (_tuning.downforce * fwdSpeed * fwdSpeed);
  if (force != Vector3(0)) rb.AddForce(force);
}

void VehicleController::LateUpdate() {
  _steering.UpdateSteeringWheel();
  for (const auto& w : _wheels)
    if (Transform* visual = w->Visual()) visual->SetPositionAndRotation(w->WorldPosition(), w->WorldRotation());
}

}  // namespace engine::vehiclekit
