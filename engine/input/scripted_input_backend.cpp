/*
 * Plays back input that was queued ahead for numbered frames. The helpers turn each call into one
 * or more entries of a map ordered by frame, and Poll moves whatever is due into the InputFrame,
 * sorted by the type the entry holds. Taps, drags and held keys are built from the single-event
 * calls, so a whole gesture can be queued before its first frame runs. Entries for later frames
 * wait until the frame counter reaches them.
 */
#include "engine/input/scripted_input_backend.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/core/world.h"

namespace engine::input {

ScriptedInputBackend& ScriptedInputBackend::Current() {
  auto* scripted = World::Current().GetExtension<InputSystem>().BackendAs<ScriptedInputBackend>();
  if (!scripted) throw InvalidOperationError("the input backend is not scripted");
  return *scripted;
}

std::int64_t ScriptedInputBackend::NextFrame() { return Time::FrameCount() + 1; }

void ScriptedInputBackend::Queue(std::int64_t frame, Entry entry) { _queue.emplace(frame, std::move(entry)); }

// upper_bound finds the first entry after `now`, so overdue entries go out too: in frame 6,
// entries for 1, 2 and 6 are delivered and one for 7 stays.
void ScriptedInputBackend::Poll(InputFrame& frame) {
  const std::int64_t now = Time::FrameCount();
  auto end = _queue.upper_bound(now);
  for (auto it = _queue.begin(); it != end; ++it) {
    std::visit(
        [&](const auto& e) {
          using T = std::decay_t<decltype(e)>;
          // Touches, keys, buttons and text accumulate in order; a pointer position, motion or
          // screen size overwrites, so the last one due wins.
          if constexpr (std::is_same_v<T, TouchEvent>) frame.touches.push_back(e);
          else if constexpr (std::is_same_v<T, KeyEvent>) frame.keys.push_back(e);
          else if constexpr (std::is_same_v<T, Mouse>) {
            if (e.position) frame.mousePosition = e.position;
            if (e.button) frame.mouseButtons.push_back(*e.button);
          } else if constexpr (std::is_same_v<T, DeviceMotion>) frame.motion = e;
          else if constexpr (std::is_same_v<T, Typed>) frame.text += e.text;
          else frame.screenSize = e;
        },
        it->second);
  }
  // Erased only after the loop, so no iterator is lost while it runs and an entry is delivered
  // once.
  _queue.erase(_queue.begin(), end);
}

void ScriptedInputBackend::TypeText(std::int64_t frame, std::string text) { Queue(frame, Typed{std::move(text)}); }

void ScriptedInputBackend::SetGyroscopeEnabled(bool enabled) {
  _gyroscopeEnabled = enabled;
  _gyroscopeRequests.push_back(enabled);
}

void ScriptedInputBackend::TouchDown(std::int64_t frame, int fingerId, glm::vec2 position) {
  Queue(frame, TouchEvent{TouchEvent::Kind::Down, fingerId, position});
}
void ScriptedInputBackend::TouchMove(std::int64_t frame, int fingerId, glm::vec2 position) {
  Queue(frame, TouchEvent{TouchEvent::Kind::Move, fingerId, position});
}
void ScriptedInputBackend::TouchUp(std::int64_t frame, int fingerId, glm::vec2 position) {
  Queue(frame, TouchEvent{TouchEvent::Kind::Up, fingerId, position});
}
void ScriptedInputBackend::TouchCancel(std::int64_t frame, int fingerId) {
  // A cancel has no place of its own; the zero only fills the field.
  Queue(frame, TouchEvent{TouchEvent::Kind::Cancel, fingerId, glm::vec2(0.0f)});
}

void ScriptedInputBackend::Tap(std::int64_t frame, int fingerId, glm::vec2 position) {
  TouchDown(frame, fingerId, position);
  TouchUp(frame + 1, fingerId, position);
}

void ScriptedInputBackend::Drag(std::int64_t frame, int fingerId, glm::vec2 from, glm::vec2 to, int frames) {
  if (frames < 1) throw ArgumentError("a drag takes at least one frame");
  TouchDown(frame, fingerId, from);
  // Starts at 1 because the down already covers `from`. From (100, 100) to (130, 60) over 2 frames
  // from frame 1: (115, 80) at 2, (130, 60) at 3, up at 4.
  for (int i = 1; i <= frames; ++i)
    TouchMove(frame + i, fingerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
  TouchUp(frame + frames + 1, fingerId, to);
}

void ScriptedInputBackend::KeyDown(std::int64_t frame, KeyCode key) { Queue(frame, KeyEvent{key, true}); }
void ScriptedInputBackend::KeyUp(std::int64_t frame, KeyCode key) { Queue(frame, KeyEvent{key, false}); }

// The release lands on the first frame the key is no longer held: from frame 2 for 3 frames means
// down at 2 and up at 5.
void ScriptedInputBackend::HoldKey(std::int64_t frame, KeyCode key, int frames) {
  if (frames < 1) throw ArgumentError("a key is held for at least one frame");
  KeyDown(frame, key);
  KeyUp(frame + frames, key);
}

void ScriptedInputBackend::MouseMove(std::int64_t frame, glm::vec2 position) { Queue(frame, Mouse{position, {}}); }
void ScriptedInputBackend::MouseDown(std::int64_t frame, MouseButton button) {
  Queue(frame, Mouse{{}, MouseButtonEvent{button, true}});
}
void ScriptedInputBackend::MouseUp(std::int64_t frame, MouseButton button) {
  Queue(frame, Mouse{{}, MouseButtonEvent{button, false}});
}

void ScriptedInputBackend::SetMotion(std::int64_t frame, const DeviceMotion& motion) { Queue(frame, motion); }
void ScriptedInputBackend::SetTilt(std::int64_t frame, float rollDegrees) { Queue(frame, MotionForRoll(rollDegrees)); }
void ScriptedInputBackend::SetScreenSize(std::int64_t frame, glm::ivec2 size) {
  // Checked when queued, so a bad size fails at the call and not in some later frame.
  if (size.x <= 0 || size.y <= 0) throw ArgumentError("a screen has a positive size");
  Queue(frame, size);
}

}  // namespace engine::input
