/*
 * Keeps the size, safe area and dots per inch of the current world's screen, with an override
 * winning over what the device reported. The values live in a world extension. Rectangles and
 * densities are stored as given and checked when read, so they may be set before or after the
 * resolution.
 */
#include "engine/core/screen.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct ScreenState {
  int width = 1920;
  int height = 1080;
  std::optional<ScreenRect> deviceSafeArea;
  std::optional<ScreenRect> safeAreaOverride;
  std::optional<float> deviceDpi;
  std::optional<float> dpiOverride;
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

ScreenRect Screen::SafeArea() {
  const ScreenState& s = State();
  const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const std::optional<ScreenRect>& chosen = s.safeAreaOverride ? s.safeAreaOverride : s.deviceSafeArea;
  if (!chosen) return {0, 0, w, h};
  // A rectangle reaching past the screen (a stale one after a resize) is cut to it.
  const float x0 = std::clamp(chosen->x, 0.0f, w), y0 = std::clamp(chosen->y, 0.0f, h);
  // Clamping the far edge from x0 and y0 keeps sizes from going negative: on a width of 1920, x
  // 1900 with width 100 gives 20, and x 2000 gives 0.
  const float x1 = std::clamp(chosen->x + chosen->width, x0, w), y1 = std::clamp(chosen->y + chosen->height, y0, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetDeviceSafeArea(std::optional<ScreenRect> area) { State().deviceSafeArea = area; }
void Screen::SetSafeAreaOverride(std::optional<ScreenRect> area) { State().safeAreaOverride = area; }

float Screen::Dpi() {
  const ScreenState& s = State();
  // Zero or a negative value counts as not set.
  if (s.dpiOverride && *s.dpiOverride > 0) return *s.dpiOverride;
  if (s.deviceDpi && *s.deviceDpi > 0) return *s.deviceDpi;
  return 96.0f;
}

void Screen::SetDeviceDpi(std::optional<float> dpi) { State().deviceDpi = dpi; }
void Screen::SetDpiOverride(std::optional<float> dpi) { State().dpiOverride = dpi; }

}  // namespace engine
