#pragma once
#include "engine/render/ui_draw_list.h"

namespace engine {
class World;
}

namespace engine::render {

// One screen effect of the weather: an on/off switch and an intensity (0 ... 1); it draws while
// switched on with an intensity above 0.
struct ScreenEffect {
  bool enabled = false;
  float intensity = 0;
  [[nodiscard]] bool Drawn() const { return enabled && intensity > 0; }
};

// Rain drops or snow flakes falling over the picture, and a frost rim around it, drawn after the
// world and under the interface. The drops and flakes follow the unscaled clock, so they keep
// falling while the game is paused. A world extension (world.GetExtension<ScreenWeather>()).
class ScreenWeather {
 public:
  explicit ScreenWeather(World& world);
  ~ScreenWeather();
  ScreenWeather(const ScreenWeather&) = delete;
  ScreenWeather& operator=(const ScreenWeather&) = delete;

  [[nodiscard]] ScreenEffect& Rain() { return _rain; }
  [[nodiscard]] ScreenEffect& Snow() { return _snow; }
  void SetFrostVisible(bool visible) { _frost = visible; }
  [[nodiscard]] bool FrostVisible() const { return _frost; }

  // The triangles of a picture of this size at this time (seconds); empty when nothing shows.
  void Build(int width, int height, double seconds);
  [[nodiscard]] const UiDrawList& DrawList() const { return _list; }

  static constexpr int kMaxDrops = 160;
  static constexpr int kMaxFlakes = 220;

 private:
  void Frame();
  void AddRain(float w, float h, double t);
  void AddSnow(float w, float h, double t);
  void AddFrost(float w, float h);

  World* _world;
  ScreenEffect _rain;
  ScreenEffect _snow;
  bool _frost = false;
  UiDrawList _list;
  int _hook = 0;
};

}  // namespace engine::render
