/*
 * Turns unscaled frame times into frame-rate reports for an analytics sink. Update averages the
 * frames of an interval, stores the average as a sample once the scene has settled, and flushes
 * the samples to the sink on a longer timer. Scene events cut a window short: a change to a main
 * scene other than the start-up one flushes first, while a sub-scene load discards the samples.
 * While a scene loads, Update does nothing and new reports wait in a list that the first frame
 * after the load empties.
 */
#include "services/fps/fps_tracker.h"

#include <cmath>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace services::fps {

using contracts::EventParameter;

void FPSTracker::Inject(engine::di::IObjectResolver& resolver) {
  resolver.TryResolve(analyticsHub);
  resolver.TryResolve(_game);
  if (IsActiveAndEnabled()) Subscribe();
}

void FPSTracker::SetServices(std::shared_ptr<contracts::IEventSink> analytics, std::shared_ptr<IFpsGameState> game) {
  analyticsHub = std::move(analytics);
  _game = std::move(game);
  Subscribe();
}

// Runs from Inject, SetServices and Start, so the old subscriptions go first; otherwise one scene
// change could reach its handler several times.
void FPSTracker::Subscribe() {
  _mainSceneChanged.Reset();
  _subSceneLoaded.Reset();
  if (!_game) return;
  _mainSceneChanged = _game->MainSceneChanged().SubscribeScoped([this](bool starter) { OnMainSceneChanged(starter); });
  _subSceneLoaded = _game->SubSceneLoaded().SubscribeScoped([this] { OnSubSceneLoaded(); });
}

void FPSTracker::Start() {
  GetTransform()->SetParent(nullptr);
  engine::World::Current().Scenes().DontDestroyOnLoad(GetGameObject());
  Subscribe();
}

// The handlers capture this, so both subscriptions end here, before the base class is torn down.
void FPSTracker::OnDestroyed() {
  _mainSceneChanged.Reset();
  _subSceneLoaded.Reset();
  InjectableComponent::OnDestroyed();
}

void FPSTracker::Update() {
  if (IsLoading()) return;
  if (!_pending.empty()) {
    auto pending = std::move(_pending);
    _pending.clear();
    for (const auto& r : pending) Send(r);
  }
  const float dt = engine::Time::UnscaledDeltaTime();
  _sinceSceneLoad += dt;
  frameCount += 1;
  frameTime += dt;
  if (frameTime >= _updateInterval) {
    _averageFPS = frameCount / frameTime;
    frameCount = 0;
    frameTime = 0;
  }
  sampleTimer += dt;
  if (sampleTimer >= _updateInterval) {
    // A sample needs more than 10 s since the last scene event: intervals ending at 3, 6 and 9 s
    // are skipped, and 12 s is the first one kept.
    if (_sinceSceneLoad > 10.0f) {
      fpsSamples.push_back(_averageFPS);
      if (_averageFPS <= static_cast<float>(_criticalFPSThreshold) && !(_game && _game->IsInStarterScene()))
        ++criticalSampleCount;
    }
    sampleTimer = 0;
  }
  sendTimer += dt;
  if (sendTimer >= _fpsSendRateAsSeconds) {
    FlushStats();
    sendTimer = 0;
  }
}

void FPSTracker::FlushStats() {
  // A mean needs at least three samples; one or two stay for a later flush.
  if (fpsSamples.size() > 2) {
    const double mean =
        std::accumulate(fpsSamples.begin(), fpsSamples.end(), 0.0) / static_cast<double>(fpsSamples.size());
    // Truncated, as the reports have always been; the small allowance keeps a steady 18 fps,
    // measured as 17.9999 through float frame times, from reading as 17.
    SendFpsStats(static_cast<int>(mean + 1e-3));
    fpsSamples.clear();
  }
  if (criticalSampleCount > 0) {
    SendCriticalFpsStats();
    criticalSampleCount = 0;
  }
}

// State and quality are read here, when the report is made, so a held report describes the moment
// it was measured and not the scene that follows.
FPSTracker::Report FPSTracker::MakeReport(const char* name, const char* countName, int value) const {
  Report r{name, countName, value, _game ? _game->CurrentGameStateName() : std::string(), "NONE"};
  if (_game)
    if (auto level = _game->GraphicsQualityLevel()) r.graphicsLevel = std::string(contracts::ToString(*level));
  return r;
}

void FPSTracker::Send(const Report& r) {
  if (!analyticsHub) {
    engine::Debug::LogError("_analyticsService is null");
    return;
  }
  // A std::exception from the sink is logged and the report dropped, so it does not escape into
  // the frame update.
  try {
    contracts::EventParameters p;
    p.emplace_back(r.countName, EventParameter::FromLong(r.value));
    p.emplace_back("game_state", EventParameter::FromString(r.gameState));
    p.emplace_back("graphics_level", EventParameter::FromString(r.graphicsLevel));
    analyticsHub->ReportEvent(r.name, std::move(p));
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::LogTag{"FPSTracker"}, std::string() + r.name + ": " + e.what());
  }
}

// A report that falls while a scene loads is kept and sent after the load, not dropped.
void FPSTracker::SendFpsStats(int averageFps) { SendOrHold(MakeReport("stats_fps", "avg_fps", averageFps)); }

void FPSTracker::SendCriticalFpsStats() {
  if (criticalSampleCount == 0) return;
  Report r = MakeReport("stats_critical_fps", "critical_fps_count", criticalSampleCount);
  criticalSampleCount = 0;
  SendOrHold(std::move(r));
}

void FPSTracker::SendOrHold(Report report) {
  if (IsLoading()) _pending.push_back(std::move(report));
  else Send(report);
}

void FPSTracker::OnMainSceneChanged(bool isStarter) {
  // The flush must come before the restart, which empties the samples.
  if (!isStarter) FlushStats();
  RestartSampling();
}

void FPSTracker::OnSubSceneLoaded() { RestartSampling(); }

void FPSTracker::RestartSampling() {
  fpsSamples.clear();
  sampleTimer = 0;
  sendTimer = 0;
  _sinceSceneLoad = 0;
}

}  // namespace services::fps
