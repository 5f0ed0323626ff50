#include "engine/core/screen.h"

#include "engine/core/errors.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct ScreenState {
  int width = 1920;
  int height = 1080;
};
ScreenState& State() { return World::Current().GetExtension<ScreenState>(); }
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) throw ArgumentError("screen size must be positive");
  State().width = width;
  State().height = height;
}

}  // namespace engine
