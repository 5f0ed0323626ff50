/*
 * Opens one surfaceless EGL display per process and makes OpenGL contexts on it that need neither
 * config nor surface. Create takes the shared display, checks what it supports, builds the context
 * and makes it current on the calling thread before handing it out. A step that fails ends the
 * attempt with a reason in whyNot. Destroying a context leaves the display open for the others.
 */
#include "engine/render/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <mutex>

namespace engine::render {
namespace {

// The display is the process's connection to the driver: opened once, shared by every
// context (each world or test makes its own context on it).
struct SharedDisplay {
  // Stays EGL_NO_DISPLAY unless eglInitialize succeeded; error then says why.
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

SharedDisplay& Display() {
  static SharedDisplay shared;
  static std::once_flag once;
  // Threads arriving together wait for one start. A failure is kept as well: later calls report
  // the same error without trying again.
  std::call_once(once, [] {
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
      shared.error = "EGL has no surfaceless platform";
      return;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      shared.error = "EGL lacks eglGetPlatformDisplayEXT";
      return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
      shared.error = "EGL surfaceless display does not start";
      return;
    }
    shared.display = display;
  });
  return shared;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& whyNot) {
  SharedDisplay& shared = Display();
  if (shared.display == EGL_NO_DISPLAY) {
    whyNot = shared.error;
    return nullptr;
  }
  const char* extensions = eglQueryString(shared.display, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_KHR_no_config_context") ||
      !std::strstr(extensions, "EGL_KHR_surfaceless_context")) {
    whyNot = "EGL cannot make a context without a config and surface";
    return nullptr;
  }
  // The bound API is kept per thread and starts as OpenGL ES, so this must come before
  // eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    whyNot = "EGL has no desktop OpenGL";
    return nullptr;
  }
  const EGLint attributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(shared.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    whyNot = "EGL gives no OpenGL 3.3 core context";
    return nullptr;
  }
  auto out = std::unique_ptr<EglContext>(new EglContext());
  out->_display = shared.display;
  out->_context = context;
  // On failure the destructor of out destroys the context.
  if (!out->MakeCurrent()) {
    whyNot = "EGL context cannot be made current";
    return nullptr;
  }
  return out;
}

EglContext::~EglContext() {
  if (!_context) return;
  // EGL keeps a context alive while it is current, so it is released from this thread first.
  if (eglGetCurrentContext() == static_cast<EGLContext>(_context))
    eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(static_cast<EGLDisplay>(_display), static_cast<EGLContext>(_context));
}

bool EglContext::MakeCurrent() {
  if (eglGetCurrentContext() == static_cast<EGLContext>(_context)) return true;
  return eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(_context)) == EGL_TRUE;
}

}  // namespace engine::render
