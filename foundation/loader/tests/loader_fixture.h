/*
 * Shared base for the loader tests: the test asset and component types, the content keys, and
 * helpers that build a request, step frames until it is done and look up its handler. The usual
 * path is Params into Load, the returned task into Await, then Handler to inspect what the loader
 * kept.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/assets/addressables.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/resources.h"
#include "engine/testing/world_fixture.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/loadable_asset_reference.h"

namespace loader_test {

class LevelInfo : public engine::assets::DataAsset {
 public:
  // The default differs from the 3 stored for level 0, so a test can tell loaded content from a
  // fresh object.
  int laps = 1;
  template <class V>
  void VisitFields(V& v) {
    v("laps", laps);
  }
};

class Marker : public engine::Component {
 public:
  template <class V>
  void VisitFields(V&) {}
};

inline constexpr const char* kLevel0 = "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a";
inline constexpr const char* kLevel1 = "1b1b1b1b1b1b1b1b1b1b1b1b1b1b1b1b";
inline constexpr const char* kCar = "2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c";
inline constexpr const char* kGarage = "3d3d3d3d3d3d3d3d3d3d3d3d3d3d3d3d";
inline constexpr const char* kBroken = "4e4e4e4e4e4e4e4e4e4e4e4e4e4e4e4e";
inline constexpr const char* kMissing = "5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f";
inline constexpr const char* kBrokenScene = "6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a";

// A fresh world reading the loader's fixture content; built-in resources from an empty folder
// unless a test points them at the fixture's.
class LoaderFixture : public engine::testing::WorldFixture {
 protected:
  LoaderFixture();

  static std::string DataDir() { return engine::testing::SourceDir() + "/foundation/loader/tests/data"; }

  // Expects the task to finish within maxFrames frames. It takes a non-const reference, so a task
  // has to be stored in a variable before it can be awaited.
  template <class T>
  T Await(engine::Task<T>& task, int maxFrames = 30) {
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, maxFrames));
    return task.Result();
  }
  void Await(engine::Task<>& task, int maxFrames = 30) {
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, maxFrames));
    task.Result();
  }

  // Makes a new object on every call, so a test can change its delay or policy without affecting
  // other requests.
  static std::shared_ptr<foundation::loader::AssetLoadParams> Params(
      foundation::loader::AssetReleaseMethodType type = foundation::loader::AssetReleaseMethodType::ByReferenceCount,
      engine::GameObject* track = nullptr) {
    auto p = std::make_shared<foundation::loader::AssetLoadParams>(type);
    p->objectToTrack = track;
    return p;
  }

  // The loader receives the address of ref, so pass a variable that outlives the request. A
  // default params argument is built anew for each call.
  template <class T = LevelInfo>
  engine::Task<foundation::loader::LoadResponse<T>> Load(
      const engine::assets::AssetReference& ref,
      std::shared_ptr<foundation::loader::AssetLoadParams> params = Params()) {
    return foundation::loader::AddressableLoader::TryGetOrLoadAssetWithPredicate<T>(&ref, std::move(params));
  }

  // Returns a shared pointer, so a handler can still be inspected after it has left the table.
  // Null means the key has no handler.
  static std::shared_ptr<foundation::loader::AssetHandler> Handler(const std::string& key) {
    const auto& table = foundation::loader::AddressableLoader::LoadedHandlers();
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
  }

  engine::testing::TempDir noResources;
};

}  // namespace loader_test
