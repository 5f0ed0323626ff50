/*
 * Routes requests to show or hide a screen to the provider that answers for its category. Show and
 * Hide take the category from the screen type, look up a provider and hand the work on. Providers
 * are filed in a table that lives in the current world, so a lookup depends on which world is
 * current. ResultScreenFor stands apart as a plain mapping without state.
 */
#include "ui/screens/screen_navigator.h"

#include <unordered_map>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "ui/screens/screen_provider.h"

namespace ui::screens {
namespace {

// Per category, the providers in the order they registered: the newest living one answers, so
// when it goes, the one before it takes the category back.
struct NavigatorState {
  std::unordered_map<std::string, std::vector<engine::Ref<ScreenProvider>>> providersByCategory;
};

NavigatorState& State() { return engine::World::Current().GetExtension<NavigatorState>(); }

ScreenProvider* Lookup(const std::string& category) {
  ScreenProvider* provider = ScreenNavigator::FindProvider(category);
  if (!provider) engine::Debug::LogError("CANNOT FIND PROVIDER WITH CATEGORY " + category);
  return provider;
}

}  // namespace

void ScreenNavigator::Register(ScreenProvider& provider, const std::string& categoryKey) {
  auto& list = State().providersByCategory[categoryKey];
  // Removing the provider first keeps it from being listed twice and moves it to the end: with [A,
  // B], registering A again gives [B, A]. Empty references are swept out in the same pass.
  std::erase_if(list, [&provider](const engine::Ref<ScreenProvider>& p) { return !p || p.Get() == &provider; });
  list.emplace_back(&provider);
}

void ScreenNavigator::Unregister(ScreenProvider& provider, const std::string& categoryKey) {
  auto& table = State().providersByCategory;
  auto it = table.find(categoryKey);
  if (it == table.end()) return;
  // Works for any position in the list: with [old, new], removing old leaves new in charge.
  std::erase_if(it->second, [&provider](const engine::Ref<ScreenProvider>& p) { return !p || p.Get() == &provider; });
  if (it->second.empty()) table.erase(it);
}

void ScreenNavigator::Show(const ScreenType& screenType, const ScreenData& data) {
  if (ScreenProvider* provider = Lookup(screenType.Category())) provider->ShowScreen(screenType, data);
}

void ScreenNavigator::Hide(const ScreenType& screenType) {
  if (ScreenProvider* provider = Lookup(screenType.Category())) provider->HideScreen(screenType);
}

LevelScreenType ScreenNavigator::ResultScreenFor(core::level::RaceType raceType) {
  // Every race type has its own race-mode screen (None plays as free drive).
  switch (raceType) {
    case core::level::RaceType::ClassicRace: return LevelScreenType::ClassicAIRaceScreen;
    case core::level::RaceType::KnockOut: return LevelScreenType::KnockoutRaceScreen;
    case core::level::RaceType::None:
    case core::level::RaceType::FreeDrive: return LevelScreenType::FreeDriveRaceScreen;
    case core::level::RaceType::BeatTheClock: return LevelScreenType::BeatTheTimeRaceScreen;
    case core::level::RaceType::CatchAndBreak: return LevelScreenType::CatchAndBreakRaceScreen;
    case core::level::RaceType::CheckpointChase: return LevelScreenType::CheckpointChaseRaceScreen;
    case core::level::RaceType::RiskItAll: return LevelScreenType::RiskItAllRaceScreen;
    case core::level::RaceType::PaceKeeper: return LevelScreenType::PaceKeeperRaceScreen;
    case core::level::RaceType::TimeScore: return LevelScreenType::TimeScoreRaceScreen;
    // Reached by a number cast to the enum that matches no case above; the message carries that
    // number.
    default:
      throw engine::ArgumentError(
          "Specified argument was out of the range of valid values. (Parameter 'raceType')\n"
          "Actual value was " +
          std::to_string(static_cast<int>(raceType)) + ".");
  }
}

ScreenProvider* ScreenNavigator::FindProvider(const std::string& categoryKey) {
  auto& table = State().providersByCategory;
  auto it = table.find(categoryKey);
  if (it == table.end()) return nullptr;
  // Walks from newest to oldest. A provider waiting to be destroyed can still be listed until its
  // OnDestroyed unregisters it, so it is skipped: with [old, new] and new pending, old answers.
  for (auto p = it->second.rbegin(); p != it->second.rend(); ++p) {
    ScreenProvider* provider = p->Get();
    if (provider && !provider->IsDestroyPending()) return provider;
  }
  return nullptr;
}

}  // namespace ui::screens
