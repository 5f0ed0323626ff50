#include "ui/screens/screen_navigator.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "ui/screens/screen_provider.h"

namespace ui::screens {
namespace {

struct NavigatorState {
  std::unordered_map<std::string, engine::Ref<ScreenProvider>> providersByCategory;
};

NavigatorState& State() { return engine::World::Current().GetExtension<NavigatorState>(); }

ScreenProvider* Lookup(const std::string& category) {
  ScreenProvider* provider = ScreenNavigator::FindProvider(category);
  if (!provider) engine::Debug::LogError("CANNOT FIND PROVIDER WITH CATEGORY " + category);
  return provider;
}

}  // namespace

void ScreenNavigator::Register(ScreenProvider& provider, const std::string& categoryKey) {
  State().providersByCategory[categoryKey] = &provider;
}

void ScreenNavigator::Unregister(ScreenProvider& provider, const std::string& categoryKey) {
  auto& table = State().providersByCategory;
  auto it = table.find(categoryKey);
  if (it == table.end()) return;
  ScreenProvider* holder = it->second.Get();
  if (!holder || holder == &provider) table.erase(it);
}

void ScreenNavigator::Show(const ScreenType& screenType, const ScreenData& data) {
  if (ScreenProvider* provider = Lookup(screenType.Category())) provider->ShowScreen(screenType, data);
}

void ScreenNavigator::Hide(const ScreenType& screenType) {
  if (ScreenProvider* provider = Lookup(screenType.Category())) provider->HideScreen(screenType);
}

ScreenProvider* ScreenNavigator::FindProvider(const std::string& categoryKey) {
  auto& table = State().providersByCategory;
  auto it = table.find(categoryKey);
  if (it == table.end()) return nullptr;
  ScreenProvider* provider = it->second.Get();
  if (!provider || provider->IsDestroyPending()) return nullptr;
  return provider;
}

}  // namespace ui::screens
