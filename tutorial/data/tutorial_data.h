#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/type_name.h"
#include "foundation/containers/data_container.h"
#include "vehicle/inputtypes/controller_type.h"

namespace tutorial::data {

class TutorialData;
class TutorialCheckpointData;

// The logic that runs one step, attached at run time by the scene that provides its references.
class ITutorialStepLogic {
 public:
  virtual ~ITutorialStepLogic() = default;
};

// Attaches a step logic to a step.
class ITutorialReferenceFactory {
 public:
  virtual ~ITutorialReferenceFactory() = default;
  virtual void SetStepLogic(std::shared_ptr<ITutorialStepLogic> logic) = 0;
};

// The scene objects a step logic needs; each logic has its own nested References class.
class TutorialObjectRefs {
 public:
  virtual ~TutorialObjectRefs() = default;
};

// A scene object that hands its scene references to the logics of tutorial steps, by step id.
class ITutorialReferenceProvider {
 public:
  virtual ~ITutorialReferenceProvider() = default;
  [[nodiscard]] virtual const std::set<std::string>& StepIds() const = 0;
  [[nodiscard]] virtual const std::map<std::string, std::shared_ptr<TutorialObjectRefs>>& ReferencesByStepId()
      const = 0;
  [[nodiscard]] virtual const std::map<std::string, std::type_index>& ReferenceTypesByStepId() const = 0;
  virtual void SetDataReferences(const std::string& stepId) = 0;
  // Every id of StepIds, in set order.
  virtual void SetAllDataReferences() {
    for (const std::string& id : StepIds()) SetDataReferences(id);
  }
  virtual void InitializeReferences() = 0;
};

// One step of a checkpoint's condition list.
class TutorialStepData : public engine::assets::DataAsset, public ITutorialReferenceFactory {
 public:
  std::string stepId;
  std::string stepTitle;  // an editor label
  bool isAutoProceed = true;
  bool isLastStepForTutorial = false;
  std::shared_ptr<ITutorialStepLogic> StepLogic;  // run time

  // Tutorial id, checkpoint id and step id joined by "."; built once, when first asked.
  [[nodiscard]] const std::string& UniqueId();
  // Stores the tutorial and rebuilds the unique id (the parent checkpoint is set first).
  void SetTutorialData(TutorialData* tutorial);
  [[nodiscard]] TutorialCheckpointData* ParentCheckpoint() const { return _parentCheckpoint; }
  void SetParentCheckpoint(TutorialCheckpointData* checkpoint) { _parentCheckpoint = checkpoint; }
  [[nodiscard]] TutorialData* GetTutorialData() const { return _tutorialData; }
  void SetStepLogic(std::shared_ptr<ITutorialStepLogic> logic) override { StepLogic = std::move(logic); }

  template <class V>
  void VisitFields(V& v) {
    v("stepId", stepId);
    v("stepTitle", stepTitle);
    v("isAutoProceed", isAutoProceed);
    v("isLastStepForTutorial", isLastStepForTutorial);
  }

 private:
  std::string BuildUniqueId() const;
  TutorialCheckpointData* _parentCheckpoint = nullptr;
  TutorialData* _tutorialData = nullptr;
  std::string _uniqueId;
};

// A checkpoint: one or more alternative step lists, of which the condition index picks one.
class TutorialCheckpointData : public engine::assets::DataAsset {
 public:
  struct TutorialStepDataList {
    std::vector<std::unique_ptr<TutorialStepData>> steps;
    template <class V>
    void VisitFields(V& v) {
      v("steps", steps);
    }
  };

  std::string checkpointId;
  std::string checkpointTitle;  // an editor label
  bool isSaveablePoint = true;
  std::vector<TutorialStepDataList> stepDataList;
  bool LastCheckpoint = false;  // run time
  bool IsConditional = false;   // run time

  // Tutorial id and checkpoint id joined by "."; built once, when first asked.
  [[nodiscard]] const std::string& UniqueId();
  void SetTutorialData(TutorialData* tutorial);
  [[nodiscard]] TutorialData* GetTutorialData() const { return _tutorialData; }

  template <class V>
  void VisitFields(V& v) {
    v("checkpointId", checkpointId);
    v("checkpointTitle", checkpointTitle);
    v("isSaveablePoint", isSaveablePoint);
    v("stepDataList", stepDataList);
  }

 private:
  std::string BuildUniqueId() const;
  TutorialData* _tutorialData = nullptr;
  std::string _uniqueId;
};

class TutorialContainer;

// One tutorial: its checkpoints in the order they run.
class TutorialData : public foundation::containers::DataContainerItemBaseSO<TutorialContainer, TutorialData> {
 public:
  std::string tutorialId;
  std::vector<std::unique_ptr<TutorialCheckpointData>> checkpoints;

  // Writes the run-time links into its checkpoints and steps (last, conditional, parents, ids).
  void LinkRuntimeData();

  template <class V>
  void VisitFields(V& v) {
    v("tutorialId", tutorialId);
    v("checkpoints", checkpoints);
  }
};

// The tutorials. One instance, the built-in resource "TutorialContainer".
class TutorialContainer : public foundation::containers::DataContainerBaseSO<TutorialContainer, TutorialData> {
 public:
  // Tutorials by id, in stored order (the first of a repeated id).
  [[nodiscard]] std::vector<std::pair<std::string, TutorialData*>> GetTutorialData() const;
  [[nodiscard]] TutorialData* Find(std::string_view tutorialId) const;
};

// The condition lists of the controller checkpoint "ControllerSelection.2": every control scheme
// has one, so the chain never stops for want of a list.
inline constexpr int kAutoGasArrowCondition = 0;
inline constexpr int kAutoGasArrow2Condition = 1;
inline constexpr int kAutoGasArrow3Condition = 2;
inline constexpr int kAutoGasSwerveCondition = 3;
inline constexpr int kManualArrowCondition = 4;
inline constexpr int kNoExplanationCondition = 5;  // schemes without an explanation popup: no steps
// The condition index of a scheme; a value that names no scheme is an argument error.
int ControllerConditionIndex(vehicle::inputtypes::ControllerType type);

}  // namespace tutorial::data

ENGINE_TYPE_NAME(tutorial::data::TutorialStepData, "Tutorial.Data.TutorialStepData");
ENGINE_TYPE_NAME(tutorial::data::TutorialCheckpointData, "Tutorial.Data.TutorialCheckpointData");
ENGINE_TYPE_NAME(tutorial::data::TutorialData, "Tutorial.Data.TutorialData");
ENGINE_TYPE_NAME(tutorial::data::TutorialContainer, "Tutorial.Data.TutorialContainer");
