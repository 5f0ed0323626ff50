#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// A pass of the renderer that can be switched on and off by name while the game runs.
struct RendererFeature {
  std::string name;
  bool active = false;
};

// The renderer's switchable passes, one set shared by every scene.
class RendererData {
 public:
  // The blur of the world's picture under the interface (off until a screen asks for it).
  static constexpr const char* kBlurBackground = "BlurBackground";

  [[nodiscard]] static RendererData& Shared();

  // Sets the flag of every feature of that name; false when there is none.
  bool SetActive(std::string_view name, bool active);
  [[nodiscard]] bool IsActive(std::string_view name) const;

  std::vector<RendererFeature> features{{kBlurBackground, false}};
};

}  // namespace engine::render
