#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

class SdlBackendTest : public testing::WorldFixture {};

// SDL's dummy driver runs the device thread without a sound card, so the real output path
// (voices handed across threads, mixed in the callback) runs in CI too.
TEST_F(SdlBackendTest, DeviceTakesVoicesWhileItPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = CreateSdlAudioBackend();
  if (!backend) GTEST_SKIP() << "this SDL has no dummy audio driver";
  EXPECT_EQ(backend->Name(), "sdl");
  World::Current().GetExtension<AudioSystem>().SetBackend(std::move(backend));

  auto* go = GameObject::Create("Speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(AudioClip::Tone("t", 440, 0.2f));
  src->SetLoop(true);
  src->Play();
  auto* engine = GameObject::Create("Car")->AddComponent<EngineSound>();
  engine->SetEngineRpm(3000);
  Frames(10);  // the device thread mixes alongside, at its own pace
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(World::Current().GetExtension<AudioSystem>().LastVoices().size(), 2u);
  World::Current().GetExtension<AudioSystem>().SetBackend(nullptr);
  EXPECT_EQ(World::Current().GetExtension<AudioSystem>().Backend().Name(), "null");
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine::audio
