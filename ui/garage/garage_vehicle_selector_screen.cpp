#include "ui/garage/garage_vehicle_selector_screen.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/economy/prototype_game_economy_data.h"
#include "core/records/currency_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_purchase.h"
#include "core/vehicles/vehicle_config.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/text/number_format.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"
#include "services/audio/i_audio_service.h"
#include "ui/runtime/runtime_ui.h"

namespace ui::garage {

using core::vehicles::VehicleConfig;
using foundation::injection::ServiceLocator;
using foundation::localdata::Storage;

namespace {

constexpr engine::LogTag kTag{"GarageVehicleSelectorScreen"};

const std::vector<std::unique_ptr<VehicleConfig>>* Catalogue() {
  auto* container = core::vehicles::VehicleDataContainer::Instance();
  return container ? &container->DataList() : nullptr;
}

const VehicleConfig* At(int index) {
  const auto* list = Catalogue();
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return (*list)[static_cast<std::size_t>(index)].get();
}

// The car's price; the preview shows a car without one as free.
int PriceOf(const std::string& id) {
  auto* economy = core::economy::PrototypeGameEconomyData::Instance();
  const int* price = economy ? economy->vehiclePrices().Find(id) : nullptr;
  return price ? *price : 0;
}

bool Owns(const std::string& id) {
  const auto& owned = Storage::GetData<core::records::UserData>().ownedVehicleIds;
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// The catalogue index of the player's selected car: the first (or last) match, else 0.
int IndexOfSelected(bool last) {
  const auto* list = Catalogue();
  if (!list) return 0;
  const std::string& id = Storage::GetData<core::records::UserData>().lastSelectedVehicleId;
  int found = -1;
  for (int i = 0; i < static_cast<int>(list->size()); ++i) {
    const auto& c = (*list)[static_cast<std::size_t>(i)];
    if (!c || c->vehicleId != id) continue;
    found = i;
    if (!last) break;
  }
  return found < 0 ? 0 : found;
}

void SetActive(engine::Component* c, bool active) {
  if (c) c->GetGameObject()->SetActive(active);
}

template <class T>
std::shared_ptr<T> Find() {
  std::shared_ptr<T> out;
  return ServiceLocator::TryResolve(out) ? out : nullptr;
}

std::string Plain(float value) { return engine::text::FormatComposite("{0}", {value}); }

}  // namespace

// --- VehicleInfoPanel ---

void VehicleInfoPanel::Show(const VehicleConfig& config) {
  SetActive(_lockedIcon.Get(), !Owns(config.vehicleId));
  GetGameObject()->SetActive(true);
  if (auto* t = _nameText.Get())
    t->SetText(config.displayData.displayName.empty() ? config.vehicleId : config.displayData.displayName);
  if (auto* t = _scoreBonusText.Get())
    t->SetText(engine::text::FormatComposite(
        "{0:N0}", {config.baseOvertakeScore + config.maxMultiplierComboCount * config.bonusScoreComboMultiplier}));
  const core::vehicles::VehicleDisplayData& d = config.displayData;
  const std::pair<engine::ui::Text*, float> texts[] = {{_speedText.Get(), d.speed},
                                                       {_accelerationText.Get(), d.acceleration},
                                                       {_handlingText.Get(), d.handling},
                                                       {_brakingText.Get(), d.braking}};
  for (const auto& [text, value] : texts)
    if (text) text->SetText(Plain(value));
  const std::pair<engine::ui::Image*, float> fills[] = {{_speedFillImage.Get(), d.speed},
                                                        {_accelerationFillImage.Get(), d.acceleration},
                                                        {_handlingFillImage.Get(), d.handling},
                                                        {_brakingFillImage.Get(), d.braking}};
  for (const auto& [image, value] : fills)
    if (image) image->SetFillAmount(value / 100.0f);
}

void VehicleInfoPanel::HideLock() { SetActive(_lockedIcon.Get(), false); }
void VehicleInfoPanel::Hide() { GetGameObject()->SetActive(false); }

// --- GarageVehicleSelectorScreen ---

void GarageVehicleSelectorScreen::OnCreated() {
  engine::Component::OnCreated();
  UpdateArrowBadges();
}

void GarageVehicleSelectorScreen::Start() {
  std::vector<std::string> ids;
  if (const auto* list = Catalogue())
    for (const auto& c : *list) ids.push_back(c ? c->vehicleId : std::string());
  engine::Ref<GarageVehicleSelectorScreen> self(this);
  if (auto* dropdown = _vehicleDropdown.Get()) {
    dropdown->SetOptions(ids, IndexOfSelected(/*last=*/true));
    *_changedSub = dropdown->OnChanged.SubscribeScoped([self](int) {
      if (auto* me = self.Get()) me->ShowVehicle(me->SelectedIndex());
    });
  }
  auto bind = [&](engine::ui::Button* button, engine::Subscription& sub,
                  void (GarageVehicleSelectorScreen::*handler)()) {
    if (!button) return;
    sub = button->onClick.SubscribeScoped([self, handler] {
      if (auto* me = self.Get()) (me->*handler)();
    });
  };
  bind(_leftButton.Get(), *_leftSub, &GarageVehicleSelectorScreen::OnLeftClicked);
  bind(_rightButton.Get(), *_rightSub, &GarageVehicleSelectorScreen::OnRightClicked);
  bind(_selectVehicleButton.Get(), *_selectSub, &GarageVehicleSelectorScreen::OnSelectVehicleButtonClicked);
  bind(_purchaseVehicleButton.Get(), *_purchaseSub, &GarageVehicleSelectorScreen::OnPurchaseClicked);
  bind(_playButton.Get(), *_playSub, &GarageVehicleSelectorScreen::OnPlayClicked);
  *_coinsSub = Storage::GetData<core::records::CurrencyData>().OnDataUpdated.SubscribeScoped([self] {
    if (auto* me = self.Get()) me->UpdateArrowBadges();
  });
}

void GarageVehicleSelectorScreen::Update() {
  if (engine::input::Input::GetKeyDown(engine::input::KeyCode::LeftArrow)) OnLeftClicked();
  if (engine::input::Input::GetKeyDown(engine::input::KeyCode::RightArrow)) OnRightClicked();
}

void GarageVehicleSelectorScreen::OnDestroyed() {
  engine::Component::OnDestroyed();
  for (engine::NotCopied<engine::Subscription>* sub :
       {&_changedSub, &_leftSub, &_rightSub, &_selectSub, &_purchaseSub, &_playSub, &_coinsSub})
    (*sub)->Reset();
}

void GarageVehicleSelectorScreen::OnEnterMainMenu() {
  engine::Time::SetTimeScale(1.0f);
  if (auto* content = _content.Get()) content->SetActive(true);
  if (auto* dropdown = _vehicleDropdown.Get()) dropdown->SetIndexWithoutNotify(IndexOfSelected(/*last=*/false));
  UpdateArrowBadges();
  ShowVehicle(SelectedIndex());
}

void GarageVehicleSelectorScreen::ShowVehicle(int index) {
  // Only the newest load may fill the panel: an older one that ends later would show the
  // statistics and price of a car that is no longer the one asked for.
  OnVehicleHovered(index, ++_lastLoad).Forget();
}

engine::Task<> GarageVehicleSelectorScreen::OnVehicleHovered(int index, int load) {
  engine::Ref<GarageVehicleSelectorScreen> self(this);
  std::shared_ptr<IGarageHost> host = *_host;
  const VehicleConfig* config = At(index);
  bool coverShown = false;
  bool shown = false;
  ++_loadsUnderWay;
  _shownIndex = index;
  try {
    if (!config) throw engine::InvalidOperationError("no car at catalogue index " + std::to_string(index));
    if (auto* panel = _vehicleInfoPanel.Get()) panel->Hide();
    if (host && host->IsMenuReady()) {
      ui::runtime::RuntimeUI::ShowLoading(kLoadingVehicle);
      coverShown = true;
    }
    SetArrowsActive(false);
    engine::Vector3 position(0);
    engine::Quaternion rotation(1, 0, 0, 0);
    if (engine::GameObject* point = engine::GameObject::Find("VehicleSpawnPoint")) {
      position = point->GetTransform()->Position();
      rotation = point->GetTransform()->Rotation();
    }
    shown = host ? co_await host->ShowVehicle(*config, position, rotation) : false;
    if (!shown) engine::Debug::LogError(kTag, "FAILED: " + config->vehicleId + " could not be shown");
  } catch (const std::exception& e) {
    engine::Debug::LogError(kTag, std::string("FAILED: ") + e.what());
  }
  GarageVehicleSelectorScreen* me = self.Get();
  if (!me) co_return;
  --me->_loadsUnderWay;
  if (load == me->_lastLoad) {
    // Whatever happened, the garage stays usable: the arrows come back, the cover goes and the
    // menu counts as ready, so a car that fails to load cannot hold the menu's loading up.
    me->SetArrowsActive(true);
    if (config && shown) {
      const int price = PriceOf(config->vehicleId);
      if (Owns(config->vehicleId)) {
        auto& user = Storage::GetData<core::records::UserData>();
        user.lastHoveredVehicleForDebug = config->vehicleId;
        user.SaveData(true);
      }
      me->ShowOffer(*config, price);
      if (auto* panel = me->_vehicleInfoPanel.Get()) panel->Show(*config);
    }
    if (coverShown || ui::runtime::RuntimeUI::IsLoadingActive()) ui::runtime::RuntimeUI::HideLoading();
    if (host) host->SetMenuReady();
  }
}

void GarageVehicleSelectorScreen::ShowOffer(const VehicleConfig& config, int price) {
  const bool owned = Owns(config.vehicleId);
  SetActive(_purchaseVehicleButton.Get(), !owned);
  SetActive(_selectVehicleButton.Get(), owned);
  SetActive(_ownedText.Get(), owned);
  SetActive(_vehicleCostText.Get(), !owned);
  if (!owned)
    if (auto* text = _vehicleCostText.Get())
      text->SetText(engine::text::FormatComposite("{0:N0} {1}", {price, kCoinSpriteTag}));
}

void GarageVehicleSelectorScreen::OnLeftClicked() {
  if (auto* dropdown = _vehicleDropdown.Get()) dropdown->Previous();
  UpdateArrowBadges();
}

void GarageVehicleSelectorScreen::OnRightClicked() {
  if (auto* dropdown = _vehicleDropdown.Get()) dropdown->Next();
  UpdateArrowBadges();
}

void GarageVehicleSelectorScreen::OnPurchaseClicked() {
  const int selected = SelectedIndex();
  const VehicleConfig* config = At(selected);
  if (!config) return;
  auto* economy = core::economy::PrototypeGameEconomyData::Instance();
  const int* listed = economy ? economy->vehiclePrices().Find(config->vehicleId) : nullptr;
  if (!listed) {
    // Selling a car without a price would give it away.
    engine::Debug::LogError(kTag, config->vehicleId + " has no price; it cannot be bought");
    return;
  }
  const int price = *listed;
  switch (core::records::TryBuyVehicle(config->vehicleId, price)) {
    case core::records::VehiclePurchaseResult::Bought: break;
    case core::records::VehiclePurchaseResult::NotEnoughCoins:
      ui::runtime::RuntimeUI::ShowToast(kNotEnoughFunds);
      return;
    default: return;  // owned already, unknown, or not saved (logged): nothing was spent
  }
  ShowOffer(*config, price);
  if (auto* panel = _vehicleInfoPanel.Get()) panel->Show(*config);
  if (auto audio = Find<services::audio::IAudioService>()) audio->PlaySfx("sfx_vehiclePurchase", 1.0f);
  auto& currency = Storage::GetData<core::records::CurrencyData>();
  if (!currency.OnDataUpdated.Empty()) currency.OnDataUpdated.Invoke();
  if (auto* panel = _vehicleInfoPanel.Get()) panel->HideLock();
  using services::analytics::AnalyticsEventParameter;
  if (auto analytics = Find<services::analytics::IAnalyticsHub>())
    analytics->ReportEvent("car_bought", services::analytics::EventParameters{
                                             {"car_name", AnalyticsEventParameter::FromString(config->vehicleId)},
                                             {"asset", AnalyticsEventParameter::FromString("cash")},
                                             {"amount", AnalyticsEventParameter::FromInt(price)}});
  if (auto attribution = Find<services::analytics::IAttributionService>())
    attribution->ReportEvent("buy_car" + std::to_string(selected + 1));
}

void GarageVehicleSelectorScreen::OnSelectVehicleButtonClicked() {
  const VehicleConfig* config = At(SelectedIndex());
  if (!config) return;
  // A car not owned cannot be raced: no race details for it (the button shows only for owned cars).
  if (!Owns(config->vehicleId)) {
    engine::Debug::LogError("Vehicle must be unlocked to be selected");
    return;
  }
  Storage::GetData<core::records::UserData>().SelectVehicle(config->vehicleId);
  if (std::shared_ptr<IGarageHost> host = *_host) host->OpenRaceDetail();
  if (auto audio = Find<services::audio::IAudioService>()) audio->PlaySfx("sfx_playButtonPressed", 1.0f);
}

void GarageVehicleSelectorScreen::OnPlayClicked() {
  if (auto audio = Find<services::audio::IAudioService>()) audio->PlaySfx("sfx_playButtonPressed", 1.0f);
  if (std::shared_ptr<IGarageHost> host = *_host) host->PlayProgressionLevel();
}

void GarageVehicleSelectorScreen::UpdateArrowBadges() {
  const auto* list = Catalogue();
  int candidate = -1;
  if (list) {
    const int coins = Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount;
    long long dearestOwned = -1;
    for (const auto& c : *list)
      if (c && Owns(c->vehicleId)) dearestOwned = std::max<long long>(dearestOwned, PriceOf(c->vehicleId));
    long long best = -1;
    for (int i = 0; i < static_cast<int>(list->size()); ++i) {
      const auto& c = (*list)[static_cast<std::size_t>(i)];
      if (!c || Owns(c->vehicleId)) continue;
      const int price = PriceOf(c->vehicleId);
      if (price > coins || price <= dearestOwned || price <= best) continue;
      best = price;
      candidate = i;
    }
  }
  const int s = SelectedIndex();
  SetActive(_leftButtonBadge.Get(), candidate >= 0 && candidate < s);
  SetActive(_rightButtonBadge.Get(), candidate >= 0 && candidate > s);
}

void GarageVehicleSelectorScreen::SetArrowsActive(bool active) {
  SetActive(_leftButton.Get(), active);
  SetActive(_rightButton.Get(), active);
}

}  // namespace ui::garage
