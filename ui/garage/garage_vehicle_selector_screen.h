#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/not_copied.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/garage/garage_host.h"
#include "ui/widgets/settings_widgets.h"

namespace core::vehicles {
class VehicleConfig;
}

namespace ui::garage {

// A car's name and statistics in the garage, with a lock for a car not owned.
class VehicleInfoPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(VehicleInfoPanel)

  void Show(const core::vehicles::VehicleConfig& config);
  void HideLock();
  void Hide();

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("_nameText", _nameText);
    v("_scoreBonusText", _scoreBonusText);
    v("_speedText", _speedText);
    v("_accelerationText", _accelerationText);
    v("_handlingText", _handlingText);
    v("_brakingText", _brakingText);
    v("_speedFillImage", _speedFillImage);
    v("_accelerationFillImage", _accelerationFillImage);
    v("_handlingFillImage", _handlingFillImage);
    v("_brakingFillImage", _brakingFillImage);
    v("_lockedIcon", _lockedIcon);
  }

  engine::Ref<engine::ui::Text> _nameText;
  engine::Ref<engine::ui::Text> _scoreBonusText;
  engine::Ref<engine::ui::Text> _speedText;
  engine::Ref<engine::ui::Text> _accelerationText;
  engine::Ref<engine::ui::Text> _handlingText;
  engine::Ref<engine::ui::Text> _brakingText;
  engine::Ref<engine::ui::Image> _speedFillImage;
  engine::Ref<engine::ui::Image> _accelerationFillImage;
  engine::Ref<engine::ui::Image> _handlingFillImage;
  engine::Ref<engine::ui::Image> _brakingFillImage;
  engine::Ref<engine::ui::Image> _lockedIcon;
};

// The garage's car picker: pages through the catalogue, shows each car on the turntable with its
// statistics and price, buys cars and picks the one to race with. The game calls OnEnterMainMenu
// each time the main menu is entered; the host shows the cars and starts races.
class GarageVehicleSelectorScreen final : public engine::Component {
 public:
  ENGINE_CLONEABLE(GarageVehicleSelectorScreen)

  static constexpr const char* kCoinSpriteTag = "<sprite name=\"Coin\">";
  static constexpr const char* kNotEnoughFunds = "You don't have enough funds to buy this car!";
  static constexpr const char* kLoadingVehicle = "Loading Vehicle...";

  void SetHost(std::shared_ptr<IGarageHost> host) { *_host = std::move(host); }

  void OnEnterMainMenu();
  void ShowVehicle(int index);
  void OnLeftClicked();
  void OnRightClicked();
  void OnPurchaseClicked();
  void OnSelectVehicleButtonClicked();
  void OnPlayClicked();
  void UpdateArrowBadges();

  // The catalogue index of the car on the spot (or being loaded there); -1 before the first.
  [[nodiscard]] int ShownIndex() const { return _shownIndex; }
  [[nodiscard]] int SelectedIndex() const { return _vehicleDropdown ? _vehicleDropdown->SelectedIndex() : 0; }
  // True while a car is being loaded onto the spot.
  [[nodiscard]] bool IsLoadingVehicle() const { return _loadsUnderWay > 0; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("_vehicleDropdown", _vehicleDropdown);
    v("_content", _content);
    v("_leftButton", _leftButton);
    v("_rightButton", _rightButton);
    v("_selectVehicleButton", _selectVehicleButton);
    v("_purchaseVehicleButton", _purchaseVehicleButton);
    v("_playButton", _playButton);
    v("_vehicleCostText", _vehicleCostText);
    v("_ownedText", _ownedText);
    v("_leftButtonBadge", _leftButtonBadge);
    v("_vehicleInfoPanel", _vehicleInfoPanel);
    v("_rightButtonBadge", _rightButtonBadge);
  }

  engine::Ref<ui::widgets::HorizontalDomainUpDownWithDropdown> _vehicleDropdown;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Button> _leftButton;
  engine::Ref<engine::ui::Button> _rightButton;
  engine::Ref<engine::ui::Button> _selectVehicleButton;
  engine::Ref<engine::ui::Button> _purchaseVehicleButton;
  engine::Ref<engine::ui::Button> _playButton;
  engine::Ref<engine::ui::Text> _vehicleCostText;
  engine::Ref<engine::ui::Text> _ownedText;
  engine::Ref<engine::ui::Image> _leftButtonBadge;
  engine::Ref<VehicleInfoPanel> _vehicleInfoPanel;
  engine::Ref<engine::ui::Image> _rightButtonBadge;

 protected:
  void OnCreated() override;
  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  engine::Task<> OnVehicleHovered(int index, int load);
  void ShowOffer(const core::vehicles::VehicleConfig& config, int price);
  void SetArrowsActive(bool active);

  engine::NotCopied<std::shared_ptr<IGarageHost>> _host;
  engine::NotCopied<engine::Subscription> _changedSub;
  engine::NotCopied<engine::Subscription> _leftSub;
  engine::NotCopied<engine::Subscription> _rightSub;
  engine::NotCopied<engine::Subscription> _selectSub;
  engine::NotCopied<engine::Subscription> _purchaseSub;
  engine::NotCopied<engine::Subscription> _playSub;
  engine::NotCopied<engine::Subscription> _coinsSub;
  int _shownIndex = -1;
  int _lastLoad = 0;
  int _loadsUnderWay = 0;
};

}  // namespace ui::garage

ENGINE_TYPE_NAME(ui::garage::VehicleInfoPanel, "UI.Garage.VehicleInfoPanel");
ENGINE_TYPE_NAME(ui::garage::GarageVehicleSelectorScreen, "UI.Garage.GarageVehicleSelectorScreen");
