/*
 * Shared base for the content tests: its constructor registers the types, names two layers and
 * points Resources at the source tree, and Load waits frame by frame for an asset.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/types/types.h"
#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/core/layers.h"
#include "engine/testing/world_fixture.h"

namespace content_test {

// A fresh world that reads the committed content with every game type registered.
class GameContentFixture : public engine::testing::WorldFixture {
 protected:
  GameContentFixture() {
    app::RegisterGameTypes();
    engine::Layers::SetName(8, "Road");
    engine::Layers::SetName(9, "PlayerVehicle");
    engine::assets::Resources::SetRoot(engine::testing::SourceDir() + "/content/resources");
  }
  // Layer names are global, so they are put back before another test runs.
  ~GameContentFixture() override { engine::Layers::ResetToDefaults(); }

  template <class T>
  T* Load(const std::string& key) {
    auto h = engine::assets::Addressables::LoadAssetAsync(key);
    // EXPECT, because ASSERT cannot return from a function that has a result; callers still check
    // the pointer.
    EXPECT_TRUE(FramesUntil([&] { return h.IsDone(); })) << key;
    EXPECT_TRUE(h.Succeeded()) << key << ": " << h.Error();
    return h.ResultAs<T>();
  }
};

}  // namespace content_test
