#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/di/entry_points.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "foundation/utilities/info_logger.h"
#include "services/analytics/i_analytics_hub.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/data/tutorial_local_data.h"

namespace tutorial::runtime {

// What a step's logic does when its step runs.
class ITutorialStepLogicRun : public data::ITutorialStepLogic {
 public:
  virtual engine::Task<> ExecuteAsync() = 0;
  virtual engine::Task<> ExecuteStepAsync() = 0;
  virtual void Dispose() = 0;
};

class ITutorialStep {
 public:
  virtual ~ITutorialStep() = default;
  virtual engine::Task<> StartStepAsync() = 0;
  [[nodiscard]] virtual data::TutorialStepData* StepData() const = 0;
  virtual void CompleteManually() = 0;
};

class TutorialStep final : public ITutorialStep {
 public:
  explicit TutorialStep(data::TutorialStepData* stepData) : _stepData(stepData) {}
  engine::Task<> StartStepAsync() override;
  [[nodiscard]] data::TutorialStepData* StepData() const override { return _stepData; }
  // Completes a step that is not auto-proceed. Asked while its logic still runs (the player
  // tapped before the logic ended), the step does not wait once the logic is done.
  void CompleteManually() override;
  // Ends a wait for manual completion as cancelled: the run that waits unwinds.
  void Cancel();
  // Between its start and its completion.
  [[nodiscard]] bool IsRunning() const { return _running; }

  engine::Event<> OnStepStarted;
  engine::Event<> OnStepCompleted;
  // Every step of every tutorial, as it starts and as it completes (the headless run tells them).
  static inline engine::Event<const TutorialStep&> OnAnyStepStarted;
  static inline engine::Event<const TutorialStep&> OnAnyStepCompleted;

 private:
  data::TutorialStepData* _stepData;
  std::optional<engine::TaskCompletionSource<void>> _manual;
  bool _running = false;
  bool _completionAsked = false;
  std::shared_ptr<services::analytics::IAnalyticsHub> _analytics;
};

class ITutorialCheckpoint {
 public:
  virtual ~ITutorialCheckpoint() = default;
  [[nodiscard]] virtual int CurrentConditionIndex() const = 0;
  virtual engine::Task<> StartCheckpointAsync() = 0;
  [[nodiscard]] virtual data::TutorialStepData* GetStepData(const std::string& stepUniqueId) const = 0;
  [[nodiscard]] virtual data::TutorialCheckpointData* CheckpointData() const = 0;
  virtual void CompleteCurrentStep() = 0;
  virtual void SetCurrentIndex(int index) = 0;
};

class TutorialCheckpoint final : public ITutorialCheckpoint {
 public:
  using StepLists = std::map<int, std::vector<std::unique_ptr<TutorialStep>>>;
  // selectedConditionIndex: the index set last on any checkpoint of the service.
  TutorialCheckpoint(data::TutorialCheckpointData* data, StepLists steps, int* selectedConditionIndex);

  [[nodiscard]] int CurrentConditionIndex() const override { return _currentConditionIndex; }
  engine::Task<> StartCheckpointAsync() override;
  [[nodiscard]] data::TutorialStepData* GetStepData(const std::string& stepUniqueId) const override;
  [[nodiscard]] data::TutorialCheckpointData* CheckpointData() const override { return _data; }
  void CompleteCurrentStep() override;
  void SetCurrentIndex(int index) override;
  [[nodiscard]] TutorialStep* CurrentStep() const { return _currentStep; }
  [[nodiscard]] const StepLists& Steps() const { return _steps; }

  engine::Event<> OnCheckpointStarted;
  engine::Event<> OnCheckpointCompleted;

 private:
  data::TutorialCheckpointData* _data;
  StepLists _steps;
  int* _selected;
  int _currentConditionIndex = 0;
  TutorialStep* _currentStep = nullptr;
};

struct Tutorial {
  std::string TutorialId;
  data::TutorialData* TutorialData = nullptr;
  std::vector<std::unique_ptr<TutorialCheckpoint>> Checkpoints;
  bool IsCompleted = false;
};

// Marker of the tutorial service in the scopes.
class ITutorialService {
 public:
  virtual ~ITutorialService() = default;
};

// Runs tutorials checkpoint by checkpoint and step by step, saving progress after each saveable
// checkpoint. Built from the tutorial container and the saved record.
class TutorialService final : public ITutorialService, public engine::di::IDisposable {
 public:
  TutorialService();
  TutorialService(data::TutorialContainer* container, data::TutorialLocalData& record);

  // The scope ends: a run still waiting on a step is cancelled. Its coroutines hold the service,
  // and its steps hold their waits: left waiting, the two would keep each other for good.
  void Dispose() override;

  engine::Task<> StartTutorialAsync(std::string tutorialId);
  [[nodiscard]] data::TutorialData* GetTutorialData(const std::string& tutorialId) const;
  // The step of that unique id; none when the tutorial or the step is unknown.
  [[nodiscard]] data::TutorialStepData* GetStepData(const std::string& tutorialId,
                                                    const std::string& stepUniqueId) const;
  [[nodiscard]] data::TutorialCheckpointData* GetCheckpointData(const std::string& tutorialId,
                                                                const std::string& checkpointUniqueId) const;
  [[nodiscard]] TutorialCheckpoint* GetCheckpoint(const std::string& tutorialId,
                                                  const std::string& checkpointUniqueId) const;
  [[nodiscard]] Tutorial* CurrentTutorial() const { return _currentTutorial; }
  [[nodiscard]] TutorialCheckpoint* CurrentCheckpoint() const { return _currentCheckpoint; }
  [[nodiscard]] TutorialStep* CurrentStep() const {
    return _currentCheckpoint ? _currentCheckpoint->CurrentStep() : nullptr;
  }
  [[nodiscard]] int SelectedConditionIndex() const { return _selectedConditionIndex; }
  // Completes the running step when it is the step of this data (a logic ending its own step);
  // false when another step runs or none.
  bool CompleteStep(const data::TutorialStepData* stepData);
  [[nodiscard]] bool IsCompleted(const std::string& tutorialId) const;
  static const foundation::utilities::InfoLogger& Logger();

 private:
  void Build(data::TutorialContainer* container);
  Tutorial& Find(const std::string& tutorialId) const;
  static void DisposeLogics(const Tutorial& tutorial);

  data::TutorialLocalData* _record;
  std::vector<std::unique_ptr<Tutorial>> _ordered;
  std::map<std::string, Tutorial*> _tutorials;
  Tutorial* _currentTutorial = nullptr;
  TutorialCheckpoint* _currentCheckpoint = nullptr;
  std::shared_ptr<services::analytics::IAnalyticsHub> _analytics;
  int _selectedConditionIndex = 0;
};

}  // namespace tutorial::runtime

ENGINE_TYPE_NAME(tutorial::runtime::TutorialService, "Tutorial.Runtime.TutorialService");
