#pragma once
#include <memory>

#include "devtools/options/debug_options.h"
#include "engine/core/event.h"

namespace engine {
class World;
}

namespace devtools::console {

// The in-game debug console of development builds: F1 or a three-finger tap opens and closes
// it; its options page shows every entry of the one DebugOptions, grouped by category. A world
// extension (world.GetExtension<DebugConsole>()); tests reach the same options object.
class DebugConsole {
 public:
  explicit DebugConsole(engine::World& world);
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  void SetOpen(bool open);
  [[nodiscard]] bool IsOpen() const { return _open; }
  [[nodiscard]] options::DebugOptions& Options() { return _options; }

  static constexpr const char* kPageTitle = "Debug Options";

 private:
  void CheckToggle();
  void DrawOptionsPage();

  engine::World* _world;
  options::DebugOptions _options;
  engine::Subscription _draw;
  int _hook = 0;
  bool _threeFingersDown = false;
  bool _open = false;
};

}  // namespace devtools::console
