#pragma once
#include <optional>

namespace engine {

// A rectangle of the screen in pixels, origin bottom left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The size of the game's screen in pixels, one per world: the window (or the scripted input
// of a test) sets it, cameras and input read it. 1920x1080 until set.
class Screen {
 public:
  [[nodiscard]] static int Width();
  [[nodiscard]] static int Height();
  static void SetResolution(int width, int height);

  // The part of the screen clear of cut-outs and rounded corners: the override when one is
  // set, else what the device reported, else the whole screen. Kept inside the screen.
  [[nodiscard]] static ScreenRect SafeArea();
  // What the platform reports (the desktop window reports none: all of it is safe).
  static void SetDeviceSafeArea(std::optional<ScreenRect> area);
  // A setting's safe area, so a test or a run can give the screen a notch.
  static void SetSafeAreaOverride(std::optional<ScreenRect> area);

  // Dots per inch: the override, else the device's, else 96.
  [[nodiscard]] static float Dpi();
  static void SetDeviceDpi(std::optional<float> dpi);
  static void SetDpiOverride(std::optional<float> dpi);
};

}  // namespace engine
