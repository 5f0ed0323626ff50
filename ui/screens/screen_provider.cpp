/*
 * Builds an index from screen type to screen and opens or closes screens through it. The index is
 * filled when the component is created, and the provider registers with the navigator after that,
 * so lookups by category do not meet a half-built index. Showing and hiding share FindScreen and
 * log a miss instead of throwing.
 */
#include "ui/screens/screen_provider.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "ui/screens/screen_navigator.h"

namespace ui::screens {

void ScreenProvider::OnCreated() {
  engine::Component::OnCreated();
  _screensByType.clear();
  for (const auto& ref : gameScreens) {
    ScreenBase* screen = ref.Get();
    // A screen without a type cannot be filed: the provider stops here and does not register.
    if (!screen) throw engine::NullReferenceError("a screen of the provider is missing");
    const ScreenType& type = screen->GetScreenType();
    // The first screen of a type in gameScreens wins; later ones are logged and cannot be reached
    // by type.
    if (_screensByType.contains(type)) {
      engine::Debug::LogError(fmt::format("CONTAINS DUPLICATE SCREENS OF SAME TYPE {0}", type.ToString()), this);
      continue;
    }
    _screensByType.emplace(type, ref);
  }
  ScreenNavigator::Register(*this, GetCategoryKey());
}

void ScreenProvider::OnDestroyed() {
  engine::Component::OnDestroyed();
  // Does no harm if OnCreated threw before registering, because Unregister then finds no entry to
  // remove.
  ScreenNavigator::Unregister(*this, GetCategoryKey());
}

ScreenBase* ScreenProvider::FindScreen(const ScreenType& screenType) const {
  auto it = _screensByType.find(screenType);
  // The result is also null when the screen is filed but its reference has gone empty.
  return it == _screensByType.end() ? nullptr : it->second.Get();
}

void ScreenProvider::ShowScreen(const ScreenType& screenType, const ScreenData& data) {
  ScreenBase* screen = FindScreen(screenType);
  if (!screen) {
    engine::Debug::LogError(fmt::format("SCREEN PROVIDER DOES NOT CONTAIN SCREEN OF TYPE {0}", screenType.ToString()));
    return;
  }
  screen->Open(data);
}

void ScreenProvider::HideScreen(const ScreenType& screenType) {
  ScreenBase* screen = FindScreen(screenType);
  if (!screen) {
    engine::Debug::LogError(fmt::format("SCREEN PROVIDER DOES NOT CONTAIN SCREEN OF TYPE {0}", screenType.ToString()),
                            GetGameObject());
    return;
  }
  screen->Close();
}

}  // namespace ui::screens
