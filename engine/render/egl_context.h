#pragma once
#include <memory>
#include <string>

namespace engine::render {

// An OpenGL 3.3 core context with no window and no surface, on EGL's surfaceless platform
// (Mesa's llvmpipe when there is no GPU). Kept apart so no EGL type reaches other files.
class EglContext {
 public:
  // None, with the reason in `whyNot`, when EGL or the surfaceless platform is missing.
  static std::unique_ptr<EglContext> Create(std::string& whyNot);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // True when the context is current on this thread afterwards.
  bool MakeCurrent();

 private:
  EglContext() = default;
  void* _display = nullptr;
  void* _context = nullptr;
};

}  // namespace engine::render
