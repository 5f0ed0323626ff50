/*
 * Compiles shader variants in batches spread over frames and lets other code wait for the end.
 * Start launches WarmUp without awaiting it, and the two sides meet only through flags: WarmUp
 * sets isWarmedUp when done or _skipped when it gives up, and WaitForWarmUp polls both each frame.
 * A new exit from WarmUp that sets neither would hold waiters until the time limit.
 */
#include "services/quality/shader_warm_up_behaviour.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tasks/awaiters.h"
#include "foundation/utilities/re_mapper.h"

namespace services::quality {
namespace {

const engine::LogTag kTag{"ShaderWarmUpBehaviour"};
using Clock = std::chrono::steady_clock;

// The steady clock keeps a change of the system time from distorting a batch's measured length.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

float ShaderWarmUpBehaviour::PauseAfter(float batchSeconds) {
  return foundation::utilities::ReMapper::ReMap(batchSeconds, 0.0f, 0.6f, 0.0f, 0.2f);
}

void ShaderWarmUpBehaviour::OnCreated() {
  SingletonComponent::OnCreated();
  // A collection supplied earlier is kept; creating one here spares WarmUp its null exit.
  if (_useRendererVariants && !shaderVariantCollection)
    shaderVariantCollection = std::make_shared<engine::render::ShaderVariantCollection>();
}

// The token ends the task with the component, whose members WarmUp uses after every await.
void ShaderWarmUpBehaviour::Start() { WarmUp(GetCancellationTokenOnDestroy()).Forget(); }

engine::Task<> ShaderWarmUpBehaviour::WarmUp(engine::CancellationToken token) {
  // The error exits leave nothing to wait for: the menu must not sit out the 8 s limit at every load.
  if (!shaderVariantCollection) {
    engine::Debug::LogError(kTag, "shaderVariantCollection is null");
    _skipped = true;
    co_return;
  }
  // No flag is needed here, since WaitForWarmUp also returns at once in the editor.
  if (engine::Application::IsEditor()) co_return;
  if (engine::prefs::PlayerPrefs::Shared().GetInt(kAutoTrackingPrefsKey, 0) == 1) {
    engine::Debug::LogError(kTag, "AutoTrackingGraphicsStateCollection enabled");
    _skipped = true;
    co_return;
  }
  if (shaderVariantCollection->IsWarmedUp()) {
    engine::Debug::Log(kTag, "Shaders already warmed up");
    isWarmedUp = true;
    co_return;
  }
  isWarmingUp = true;
  const Clock::time_point start = Clock::now();
  engine::Debug::Log(kTag, fmt::format("LoadShaderVariants count: {}", shaderVariantCollection->VariantCount()));
  co_await engine::NextFrame(token);
  for (;;) {
    const Clock::time_point t0 = Clock::now();
    // True means nothing is left to compile, so the last batch is not followed by a pause.
    if (shaderVariantCollection->WarmUpProgressively(kBatch)) break;
    // Unscaled time lets the pause run out even while the game's time scale is zero.
    co_await engine::Delay(PauseAfter(static_cast<float>(Seconds(t0))), engine::DelayType::Unscaled, token);
  }
  co_await engine::NextFrame(token);
  engine::Debug::Log(kTag, fmt::format("LoadShaderVariants completed in {} seconds", Seconds(start)));
  isWarmingUp = false;
  isWarmedUp = true;
}

engine::Task<> ShaderWarmUpBehaviour::WaitForWarmUp() {
  ShaderWarmUpBehaviour* self = Instance();
  if (!self || engine::Application::IsEditor()) co_return;
  if (self->isWarmedUp) {
    engine::Debug::Log(kTag, "Shaders already warmed up");
    co_return;
  }
  if (self->_skipped) co_return;
  engine::Debug::Log(kTag, "Waiting for warming");
  const float until = engine::Time::UnscaledTime() + kMaxWait;
  // The component may be destroyed between frames, so it is looked up again through the reference
  // on each pass; self could dangle after the first await.
  engine::Ref<ShaderWarmUpBehaviour> ref(self);
  for (;;) {
    ShaderWarmUpBehaviour* live = ref.Get();
    if (!live || live->_skipped) co_return;
    if (live->isWarmedUp) {
      engine::Debug::Log(kTag, "Warming completed");
      co_return;
    }
    // Tested after isWarmedUp, so a warm-up that ends on the very frame of the limit still counts
    // as completed.
    if (engine::Time::UnscaledTime() >= until) {
      engine::Debug::LogError(kTag, "Timeout");
      co_return;
    }
    co_await engine::NextFrame();
  }
}

}  // namespace services::quality
