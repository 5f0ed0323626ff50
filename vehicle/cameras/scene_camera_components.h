#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace vehicle::cameras {

// Sets a virtual camera's far clip from the game's graphics preset when it starts and on every
// quality change (a preset of the engine's own kind leaves the scene's value).
class VirtualCameraBehaviour final : public engine::Component {
 public:
  VirtualCameraBehaviour() = default;
  VirtualCameraBehaviour(const VirtualCameraBehaviour& other)
      : Component(other), _virtualCamera(other._virtualCamera) {}
  ENGINE_CLONEABLE(VirtualCameraBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("_virtualCamera", _virtualCamera);
  }
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(_virtualCamera); }
  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const { return _virtualCamera.Get(); }
  void SetVirtualCamera(engine::camera::VirtualCamera* c) { _virtualCamera = c; }
  void ApplyRenderDistance();

 protected:
  void Start() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  engine::Ref<engine::camera::VirtualCamera> _virtualCamera;
  engine::Subscription _qualityChanged;
};

// The same for the engine camera that shows the picture.
class MainCameraBehaviour final : public engine::Component {
 public:
  MainCameraBehaviour() = default;
  MainCameraBehaviour(const MainCameraBehaviour& other) : Component(other), _camera(other._camera) {}
  ENGINE_CLONEABLE(MainCameraBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("_camera", _camera);
  }
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(_camera); }
  [[nodiscard]] engine::camera::Camera* GetCamera() const { return _camera.Get(); }
  void SetCamera(engine::camera::Camera* c) { _camera = c; }
  void ApplyRenderDistance();

 protected:
  void Start() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  engine::Ref<engine::camera::Camera> _camera;
  engine::Subscription _qualityChanged;
};

}  // namespace vehicle::cameras

ENGINE_TYPE_NAME(vehicle::cameras::VirtualCameraBehaviour, "Vehicle.Cameras.VirtualCameraBehaviour");
ENGINE_TYPE_NAME(vehicle::cameras::MainCameraBehaviour, "Vehicle.Cameras.MainCameraBehaviour");
