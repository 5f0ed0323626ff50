/*
 * Gathers SDL events between frames and hands them to the game once per frame. Forward looks up
 * the current world's SDL backend and passes the event to HandleEvent, which translates it into
 * _pending; Poll appends _pending to the frame, empties it and then advances the emulated tilt.
 * Positions are converted with the window size known when the event arrives. _held mirrors the
 * keys that are down, for the tilt and for letting go on focus loss, and the mouse touch shares
 * one set of finger ids with the real fingers.
 */
#include "engine/input/sdl_input_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace engine::input {

namespace {

KeyCode FromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_F1: return KeyCode::F1;
    case SDL_SCANCODE_F2: return KeyCode::F2;
    // SDL puts 0 after 9 while KeyCode starts its digits with Alpha0, so 0 cannot join the 1 to 9
    // range below.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    default:
      // SDL's letters are contiguous but KeyCode's are not (W, A, S and D come early), so the
      // offset goes through a character: SDL_SCANCODE_C is 2 past A and becomes 'C'.
      if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return KeyCodeForLetter(static_cast<char>('A' + (code - SDL_SCANCODE_A)));
      if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return KeyCodeForDigit(static_cast<char>('1' + (code - SDL_SCANCODE_1)));
      return KeyCode::None;
  }
}

std::optional<MouseButton> FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// At least one pixel each way keeps the upper bound in FingerToScreen, size minus one, from
// falling below zero.
SdlInputBackend::SdlInputBackend(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {
  // Queued as if the window had just been resized, so the first Poll reports the size.
  _pending.screenSize = glm::ivec2(_width, _height);
}

void SdlInputBackend::Forward(const SDL_Event& event) {
  // Without a world, or with another backend in use, the event is dropped.
  if (!World::HasCurrent()) return;
  if (auto* sdl = World::Current().GetExtension<InputSystem>().BackendAs<SdlInputBackend>()) sdl->HandleEvent(event);
}

void SdlInputBackend::SetTiltEmulation(float maxRollDegrees, float degreesPerSecond) {
  // A range of zero is allowed and keeps the target level; a speed of zero is not, since the roll
  // could then never reach its target.
  if (maxRollDegrees < 0 || degreesPerSecond <= 0) throw ArgumentError("tilt emulation needs a range and a speed");
  _maxRoll = maxRollDegrees;
  _rollSpeed = degreesPerSecond;
}

// In a window 720 high, row 0 becomes y 719 and row 719 becomes y 0.
glm::vec2 SdlInputBackend::ToScreen(int x, int y) const {
  // SDL counts rows from the top; the game's screen space has its origin at the bottom left.
  return {static_cast<float>(x), static_cast<float>(_height - 1 - y)};
}

glm::vec2 SdlInputBackend::FingerToScreen(float x, float y) const {
  const float w = static_cast<float>(_width), h = static_cast<float>(_height);
  // A finger on the far edge would land one pixel outside: 1.0 * 1280 is 1280, clamped to 1279.
  return {std::clamp(x * w, 0.0f, w - 1), std::clamp((1.0f - y) * h, 0.0f, h - 1)};
}

// Both ids must match, so equal finger ids from two devices stay apart.
int SdlInputBackend::FingerSlot(std::int64_t touchDevice, std::int64_t finger) const {
  for (const HeldFinger& f : _fingers)
    if (f.touchDevice == touchDevice && f.finger == finger) return f.id;
  return -1;
}

// The loop ends because only the held fingers and the mouse can take ids; with n fingers held,
// some id from 0 to n + 1 is free.
int SdlInputBackend::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken = id == _mouseFinger ||
                       std::any_of(_fingers.begin(), _fingers.end(), [id](const HeldFinger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

// Releases go through _pending like ordinary events, so the game sees them at the next Poll.
// Clearing _held also lets the emulated tilt swing back to level.
void SdlInputBackend::ReleaseAll() {
  for (std::size_t i = 0; i < _held.size(); ++i) {
    if (_held[i]) _pending.keys.push_back(KeyEvent{static_cast<KeyCode>(i), false});
    _held[i] = false;
  }
  // Button state is not tracked here, so a release goes out for all three, held or not.
  for (int b = 0; b < kMouseButtonCount; ++b)
    _pending.mouseButtons.push_back(MouseButtonEvent{static_cast<MouseButton>(b), false});
  if (_mouseFinger >= 0) _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Cancel, _mouseFinger, _mouse});
  _mouseFinger = -1;
  for (const HeldFinger& f : _fingers)
    _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Cancel, f.id, f.position});
  _fingers.clear();
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would otherwise look like further presses of a key that never came up.
      if (e.key.repeat) break;
      const KeyCode key = FromScancode(e.key.keysym.scancode);
      if (key == KeyCode::None) break;
      const bool down = e.type == SDL_KEYDOWN;
      // Poll reads _held after all events of the frame, so a key pressed and released between two
      // polls is still reported but does not turn the device.
      _held[static_cast<std::size_t>(key)] = down;
      _pending.keys.push_back(KeyEvent{key, down});
      break;
    }
    case SDL_TEXTINPUT: _pending.text += e.text.text; break;
    case SDL_MOUSEMOTION:
      // SDL copies a touch screen's first finger as a mouse; the finger itself is the touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      _mouse = ToScreen(e.motion.x, e.motion.y);
      _pending.mousePosition = _mouse;
      // Depends on the touch in progress, not on _mouseAsTouch, so a drag goes on if that is
      // switched off midway.
      if (_mouseFinger >= 0) _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Move, _mouseFinger, _mouse});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const auto button = FromSdlButton(e.button.button);
      if (!button) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      _mouse = ToScreen(e.button.x, e.button.y);
      _pending.mousePosition = _mouse;
      _pending.mouseButtons.push_back(MouseButtonEvent{*button, down});
      // A touch that began lifts with the button, even if the mouse stopped being a touch meanwhile.
      if (*button == MouseButton::Left && down && _mouseAsTouch && _mouseFinger < 0) {
        // Gives 0 with no finger down, or 1 while finger 0 is held.
        _mouseFinger = FreeFingerId();
        _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Down, _mouseFinger, _mouse});
      } else if (*button == MouseButton::Left && !down && _mouseFinger >= 0) {
        _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Up, _mouseFinger, _mouse});
        _mouseFinger = -1;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A mouse that SDL copies as a finger is already the mouse touch.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const glm::vec2 at = FingerToScreen(e.tfinger.x, e.tfinger.y);
      int id = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (id >= 0) break;  // a repeated down of a finger already held
        id = FreeFingerId();
        _fingers.push_back(HeldFinger{e.tfinger.touchId, e.tfinger.fingerId, id, at});
        _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Down, id, at});
        break;
      }
      if (id < 0) break;  // a finger that went down before the window had it
      // This search always succeeds: FingerSlot has just found the id in the same list, and held
      // ids are unique.
      auto it = std::find_if(_fingers.begin(), _fingers.end(), [id](const HeldFinger& f) { return f.id == id; });
      // Kept so that ReleaseAll can cancel the touch where the finger last was.
      it->position = at;
      if (e.type == SDL_FINGERMOTION) {
        _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Move, id, at});
      } else {
        _pending.touches.push_back(TouchEvent{TouchEvent::Kind::Up, id, at});
        _fingers.erase(it);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0) {
        _width = e.window.data1;
        _height = e.window.data2;
        _pending.screenSize = glm::ivec2(_width, _height);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases that happen elsewhere never reach us: let go of everything now.
        ReleaseAll();
      }
      break;
    default: break;
  }
}

void SdlInputBackend::Poll(InputFrame& frame) {
  frame.touches.insert(frame.touches.end(), _pending.touches.begin(), _pending.touches.end());
  frame.keys.insert(frame.keys.end(), _pending.keys.begin(), _pending.keys.end());
  frame.mouseButtons.insert(frame.mouseButtons.end(), _pending.mouseButtons.begin(), _pending.mouseButtons.end());
  if (_pending.mousePosition) frame.mousePosition = _pending.mousePosition;
  if (_pending.screenSize) frame.screenSize = _pending.screenSize;
  frame.text += _pending.text;
  _pending.Clear();

  // The steering keys turn the emulated device toward the side held, and back when let go.
  const auto held = [&](KeyCode k) { return _held[static_cast<std::size_t>(k)]; };
  // Opposite sides cancel out: D together with the left arrow gives 0, which steers back to level.
  const float side = static_cast<float>((held(KeyCode::RightArrow) || held(KeyCode::D) ? 1 : 0) -
                                        (held(KeyCode::LeftArrow) || held(KeyCode::A) ? 1 : 0));
  const float target = side * _maxRoll;
  const float dt = Time::UnscaledDeltaTime();
  const float step = _rollSpeed * dt;
  const float before = _roll;
  // Snaps to the target once it is within one step, so the roll never overshoots. At 60 degrees
  // per second and 0.02 s a step is 1.2, and from 14.4 the roll goes straight to 15.
  _roll = std::abs(target - _roll) <= step ? target : _roll + (target > _roll ? step : -step);
  // A reading goes out on the first poll and on each poll that changes the roll; when the device
  // rests, the frame's motion is left unset.
  if (_roll != before || !_motionSent) {
    frame.motion = MotionForRoll(_roll, dt > 0 ? (_roll - before) / dt : 0.0f);
    _motionSent = _roll == before;  // one more reading with a zero rate once the turn stops
  }
}

}  // namespace engine::input
