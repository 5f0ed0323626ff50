/*
 * An abstract component asks for a label and the path of an asset to preview, and three final
 * classes answer with fixed strings, so no marker here adds data of its own. The base answers the
 * frame-callback question once for all three. Each concrete class is cloneable and has an engine
 * type name; the abstract base has neither.
 */
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace core::level {

// Authoring markers: show a level's placed points while it is laid out; nothing at run time.
class MapDataPointBehaviourForEditor : public engine::Component {
 public:
  // Pure, like the path below: a new kind of marker cannot be instantiated until it supplies both.
  [[nodiscard]] virtual std::string Label() const = 0;
  // The asset whose shape is drawn at the marker.
  [[nodiscard]] virtual std::string PreviewAssetPath() const = 0;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

class MapDataCheckPointBehaviourForEditor final : public MapDataPointBehaviourForEditor {
 public:
  ENGINE_CLONEABLE(MapDataCheckPointBehaviourForEditor)
  [[nodiscard]] std::string Label() const override { return "=== REFERENCE CHECKPOINT"; }
  [[nodiscard]] std::string PreviewAssetPath() const override { return "Props/Checkpoint"; }
};

class MapDataFinishLineBehaviourForEditor final : public MapDataPointBehaviourForEditor {
 public:
  ENGINE_CLONEABLE(MapDataFinishLineBehaviourForEditor)
  [[nodiscard]] std::string Label() const override { return "=== REFERENCE_POINT"; }
  [[nodiscard]] std::string PreviewAssetPath() const override { return "Props/FinishLine"; }
};

// Returns the same label text as the finish line, so only the preview path and the type tell the
// two apart.
class MapDataStartPointBehaviourForEditor final : public MapDataPointBehaviourForEditor {
 public:
  ENGINE_CLONEABLE(MapDataStartPointBehaviourForEditor)
  [[nodiscard]] std::string Label() const override { return "=== REFERENCE_POINT"; }
  [[nodiscard]] std::string PreviewAssetPath() const override { return "Cars/Hatchback"; }
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::MapDataCheckPointBehaviourForEditor, "Core.Level.MapDataCheckPointBehaviourForEditor");
ENGINE_TYPE_NAME(core::level::MapDataFinishLineBehaviourForEditor, "Core.Level.MapDataFinishLineBehaviourForEditor");
ENGINE_TYPE_NAME(core::level::MapDataStartPointBehaviourForEditor, "Core.Level.MapDataStartPointBehaviourForEditor");
