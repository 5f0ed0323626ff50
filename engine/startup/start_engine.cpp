#include "engine/startup/start_engine.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/startup/types.h"
#include "engine/ui/ui_resources.h"
#include "engine/window/native_event.h"
#include "engine/window/window.h"

namespace engine {
namespace {

// One step per system: where it is made and where its backend is chosen. Every system starts
// on its headless backend (scripted input, silent audio, null rendering), so headless only makes
// it. Their hooks run in HookOrder (engine/core/world.h), not in the order of these steps.

void StartInput(World& world, const EngineOptions& options) {
  auto& input = world.GetExtension<input::InputSystem>();
  if (!options.window) return;
  input.SetBackend(std::make_unique<input::SdlInputBackend>(options.window->Width(), options.window->Height()));
  options.window->AddEventListener([](const window::NativeEvent& e) { input::SdlInputBackend::Forward(e.Sdl()); });
}

void StartAudio(World& world, const EngineOptions& options) {
  auto& audio = world.GetExtension<audio::AudioSystem>();
  if (options.window) audio.UseDeviceIfPresent();  // silent when there is no sound device
}

void StartRender(World& world, const EngineOptions& options) {
  auto& render = world.GetExtension<render::RenderSystem>();
  if (window::Window* window = options.window)
    render.SetBackend(render::GlRenderBackend::CreateForCurrentContext([window] { return window->DrawableSize(); }));
  else if (options.offscreenRendering)
    render.SetBackend(render::CreateHeadlessRenderBackend());  // without EGL: the null one, with a warning
}

void StartScreen(World&, const EngineOptions& options) {
  if (options.window && options.window->Dpi() > 0) Screen::SetDeviceDpi(options.window->Dpi());
}

void StartPhysics(World&, const EngineOptions&) {
  // Nothing to choose, and its broadphase takes some 20 ms to set up: the simulation is made
  // when a body, a collider or a query first needs it (world.GetExtension<PhysicsWorld>()).
}

void StartCameras(World& world, const EngineOptions&) { (void)world.GetExtension<camera::CameraRig>(); }

// Texts are drawn later, or never in a plain headless run: a regular font that is missing or
// cut short is said at start, once.
void StartUi(World& world, const EngineOptions&) { world.GetExtension<ui::UiResources>().CheckRegularFont(); }

}  // namespace

void StartEngine(World& world, const EngineOptions& options) {
  Application::SetHeadless(options.window == nullptr);
  RegisterEngineTypes();
  StartScreen(world, options);
  StartInput(world, options);
  StartAudio(world, options);
  StartRender(world, options);
  StartPhysics(world, options);
  StartCameras(world, options);
  StartUi(world, options);
}

}  // namespace engine
