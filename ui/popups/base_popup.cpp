/*
 * Drives a popup through showing and hiding. Each Show or Hide first settles whatever was running,
 * then starts the sequence the subclass supplies and calls its OnShow or OnHide. The end of a
 * sequence leads to Finish, which runs the matching completion hook once; _pending records which
 * hook is still owed. The timed run is a coroutine over the same Show and Hide, and a newer run or
 * destruction cancels it.
 */
#include "ui/popups/base_popup.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/tasks/awaiters.h"

namespace ui::popups {

void BasePopup::SetContentActive(bool active) {
  if (engine::Transform* content = popupContent.Get()) content->GetGameObject()->SetActive(active);
}

bool BasePopup::IsShown() const {
  const engine::Transform* content = popupContent.Get();
  return content && content->GetGameObject()->ActiveSelf();
}

void BasePopup::CompleteRunning() {
  engine::ui::UiSequence* running = _sequence.Get();
  if (running && running->IsPlaying()) running->Complete();
  // A sequence without a listener left (stopped from outside) still owes its hook.
  if (_pending != Pending::None) Finish();
}

// The pending kind is cleared before the hook runs, so a hook that calls Show or Hide does not
// find itself still owed and run twice.
void BasePopup::Finish() {
  const Pending kind = _pending;
  _pending = Pending::None;
  _sequenceDone.Reset();
  if (kind == Pending::Show) OnShowCompleted();
  else if (kind == Pending::Hide) OnHideCompleted();
}

// Without a sequence no hook becomes owed, so neither completion hook runs for that call. A popup
// with no hide sequence therefore has to switch its content off in OnHide.
void BasePopup::Start(engine::ui::UiSequence* sequence, Pending kind) {
  _sequence = engine::Ref<engine::ui::UiSequence>(sequence);
  if (!sequence) return;
  _pending = kind;
  // Subscribed before Play, so that a sequence ending inside Play still reports its end.
  _sequenceDone = sequence->onComplete.SubscribeScoped([this] {
    if (_pending != Pending::None) Finish();
  });
  sequence->Play();
}

void BasePopup::Show(const PopupData& data) {
  CompleteRunning();
  SetContentActive(true);
  Start(CreateShowSequence(), Pending::Show);
  OnShow(data);
}

void BasePopup::Hide(bool animated) {
  CompleteRunning();
  Start(CreateHideSequence(), Pending::Hide);
  // Completing the fresh sequence here runs OnHideCompleted before OnHide, the reverse of a hide
  // that plays out over time.
  if (!animated) CompleteRunning();
  OnHide();
}

void BasePopup::OnHideCompleted() { SetContentActive(false); }

void BasePopup::OnDestroyed() {
  if (_delayedRun) _delayedRun->Cancel();
  _sequenceDone.Reset();
  InjectableComponent::OnDestroyed();
}

void BasePopup::StartShowHideWithDelay(float showDelay, float hideDelay, const PopupData& data) {
  // Only the newest run may hide: an older one still waiting would hide the popup this run just
  // showed, before its time.
  if (_delayedRun) _delayedRun->Cancel();
  _delayedRun = std::make_unique<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
  ShowHideWithDelay(showDelay, hideDelay, data, _delayedRun->Token()).Forget();
}

// The data is taken by value, so the coroutine keeps its own copy across the waits after the
// caller's object is gone.
engine::Task<> BasePopup::ShowHideWithDelay(float showDelay, float hideDelay, PopupData data,
                                            engine::CancellationToken token) {
  try {
    co_await engine::Delay(showDelay, engine::DelayType::Scaled, token);
    // Checked after each wait in addition to the catch below, so a cancelled run goes no further
    // whether the wait returns or throws.
    if (token.IsCancellationRequested()) co_return;
    Show(data);
    co_await engine::Delay(hideDelay, engine::DelayType::Scaled, token);
    if (token.IsCancellationRequested()) co_return;
    Hide(true);
  } catch (const std::exception&) {
    // Cancelled (a newer run, or the popup went): the run just ends.
  }
}

}  // namespace ui::popups
