/*
 * A screen driven by events alone: opening subscribes to the countdown tick, each tick rewrites
 * the texts, and closing drops the subscription. It declines frame callbacks, so between ticks it
 * does no work of its own.
 */
#pragma once
#include <array>

#include "engine/core/event.h"
#include "engine/core/remap_fields.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_sequence.h"
#include "ui/screens/screen_base.h"

namespace ui::hud {

// The 3-2-1 before the race runs (again): one tick of the race's countdown state each.
class RaceCountdownScreen final : public screens::InjectableScreenBase {
 public:
  RaceCountdownScreen() = default;
  // Copies the references but not _tick or _buffer: a clone starts unsubscribed and subscribes in
  // its own OnOpen. A new reference field has to be added both here and in VisitFields.
  RaceCountdownScreen(const RaceCountdownScreen& other)
      : screens::InjectableScreenBase(other),
        countdownSequence(other.countdownSequence),
        countdownText(other.countdownText),
        countdownTextShadow(other.countdownTextShadow) {}
  ENGINE_CLONEABLE(RaceCountdownScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::RaceCountdownScreen;
  }

  void OnCountdownTick(int count);

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("countdownSequence", countdownSequence);
    v("countdownText", countdownText);
    v("countdownTextShadow", countdownTextShadow);
  }

  engine::Ref<engine::ui::UiSequence> countdownSequence;
  engine::Ref<engine::ui::Text> countdownText;
  engine::Ref<engine::ui::Text> countdownTextShadow;

 protected:
  void OnOpen(const screens::ScreenData& data) override;
  void OnClose() override { _tick.Reset(); }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::Subscription _tick;
  // Twelve characters hold any 32-bit count: the longest, "-2147483648", takes 11.
  std::array<char, 12> _buffer{};
};

}  // namespace ui::hud

ENGINE_TYPE_NAME(ui::hud::RaceCountdownScreen, "UI.Hud.RaceCountdownScreen");
