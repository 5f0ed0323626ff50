#pragma once
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/lod_group.h"
#include "engine/render/renderer.h"
#include "foundation/scriptable/serializable_dictionary.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace vehicle::cameras {
class GameCameraService;
}

namespace vehicle::behaviours {

// Which of a car's level-of-detail set-ups is in force: the garage's, the player's car seen
// from the cockpit or from outside, or a computer driver's. A preset keeps the car's main
// group, or switches it off and shows, per listed part, one fixed level or a group of the
// part's own whose levels start further down. Re-decided on every camera switch and angle change.
class VehicleLODBehaviour final : public VehicleBehaviour {
 public:
  enum class PresetType : std::int32_t { Garage = 0, InGameFirstPersonCamera = 1, InGameThirdPersonCamera = 2, AI = 3 };

  struct LevelRenderer {
    int key = 0;
    engine::Ref<engine::render::Renderer> value;
    template <class V>
    void VisitFields(V& v) {
      v("key", key);
      v("value", value);
    }
  };
  struct LodDefinition {
    std::vector<LevelRenderer> lods;                                     // several renderers may share a level number
    std::map<const engine::render::Renderer*, bool> wasRenderersActive;  // at creation
    int actualLodCount = 0;                                              // distinct level numbers at the last restore
    template <class V>
    void VisitFields(V& v) {
      v("lods", lods);
    }
  };
  struct LodProperties {
    engine::Ref<engine::GameObject> lodParent;  // where the entry's own group goes
    LodDefinition definition;
    bool showSingleLodObject = true;
    int activeLod = 0;  // the level shown, or the first level of the entry's own group
    engine::Ref<engine::render::LODGroup> createdLodGroup;
    template <class V>
    void VisitFields(V& v) {
      v("lodParent", lodParent);
      v("definition", definition);
      v("showSingleLodObject", showSingleLodObject);
      v("activeLod", activeLod);
    }
  };
  struct LodPreset {
    bool _useMainLodGroup = true;
    std::vector<LodProperties> properties;
    [[nodiscard]] bool UseMainLodGroup() const { return _useMainLodGroup; }
    template <class V>
    void VisitFields(V& v) {
      v("_useMainLodGroup", _useMainLodGroup);
      v("properties", properties);
    }
  };
  using Presets = foundation::scriptable::SerializableDictionary<PresetType, LodPreset>;

  VehicleLODBehaviour();
  VehicleLODBehaviour(const VehicleLODBehaviour& other);
  ENGINE_CLONEABLE(VehicleLODBehaviour)

  template <class V>
  void VisitFields(V& v) {
    v("_mainLodGroup", _mainLodGroup);
    v("_presets", _presets);
  }
  void RemapReferences(const engine::ObjectMap& map) override;
  void Inject(engine::di::IObjectResolver& resolver) override;

  [[nodiscard]] Presets& GetPresets() { return _presets; }
  void SetMainLodGroup(engine::render::LODGroup* group) { _mainLodGroup = group; }
  [[nodiscard]] engine::render::LODGroup* MainLodGroup() const { return _mainLodGroup.Get(); }
  [[nodiscard]] std::optional<PresetType> CurrentPreset() const { return _currentPreset; }

  void ApplyPreset(PresetType type);
  void RefreshPreset();

  void SetCoreService(std::shared_ptr<contracts::IGamePhaseSource> s) { _coreService = std::move(s); }
  void SetCameraService(std::shared_ptr<cameras::GameCameraService> s) { _cameraService = std::move(s); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnInitialized() override;

 private:
  static bool Usable(const LodProperties& entry) { return entry.lodParent.Get() != nullptr; }
  void RecordRendererStates();
  engine::Task<> StartPresetTrackingAsync();
  void DisableCreatedLodGroups(LodPreset& preset);
  void RestoreEntryRenderers(LodProperties& entry);
  void ShowSingleLod(LodProperties& entry);
  void BuildOrEnableLodGroup(LodProperties& entry);

  std::optional<PresetType> _currentPreset;
  engine::Ref<engine::render::LODGroup> _mainLodGroup;
  Presets _presets;
  std::shared_ptr<contracts::IGamePhaseSource> _coreService;
  std::shared_ptr<cameras::GameCameraService> _cameraService;
  engine::Subscription _cameraSwitched, _angleChanged;
  static inline std::vector<int> _distinctLodKeys;  // scratch, shared by every car
};

[[nodiscard]] std::string_view ToString(VehicleLODBehaviour::PresetType type);

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleLODBehaviour, "Vehicle.Behaviours.VehicleLODBehaviour");
