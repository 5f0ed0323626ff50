#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"

namespace devtools::sandbox {

// Records the graphics states rendering uses, for shader warm-up data, and sends them to a
// connected editor when it goes. This engine has no editor link: without one the collector only
// says so ("Player not connected!" each frame it traces, and why nothing was sent at the end).
class GraphicsStateCollector final : public engine::Component {
 public:
  GraphicsStateCollector() = default;
  GraphicsStateCollector(const GraphicsStateCollector& other) : engine::Component(other) {}
  ENGINE_CLONEABLE(GraphicsStateCollector)
  template <class V>
  void VisitFields(V&) {}

  [[nodiscard]] bool HasCollection() const { return _hasCollection; }
  [[nodiscard]] bool IsTracing() const { return _tracing; }
  void EndTrace() { _tracing = false; }
  // Whether an editor is connected to send to; none in this engine.
  std::function<bool()> editorConnected = [] { return false; };
  // Where a sent collection goes ("GfxState_<platform>_<graphics API>").
  std::function<void(const std::string& name)> send;

  // The preference that asks a development build for the collector at start-up.
  static constexpr const char* kPreference = "EnableAutoTrackingGraphicsStateCollection";
  static constexpr const char* kObjectName = "TrackingGraphicsStateCollection";
  // In a development build, with the preference set to 1: a collector kept across scene loads.
  static GraphicsStateCollector* StartAutoTrackingIfAsked();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  void SendCollection();
  bool _hasCollection = false;
  bool _tracing = false;
};

// One movable part of a car: its transform, the local Euler angles (degrees) of its open pose
// and how long it takes to get there.
struct CarPart {
  engine::Ref<engine::Transform> partTransform;
  engine::Vector3 openRotation{0, 0, 0};
  float animationDuration = 1;
  engine::Quaternion initialRotation{1, 0, 0, 0};
  template <class V>
  void VisitFields(V& v) {
    v("partTransform", partTransform);
    v("openRotation", openRotation);
    v("animationDuration", animationDuration);
  }
};

// Opens and closes a car's doors and lids with the K key (or Toggle); every part moves in the
// first part's duration. A press while they move is ignored.
class CarPartOpener final : public engine::Component {
 public:
  CarPartOpener() = default;
  CarPartOpener(const CarPartOpener& other) : engine::Component(other), carParts(other.carParts) {}
  ENGINE_CLONEABLE(CarPartOpener)
  template <class V>
  void VisitFields(V& v) {
    v("carParts", carParts);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& part : carParts) map.Remap(part.partTransform);
  }

  void Toggle();
  [[nodiscard]] bool IsOpen() const { return _isOpen; }
  [[nodiscard]] bool IsAnimating() const { return _isAnimating; }

  std::vector<CarPart> carParts;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Step(float dt);
  bool _isOpen = false;
  bool _isAnimating = false;
  float _elapsed = 0;
  std::vector<engine::Quaternion> _from;
  std::vector<engine::Quaternion> _to;
};

// Components that carry only their settings in the game: scenes may hold them, nothing runs.
#define DEVTOOLS_SETTINGS_ONLY(Name)            \
  class Name final : public engine::Component { \
   public:                                      \
    Name() = default;                           \
    Name(const Name& other) = default;          \
    ENGINE_CLONEABLE(Name)                      \
    template <class V>                          \
    void VisitFields(V&) {}                     \
  };
DEVTOOLS_SETTINGS_ONLY(RPMDebuggerForVehicle)
DEVTOOLS_SETTINGS_ONLY(TimeSlowerForEditor)
DEVTOOLS_SETTINGS_ONLY(WaypointReorderTest)
DEVTOOLS_SETTINGS_ONLY(DorelTest)
DEVTOOLS_SETTINGS_ONLY(ProfilerShaderVariantCollector)
#undef DEVTOOLS_SETTINGS_ONLY

// The score rules of an early prototype, kept as settings only.
class PrototypeScoreCalculator final : public engine::Component {
 public:
  PrototypeScoreCalculator() = default;
  PrototypeScoreCalculator(const PrototypeScoreCalculator& other) = default;
  ENGINE_CLONEABLE(PrototypeScoreCalculator)
  template <class V>
  void VisitFields(V& v) {
    v("overtakeSoundClip", overtakeSoundClip);
    v("speedMultiplier", speedMultiplier);
    v("highSpeedThreshold", highSpeedThreshold);
    v("highSpeedThresholdBonus", highSpeedThresholdBonus);
    v("baseOvertakePoints", baseOvertakePoints);
    v("comboStep", comboStep);
    v("comboTimeFrame", comboTimeFrame);
    v("minRequiredSpeedForOvertakes", minRequiredSpeedForOvertakes);
    v("highRiskDistance", highRiskDistance);
    v("midRiskDistance", midRiskDistance);
    v("leftRayOrigin", leftRayOrigin);
    v("rightRayOrigin", rightRayOrigin);
    v("raycastLength", raycastLength);
    v("isHighScoreBonusActive", isHighScoreBonusActive);
    v("totalOvertake", totalOvertake);
    v("isActive", isActive);
  }
  ENGINE_REMAP_VISITED_FIELDS()

  std::string overtakeSoundClip;
  float speedMultiplier = 0.1f;
  float highSpeedThreshold = 150;
  float highSpeedThresholdBonus = 0.3f;
  float baseOvertakePoints = 50;
  float comboStep = 0.1f;
  float comboTimeFrame = 3;
  float minRequiredSpeedForOvertakes = 130;
  float highRiskDistance = 2;
  float midRiskDistance = 4;
  engine::Ref<engine::Transform> leftRayOrigin;
  engine::Ref<engine::Transform> rightRayOrigin;
  float raycastLength = 5;
  bool isHighScoreBonusActive = false;
  int totalOvertake = 0;
  bool isActive = true;
};

void RegisterSandboxTypes();

}  // namespace devtools::sandbox

ENGINE_TYPE_NAME(devtools::sandbox::GraphicsStateCollector, "Devtools.Sandbox.GraphicsStateCollector");
ENGINE_TYPE_NAME(devtools::sandbox::CarPartOpener, "Devtools.Sandbox.CarPartOpener");
ENGINE_TYPE_NAME(devtools::sandbox::RPMDebuggerForVehicle, "Devtools.Sandbox.RPMDebuggerForVehicle");
ENGINE_TYPE_NAME(devtools::sandbox::TimeSlowerForEditor, "Devtools.Sandbox.TimeSlowerForEditor");
ENGINE_TYPE_NAME(devtools::sandbox::WaypointReorderTest, "Devtools.Sandbox.WaypointReorderTest");
ENGINE_TYPE_NAME(devtools::sandbox::DorelTest, "Devtools.Sandbox.DorelTest");
ENGINE_TYPE_NAME(devtools::sandbox::ProfilerShaderVariantCollector, "Devtools.Sandbox.ProfilerShaderVariantCollector");
ENGINE_TYPE_NAME(devtools::sandbox::PrototypeScoreCalculator, "Devtools.Sandbox.PrototypeScoreCalculator");
