/*
 * Turns a list of authored steps into one tween sequence and drives it. Play builds the sequence
 * anew and runs it from zero, while SetProgress and Complete build one only if none is active.
 * Building first captures a start value for each step through Read, and as the sequence runs, each
 * tween blends from that value to its target and hands the result to Write. Killing the sequence
 * keeps the captured values, and only SetSteps discards them.
 */
#include "engine/ui/ui_sequence.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

using tween::Tweens;

void UiSequence::SetSteps(std::vector<UiSequenceStep> steps) {
  // The running sequence holds copies of the old steps and would go on writing them to their
  // targets. Clearing the captured flag makes the next build read start values for the new steps.
  Kill();
  _steps = std::move(steps);
  _captured = false;
}

void UiSequence::SetCallback(const std::string& name, std::function<void()> handler) {
  for (auto& [n, h] : _callbacks)
    if (n == name) {
      h = std::move(handler);
      return;
    }
  _callbacks.emplace_back(name, std::move(handler));
}

void UiSequence::RunCallback(const std::string& name) {
  for (auto& [n, h] : _callbacks)
    if (n == name) {
      // A name registered with an empty handler is skipped silently; only an unregistered name
      // gets the warning.
      if (h) h();
      return;
    }
  Debug::LogWarning(fmt::format("UiSequence: no handler for callback {} on {}", name, GetGameObject()->Name()));
}

Vector4 UiSequence::Read(const UiSequenceStep& step) const {
  GameObject* go = step.target.Get();
  // With the target gone, or without the needed component, the authored start value stands in.
  if (!go) return step.from;
  switch (step.property) {
    case UiSequenceStep::Property::AnchoredPosition:
    case UiSequenceStep::Property::AnchoredPositionX:
    case UiSequenceStep::Property::AnchoredPositionY:
      if (auto* rt = go->GetComponent<RectTransform>()) {
        const Vector2 p = rt->AnchoredPosition();
        // Single-number properties travel in the first component, so y is moved there, where Write
        // looks for it.
        if (step.property == UiSequenceStep::Property::AnchoredPositionY) return {p.y, 0, 0, 0};
        return {p.x, p.y, 0, 0};
      }
      break;
    case UiSequenceStep::Property::SizeDelta:
      if (auto* rt = go->GetComponent<RectTransform>()) return {rt->SizeDelta(), 0, 0};
      break;
    case UiSequenceStep::Property::Alpha:
      if (auto* g = go->GetComponent<CanvasGroup>()) return {g->Alpha(), 0, 0, 0};
      break;
    case UiSequenceStep::Property::Color:
      if (auto* g = go->GetComponent<Graphic>()) {
        const Color& c = g->GetColor();
        return {c.r, c.g, c.b, c.a};
      }
      break;
    case UiSequenceStep::Property::GraphicAlpha:
      if (auto* g = go->GetComponent<Graphic>()) return {g->GetColor().a, 0, 0, 0};
      break;
    case UiSequenceStep::Property::Scale: return {go->GetTransform()->LocalScale(), 0};
    case UiSequenceStep::Property::FillAmount:
      if (auto* image = go->GetComponent<Image>()) return {image->FillAmount(), 0, 0, 0};
      break;
  }
  return step.from;
}

void UiSequence::Write(const UiSequenceStep& step, const Vector4& v) {
  GameObject* go = step.target.Get();
  if (!go) return;
  switch (step.property) {
    case UiSequenceStep::Property::AnchoredPosition:
      if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchoredPosition({v.x, v.y});
      break;
    case UiSequenceStep::Property::AnchoredPositionX:
      // The other axis is read back at each write, so separate x and y tweens can run on one
      // object together.
      if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchoredPosition({v.x, rt->AnchoredPosition().y});
      break;
    case UiSequenceStep::Property::AnchoredPositionY:
      if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, v.x});
      break;
    case UiSequenceStep::Property::SizeDelta:
      if (auto* rt = go->GetComponent<RectTransform>()) rt->SetSizeDelta({v.x, v.y});
      break;
    case UiSequenceStep::Property::Alpha:
      if (auto* g = go->GetComponent<CanvasGroup>()) g->SetAlpha(v.x);
      break;
    case UiSequenceStep::Property::Color:
      if (auto* g = go->GetComponent<Graphic>()) g->SetColor({v.x, v.y, v.z, v.w});
      break;
    case UiSequenceStep::Property::GraphicAlpha:
      if (auto* g = go->GetComponent<Graphic>()) {
        Color c = g->GetColor();
        c.a = v.x;
        g->SetColor(c);
      }
      break;
    case UiSequenceStep::Property::Scale: go->GetTransform()->SetLocalScale({v.x, v.y, v.z}); break;
    case UiSequenceStep::Property::FillAmount:
      if (auto* image = go->GetComponent<Image>()) image->SetFillAmount(v.x);
      break;
  }
}

void UiSequence::CaptureStarts() {
  if (_captured) return;
  _starts.clear();
  // All starts are read in one pass before any step writes, and stay matched to the steps by
  // index. A step without its own start value therefore gets what the target had before the play,
  // even if an earlier step moves the same property.
  for (const auto& s : _steps) _starts.push_back(s.useFrom ? s.from : Read(s));
  _captured = true;
}

float UiSequence::Duration() const {
  // Walks the steps as a timeline. A tween of 0.5 s, a joined one of 0.8 s, an interval of 0.2 s
  // and a 0.4 s tween inserted at 0.3 give ends of 0.5, 0.8, 1.0 and 0.7, so the length is 1.0.
  float end = 0, lastStart = 0;
  for (const auto& s : _steps) {
    const float d = s.kind == UiSequenceStep::Kind::Callback ? 0.0f : std::max(0.0f, s.duration);
    float start = end;
    if (s.kind != UiSequenceStep::Kind::Interval) {
      if (s.placement == UiSequenceStep::Placement::Join) start = lastStart;
      else if (s.placement == UiSequenceStep::Placement::Insert) start = std::max(0.0f, s.atTime);
    }
    lastStart = start;
    end = std::max(end, start + d);
  }
  return end;
}

void UiSequence::Build() {
  _sequence.Kill();
  CaptureStarts();
  tween::Sequence seq = Tweens::CreateSequence();
  // Auto-kill is off so that the sequence can outlast its end and be moved again by SetProgress
  // without a rebuild.
  seq.SetAutoKill(false).SetUpdate(_ignoreTimeScale).SetTarget(this).SetLink(*GetGameObject());
  // The callbacks look the component up through this reference when they run, and do nothing if it
  // is gone.
  Ref<UiSequence> me(this);
  for (std::size_t i = 0; i < _steps.size(); ++i) {
    const UiSequenceStep& s = _steps[i];
    // These tests rely on Callback, Insert and FillAmount being the last values of their enums; a
    // value added after one of them would be skipped here until its test is changed.
    if (static_cast<int>(s.kind) > static_cast<int>(UiSequenceStep::Kind::Callback) ||
        static_cast<int>(s.placement) > static_cast<int>(UiSequenceStep::Placement::Insert) ||
        static_cast<int>(s.property) > static_cast<int>(UiSequenceStep::Property::FillAmount)) {
      Debug::LogWarning(fmt::format("UiSequence: step {} on {} has an unknown kind, placement or property; skipped", i,
                                    GetGameObject()->Name()));
      continue;
    }
    switch (s.kind) {
      // An interval goes to the end whatever its placement says, and Duration counts it the same
      // way.
      case UiSequenceStep::Kind::Interval: seq.AppendInterval(std::max(0.0f, s.duration)); break;
      case UiSequenceStep::Kind::Callback: {
        auto call = [me, name = s.callback] {
          if (UiSequence* self = me.Get()) self->RunCallback(name);
        };
        if (s.placement == UiSequenceStep::Placement::Insert) seq.InsertCallback(std::max(0.0f, s.atTime), call);
        else seq.AppendCallback(call);
        break;
      }
      case UiSequenceStep::Kind::Tween: {
        const Vector4 from = _starts[i];
        // The tween itself runs from 0 to 1 and the lambda does the blend: from 10 to 30 at 0.25
        // writes 15. The step is copied in, so later edits to the list take effect only at the
        // next build.
        tween::Tween t = Tweens::Float(0.0f, 1.0f, std::max(0.0f, s.duration),
                                       [step = s, from](float e) { Write(step, from + (step.to - from) * e); });
        if (s.ease != tween::Ease::Unset) t.SetEase(s.ease);
        if (s.placement == UiSequenceStep::Placement::Join) seq.Join(t);
        else if (s.placement == UiSequenceStep::Placement::Insert) seq.Insert(std::max(0.0f, s.atTime), t);
        else seq.Append(t);
        break;
      }
    }
  }
  seq.OnComplete([me] {
    if (UiSequence* self = me.Get()) self->onComplete.Invoke();
  });
  _sequence = seq;
}

void UiSequence::Play() {
  // Rebuilding each time picks up changed steps, while the captured starts are reused.
  Build();
  _sequence.Goto(0.0f, true);
}

void UiSequence::SetProgress(float progress) {
  if (!_sequence.IsActive()) Build();
  // Progress is clamped and scaled by the length: 0.25 of a 2 s animation goes to 0.5 s.
  _sequence.Goto(Mathf::Clamp01(progress) * Duration(), false);
}

void UiSequence::Complete() {
  // Works without a prior Play too: the sequence is built and then taken straight to its end.
  if (!_sequence.IsActive()) Build();
  _sequence.Complete(true);
}

void UiSequence::Kill() { _sequence.Kill(); }

bool UiSequence::IsPlaying() const { return _sequence.IsActive() && _sequence.IsPlaying(); }

void UiSequence::OnEnable() {
  // Disabling kills the sequence, so each enable starts it from zero.
  if (_playOnEnable) Play();
}

}  // namespace engine::ui
