/*
 * Makes copies of screen provider templates and hands back the ScreenProvider component found on
 * the copy. CreateGlobalProvider takes its template name from the singleton container asset, goes
 * through InstantiateProvider and then marks the result to outlive scene loads. Callers get null
 * on each failure path.
 */
#include "ui/screens/screen_provider_container.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "ui/common/resource_prefab.h"
#include "ui/screens/screen_provider.h"

namespace ui::screens {

ScreenProvider* ScreenProviderContainer::InstantiateProvider(const std::string& templateName,
                                                             engine::Transform* parent) {
  if (templateName.empty()) {
    engine::Debug::LogError(engine::LogTag{"ScreenProviderContainer"}, "no provider template is set");
    return nullptr;
  }
  engine::GameObject* go = common::ResourcePrefabs::Instantiate(templateName, parent);
  if (!go) return nullptr;
  auto* provider = go->GetComponent<ScreenProvider>();
  if (!provider) {
    engine::Debug::LogError(engine::LogTag{"ScreenProviderContainer"},
                            "the template " + templateName + " has no screen provider");
    // The copy already exists at this point, so it is destroyed instead of being left behind.
    // provider is null in this branch, so the return below reports the failure.
    engine::Object::Destroy(go);
  }
  return provider;
}

ScreenProvider* ScreenProviderContainer::CreateGlobalProvider() {
  const ScreenProviderContainer* container = Instance();
  if (!container) {
    engine::Debug::LogError(engine::LogTag{"ScreenProviderContainer"}, "ScreenProviderContainer not found in project");
    return nullptr;
  }
  ScreenProvider* provider = InstantiateProvider(container->globalScreenProvider);
  if (provider) engine::World::Current().Scenes().DontDestroyOnLoad(provider->GetGameObject());
  return provider;
}

}  // namespace ui::screens
