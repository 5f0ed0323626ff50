#pragma once
#include <optional>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/post_process_volume.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "services/contracts/quality_level.h"

namespace vehicle::cameras {

// Sets a camera's far clip from the game's graphics preset when it starts and on every quality
// change (a preset of the engine's own kind leaves the scene's value).
class RenderDistanceFollower : public engine::Component {
 public:
  RenderDistanceFollower() = default;
  RenderDistanceFollower(const RenderDistanceFollower& other) : Component(other) {}
  virtual void ApplyRenderDistance() = 0;

 protected:
  void Start() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }
  // The preset's render distance, or none when the current preset is not the game's own.
  [[nodiscard]] static std::optional<float> PresetRenderDistance();

 private:
  engine::Subscription _qualityChanged;
};

// For a virtual camera of the rig.
class VirtualCameraBehaviour final : public RenderDistanceFollower {
 public:
  VirtualCameraBehaviour() = default;
  VirtualCameraBehaviour(const VirtualCameraBehaviour& other) = default;
  ENGINE_CLONEABLE(VirtualCameraBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("_virtualCamera", _virtualCamera);
  }
  ENGINE_REMAP_VISITED_FIELDS()
  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const { return _virtualCamera.Get(); }
  void SetVirtualCamera(engine::camera::VirtualCamera* c) { _virtualCamera = c; }
  void ApplyRenderDistance() override;

 private:
  engine::Ref<engine::camera::VirtualCamera> _virtualCamera;
};

// For the engine camera that shows the picture.
class MainCameraBehaviour final : public RenderDistanceFollower {
 public:
  MainCameraBehaviour() = default;
  MainCameraBehaviour(const MainCameraBehaviour& other) = default;
  ENGINE_CLONEABLE(MainCameraBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("_camera", _camera);
  }
  ENGINE_REMAP_VISITED_FIELDS()
  [[nodiscard]] engine::camera::Camera* GetCamera() const { return _camera.Get(); }
  void SetCamera(engine::camera::Camera* c) { _camera = c; }
  void ApplyRenderDistance() override;

 private:
  engine::Ref<engine::camera::Camera> _camera;
};

// Enables the post-processing volume that belongs to the current quality level, at once when
// its object is made and on every quality change; every other volume it holds is disabled.
class PostProcessSelector final : public engine::Component {
 public:
  using Volumes = foundation::scriptable::SerializedDictionary<services::contracts::QualityLevel,
                                                               engine::Ref<engine::render::PostProcessVolume>>;
  PostProcessSelector();
  PostProcessSelector(const PostProcessSelector& other) : Component(other), _volumes(other._volumes) {}
  ENGINE_CLONEABLE(PostProcessSelector)
  template <class V>
  void VisitFields(V& v) {
    v("_volumes", _volumes);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& [level, volume] : _volumes) map.Remap(volume);
  }
  [[nodiscard]] Volumes& GetVolumes() { return _volumes; }
  void SelectVolume();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  Volumes _volumes;
  engine::Subscription _qualityChanged;
};

}  // namespace vehicle::cameras

ENGINE_TYPE_NAME(vehicle::cameras::VirtualCameraBehaviour, "Vehicle.Cameras.VirtualCameraBehaviour");
ENGINE_TYPE_NAME(vehicle::cameras::MainCameraBehaviour, "Vehicle.Cameras.MainCameraBehaviour");
ENGINE_TYPE_NAME(vehicle::cameras::PostProcessSelector, "Vehicle.Cameras.PostProcessSelector");
