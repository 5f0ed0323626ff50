/*
 * Runs the full-screen loading cover and the toast, and holds the colour comparison the toast
 * uses. Both stop an earlier animation before they start a new one, switch their content on and
 * then let a tween do the rest. The cover's tween loops until the cover is hidden, while the
 * toast's sequence ends in Release, which hides the content and gives the object back to its pool.
 * Callbacks hold a Ref and resolve it when they run, so one that no longer resolves is skipped.
 * Durations and colours come from the settings, with constants for when there are none.
 */
#include "ui/runtime/runtime_behaviours.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/runtime_ui_settings.h"
#include "ui/runtime/ui_value_animation.h"

namespace ui::runtime {
namespace {

// Fills the parent: scale 1 and every edge offset 0.
void FillParent(engine::Transform& transform) {
  transform.SetLocalScale(engine::Vector3(1.0f));
  // An object without a RectTransform only has its scale reset.
  if (auto* rect = transform.GetGameObject()->GetComponent<engine::ui::RectTransform>()) {
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
  }
}

const RuntimeUISettings* Settings() { return RuntimeUISettings::Instance(); }

}  // namespace

bool ColorsNearlyEqual(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // A difference of 0.000005 in one component gives 2.5e-11 and counts as equal; one step of 1/255
  // gives about 1.5e-5 and counts as different.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// ---- loading cover

void FullScreenLoadingBehaviour::OnCreated() {
  UIBehaviourBase::OnCreated();
  const RuntimeUISettings* settings = Settings();
  // Read once per object, so a later change of the setting does not reach a cover that already
  // exists.
  _useDotAnimation = settings ? settings->UseDotAnimationForLoading() : true;
}

void FullScreenLoadingBehaviour::OnDestroyed() {
  StopAnimation();
  UIBehaviourBase::OnDestroyed();
}

void FullScreenLoadingBehaviour::Show(const std::string& loadingText) {
  // Stopping first lets a cover that is already showing take a new text without two loops writing
  // to one label.
  StopAnimation();
  ActivateContent();
  StartAnimation(loadingText);
}

void FullScreenLoadingBehaviour::Hide() {
  StopAnimation();
  DeactivateContent();
}

void FullScreenLoadingBehaviour::StopAnimation() {
  if (loadingTextTween.IsActive()) loadingTextTween.Kill(false);
  loadingTextTween = {};
}

// Expects no running tween, because the handle is overwritten below. With dots on, "Loading..." is
// cut to "Loading" so that the cycle adds its own dots; with dots off the text is shown as given.
void FullScreenLoadingBehaviour::StartAnimation(const std::string& loadingText) {
  engine::ui::Text* label = _loadingText.Get();
  std::string text = loadingText;
  if (_useDotAnimation) {
    while (!text.empty() && text.back() == '.') text.pop_back();
  }
  // A text made only of dots ends up here too when dots are on: the label is cleared and no tween
  // starts.
  if (text.empty()) {
    if (label) label->SetText("");
    _cachedLoadingText.reset();
    return;
  }
  _cachedLoadingText = text;
  if (label) label->SetText(text);
  if (!_useDotAnimation) return;
  _dotCounter = 0;
  engine::Ref<FullScreenLoadingBehaviour> self(this);
  // The tween's value is ignored; it serves as an endless half-second timer. For "Loading" the
  // label reads "Loading." after 0.5 s, "Loading.." after 1 s, "Loading" after 1.5 s, and so on.
  loadingTextTween = engine::tween::Tweens::Float(0.0f, 1.0f, 0.5f, [](float) {})
                         .SetLoops(-1, engine::tween::LoopType::Yoyo)
                         .SetUpdate(true)
                         .SetTarget(this)
                         .SetLink(*GetGameObject())
                         .OnStepComplete([self] {
                           FullScreenLoadingBehaviour* me = self.Get();
                           if (!me || !me->_cachedLoadingText) return;
                           engine::ui::Text* shown = me->_loadingText.Get();
                           const std::string& base = *me->_cachedLoadingText;
                           if (shown) {
                             if (me->_dotCounter == 0) shown->SetText(base + ".");
                             else if (me->_dotCounter == 1) shown->SetText(base + "..");
                             else shown->SetText(base);
                           }
                           // Moves on even without a label, so the cycle keeps its pace.
                           me->_dotCounter = (me->_dotCounter + 1) % 3;
                         });
}

// ---- toast

engine::Color ToastBehaviour::DefaultBackgroundColor() const {
  // Asked on each call, so changed settings reach the next toast; the same holds for the four
  // getters below.
  const auto* s = Settings();
  return s ? s->ToastDefaultBackgroundColor() : engine::Color(0, 0, 0, 0.58f);
}
engine::Color ToastBehaviour::DefaultTextColor() const {
  const auto* s = Settings();
  return s ? s->ToastDefaultTextColor() : engine::Color::White();
}
float ToastBehaviour::DisappearAnimDuration() const {
  const auto* s = Settings();
  return s ? s->ToastDisappearAnimDuration() : 0.23f;
}
float ToastBehaviour::AppearAnimDuration() const {
  const auto* s = Settings();
  return s ? s->ToastAppearAnimDuration() : 0.35f;
}
float ToastBehaviour::AppearDurationOnDisplay() const {
  const auto* s = Settings();
  return s ? s->ToastAppearDurationOnDisplay() : 2.75f;
}

void ToastBehaviour::OnEnable() {
  if (_subscribed) return;
  engine::Ref<ToastBehaviour> self(this);
  // The scene passed in is ignored: the unloading of any scene releases an active toast.
  _sceneUnloadedToken = engine::SceneManager::Instance().sceneUnloaded.Subscribe([self](engine::Scene*) {
    if (ToastBehaviour* me = self.Get(); me && me->IsActive()) me->Release();
  });
  _subscribed = true;
}

void ToastBehaviour::OnDisable() {
  if (!_subscribed) return;
  engine::SceneManager::Instance().sceneUnloaded.Unsubscribe(_sceneUnloadedToken);
  _subscribed = false;
}

void ToastBehaviour::OnDestroyed() {
  KillSequence();
  // Repeats the unsubscribing for an object destroyed while still subscribed; the flag makes a
  // second call do nothing.
  OnDisable();
  UIBehaviourBase::OnDestroyed();
}

void ToastBehaviour::Show(const std::string& message, std::optional<engine::Color> backgroundColor,
                          std::optional<engine::Color> textColor) {
  if (message.empty()) {
    engine::Debug::LogError("You can't pass null or empty message", this);
    // The caller has already taken this toast from the pool, so it must go back even though
    // nothing is shown.
    Release();
    return;
  }
  if (engine::ui::Image* background = _backgroundImage.Get()) {
    if (!backgroundColor) background->SetColor(DefaultBackgroundColor());
    else if (!ColorsNearlyEqual(*backgroundColor, background->GetColor())) background->SetColor(*backgroundColor);
  }
  engine::ui::Text* text = _messageText.Get();
  if (text) {
    const engine::Color wanted = textColor ? *textColor : DefaultTextColor();
    if (!ColorsNearlyEqual(wanted, text->GetColor())) text->SetColor(wanted);
    text->SetText(message);
  }
  // Transparent before the content is switched on, so the toast does not flash at its old place.
  if (auto* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
  // An old sequence left running would release the toast in the middle of the new message.
  KillSequence();
  ActivateContent();
  engine::ui::RectTransform* handle = _handle.Get();
  if (handle && _animationStartPosition) handle->SetAnchoredPosition(_animationStartPosition->AnchoredPosition());

  const float appear = AppearAnimDuration();
  const float stay = AppearDurationOnDisplay();
  const float disappear = DisappearAnimDuration();
  _sequence = engine::tween::Tweens::CreateSequence();
  engine::tween::Tween moveIn, fadeIn, moveOut, fadeOut;
  if (handle && _animationStandPosition) {
    const engine::Vector2 p = _animationStandPosition->AnchoredPosition();
    moveIn = UIValueAnimationExtensions::AnimateAnchoredPosition(*handle, p.x, p.y, appear);
  } else {
    // An empty tween of the same length keeps the timing, so a toast without a handle or position
    // still stays up and is released.
    moveIn = engine::tween::Tweens::Float(0, 1, appear, [](float) {});
  }
  // The fade in lasts 0.1 s longer than the slide and the fade out 0.1 s less: with the fallback
  // times 0.45 s against 0.35 s, and 0.13 s against 0.23 s. A slide out shorter than 0.1 s gets a
  // fade of 0 rather than a negative length.
  _sequence.Append(moveIn);
  if (auto* group = _canvasGroup.Get())
    _sequence.Join(UIValueAnimationExtensions::AnimateAlpha(*group, 1.0f, appear + 0.1f));
  _sequence.AppendInterval(stay);
  if (handle && _animationEndPosition) {
    const engine::Vector2 p = _animationEndPosition->AnchoredPosition();
    moveOut = UIValueAnimationExtensions::AnimateAnchoredPosition(*handle, p.x, p.y, disappear);
  } else {
    moveOut = engine::tween::Tweens::Float(0, 1, disappear, [](float) {});
  }
  _sequence.Append(moveOut);
  if (auto* group = _canvasGroup.Get())
    _sequence.Join(UIValueAnimationExtensions::AnimateAlpha(*group, 0.0f, std::max(0.0f, disappear - 0.1f)));
  engine::Ref<ToastBehaviour> self(this);
  _sequence.SetUpdate(true).SetTarget(this).OnComplete([self] {
    if (ToastBehaviour* me = self.Get()) {
      // Cleared first, so that Release does not kill the sequence whose completion is being
      // handled.
      me->_sequence = {};
      me->Release();
    }
  });
  _sequence.Play();
}

void ToastBehaviour::KillSequence() {
  if (_sequence.IsActive()) _sequence.Kill(false);
  _sequence = {};
}

void ToastBehaviour::Release() {
  KillSequence();
  DeactivateContent();
  engine::GameObject* go = GetGameObject();
  // Only an object taken from the pool goes back to it.
  if (go->ActiveSelf()) foundation::pooling::IndependentPoolManager::Return(go, RuntimeUI::ToastsPoolId());
}

void ToastBehaviour::HideAllToasts() {
  // Releasing a toast can change the list of active ones, so the loop walks a copy.
  const std::vector<ToastBehaviour*> copy = ActiveBehaviours();
  for (ToastBehaviour* toast : copy)
    if (toast) toast->Release();
}

void ToastBehaviour::OnGetFromPool() {
  if (engine::ui::Canvas* canvas = RuntimeUI::Canvas()) {
    // Pooled objects wait under another parent; the scale and offsets are set after the move
    // because they relate to the new one.
    GetTransform()->SetParent(canvas->GetTransform(), false);
    FillParent(*GetTransform());
  }
  KillSequence();
}

}  // namespace ui::runtime
