#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/tasks/awaiters.h"
#include "engine/tasks/task.h"
#include "engine/text/format.h"
#include "foundation/utilities/info_logger.h"

// Finds, at intervals, which detectable objects lie inside a volume around an object and
// reports who entered, who stayed and who left.
namespace vehicle::detection {

// A detectable object: its kind (a flags enumeration) and its collider.
template <class T>
class IDetectable {
 public:
  virtual ~IDetectable() = default;
  [[nodiscard]] virtual T Type() const = 0;
  [[nodiscard]] virtual engine::physics::Collider* Collider() const = 0;
};

// Marks its object with a kind; its collider is the first collider of the same object.
template <class T>
class BaseDetectable : public engine::Component, public IDetectable<T> {
 public:
  [[nodiscard]] T Type() const override { return _type; }
  void SetType(T type) { _type = type; }
  [[nodiscard]] engine::physics::Collider* Collider() const override { return _collider.Get(); }

  template <class V>
  void VisitFields(V& v) {
    v("Type", _type);
  }

 protected:
  void OnCreated() override {
    engine::Component::OnCreated();
    _collider = GetComponent<engine::physics::Collider>();
  }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  T _type{};
  engine::Ref<engine::physics::Collider> _collider;
};

// The detection loop and the enter / stay / leave bookkeeping; subclasses give the query.
template <class T>
class BaseDetector : public engine::Component {
 public:
  using Detectable = IDetectable<T>;
  BaseDetector() = default;
  // A copy keeps the settings; it starts idle with no listeners.
  BaseDetector(const BaseDetector& other)
      : engine::Component(other),
        detectionLayer(other.detectionLayer),
        detectionInterval(other.detectionInterval),
        targetTypes(other.targetTypes) {}

  // Layers the query looks at, the wait between passes (seconds) and the kinds that count.
  engine::LayerMask detectionLayer{};
  float detectionInterval = 1;
  T targetTypes{};

  engine::Event<Detectable*> OnDetectStart;
  engine::Event<Detectable*> OnDetectionContinue;
  engine::Event<Detectable*> OnDetectionEnd;

  static foundation::utilities::InfoLogger& Logger() {
    static foundation::utilities::InfoLogger logger("BaseDetector", "#c6eb34", true);
    return logger;
  }

  [[nodiscard]] bool IsDetecting() const { return _isDetecting; }
  [[nodiscard]] const std::vector<Detectable*>& Detected() const { return _detected; }

  // Starts the loop; its first pass runs inside this call.
  void BeginDetecting() {
    Logger().Log(
        engine::text::Format("StartDetection - {0} ({1})", GetGameObject()->Name(), GetGameObject()->GetInstanceID()));
    if (_isDetecting) return;
    _isDetecting = true;
    RunDetectionLoop(++_loopGeneration).Forget();
  }

  // Stops the loop and ends every detection, also of the objects the current pass found so far.
  void StopDetecting() {
    if (!_isDetecting) return;
    Logger().Log("StopDetection - " + GetGameObject()->Name() + " (" +
                 std::to_string(GetGameObject()->GetInstanceID()) + ")");
    _isDetecting = false;
    std::vector<Detectable*> ending = _detected;
    for (Detectable* d : _found)
      if (std::find(ending.begin(), ending.end(), d) == ending.end()) ending.push_back(d);
    _detected.clear();
    _found.clear();
    for (Detectable* d : ending) OnDetectionEnd.Invoke(d);
  }

  // One pass of the query and the bookkeeping.
  void DetectOnce() {
    const std::vector<engine::physics::Collider*> colliders = QueryOverlaps();
    _found.clear();
    for (engine::physics::Collider* collider : colliders) {
      if (!_isDetecting) break;
      if (!collider || !collider->GetGameObject()) continue;
      auto* detectable = collider->GetGameObject()->template GetComponent<Detectable>();
      if (!detectable) continue;
      if ((static_cast<std::int32_t>(detectable->Type()) & static_cast<std::int32_t>(targetTypes)) == 0) continue;
      // An object with several colliders in the volume is one detection.
      if (std::find(_found.begin(), _found.end(), detectable) != _found.end()) continue;
      _found.push_back(detectable);
      const bool known = std::find(_detected.begin(), _detected.end(), detectable) != _detected.end();
      if (known) {
        OnDetectionContinue.Invoke(detectable);
        LogDetectable("DetectionContinue => {0} {1} ({2})", detectable);
      } else {
        OnDetectStart.Invoke(detectable);
        LogDetectable("Detected => {0} {1} ({2})", detectable);
      }
    }
    // Stopped inside a handler: StopDetecting has ended everything found so far.
    if (!_isDetecting) return;
    const std::vector<Detectable*> previous = _detected;
    for (Detectable* d : previous) {
      if (std::find(_found.begin(), _found.end(), d) != _found.end()) continue;
      OnDetectionEnd.Invoke(d);
      std::erase(_detected, d);
      LogDetectable("DetectionEnd => {0} {1} ({2})", d);
    }
    _detected = _found;
    _found.clear();
  }

 protected:
  // Colliders inside the volume, in query order.
  [[nodiscard]] virtual std::vector<engine::physics::Collider*> QueryOverlaps() = 0;
  void OnDisable() override {
    StopDetecting();
    engine::Component::OnDisable();
  }
  void OnDestroyed() override {
    engine::Component::OnDestroyed();
    _isDetecting = false;
  }
  [[nodiscard]] engine::physics::PhysicsWorld* Physics() const {
    return &engine::World::Current().GetExtension<engine::physics::PhysicsWorld>();
  }

 private:
  // A loop ends when a newer one has started: a detector stopped and started again within its
  // interval would otherwise run the old loop, still waiting, beside the new one.
  engine::Task<> RunDetectionLoop(std::uint64_t generation) {
    auto token = GetCancellationTokenOnDestroy();
    while (_isDetecting && generation == _loopGeneration) {
      DetectOnce();
      // The interval is in seconds of game time; a pass never repeats within one frame.
      if (detectionInterval > 0) co_await engine::Delay(detectionInterval, engine::DelayType::Scaled, token);
      else co_await engine::NextFrame(token);
    }
  }
  void LogDetectable(const char* pattern, Detectable* d) const {
    engine::physics::Collider* c = d->Collider();
    engine::GameObject* go = c ? c->GetGameObject() : nullptr;
    Logger().Log(engine::text::Format(pattern, DetectableTypeName(d->Type()), go ? go->Name() : std::string(),
                                      go ? go->GetInstanceID() : 0));
  }

  std::vector<Detectable*> _detected;
  std::vector<Detectable*> _found;
  bool _isDetecting = false;
  std::uint64_t _loopGeneration = 0;
};

// A world-aligned box around the object (it does not turn with the object).
template <class T>
class BoxDetector : public BaseDetector<T> {
 public:
  engine::Vector3 detectionSize{5, 5, 5};
  engine::Vector3 detectionCenter{0, 0, 0};

 protected:
  std::vector<engine::physics::Collider*> QueryOverlaps() override {
    return this->Physics()->OverlapBox(this->GetTransform()->Position() + detectionCenter, detectionSize * 0.5f,
                                       engine::Quat::Identity(), this->detectionLayer);
  }
};

template <class T>
class SphereDetector : public BaseDetector<T> {
 public:
  float detectionRadius = 5;

 protected:
  std::vector<engine::physics::Collider*> QueryOverlaps() override {
    return this->Physics()->OverlapSphere(this->GetTransform()->Position(), detectionRadius, this->detectionLayer);
  }
};

enum class VehicleDetectableType : std::int32_t {
  None = 0,
  Vehicle = 1,
  TrafficVehicle = 2,
  Bit4 = 4,
  Bit8 = 8,
  Bit16 = 16,
  Bit32 = 32,
  Bit64 = 64,
  Bit128 = 128,
  Bit256 = 256,
  Bit512 = 512,
  Bit1024 = 1024,
  Bit2048 = 2048,
  Bit4096 = 4096,
  Bit8192 = 8192,
  Bit16364 = 16384,  // named as authored; the value is 16384
  All = -1,
};

// The kind as the log lines name it: "TrafficVehicle", "Vehicle, TrafficVehicle" for several
// flags, "None", "All"; the number when a bit has no name.
std::string DetectableTypeName(VehicleDetectableType type);

class VehicleDetectable final : public BaseDetectable<VehicleDetectableType> {
 public:
  ENGINE_CLONEABLE(VehicleDetectable)
};

class VehicleDetector final : public BoxDetector<VehicleDetectableType> {
 public:
  ENGINE_CLONEABLE(VehicleDetector)
  template <class V>
  void VisitFields(V& v) {
    v("detectionLayer", detectionLayer.value);
    v("detectionInterval", detectionInterval);
    v("targetTypes", targetTypes);
    v("detectionSize", detectionSize);
    v("detectionCenter", detectionCenter);
  }
};

}  // namespace vehicle::detection

ENGINE_TYPE_NAME(vehicle::detection::VehicleDetectable, "Vehicle.Detection.VehicleDetectable");
ENGINE_TYPE_NAME(vehicle::detection::VehicleDetector, "Vehicle.Detection.VehicleDetector");
