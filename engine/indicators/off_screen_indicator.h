#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine::camera {
class Camera;
}
namespace engine::ui {
class Canvas;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace engine::indicators {

// A world point marked on screen: a box over it while it is in view, an arrow and its distance
// at the screen's edge while it is not. What shows is switched by whoever owns the target; the
// overlay draws it.
class OffScreenIndicatorTarget final : public Component {
 public:
  ENGINE_CLONEABLE(OffScreenIndicatorTarget)
  OffScreenIndicatorTarget() = default;
  OffScreenIndicatorTarget(const OffScreenIndicatorTarget& other) = default;

  Color targetColor{1, 1, 1, 1};
  bool needBoxIndicator = true;
  bool needArrowIndicator = true;
  bool needDistanceText = true;
  // Shift of the box in screen units, from the target's projected point.
  Vector2 imageOffset{0};

  // Metres from the camera position to the target.
  [[nodiscard]] float GetDistanceFromCamera(const Vector3& cameraPosition) const;
  // Strictly inside a screen of this size and in front of the camera.
  [[nodiscard]] static bool IsOnScreen(const Vector3& screenPoint, float width, float height);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// The targets of a world, in the order they were enabled.
class OffScreenIndicatorTargets {
 public:
  [[nodiscard]] const std::vector<Ref<OffScreenIndicatorTarget>>& All() const { return _targets; }
  void Add(OffScreenIndicatorTarget* target);
  void Remove(OffScreenIndicatorTarget* target);

 private:
  std::vector<Ref<OffScreenIndicatorTarget>> _targets;
};

// Draws every target of the world on its canvas after the late update: the box at the target's
// projected point plus its offset, the arrow at the screen edge towards an off-screen target
// (pointing from the centre), and the distance in whole metres under the arrow.
class OffScreenIndicatorOverlay final : public Component {
 public:
  ENGINE_CLONEABLE(OffScreenIndicatorOverlay)
  OffScreenIndicatorOverlay() = default;
  OffScreenIndicatorOverlay(const OffScreenIndicatorOverlay&) : Component() {}

  float boxSize = 60;  // pixels
  float arrowSize = 40;
  float edgeMargin = 50;  // arrows stand this far inside the edge

  // The drawn parts of one target (for tests and tools).
  struct Marker {
    Ref<OffScreenIndicatorTarget> target;
    ui::Image* box = nullptr;
    ui::Image* arrow = nullptr;
    ui::Text* distance = nullptr;
  };
  [[nodiscard]] const std::vector<Marker>& Markers() const { return _markers; }
  // Places the markers now, with the given camera (the main camera when none).
  void Refresh(camera::Camera* camera = nullptr);

 protected:
  void LateUpdate() override;

 private:
  Marker& MarkerFor(OffScreenIndicatorTarget* target);
  std::vector<Marker> _markers;
  std::array<char, 16> _buffer{};  // the distance text, written without allocating
};

}  // namespace engine::indicators

ENGINE_TYPE_NAME(engine::indicators::OffScreenIndicatorTarget, "Engine.Indicators.OffScreenIndicatorTarget");
ENGINE_TYPE_NAME(engine::indicators::OffScreenIndicatorOverlay, "Engine.Indicators.OffScreenIndicatorOverlay");
