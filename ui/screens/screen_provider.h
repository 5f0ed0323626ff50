#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "ui/screens/screen_base.h"
#include "ui/screens/screen_type.h"

namespace ui::screens {

// The screens of one category, living where those screens exist (the garage with the main
// menu, the level with the game scene, the global one for the whole run). Registers itself
// with the navigator when created and withdraws when destroyed.
class ScreenProvider : public engine::Component {
 public:
  ScreenProvider() = default;
  ScreenProvider(const ScreenProvider& other) : engine::Component(other), gameScreens(other.gameScreens) {}

  // The category this provider answers; equals the category of its screens' types.
  [[nodiscard]] virtual std::string GetCategoryKey() const = 0;
  [[nodiscard]] const std::vector<engine::Ref<ScreenBase>>& GameScreens() const { return gameScreens; }

  // Opens the screen of the type with the data; an unknown type is logged.
  void ShowScreen(const ScreenType& screenType, const ScreenData& data);
  // Closes the screen of the type; an unknown type is logged.
  void HideScreen(const ScreenType& screenType);
  // The screen filed under the type, or none.
  [[nodiscard]] ScreenBase* FindScreen(const ScreenType& screenType) const;

  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& screen : gameScreens) map.Remap(screen);
  }
  template <class V>
  void VisitFields(V& v) {
    v("gameScreens", gameScreens);
  }

  std::vector<engine::Ref<ScreenBase>> gameScreens;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  std::unordered_map<ScreenType, engine::Ref<ScreenBase>> _screensByType;
};

class GarageScreenProvider final : public ScreenProvider {
 public:
  ENGINE_CLONEABLE(GarageScreenProvider)
  [[nodiscard]] std::string GetCategoryKey() const override { return "GarageScreenType"; }
};

class GlobalScreenProvider final : public ScreenProvider {
 public:
  ENGINE_CLONEABLE(GlobalScreenProvider)
  [[nodiscard]] std::string GetCategoryKey() const override { return "GlobalScreenType"; }
};

class LevelScreenProvider final : public ScreenProvider {
 public:
  ENGINE_CLONEABLE(LevelScreenProvider)
  [[nodiscard]] std::string GetCategoryKey() const override { return "LevelScreenType"; }
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::GarageScreenProvider, "UI.Screens.GarageScreenProvider");
ENGINE_TYPE_NAME(ui::screens::GlobalScreenProvider, "UI.Screens.GlobalScreenProvider");
ENGINE_TYPE_NAME(ui::screens::LevelScreenProvider, "UI.Screens.LevelScreenProvider");
