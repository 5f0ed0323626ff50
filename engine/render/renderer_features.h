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
  // The world's picture blended with the previous one, by the post-processing volume's share.
  static constexpr const char* kMotionBlur = "MotionBlur";

  [[nodiscard]] static RendererData& Shared();

  // Sets the flag of every feature of that name; false when there is none.
  bool SetActive(std::string_view name, bool active);
  [[nodiscard]] bool IsActive(std::string_view name) const;
  // The first feature of that name, or none.
  [[nodiscard]] RendererFeature* Find(std::string_view name);

  std::vector<RendererFeature> features{{kBlurBackground, false}, {kMotionBlur, false}};
};

}  // namespace engine::render
