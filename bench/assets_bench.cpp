// Loading and releasing 1,000 small data assets by address: through the asset system alone, and
// through the loader (one handler and one use per address). Each iteration starts every load,
// runs the one frame a load takes, checks the results and releases everything again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/data_asset.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/type_registry.h"
#include "foundation/loader/addressable_loader.h"

namespace {

// The names given in VisitFields match the keys that ContentFolder writes into each item file, so
// a renamed field has to change in both places.
class BenchItem : public engine::assets::DataAsset {
 public:
  int value = 0;
  float weight = 1.0f;
  template <class V>
  void VisitFields(V& v) {
    v("value", value);
    v("weight", weight);
  }
};

}  // namespace

// Must equal the "$type" text in the item files. The macro stands at global scope, which is why
// the unnamed namespace is closed before it and reopened after it.
ENGINE_TYPE_NAME(BenchItem, "Bench.Assets.BenchItem");
namespace {

void RegisterBenchTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<BenchItem>(); }

constexpr int kAssets = 1000;

// Pads i + 1 to 32 hex digits: item 0 ends in 1 and item 999 ends in 3e8 (1000). The catalog and
// the asset references both use this function, so they agree.
std::string GuidOf(int i) { return fmt::format("{:032x}", i + 1); }

// A content folder of kAssets small data assets, written once per process and removed at exit.
struct TempFolder {
  std::filesystem::path path;
  // The error_code overload reports a failed removal without throwing, which matters in a
  // destructor that runs at process exit.
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& ContentFolder() {
  // Constructed before folder, so destroyed after it. The path is stored before the directory is
  // created, so a folder left half written by an exception is still removed at exit.
  static TempFolder temp;
  static const std::string folder = [] {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("assets-bench-" + std::to_string(rd()));
    temp.path = dir;
    std::filesystem::create_directories(dir);
    // Closed, and so flushed, when the lambda ends, before any caller gets the folder name.
    std::ofstream catalog(dir / "catalog.json");
    catalog << "{\"entries\":[";
    for (int i = 0; i < kAssets; ++i) {
      const std::string file = fmt::format("item_{}.json", i);
      // The temporary stream closes at the end of this statement, so one item file is open at a
      // time. Doubled braces print as single ones: item 7 holds "value":7 and "weight":0.5.
      std::ofstream(dir / file) << fmt::format(R"({{"$type":"Bench.Assets.BenchItem","value":{},"weight":0.5}})", i);
      catalog << (i ? "," : "")
              << fmt::format(R"({{"address":"Items/{}","guid":"{}","file":"{}","type":"DataAsset"}})", i, GuidOf(i),
                             file);
    }
    catalog << "]}";
    return dir.string();
  }();
  return folder;
}

struct BenchWorld {
  // The world member is constructed before this body runs, so a world already exists when the
  // types are registered and the content root is set.
  BenchWorld() {
    engine::Debug::SetConsoleEnabled(false);
    RegisterBenchTypes();
    engine::assets::Addressables::SetContentRoot(ContentFolder());
  }
  engine::World world;
};

void BM_AddressablesLoadAndRelease1000(benchmark::State& state) {
  BenchWorld bw;
  std::vector<std::string> keys;
  for (int i = 0; i < kAssets; ++i) keys.push_back(fmt::format("Items/{}", i));
  std::vector<engine::assets::AsyncOperationHandle> handles(kAssets);
  for (auto _ : state) {
    for (int i = 0; i < kAssets; ++i)
      handles[static_cast<std::size_t>(i)] =
          engine::assets::Addressables::LoadAssetAsync(keys[static_cast<std::size_t>(i)]);
    // The loads started above finish during this step; the check below would come too early
    // without it.
    bw.world.Step(1.0f / 60.0f);
    for (auto& h : handles) {
      if (!h.Succeeded()) state.SkipWithError("a load failed");
      engine::assets::Addressables::Release(h);
    }
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
}
// The time shown is for a whole iteration of 1,000 assets, so 1 ms means 1 microsecond per asset.
BENCHMARK(BM_AddressablesLoadAndRelease1000)->Unit(benchmark::kMillisecond);

void BM_AddressableLoaderLoadAndRelease1000(benchmark::State& state) {
  using foundation::loader::AddressableLoader;
  BenchWorld bw;
  // Filled completely before the first &ref is taken and declared before loads, so the addresses
  // stay valid for as long as the tasks exist.
  std::vector<engine::assets::AssetReference> refs;
  for (int i = 0; i < kAssets; ++i) refs.emplace_back(GuidOf(i));
  auto params = std::make_shared<foundation::loader::AssetLoadParams>();
  std::vector<engine::Task<foundation::loader::LoadResponse<BenchItem>>> loads;
  loads.reserve(kAssets);
  for (auto _ : state) {
    // Destroys the previous iteration's tasks but keeps the reserved capacity, so the vector does
    // not reallocate while being timed.
    loads.clear();
    for (const auto& ref : refs)
      loads.push_back(AddressableLoader::TryGetOrLoadAssetWithPredicate<BenchItem>(&ref, params));
    bw.world.Step(1.0f / 60.0f);
    for (auto& load : loads) {
      // Completion is tested first, so Result() is read only from a finished task.
      if (!load.IsCompleted() || !load.Result().IsSuccess()) {
        state.SkipWithError("a load failed");
        break;
      }
      load.Result().ProvidedAssetHandle()->Release();
    }
  }
  // Each load was paired with one release, so a handler still listed here means a use was not
  // given back.
  if (!AddressableLoader::LoadedHandlers().empty()) state.SkipWithError("handlers left behind");
  state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_AddressableLoaderLoadAndRelease1000)->Unit(benchmark::kMillisecond);

// The same requests while every asset is already held: the cost of sharing a load.
void BM_AddressableLoaderAlreadyLoaded1000(benchmark::State& state) {
  using foundation::loader::AddressableLoader;
  BenchWorld bw;
  std::vector<engine::assets::AssetReference> refs;
  for (int i = 0; i < kAssets; ++i) refs.emplace_back(GuidOf(i));
  auto params = std::make_shared<foundation::loader::AssetLoadParams>();
  // These loads are not released in the timed loop, so each asset keeps one use while the loop
  // adds and drops a second.
  std::vector<engine::Task<foundation::loader::LoadResponse<BenchItem>>> held;
  for (const auto& ref : refs)
    held.push_back(AddressableLoader::TryGetOrLoadAssetWithPredicate<BenchItem>(&ref, params));
  bw.world.Step(1.0f / 60.0f);
  std::vector<engine::Task<foundation::loader::LoadResponse<BenchItem>>> loads;
  loads.reserve(kAssets);
  for (auto _ : state) {
    loads.clear();
    for (const auto& ref : refs)
      loads.push_back(AddressableLoader::TryGetOrLoadAssetWithPredicate<BenchItem>(&ref, params));
    // No world step comes before this: Result() is read straight after the request, which relies
    // on a request for a held asset completing at once.
    for (auto& load : loads) load.Result().ProvidedAssetHandle()->Release();
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_AddressableLoaderAlreadyLoaded1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
