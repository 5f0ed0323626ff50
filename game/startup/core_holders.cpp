/*
 * Looks the pipeline settings up in the current world on each call, and adds to a fan total that
 * is saved straight after.
 */
#include "game/startup/core_holders.h"

#include "engine/core/world.h"

namespace game::startup {

engine::render::RenderPipelineSettings& RenderPipelineSettingsHolder::GetPipelineAsset() {
  return engine::World::Current().GetExtension<engine::render::RenderPipelineSettings>();
}

void RenderPipelineSettingsHolder::OnCreated() {
  SingletonComponent::OnCreated();
  (void)GetPipelineAsset();  // made early, as the holder's scene starts
}

bool FanCurrency::AddFans(float amount) {
  // The total stays raised in memory even when the save answers false.
  totalFanCount += amount;
  return SaveData(true);
}

}  // namespace game::startup
