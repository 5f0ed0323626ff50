#pragma once
// SDL's event type, for the code that reads the window's events with SDL itself.
#include <SDL2/SDL_events.h>

namespace engine::window {

class NativeEvent {
 public:
  explicit NativeEvent(const SDL_Event& event) : _event(event) {}
  [[nodiscard]] const SDL_Event& Sdl() const { return _event; }

 private:
  const SDL_Event& _event;
};

}  // namespace engine::window
