#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "foundation/injection/injectable_component.h"
#include "services/contracts/event_sink.h"
#include "services/contracts/quality_level.h"

namespace services::fps {

// What the tracker reads of the game: the scene loader, the main game state and the settings.
class IFpsGameState {
 public:
  virtual ~IFpsGameState() = default;
  [[nodiscard]] virtual bool IsSceneLoading() const = 0;
  // Whether the current main scene is the start-up scene.
  [[nodiscard]] virtual bool IsInStarterScene() const = 0;
  [[nodiscard]] virtual std::string CurrentGameStateName() const = 0;
  [[nodiscard]] virtual std::optional<contracts::QualityLevel> GraphicsQualityLevel() const = 0;
  // The scene loader's main-scene change (argument: the new scene is the start-up scene) and
  // sub-scene loads.
  virtual engine::Event<bool>& MainSceneChanged() = 0;
  virtual engine::Event<>& SubSceneLoaded() = 0;
};

// Measures the frame rate players get: every 45 s it reports the mean of its 3-second samples
// ("stats_fps") and how many were at or below 20 ("stats_critical_fps"). Lives across scenes.
class FPSTracker final : public foundation::injection::InjectableComponent {
 public:
  void Inject(engine::di::IObjectResolver& resolver) override;
  // For code that is not injected (and tests).
  void SetServices(std::shared_ptr<contracts::IEventSink> analytics, std::shared_ptr<IFpsGameState> game);

  void FlushStats();
  void SendFpsStats(int averageFps);
  void SendCriticalFpsStats();

  [[nodiscard]] const std::vector<float>& Samples() const { return fpsSamples; }
  [[nodiscard]] int CriticalSampleCount() const { return criticalSampleCount; }
  [[nodiscard]] float AverageFps() const { return _averageFPS; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  void OnMainSceneChanged(bool isStarter);
  void OnSubSceneLoaded();
  // A new scene's frames start a fresh average and fresh timers.
  void RestartSampling();
  void Subscribe();
  [[nodiscard]] bool IsLoading() const { return _game && _game->IsSceneLoading(); }
  // A report made while a scene loads goes out once it has loaded.
  struct Report {
    std::string name;
    std::string countName;
    int value;
    std::string gameState;
    std::string graphicsLevel;
  };
  Report MakeReport(const char* name, const char* countName, int value) const;
  void Send(const Report& report);
  // Sent now, or held until the scene being loaded is there.
  void SendOrHold(Report report);

  float _fpsSendRateAsSeconds = 45;
  float _updateInterval = 3;
  int _criticalFPSThreshold = 20;
  int criticalSampleCount = 0;
  std::vector<float> fpsSamples;
  float sampleTimer = 0;
  float sendTimer = 0;
  float frameCount = 0;
  float frameTime = 0;
  float _averageFPS = 0;
  float _sinceSceneLoad = 0;
  std::shared_ptr<contracts::IEventSink> analyticsHub;
  std::shared_ptr<IFpsGameState> _game;
  engine::Subscription _mainSceneChanged;
  engine::Subscription _subSceneLoaded;
  std::vector<Report> _pending;
};

}  // namespace services::fps

ENGINE_TYPE_NAME(services::fps::FPSTracker, "Services.Fps.FPSTracker");
