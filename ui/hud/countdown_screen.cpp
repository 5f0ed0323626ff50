/*
 * Listens for the race's countdown ticks while open, and on each one plays the sequence and writes
 * the number to the text and its shadow.
 */
#include "ui/hud/countdown_screen.h"

#include "engine/text/number_format.h"
#include "race/contracts/race_events.h"

namespace ui::hud {

void RaceCountdownScreen::OnOpen(const screens::ScreenData&) {
  _tick = race::contracts::RaceEvents::OnCountdownTick.SubscribeScoped([this](int count) { OnCountdownTick(count); });
}

void RaceCountdownScreen::OnCountdownTick(int count) {
  if (engine::ui::UiSequence* sequence = countdownSequence.Get()) sequence->Play();
  // The returned length bounds the view, so leftovers of a longer earlier number stay out: 3 gives
  // "3", length 1.
  const int n = engine::text::FormatNumber(static_cast<std::int64_t>(count), "D", _buffer.data(),
                                           static_cast<int>(_buffer.size()));
  const std::string_view text(_buffer.data(), static_cast<std::size_t>(n));
  if (engine::ui::Text* t = countdownText.Get()) t->SetText(text);
  if (engine::ui::Text* t = countdownTextShadow.Get()) t->SetText(text);
}

}  // namespace ui::hud
