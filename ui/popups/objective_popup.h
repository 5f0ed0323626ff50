#pragma once
#include <memory>
#include <string>

#include "core/level/level_data.h"
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/di/resolver.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_sequence.h"
#include "race/contracts/race_records.h"
#include "services/audio/i_audio_service.h"
#include "ui/popups/base_popup.h"

namespace ui::popups {

// One row of the objective popup: the objective's label, its value in colour and a state icon.
class ObjectiveCard final : public engine::Component {
 public:
  ENGINE_CLONEABLE(ObjectiveCard)
  static constexpr const char* kSizeTag = "<size=150%>";
  static constexpr const char* kSuccessColorTag = "<color=#DCFF03>";
  static constexpr const char* kFailColorTag = "<color=#F14D4D>";
  static constexpr const char* kOffsetTag = "<voffset=-4>";

  void Hide();
  // An objective before the race: the default icon, the value in the success colour.
  void Show(const std::string& label, const std::string& value);
  // Its outcome after the race.
  void Complete(const std::string& label, const std::string& value, bool success);
  // Called from the card's animation: the sound of what the card shows.
  void PlayObjectiveSound();
  // The audio service its popup was given (else it is looked up when first needed).
  void UseAudio(std::shared_ptr<services::audio::IAudioService> audio) { _audio = std::move(audio); }

  [[nodiscard]] bool IsShown() const { return _isShown; }
  [[nodiscard]] bool IsCompleted() const { return _isCompleted; }
  [[nodiscard]] bool IsSuccess() const { return _isSuccess; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("objectiveText", objectiveText);
    v("objectiveImage", objectiveImage);
    v("successIcon", successIcon);
    v("failIcon", failIcon);
    v("defaultIcon", defaultIcon);
  }
  engine::Ref<engine::ui::Text> objectiveText;
  engine::Ref<engine::ui::Image> objectiveImage;
  // Sprite names of the sheet.
  std::string successIcon = "Tick";
  std::string failIcon = "Cross";
  std::string defaultIcon = "Dot";

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void SetIcon(const std::string& sprite);
  void SetText(const std::string& label, const char* colorTag, const std::string& value);

  std::string _valueColorTag;
  bool _isShown = false;
  bool _isCompleted = false;
  bool _isSuccess = false;
  std::shared_ptr<services::audio::IAudioService> _audio;
};

// What the race hands the objective popup: the level's race, and after the race its result.
struct ObjectivePopupData {
  const core::level::LevelRaceData* raceData = nullptr;
  const race::contracts::RaceResultData* result = nullptr;
};

// The race's objectives before it starts, and their outcome at its end (time-score and classic
// races; the other kinds show nothing).
class ObjectivePopup final : public BasePopup {
 public:
  ObjectivePopup() = default;
  ObjectivePopup(const ObjectivePopup& other)
      : BasePopup(other),
        firstObjective(other.firstObjective),
        secondObjective(other.secondObjective),
        showSequence(other.showSequence),
        hideSequence(other.hideSequence) {}
  ENGINE_CLONEABLE(ObjectivePopup)
  [[nodiscard]] PopupType GetPopupType() const override { return PopupType::ObjectivePopup; }

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("firstObjective", firstObjective);
    v("secondObjective", secondObjective);
    v("showSequence", showSequence);
    v("hideSequence", hideSequence);
  }
  engine::Ref<ObjectiveCard> firstObjective;
  engine::Ref<ObjectiveCard> secondObjective;
  engine::Ref<engine::ui::UiSequence> showSequence;
  engine::Ref<engine::ui::UiSequence> hideSequence;

  // Takes the audio service of the scope for its cards' sounds.
  void Inject(engine::di::IObjectResolver& resolver) override { resolver.TryResolve(_audio); }

 protected:
  engine::ui::UiSequence* CreateShowSequence() override { return showSequence.Get(); }
  engine::ui::UiSequence* CreateHideSequence() override { return hideSequence.Get(); }
  // Data: an ObjectivePopupData; without its race nothing is shown.
  void OnShow(const PopupData& data) override;
  void OnHide() override {}

 private:
  void ShowObjectives(const core::level::LevelRaceData& race);
  void ShowResults(const core::level::LevelRaceData& race, const race::contracts::RaceResultData& result);
  std::shared_ptr<services::audio::IAudioService> _audio;
};

}  // namespace ui::popups

ENGINE_TYPE_NAME(ui::popups::ObjectiveCard, "UI.Popups.ObjectiveCard");
ENGINE_TYPE_NAME(ui::popups::ObjectivePopup, "UI.Popups.ObjectivePopup");
