#pragma once
#include <string>

#include "core/level/level_data.h"

#include "ui/screens/screen_base.h"
#include "ui/screens/screen_type.h"

namespace ui::screens {

class ScreenProvider;

// Shows and hides screens by type from anywhere: each category maps to the provider registered
// for it (one table per world). There is no stack: every caller hides what it showed.
class ScreenNavigator {
 public:
  ScreenNavigator() = delete;

  // Files the provider under the key. The newest provider of a category answers for it (a level
  // restarted while the old level scene is still being torn down); registering again makes it
  // the newest.
  static void Register(ScreenProvider& provider, const std::string& categoryKey);
  // Takes this provider off the key; a provider registered before it that still lives answers
  // for the category again.
  static void Unregister(ScreenProvider& provider, const std::string& categoryKey);
  // Asks the category's provider to open the screen; without one, logs
  // "CANNOT FIND PROVIDER WITH CATEGORY " + category.
  static void Show(const ScreenType& screenType, const ScreenData& data = {});
  // The same lookup, then closes the screen.
  static void Hide(const ScreenType& screenType);
  // The race-mode screen of every race type; a number that is no race type throws (parameter
  // "raceType").
  [[nodiscard]] static LevelScreenType ResultScreenFor(core::level::RaceType raceType);
  // The newest living provider registered for the category, or none.
  [[nodiscard]] static ScreenProvider* FindProvider(const std::string& categoryKey);
};

}  // namespace ui::screens
