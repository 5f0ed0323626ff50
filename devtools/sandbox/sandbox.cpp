/*
 * Drives two scene components and makes the sandbox types known to the type registry. The
 * collector begins tracing in Start, logs an error in each Update that finds no editor, and tries
 * to hand over its collection as it is destroyed. The part opener waits for K in Update; Toggle
 * then records where every part is and where it must go, and Step blends between the two until the
 * time is up. Closing relies on the rotations saved in Start, so Start has to run before the first
 * Toggle.
 */
#include "devtools/sandbox/sandbox.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/serialization/type_registry.h"

namespace devtools::sandbox {

namespace {

const engine::LogTag kCollectorTag{"GraphicsStateCollector"};

const char* PlatformName(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case engine::RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case engine::RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case engine::RuntimePlatform::Android: return "Android";
    case engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case engine::RuntimePlatform::Headless: return "Headless";
  }
  // The switch has no default, so a value without a case ends up here.
  return "Unknown";
}

}  // namespace

GraphicsStateCollector* GraphicsStateCollector::StartAutoTrackingIfAsked() {
  if (!engine::Application::IsDevelopmentBuild()) return nullptr;
  if (engine::prefs::PlayerPrefs::Shared().GetInt(kPreference, 0) != 1) return nullptr;
  auto* object = engine::GameObject::Create(kObjectName);
  auto* collector = object->AddComponent<GraphicsStateCollector>();
  // Without this a scene change would destroy the object, and OnDestroyed would end the trace
  // early.
  engine::SceneManager::Instance().DontDestroyOnLoad(object);
  engine::Debug::Log("Started auto tracking graphics state collection");
  return collector;
}

void GraphicsStateCollector::Start() {
  _hasCollection = true;
  _tracing = true;
}

void GraphicsStateCollector::Update() {
  // An empty std::function throws when called, so it is tested first; unset counts as not
  // connected.
  if (_hasCollection && _tracing && !(editorConnected && editorConnected()))
    engine::Debug::LogError(kCollectorTag, "Player not connected!");
}

void GraphicsStateCollector::OnDestroyed() {
  SendCollection();
  engine::Component::OnDestroyed();
}

void GraphicsStateCollector::SendCollection() {
  // Also reached when the object goes before Start has run, since only Start turns tracing on.
  if (!_tracing) {
    engine::Debug::LogError(kCollectorTag, "Not Tracing");
    return;
  }
  if (!(editorConnected && editorConnected())) {
    engine::Debug::LogError(kCollectorTag, "No editor connection found: the graphics state collection was not sent");
    return;
  }
  EndTrace();
  const std::string name = std::string("GfxState_") + PlatformName(engine::Application::Platform()) + "_OpenGLCore";
  if (send) send(name);
  engine::Debug::LogError(kCollectorTag, "Sent!");
}

void CarPartOpener::Start() {
  // The closed pose is not a serialized field; it is read from the transform here.
  for (auto& part : carParts)
    if (part.partTransform) part.initialRotation = part.partTransform->LocalRotation();
}

void CarPartOpener::Update() {
  if (_isAnimating) {
    Step(engine::Time::DeltaTime());
    return;
  }
  if (engine::input::Input::GetKeyDown(engine::input::KeyCode::K)) Toggle();
}

void CarPartOpener::Toggle() {
  // Step reads the first part without a check, so an empty list must never start a move.
  if (_isAnimating || carParts.empty()) return;
  _isAnimating = true;
  _elapsed = 0;
  _from.clear();
  _to.clear();
  for (const auto& part : carParts) {
    // A part without a transform still gets an entry, which keeps both lists at the same indices
    // as carParts.
    _from.push_back(part.partTransform ? part.partTransform->LocalRotation() : engine::Quaternion{1, 0, 0, 0});
    _to.push_back(_isOpen ? part.initialRotation : engine::Quat::Euler(part.openRotation));
  }
}

void CarPartOpener::Step(float dt) {
  // One duration, the first part's, serves every part.
  const float duration = carParts.front().animationDuration;
  _elapsed += dt;
  // A duration of zero or less finishes in the first step and never reaches the division. With 0.5
  // s and steps of 0.125 s, t is 0.25, 0.5 and 0.75, and the fourth step is done.
  const bool done = duration <= 0 || _elapsed >= duration;
  const float t = done ? 1.0f : std::min(_elapsed / duration, 1.0f);
  for (std::size_t i = 0; i < carParts.size(); ++i) {
    if (!carParts[i].partTransform) continue;
    // The last step sets the stored target itself, so no blending error remains.
    carParts[i].partTransform->SetLocalRotation(done ? _to[i] : engine::Quat::Lerp(_from[i], _to[i], t));
  }
  if (!done) return;
  _isAnimating = false;
  _isOpen = !_isOpen;
}

void RegisterSandboxTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<GraphicsStateCollector, CarPartOpener, RPMDebuggerForVehicle, TimeSlowerForEditor,
                   WaypointReorderTest, DorelTest, ProfilerShaderVariantCollector, PrototypeScoreCalculator>();
}

}  // namespace devtools::sandbox
