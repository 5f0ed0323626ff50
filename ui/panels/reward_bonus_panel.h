#pragma once
#include <array>
#include <memory>

#include "engine/assets/object_ref_json.h"
#include "engine/core/not_copied.h"
#include "engine/core/remap_fields.h"
#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_sequence.h"
#include "race/contracts/race_records.h"
#include "race/contracts/race_result_host.h"

namespace ui::panels {

// The bonus after a race: a pointer sweeps a half circle of five multiplier segments; the claim
// button stops it and, after a rewarded ad, pays the race reward again times the multiplier,
// less what the race already paid.
class RewardBonusPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(RewardBonusPanel)
  static constexpr int kSegments = 5;
  // Upper bounds of 1 - place, left end first.
  static constexpr std::array<float, kSegments> kThresholds = {0.2954545f, 0.4166667f, 0.6136364f, 0.7803030f, 1.0f};
  static constexpr std::array<float, kSegments> kVictoryMultipliers = {1.5f, 3, 1.5f, 2, 1.5f};
  static constexpr std::array<float, kSegments> kDefeatMultipliers = {3, 6, 3, 4, 3};
  static constexpr float kAdDelay = 0.2f;
  static constexpr const char* kAdFailedToast = "Ad could not be loaded";
  static constexpr const char* kCoinTag = "<sprite name=\"Coin\">";

  // Starts the pointer for a finished race's reward. The reward must outlive the panel's
  // showing (it is the race result's own).
  void Show(race::contracts::RaceRewardData& reward, bool victory);
  // Stops the pointer and the claim button.
  void Hide();
  void OnRewardButtonClicked();
  void ClaimBonus();
  void OnAdFailed();
  // Moves the pointer to a place (0 right end, 0.5 top, 1 left end) and updates the texts.
  void ApplyCurveValue(float curveValue);

  [[nodiscard]] float Multiplier() const { return _multiplier; }
  [[nodiscard]] float BonusReward() const { return _bonusReward; }
  [[nodiscard]] bool IsSpinning() const { return _isSpinning; }
  // From the claim press until its ad has ended (claimed or failed).
  [[nodiscard]] bool IsWaitingForAd() const { return _waitingForAd; }
  [[nodiscard]] float Phase() const { return _phase; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("rewardCurve", rewardCurve);
    v("rewardButton", rewardButton);
    v("pointerImage", pointerImage);
    v("radialContainer", radialContainer);
    v("bonusMultiplierText", bonusMultiplierText);
    v("bonusRewardText", bonusRewardText);
    v("textScaleSequence", textScaleSequence);
    v("rewardClaimedPanel", rewardClaimedPanel);
    v("claimedRewardText", claimedRewardText);
  }

  engine::AnimationCurve rewardCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Ref<engine::ui::Button> rewardButton;
  engine::Ref<engine::ui::Image> pointerImage;
  engine::Ref<engine::ui::RectTransform> radialContainer;
  engine::Ref<engine::ui::Text> bonusMultiplierText;
  engine::Ref<engine::ui::Text> bonusRewardText;
  engine::Ref<engine::ui::UiSequence> textScaleSequence;
  engine::Ref<engine::ui::RectTransform> rewardClaimedPanel;
  engine::Ref<engine::ui::Text> claimedRewardText;

 protected:
  void Update() override;

 private:
  engine::Task<> OnRewardButtonClickedAsync();
  std::shared_ptr<race::contracts::IRaceResultHost> Host();

  bool _isSpinning = false;
  bool _waitingForAd = false;
  float _phase = 0;
  float _curveValue = 0;
  float _direction = 1;
  float _baseReward = 0;
  float _bonusReward = 0;
  float _multiplier = 1;
  bool _isVictory = false;
  std::array<float, kSegments> _multipliers = kVictoryMultipliers;
  race::contracts::RaceRewardData* _reward = nullptr;
  int _showing = 0;
  engine::Subscription _buttonClicked;
  // Dropped with the panel: an ad that ends after the panel is gone finds it expired. A copy
  // (a clone) has its own.
  engine::LifeToken _alive;
};

}  // namespace ui::panels

ENGINE_TYPE_NAME(ui::panels::RewardBonusPanel, "UI.Panels.RewardBonusPanel");
