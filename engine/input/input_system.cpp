#include "engine/input/input_system.h"

#include "engine/core/screen.h"

#include <algorithm>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"

namespace engine::input {

namespace {
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

void Gyroscope::SetEnabled(bool enabled) {
  // A device without a gyroscope keeps it off, as the phone does.
  _enabled = enabled && _system.SupportsGyroscope();
  _system.Backend().SetGyroscopeEnabled(_enabled);
}

glm::quat Gyroscope::Attitude() const { return _enabled ? _system.Motion().attitude : glm::quat(1, 0, 0, 0); }
glm::vec3 Gyroscope::RotationRate() const { return _enabled ? _system.Motion().rotationRate : glm::vec3(0.0f); }
glm::vec3 Gyroscope::RotationRateUnbiased() const {
  return _enabled ? _system.Motion().rotationRateUnbiased : glm::vec3(0.0f);
}
glm::vec3 Gyroscope::Gravity() const { return _enabled ? _system.Motion().gravity : glm::vec3(0.0f); }
glm::vec3 Gyroscope::UserAcceleration() const { return _enabled ? _system.Motion().userAcceleration : glm::vec3(0.0f); }

InputSystem::InputSystem(World& world) : _backend(std::make_unique<ScriptedInputBackend>()) {
  // The hook lives as long as the world, and so does this system.
  _hook = world.AddHook(LoopHook::Input, HookOrder::Input, [this] { BeginFrame(); });
}

InputSystem::~InputSystem() = default;

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
  _backend = backend ? std::move(backend) : std::make_unique<ScriptedInputBackend>();
  // What was held on the old source is let go; the new one starts from its own state.
  for (Touch& t : _touches)
    if (!IsOver(t.phase)) t.phase = TouchPhase::Canceled;
  for (Button& b : _keys) b = {};
  for (Button& b : _mouse) b = {};
  _deferred.Clear();
  _gyro.SetEnabled(_gyro._enabled);
}

std::size_t InputSystem::Index(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  if (i >= static_cast<std::size_t>(KeyCode::Count)) throw ArgumentError("unknown key code " + std::to_string(i));
  return i;
}

// False when the change has to wait for the next frame: a release in the frame of its press,
// or a press in the frame of its release, so that every edge is seen for a whole frame.
static bool ApplyButton(bool down, bool& held, bool& pressed, bool& released) {
  if (down) {
    if (held) return true;  // key repeat
    if (released) return false;
    held = pressed = true;
    return true;
  }
  if (!held) return true;
  if (pressed) return false;
  held = false;
  released = true;
  return true;
}

bool InputSystem::ApplyTouch(const TouchEvent& e) {
  auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
  switch (e.kind) {
    case TouchEvent::Kind::Down:
      if (it == _touches.end()) {
        _touches.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, glm::vec2(0.0f)});
        return true;
      }
      if (IsOver(it->phase)) return false;  // the same finger again: a new touch next frame
      break;                                // a second press of a held finger is a move
    case TouchEvent::Kind::Move: break;
    case TouchEvent::Kind::Up:
    case TouchEvent::Kind::Cancel:
      if (it == _touches.end() || IsOver(it->phase)) return true;
      if (it->phase == TouchPhase::Began) return false;
      if (e.kind == TouchEvent::Kind::Up) {
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        it->phase = TouchPhase::Ended;
      } else {
        it->phase = TouchPhase::Canceled;
      }
      return true;
  }
  if (it == _touches.end() || IsOver(it->phase)) return true;  // a stray move
  if (it->phase == TouchPhase::Began) {
    it->position = e.position;  // a new touch has no travel yet
    return true;
  }
  it->deltaPosition += e.position - it->position;
  it->position = e.position;
  if (it->deltaPosition != glm::vec2(0.0f)) it->phase = TouchPhase::Moved;
  return true;
}

void InputSystem::BeginFrame() {
  // Touches that ended last frame are gone; the others stand still until told otherwise.
  std::erase_if(_touches, [](const Touch& t) { return IsOver(t.phase); });
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  for (Button& b : _keys) b.down = b.up = false;
  for (Button& b : _mouse) b.down = b.up = false;

  // Held-over events go first, then what the backend saw since the last frame.
  _frame.Clear();
  std::swap(_frame.touches, _deferred.touches);
  std::swap(_frame.keys, _deferred.keys);
  std::swap(_frame.mouseButtons, _deferred.mouseButtons);
  _deferred.Clear();
  _backend->Poll(_frame);

  if (_frame.screenSize) Screen::SetResolution(_frame.screenSize->x, _frame.screenSize->y);
  if (_frame.mousePosition) _mousePosition = *_frame.mousePosition;
  _inputString.assign(_frame.text);
  if (_frame.motion) _motion = *_frame.motion;

  // Once one event of a finger or key waits, the later ones wait behind it.
  _waitingFingers.clear();
  for (const TouchEvent& e : _frame.touches) {
    const bool waiting = std::find(_waitingFingers.begin(), _waitingFingers.end(), e.fingerId) != _waitingFingers.end();
    if (waiting || !ApplyTouch(e)) {
      if (!waiting) _waitingFingers.push_back(e.fingerId);
      _deferred.touches.push_back(e);
    }
  }
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keyWaits{};
  for (const KeyEvent& e : _frame.keys) {
    const std::size_t i = Index(e.key);
    Button& b = _keys[i];
    if (keyWaits[i] || !ApplyButton(e.down, b.held, b.down, b.up)) {
      keyWaits[i] = true;
      _deferred.keys.push_back(e);
    }
  }
  std::array<bool, kMouseButtonCount> mouseWaits{};
  for (const MouseButtonEvent& e : _frame.mouseButtons) {
    const auto i = static_cast<std::size_t>(e.button);
    if (i >= _mouse.size()) continue;
    Button& b = _mouse[i];
    if (mouseWaits[i] || !ApplyButton(e.down, b.held, b.down, b.up)) {
      mouseWaits[i] = true;
      _deferred.mouseButtons.push_back(e);
    }
  }
}

namespace {
InputSystem& Current() { return World::Current().GetExtension<InputSystem>(); }
}  // namespace

int Input::TouchCount() { return static_cast<int>(Current().Touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Current().Touches();
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw ArgumentError("touch index " + std::to_string(index) + " out of range (" + std::to_string(touches.size()) +
                        " touches)");
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return Current().Touches(); }
bool Input::GetKey(KeyCode key) { return Current().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
const std::string& Input::InputString() { return Current().InputString(); }
bool Input::GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
glm::vec2 Input::MousePosition() { return Current().MousePosition(); }
bool Input::GetMouseButton(MouseButton b) { return Current().GetMouseButton(b); }
bool Input::GetMouseButtonDown(MouseButton b) { return Current().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(MouseButton b) { return Current().GetMouseButtonUp(b); }
glm::vec3 Input::Acceleration() { return Current().Acceleration(); }
Gyroscope& Input::Gyro() { return Current().Gyro(); }
bool Input::SupportsGyroscope() { return Current().SupportsGyroscope(); }
glm::ivec2 InputSystem::ScreenSize() const { return {Screen::Width(), Screen::Height()}; }

glm::ivec2 Input::ScreenSize() { return Current().ScreenSize(); }

}  // namespace engine::input
