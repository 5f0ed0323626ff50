/*
 * Fills the screens shown after a race and turns their buttons into the next load. The shared
 * OnOpen stores the level, re-arms the buttons and refreshes the badge; the defeat and victory
 * versions call it first, then use the stored level to pick a result panel. The race's result and
 * the loading calls come from a host service that is looked up on demand and may be absent.
 * _leaving carries the first press across both buttons.
 */
#include "ui/screens/race_result_screens.h"

#include <random>

#include "core/economy/prototype_game_economy_data.h"
#include "core/level/race_type.h"
#include "core/records/currency_data.h"
#include "core/records/user_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "ui/common/ui_text_container.h"

namespace ui::screens {

using foundation::injection::ServiceLocator;
using foundation::localdata::Storage;

// With owned cars priced 300 and 500 and a balance of 1000, an unowned car at 800 gives true,
// while cars at 500 or 1200 do not count. Both maxima start at -1, so with no priced owned car
// even a price of 0 can qualify.
bool BetterCarRule::HasCandidate(const std::vector<std::string>& owned, const std::vector<std::string>& catalogue,
                                 const std::vector<std::pair<std::string, int>>& prices, int coins) {
  // Returns a pointer so that a missing price stays distinct from a price of 0; for a repeated id
  // the first entry wins.
  auto priceOf = [&](const std::string& id) -> const int* {
    for (const auto& [key, price] : prices)
      if (key == id) return &price;
    return nullptr;
  };
  int ownedBest = -1;
  for (const std::string& id : owned)
    if (const int* p = priceOf(id); p && *p > ownedBest) ownedBest = *p;
  int candidate = -1;
  bool found = false;
  for (const std::string& id : catalogue) {
    const int* p = priceOf(id);
    if (!p) continue;
    bool isOwned = false;
    for (const std::string& o : owned) isOwned = isOwned || o == id;
    if (!isOwned && coins >= *p && *p > candidate && *p > ownedBest) {
      candidate = *p;
      found = true;
    }
  }
  return found;
}

void DefeatHintPanel::Show(core::level::RaceType raceType) {
  const auto* texts = ui::common::UITextContainer::Instance();
  // The empty check must come before the distribution below, whose upper bound size() - 1 would
  // wrap to a huge value for zero texts. With 4 texts the bounds are 0 to 3, both inclusive.
  if (!texts || texts->defeatHintTexts.empty()) {
    GetGameObject()->SetActive(false);
    return;
  }
  GetGameObject()->SetActive(true);
  std::uniform_int_distribution<std::size_t> pick(0, texts->defeatHintTexts.size() - 1);
  if (engine::ui::Text* t = _hintText.Get())
    t->SetText(texts->defeatHintTexts[pick(engine::World::Current().Random())]);
  if (raceType == core::level::RaceType::ClassicRace) GetGameObject()->SetActive(false);
}

const core::level::LevelData* RaceResultScreen::LevelOf(const ScreenData& data) {
  // any_cast matches the exact stored type, so const and non-const pointers need separate tries; a
  // mismatch or empty data yields null instead of an exception.
  if (const auto* p = std::any_cast<const core::level::LevelData*>(&data)) return *p;
  if (const auto* p = std::any_cast<core::level::LevelData*>(&data)) return *p;
  return nullptr;
}

std::shared_ptr<race::contracts::IRaceResultHost> RaceResultScreen::Host() {
  std::shared_ptr<race::contracts::IRaceResultHost> host;
  if (!ServiceLocator::TryResolve(host))
    engine::Debug::LogError(engine::LogTag{"RaceResultScreen"}, "no race behind the result screen");
  return host;
}

void RaceResultScreen::PlaySfx(const char* key) {
  if (auto host = Host()) host->PlaySfx(key);
}

void RaceResultScreen::Start() {
  InjectableScreenBase::Start();
  // The badge follows the balance as long as the screen exists, open or not.
  _balanceChanged =
      Storage::GetData<core::records::CurrencyData>().OnDataUpdated.SubscribeScoped([this] { UpdateVehicleBadge(); });
}

// Without the economy data the price list stays empty, so no car has a price and the badge is
// hidden.
void RaceResultScreen::UpdateVehicleBadge() {
  engine::ui::Image* badge = _vehicleBadge.Get();
  if (!badge) return;
  std::vector<std::pair<std::string, int>> prices;
  if (const auto* economy = core::economy::PrototypeGameEconomyData::Instance())
    for (const auto& [id, price] : economy->vehiclePrices()) prices.emplace_back(id, price);
  const bool show = BetterCarRule::HasCandidate(Storage::GetData<core::records::UserData>().ownedVehicleIds,
                                                core::vehicles::VehicleDataContainer::GetVehicleIdList(), prices,
                                                Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount);
  badge->GetGameObject()->SetActive(show);
}

void RaceResultScreen::OnOpen(const ScreenData& data) {
  if (BlurBackground* blur = blurBackground.Get()) blur->Enable();
  // A borrowed pointer, null when the data holds no level; the level data must stay alive while
  // the screen uses it.
  _level = LevelOf(data);
  // The same screen object can be opened again, so the flag from the last exit has to be cleared
  // or the guarded buttons would stay dead.
  _leaving = false;
  const bool tutorial = _level && (_level->Name().find("Tutorial") != std::string::npos ||
                                   _level->levelName.find("Tutorial") != std::string::npos);
  // In a tutorial the button is disabled and also gets no listener; a screen opened without a
  // level does not count as a tutorial.
  if (engine::ui::Button* b = continueButton.Get()) {
    b->SetInteractable(!tutorial);
    if (!tutorial) _continueClicked = b->onClick.SubscribeScoped([this] { OnContinuePressed(); });
  }
  if (engine::ui::Button* b = mainMenuButton.Get())
    _mainMenuClicked = b->onClick.SubscribeScoped([this] { OnMainMenuPressed(); });
  std::shared_ptr<core::level::ILevelService> levels;
  if (ServiceLocator::TryResolve(levels) && levels->CurrentLevelStartContext())
    if (ui::panels::RaceDetailsPanel* details = raceDetailsPanel.Get())
      details->Show(*levels->CurrentLevelStartContext());
  if (CurrencyDisplayPanel* coins = currencyDisplayPanel.Get()) coins->Subscribe();
  UpdateVehicleBadge();
}

void RaceResultScreen::OnClose() {
  if (BlurBackground* blur = blurBackground.Get()) blur->Disable();
  _mainMenuClicked.Reset();
  _continueClicked.Reset();
  if (CurrencyDisplayPanel* coins = currencyDisplayPanel.Get()) coins->Unsubscribe();
}

void RaceResultScreen::OnMainMenuPressed() {
  _leaving = true;
  if (auto host = Host()) host->LoadMainMenu();
  Close();
}

void RaceResultScreen::OnContinuePressed() {
  _leaving = true;
  Close();
  if (auto host = Host()) host->LoadMainMenu();
}

void RaceResultScreen::ShowResultPanel(RaceResultPanelDictionary& panels) {
  auto host = Host();
  race::contracts::RaceResultData* result = host ? host->CurrentResult() : nullptr;
  // Hiding comes before the checks, so a reopened screen cannot keep the panel of an earlier race
  // type even when the level or result is missing.
  for (auto& [type, panel] : panels)
    if (ui::panels::RaceResultPanel* p = panel.Get()) p->GetGameObject()->SetActive(false);
  if (!_level || !result) return;
  const engine::Ref<ui::panels::RaceResultPanel>* panel = panels.Find(_level->raceData.raceType);
  if (!panel || !panel->Get()) {
    // Nothing to show the breakdown in: the rest of the screen still works.
    engine::Debug::LogError(engine::LogTag{"RaceResultScreen"}, "no result panel for the level's race type", this);
    return;
  }
  (*panel)->Setup(*_level, *result);
  (*panel)->ShowRewards(*result, result->Reward);
}

void RaceDefeatScreen::RemapReferences(const engine::ObjectMap& map) {
  RaceResultScreen::RemapReferences(map);
  map.Remap(_defeatHintPanel);
  map.Remap(_rewardBonusPanel);
  for (auto& [type, panel] : defeatPanels) map.Remap(panel);
}

void RaceDefeatScreen::OnOpen(const ScreenData& data) {
  // Must run first: it sets _level, which ShowResultPanel and the hint below read.
  RaceResultScreen::OnOpen(data);
  ShowResultPanel(defeatPanels);
  auto host = Host();
  race::contracts::RaceResultData* result = host ? host->CurrentResult() : nullptr;
  if (ui::panels::RewardBonusPanel* bonus = _rewardBonusPanel.Get(); bonus && result)
    bonus->Show(result->Reward, false);
  // Without a level the type None is passed, which is not a classic race, so a hint can still
  // appear.
  if (DefeatHintPanel* hint = _defeatHintPanel.Get())
    hint->Show(_level ? _level->raceData.raceType : core::level::RaceType::None);
}

void RaceDefeatScreen::OnContinuePressed() {
  if (_leaving) return;
  _leaving = true;
  if (ui::panels::RewardBonusPanel* bonus = _rewardBonusPanel.Get()) bonus->Hide();
  if (auto host = Host()) host->ReloadRace(static_cast<int>(core::level::LevelStartType::RestartAfterFail));
  Close();
}

void RaceVictoryScreen::RemapReferences(const engine::ObjectMap& map) {
  RaceResultScreen::RemapReferences(map);
  map.Remap(rewardBonusPanel);
  for (auto& [type, panel] : victoryPanels) map.Remap(panel);
}

void RaceVictoryScreen::OnOpen(const ScreenData& data) {
  RaceResultScreen::OnOpen(data);
  ShowResultPanel(victoryPanels);
  auto host = Host();
  race::contracts::RaceResultData* result = host ? host->CurrentResult() : nullptr;
  if (ui::panels::RewardBonusPanel* bonus = rewardBonusPanel.Get(); bonus && result) bonus->Show(result->Reward, true);
}

void RaceVictoryScreen::OnClose() {
  RaceResultScreen::OnClose();
  if (ui::panels::RewardBonusPanel* bonus = rewardBonusPanel.Get()) bonus->Hide();
}

void RaceVictoryScreen::OnContinuePressed() {
  if (_leaving) return;
  // Set before the task starts, because the buttons stay subscribed until Close and the wait for
  // the ad leaves time for more presses.
  _leaving = true;
  OnContinuePressedAsync().Forget();
}

void RaceVictoryScreen::OnMainMenuPressed() {
  if (_leaving) return;
  _leaving = true;
  OnMainMenuPressedAsync().Forget();
}

engine::Task<> RaceVictoryScreen::OnContinuePressedAsync() {
  // The token is taken before the wait, since the screen can be destroyed while the ad is up; once
  // it has expired, no member may be touched. The local host pointer keeps the host alive over the
  // same wait.
  std::weak_ptr<bool> alive = _alive.Watch();
  auto host = Host();
  if (host) co_await host->ShowInterstitialAsync("level_success");
  if (alive.expired()) co_return;
  if (host) host->LoadNextRace();
  Close();
}

// Follows the steps of OnContinuePressedAsync but ends in the main menu. Without a host the ad and
// the load are skipped and the screen just closes.
engine::Task<> RaceVictoryScreen::OnMainMenuPressedAsync() {
  std::weak_ptr<bool> alive = _alive.Watch();
  auto host = Host();
  if (host) co_await host->ShowInterstitialAsync("level_success");
  if (alive.expired()) co_return;
  if (host) host->LoadMainMenu();
  Close();
}

}  // namespace ui::screens
