#pragma once
#include <string>

#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui::screens {

class ScreenProvider;

// The three provider templates, built-in resources named by path. The main game state machine
// makes a copy of the level one on entering game play and of the garage one on entering the
// main menu; the global one is made once at start-up and kept across scenes.
class ScreenProviderContainer final : public foundation::utilities::SingletonDataAsset<ScreenProviderContainer> {
 public:
  std::string garageScreenProvider;
  std::string globalScreenProvider;
  std::string levelScreenProvider;

  // A copy of a provider template under the parent; none (logged) when the template is missing
  // or has no provider.
  static ScreenProvider* InstantiateProvider(const std::string& templateName, engine::Transform* parent = nullptr);

  // The global provider for the whole run: a copy of globalScreenProvider kept across scene
  // loads. None (logged) without the container or the template.
  static ScreenProvider* CreateGlobalProvider();

  template <class V>
  void VisitFields(V& v) {
    v("garageScreenProvider", garageScreenProvider);
    v("globalScreenProvider", globalScreenProvider);
    v("levelScreenProvider", levelScreenProvider);
  }
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::ScreenProviderContainer, "UI.Screens.ScreenProviderContainer");
