/*
 * Starts a world without a window and checks that each system it looks up exists on its headless
 * backend and that engine types can be found by name. A second start on the same world must then
 * keep the systems already made.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/serialization/type_registry.h"
#include "engine/startup/start_engine.h"

using namespace engine;

namespace {

TEST(StartEngineTest, HeadlessMakesTheSystemsOnTheirHeadlessBackendsAndRegistersTheTypes) {
  World world;
  // Set to the opposite first, so the true below can only come from StartEngine.
  Application::SetHeadless(false);
  StartEngine(world);
  EXPECT_TRUE(Application::IsHeadless());

  // FindExtension only looks, whereas GetExtension would make a missing system and hide the
  // failure.
  auto* input = world.FindExtension<input::InputSystem>();
  ASSERT_NE(input, nullptr);
  EXPECT_NE(input->BackendAs<input::ScriptedInputBackend>(), nullptr);
  auto* audio = world.FindExtension<audio::AudioSystem>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->Backend().Name(), "null");
  auto* render = world.FindExtension<render::RenderSystem>();
  ASSERT_NE(render, nullptr);
  EXPECT_NE(render->BackendAs<render::NullRenderBackend>(), nullptr);
  EXPECT_NE(world.FindExtension<camera::CameraRig>(), nullptr);

  // One class of each engine library that registers some.
  auto& types = serialization::TypeRegistry::Instance();
  for (const char* name : {"Engine.UI.Canvas", "Engine.Camera.Camera", "Engine.Physics.MeshCollider"})
    EXPECT_NE(types.Find(name), nullptr) << name;

  // Starting again (a second world, a test after another) changes nothing.
  StartEngine(world);
  // The same addresses mean the systems were reused, not rebuilt.
  EXPECT_EQ(world.FindExtension<input::InputSystem>(), input);
  EXPECT_EQ(world.FindExtension<audio::AudioSystem>(), audio);
}

}  // namespace
